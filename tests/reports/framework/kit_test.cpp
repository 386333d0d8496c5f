// The pieces of the report kit that sit on the main module: built-in declarations that stop the
// program when broken, option windows binding their controls by variable name, the company
// defaults, and internal faults reaching the frontend's transcript.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/files.h"
#include "core/globals.h"
#include "reports/framework/builtin.h"
#include "reports/framework/company_defaults.h"
#include "reports/framework/option_window.h"
#include "runtime/datetime/datetime.h"
#include "runtime/expr/bound_names.h"
#include "tests/reports/framework/run_fixture.h"

namespace tdx::reports {
namespace {

using testing::ItemList;
using testing::make_products;
using testing::Scripted;

// Both declarations break on their third line, so each death message carries the declaration's
// name and ":3:"; the dot is escaped because the expected text is a regular expression.
TEST(BuiltinDeclarationDeathTest, ABrokenDeclarationStopsWithItsNameAndLine) {
  EXPECT_DEATH(
      (void)builtin_layout("report body=500,1000,7500,9000\n\nbandd ?DETAIL\n", "broken.layout"),
      "built-in declaration broken\\.layout:3: ");
  EXPECT_DEATH(
      (void)builtin_window("window \"W\" 100 50\n"
                           "| kind | label | text | variable | picture | at | attributes |\n"
                           "| dial | ?X    | \"x\"  | -        | -       | 1,1 | |\n",
                           "broken.window"),
      "built-in declaration broken\\.window:3: ");
  // A sound one loads.
  EXPECT_EQ(builtin_layout(testing::kItemLayout, "items.layout").bands.size(), 2u);
}

// A window with no bind(): two globals of different sizes, a date and a switch of its own.
constexpr const char* kBoundWindow = R"window(
window "Bound" 200 100 font="MS Sans Serif",8
| kind   | label         | text      | variable    | picture | at           | attributes |
| entry  | ?Glo:Manufac  |           | Glo:Manufac | @s36    | 5,5,120,10   | |
| entry  | ?Glo:Remarks  |           | Glo:Remarks | @s65    | 5,20,180,10  | |
| entry  | ?BeginDate1   |           | BeginDate1  | @d2     | 5,35,50,10   | |
| check  | ?LOC:ONLY     | "Only"    | LOC:ONLY    | -       | 5,50         | values="1","0" |
| button | ?Print        | "&Print"  | -           | -       | 5,80,40,12   | |
| button | ?Cancel       | "Cancel"  | -           | -       | 60,80,40,12  | |
)window";

// Overrides no bind(), so every control is bound by the name in its variable column: globals by
// their text names, LOC: names through local(). print() records what the controls held when Print
// was pressed.
class BoundWindow : public OptionWindow {
 public:
  // Appended to the declaration text before it loads, so a test can add a control bound to a name
  // nothing answers for.
  std::string extra_rows;  // controls added to the declaration
  std::string printed_remarks, printed_brand;
  // printed_only starts at -1, so a print that never ran cannot be mistaken for the check's "0"
  // value.
  int32_t printed_date = 0, printed_only = -1;

 protected:
  ui::WindowDef window_def() override {
    return builtin_window(std::string(kBoundWindow) + extra_rows, "bound.window");
  }
  // Any other LOC: name gets an empty VarRef; the missing-variable test relies on this to raise
  // its fault.
  VarRef local(std::string_view name) override {
    return name == "LOC:ONLY" ? VarRef::Long(&only_) : VarRef();
  }
  void print(ui::Window&) override {
    printed_remarks = std::string(Glo::Remarks.clipped());
    printed_brand = std::string(Glo::Manufac.clipped());
    printed_date = core::BeginDate1;
    printed_only = only_;
  }

