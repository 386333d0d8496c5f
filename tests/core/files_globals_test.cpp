// The main module's files and globals: names reach the globals, use counters open and close.
#include <gtest/gtest.h>

#include "core/files.h"
#include "core/globals.h"
#include "runtime/expr/bound_names.h"

namespace tdx::core {
namespace {

// Each case is looked up by its text name through the expression binder and checked against the
// binding's type, width and owner. find_global must return the same pointer, so both lookups reach
// one C++ variable.
TEST(Globals, EveryGlobalIsBoundUnderItsTextNameWithItsWidth) {
  struct Case {
    const char* name;
    FieldType type;
    uint32_t size;
  };
  // The names mix the Glo:, glo: and GLO: spellings, so a passing run shows that lookup ignores
  // letter case. String widths run from 1 to 200, Long entries are 4 wide and Byte entries are 1.
  const Case cases[] = {
      {"Glo:Manufac", FieldType::String, 36},   {"glo:manufac", FieldType::String, 36},
      {"GLO:Region", FieldType::String, 36},    {"Glo:BID_ID", FieldType::String, 24},
      {"Glo:ProdCode", FieldType::String, 14},  {"Glo:LINE_NUM", FieldType::String, 12},
      {"Glo:MfrRef", FieldType::String, 10},    {"GLO:BidType", FieldType::String, 4},
      {"Glo:BidPrice", FieldType::String, 3},   {"GLO:TypeSize", FieldType::String, 2},
      {"Glo:Minority", FieldType::String, 1},   {"Glo:Remarks2", FieldType::String, 65},
      {"GLO:EmailTo", FieldType::String, 100},  {"GLO:PDFFile", FieldType::String, 128},
      {"FAX:ToNumber", FieldType::String, 30},  {"FAX:FaxSubject", FieldType::String, 50},
      {"FAX:Comments", FieldType::String, 200}, {"GLO:Pellam", FieldType::Long, 4},
      {"EndDate3", FieldType::Long, 4},         {"GlobalResponse", FieldType::Long, 4},
      {"Landscape", FieldType::Byte, 1},        {"GLO:UseAltOrder", FieldType::Byte, 1},
      {"FAX:FaxYes", FieldType::Byte, 1},       {"GLO:FaxPages", FieldType::Byte, 1},
      {"GLO:PDFReport", FieldType::Byte, 1},
  };
  for (const Case& c : cases) {
    const BoundName* b = BoundNames::global().find(c.name);
    ASSERT_NE(b, nullptr) << c.name;
    EXPECT_EQ(b->ref.type, c.type) << c.name;
    EXPECT_EQ(b->ref.size, c.size) << c.name;
    EXPECT_EQ(b->owner, globals_owner()) << c.name;
    EXPECT_EQ(find_global(c.name).ptr, b->ref.ptr) << c.name;
  }
  // The table holds 62 globals, more than the 24 distinct names checked above (Glo:Manufac appears
  // twice), so adding or removing a global changes this count.
  EXPECT_EQ(globals().size(), 62u);
  // A file field name such as PRD:MANUFAC is not a global, so find_global gives back a reference
  // that is not valid.
  EXPECT_FALSE(find_global("PRD:MANUFAC").valid());
}

TEST(Globals, ABoundNameWritesTheCppGlobal) {
  // Reset first, so that values set by earlier tests in this program do not carry over.
  ResetGlobals();
  ASSERT_TRUE(find_global("glo:manufac").set(Value("ACME FOODS")).ok());
  EXPECT_EQ(Glo::Manufac, "ACME FOODS");
  ASSERT_TRUE(find_global("GLO:PELLAM").set(Value("1")).ok());
  EXPECT_EQ(GLO::Pellam, 1);
  GLO::BidType = "BIDT";
  EXPECT_EQ(Glo::BidType, "BIDT");  // the one global spelt both ways
  // After the reset, the string global reads as blank and the Long reads as 0.
  ResetGlobals();
  EXPECT_TRUE(Glo::Manufac.blank());
  EXPECT_EQ(GLO::Pellam, 0);
}

TEST(ProdMarks, EachCodeOnceInCodeOrder) {
  ResetGlobals();
  // Marks are kept sorted by code with duplicates dropped. "B200  " with trailing spaces counts as
  // B200, so these five calls leave three records: A100, B200, C300.
  for (const char* code : {"B200", "A100", "C300", "A100", "B200  "}) QProdMark.mark(code);
  std::vector<std::string> codes;
  for (const ProdMark& m : QProdMark) codes.push_back(m.PROD_CODE.str());
  EXPECT_EQ(codes, (std::vector<std::string>{"A100", "B200", "C300"}));
  // toggle returns the new state: B200 was marked, so toggling removes it and returns false, while
  // A050 was not, so it is added and returns true.
  EXPECT_FALSE(QProdMark.toggle("B200"));
  EXPECT_TRUE(QProdMark.toggle("A050"));
  // A050 is the smallest code and sorts first, and find reports it as 1.
  EXPECT_EQ(QProdMark.find("A050"), 1u);
  EXPECT_FALSE(QProdMark.marked("B200"));
  EXPECT_FALSE(QProdMark.unmark("B200"));
  // Three records remain: A050, A100 and C300.
  EXPECT_EQ(QProdMark.records(), 3u);
}

// Two brands may use one code: a mark names the product by both, so one brand's mark leaves the
// other brand's product unmarked; the order is the code's, then the brand's.
TEST(ProdMarks, AMarkNamesTheBrandToo) {
  ResetGlobals();
  QProdMark.mark("P100", "ZETA FARMS");
  QProdMark.mark("A050", "ZETA FARMS");
  QProdMark.mark("P100", "ACME FOODS");
  std::vector<std::string> marks;
  for (const ProdMark& m : QProdMark) marks.push_back(m.PROD_CODE.str() + "/" + m.MANUFAC.str());
  EXPECT_EQ(marks,
            (std::vector<std::string>{"A050/ZETA FARMS", "P100/ACME FOODS", "P100/ZETA FARMS"}));
  // Asking with the code alone does not match either P100 mark, because both marks carry a brand.
  EXPECT_FALSE(QProdMark.marked("P100"));
  // This removes the first brand's P100 and returns false; the other brand's P100 mark stays.
  EXPECT_FALSE(QProdMark.toggle("P100", "ACME FOODS"));
  EXPECT_TRUE(QProdMark.marked("P100", "ZETA FARMS"));
  EXPECT_FALSE(QProdMark.marked("P100", "ACME FOODS"));
  ResetGlobals();
  EXPECT_TRUE(QProdMark.empty());
}

TEST(Files, UseCountersOpenOnceAndCloseAtZero) {
  // Runs in the test's scratch folder: the file is created there when missing.
  ASSERT_EQ(PRODUCT::Used, 0);
  // The first use opens the file, creating it if it is missing, and raises the counter from 0 to
  // 1.
  ASSERT_TRUE(UseFile(PRODUCT::file, PRODUCT::Used).ok());
  EXPECT_TRUE(PRODUCT::file.is_open());
  {
    // A scoped use raises the counter to 2 without reopening the file, and its destructor lowers
    // it back to 1 at the closing brace.
    FileUse again(PRODUCT::file, PRODUCT::Used);
    ASSERT_TRUE(again.status().ok());
    EXPECT_EQ(PRODUCT::Used, 2);
  }
  EXPECT_EQ(PRODUCT::Used, 1);
  EXPECT_TRUE(PRODUCT::file.is_open());
  PRODUCT::rec().MANUFAC = "ACME";
  // Releasing the last use brings the counter to 0 and closes the file.
  ReleaseFile(PRODUCT::file, PRODUCT::Used);
  EXPECT_EQ(PRODUCT::Used, 0);
  EXPECT_FALSE(PRODUCT::file.is_open());
  EXPECT_EQ(PRODUCT::rec().MANUFAC, "ACME");  // the buffer outlives the open file
  ReleaseFile(PRODUCT::file, PRODUCT::Used);  // one release too many stays at 0
  EXPECT_EQ(PRODUCT::Used, 0);

  EXPECT_EQ(core_files().size(), 21u);
  // The label is found regardless of case: "code_def" reaches Code_Def's file.
  const CoreFile* f = find_core_file("code_def");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->file, &Code_Def::file);
  EXPECT_EQ(find_core_file("PrinMfr"), nullptr);  // the transfer program's, not ours
}

}  // namespace
}  // namespace tdx::core