 private:
  int32_t only_ = 0;
};

// The remark is longer than the 36 characters of the brand entry but fits the 65 of its own, so an
// unclipped result shows each entry wrote to its own global at its own size.
TEST(OptionWindowBinding, ControlsAreBoundByTheirVariableNames) {
  core::ResetGlobals();
  Scripted user(
      "type Glo:Remarks a remark longer than the 36 characters of the brand field\n"
      "type Glo:Manufac ACME\ntype BeginDate1 1/15/2024\npress Only\npress Print\n"
      "press Cancel");
  BoundWindow w;
  // The window stays open after Print; only the final Cancel ends it, and run() then returns 2.
  EXPECT_EQ(w.run(), 2);
  EXPECT_EQ(w.printed_remarks, "a remark longer than the 36 characters of the brand field");
  EXPECT_EQ(w.printed_brand, "ACME");
  EXPECT_EQ(w.printed_date, make_date(1, 15, 2024));
  // Pressing the check gives it its first value, "1", over the starting 0.
  EXPECT_EQ(w.printed_only, 1);
  EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString() << user.transcript();
}

// With an empty script the window still opens and ends with 2; the unbound LOC:MISSING is reported
// to the transcript as a fault rather than stopping the program.
TEST(OptionWindowBinding, AVariableThatNamesNothingIsAFaultInTheTranscript) {
  core::ResetGlobals();
  Scripted user("");
  BoundWindow w;
  w.extra_rows = "| entry | ?LOC:MISSING | | LOC:MISSING | @s10 | 5,65,50,10 | |\n";
  EXPECT_EQ(w.run(), 2);
  EXPECT_TRUE(user.shows("fault: option window: ")) << user.transcript();
  EXPECT_TRUE(user.shows("LOC:MISSING")) << user.transcript();
}

// Each test starts with an empty COMPANY.DAT, and each must leave the file closed with its use
// count back at zero.
class CompanyDefaults : public ::testing::Test {
 protected:
  void SetUp() override {
    std::remove("COMPANY.DAT");
    ASSERT_TRUE(COMPANY::file.create().ok());
  }
  void TearDown() override {
    EXPECT_EQ(COMPANY::Used, 0);
    EXPECT_FALSE(COMPANY::file.is_open());
  }
};

TEST_F(CompanyDefaults, TheFirstRecordIsReadOrTheReportsMessageShown) {
  {
    Scripted user("answer OK");
    // With no records the read fails and shows the message passed in, answered by the script's OK.
    EXPECT_FALSE(read_company_defaults(kNoCompanyFile));
    EXPECT_TRUE(
        user.shows("message \"No Company Defaults File\" [none] \"Please go to company "
                   "defaults under the utility menu\""))
        << user.transcript();
    EXPECT_TRUE(user.fe.finish().ok()) << user.transcript();
  }
  ASSERT_TRUE(COMPANY::file.open().ok());
  for (const char* name : {"FIRST BROKERS", "SECOND BROKERS"}) {
    COMPANY::file.clear();
    COMPANY::rec().COMPANY = name;
    ASSERT_TRUE(COMPANY::file.add().ok());
  }
  COMPANY::file.close();
  // Clearing the buffer makes the later compare see what the read fetched, not the last name
  // added.
  COMPANY::file.clear();
  Scripted user("");
  // Two records were added; the read takes the first one and, with an empty script, shows no
  // message.
  EXPECT_TRUE(read_company_defaults(kCompanyNotFound));
  EXPECT_EQ(COMPANY::rec().COMPANY, "FIRST BROKERS");
  EXPECT_TRUE(user.fe.finish().ok()) << user.transcript();
}

// A report that never asked for company defaults: no message, and never the buffer's old name.
TEST_F(CompanyDefaults, OrBlankReadsTheFirstRecordOrClearsTheBuffer) {
  // On an empty file the buffer's leftover name is blanked, so no stale company reaches a report.
  Scripted user("");
  COMPANY::rec().COMPANY = "LEFT IN MEMORY";
  EXPECT_FALSE(read_company_or_blank());
  EXPECT_TRUE(COMPANY::rec().COMPANY.blank());
  ASSERT_TRUE(COMPANY::file.open().ok());
  for (const char* name : {"FIRST BROKERS", "SECOND BROKERS"}) {
    COMPANY::file.clear();
    COMPANY::rec().COMPANY = name;
    ASSERT_TRUE(COMPANY::file.add().ok());
  }
  COMPANY::file.close();
  EXPECT_TRUE(read_company_or_blank());
  EXPECT_EQ(COMPANY::rec().COMPANY, "FIRST BROKERS");
  EXPECT_TRUE(user.fe.finish().ok()) << user.transcript();
  EXPECT_FALSE(user.shows("message")) << user.transcript();
}

TEST(BindGlobals, BindsByTextNameAndNamesAnUnknownGlobal) {
  // A fresh frame keeps these bindings apart from others and is popped at the end; the lower-case
  // find shows names are matched regardless of case.
  BoundNames::global().push_frame();
  EXPECT_TRUE(bind_globals({"Glo:BID_ID", "BeginDate1"}).ok());
  const BoundName* b = BoundNames::global().find("glo:bid_id");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->ref.ptr, static_cast<void*>(Glo::BID_ID.data()));
  // One unknown name fails the whole call, and the status names it.
  const Status s = bind_globals({"Glo:Manufac", "Glo:NoSuchGlobal"});
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.ToString().find("Glo:NoSuchGlobal"), std::string::npos) << s.ToString();
  (void)BoundNames::global().pop_frame();
}

// A report whose detail band is misspelt: the run ends cancelled and says why in the transcript.
class MisspeltBand : public ItemList {
 protected:
  // Prints a band label the layout does not declare, which is the printing fault the test expects.
  Status print_detail(report::Report& rpt) override { return rpt.print("?DETAILBNAD"); }
};

TEST(ReportFaults, APrintingFaultEndsTheRunAndReachesTheTranscript) {
  core::ResetGlobals();
  make_products(3);
  Scripted user("answer No\nanswer OK");
  MisspeltBand r;
  EXPECT_EQ(r.run(), 2);
  EXPECT_TRUE(user.shows("fault: report: printing: ")) << user.transcript();
  EXPECT_TRUE(user.shows("?DETAILBNAD")) << user.transcript();
  // The use count back at zero shows the product file was released even though the run ended on a
  // fault.
  EXPECT_EQ(PRODUCT::Used, 0);
}

}  // namespace
}  // namespace tdx::reports
