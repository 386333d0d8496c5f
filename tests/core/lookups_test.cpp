// Lookup windows positioned by a partial entry, chosen or cancelled; the output dialog filled,
// refused and cancelled; the calendar. Each runs against a ScriptedFrontend.
#include <gtest/gtest.h>

#include "core/files.h"
#include "core/globals.h"
#include "core/procedures.h"
#include "runtime/datetime/datetime.h"
#include "runtime/ui/keyboard.h"
#include "runtime/ui/scripted_frontend.h"

namespace tdx::core {
namespace {

// A script run: load the script, make it the current frontend.
struct Scripted {
  // Members are built in declaration order, so fe exists before scope takes its address. Members
  // are destroyed in reverse order, so scope is undone before fe goes away.
  explicit Scripted(const std::string& script) : scope(&fe) {
    // A script that fails to load is recorded as a test failure, but the object is still built and
    // the test goes on.
    Status s = fe.load(script);
    EXPECT_TRUE(s.ok()) << s.ToString();
  }
  ui::ScriptedFrontend fe;
  ui::ScopedFrontend scope;
};

class LookupTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite. It creates every core file except FAXHEAD, then fills MANUF
  // with four brands, PRODUCT with four products and Code_Def with two BIDT codes and one TERM
  // code.
  static void SetUpTestSuite() {
    // Brands and products in the scratch folder of this test program.
    for (const CoreFile& f : core_files()) {
      if (std::string(f.label) != "FAXHEAD") {
        ASSERT_TRUE(f.file->create(true).ok());
      }
    }
    // The FileUse objects keep each file open while records are added. All three end with this
    // function, so every counter is back at 0 before any test runs.
    FileUse man(MANUF::file, MANUF::Used);
    for (const char* name : {"BAKERY BROS", "ACME FOODS", "ZEST COMPANY", "Acme Dairy"}) {
      // Clearing before each add keeps fields of the previous record out of the next one.
      MANUF::file.clear();
      MANUF::rec().MANUF_NAME = name;
      ASSERT_TRUE(MANUF::file.add().ok());
    }
    FileUse prd(PRODUCT::file, PRODUCT::Used);
    struct P {
      const char* brand;
      const char* code;
    };
    for (P p : {P{"ACME FOODS", "A-100"}, P{"ACME FOODS", "A-200"}, P{"BAKERY BROS", "A-150"},
                P{"BAKERY BROS", "B-900"}}) {
      PRODUCT::file.clear();
      PRODUCT::rec().MANUFAC = p.brand;
      PRODUCT::rec().PROD_CODE = p.code;
      ASSERT_TRUE(PRODUCT::file.add().ok());
    }
    FileUse cod(Code_Def::file, Code_Def::Used);
    for (const char* v : {"OPEN", "SEAL"}) {
      Code_Def::file.clear();
      Code_Def::rec().ID = "BIDT";
      Code_Def::rec().VALUE = v;
      ASSERT_TRUE(Code_Def::file.add().ok());
    }
    // The TERM code gives the bid type lookup another type's record that it must stay out of.
    Code_Def::file.clear();
    Code_Def::rec().ID = "TERM";
    Code_Def::rec().VALUE = "NET";
    ASSERT_TRUE(Code_Def::file.add().ok());
  }
  // Resetting globals and emptying the keyboard buffer stops one test's partial entry from
  // positioning the next test's lookup.
  void SetUp() override {
    ResetGlobals();
    ui::clear_keyboard_buffer();
  }
  // Calls a lookup the way an option window does.
  static void Call(void (*lookup)(), const std::string& typed) {
    // The response is preset to cancelled, so only a lookup that completes changes it. The typed
    // text goes into the keyboard buffer, where the lookup reads it as the partial entry.
    GlobalRequest = kRequestSelectRecord;
    GlobalResponse = kResponseCancelled;
    ui::type_into_keyboard(typed);
    lookup();
  }
};

TEST_F(LookupTest, PositionedByThePartialEntryAndChosen) {
  struct Case {
    const char* typed;
    const char* script;
    const char* chosen;  // MAN:MANUF_NAME afterwards
    const char* line;    // the transcript's line
  };
  // Key order ignores case. "acm" sorts ahead of both Acme names, and "acme d" precedes "acme f",
  // so the position lands on Acme Dairy. An entry past every key lands on the last record rather
  // than on none.
  const Case cases[] = {
      {"acm", "lookup current", "Acme Dairy",
       "lookup MANUFCTRBROWSE \"Select a Manufacturer\" at \"acm\" -> \"Acme Dairy\""},
      {"ACME F", "lookup current", "ACME FOODS", "at \"ACME F\" -> \"ACME FOODS\""},
      {"zz", "lookup current", "ZEST COMPANY", "at \"zz\" -> \"ZEST COMPANY\""},  // past the end
      {"", "lookup current", "Acme Dairy", "at \"\" -> \"Acme Dairy\""},  // no case in order
      {"ba", "lookup \"zest company\"", "ZEST COMPANY", "-> \"zest company\""},
  };
  for (const Case& c : cases) {
    Scripted sc(c.script);
    Call(MANUFCTRBROWSE, c.typed);
    EXPECT_EQ(GlobalResponse, kResponseCompleted) << c.typed << "\n" << sc.fe.transcript();
    EXPECT_EQ(MANUF::rec().MANUF_NAME, c.chosen) << c.typed;
    EXPECT_NE(sc.fe.transcript().find(c.line), std::string::npos) << sc.fe.transcript();
    // After each case, the script is fully used, the lookup has closed the MANUF file it opened
    // itself, and it has consumed the typed entry.
    EXPECT_TRUE(sc.fe.finish().ok());
    EXPECT_EQ(MANUF::Used, 0);
    EXPECT_FALSE(MANUF::file.is_open());
    EXPECT_TRUE(ui::keyboard_buffer().empty());
  }
}

TEST_F(LookupTest, APersonSeesTheRowsAroundThePosition) {
  // At the terminal the lookup prompt shows up to 3 rows before the position and 6 after,
  // in key order (NOCASE), the positioned one marked.
  class Person : public ui::ScriptedFrontend::Person {
   public:
    // Stands in for someone at the terminal: it keeps the prompt it was shown and always picks the
    // positioned row.
    Read read_line(const std::string& prompt, bool, std::string* line) override {
      shown = prompt;
      *line = "lookup current";
      return Read::Line;
    }
    void tell(const std::string&) override {}
    std::string shown;
  };
  struct Case {
    const char* typed;
    const char* rows;
  };
  const Case cases[] = {
      {"bak", "  \"Acme Dairy\"\n  \"ACME FOODS\"\n> \"BAKERY BROS\"\n  \"ZEST COMPANY\"\n"},
      {"", "> \"Acme Dairy\"\n  \"ACME FOODS\"\n  \"BAKERY BROS\"\n  \"ZEST COMPANY\"\n"},
      {"zz", "  \"Acme Dairy\"\n  \"ACME FOODS\"\n  \"BAKERY BROS\"\n> \"ZEST COMPANY\"\n"},
  };
  for (const Case& c : cases) {
    ui::ScriptedFrontend fe;
    Person person;
    fe.set_person(&person);
    ui::ScopedFrontend scope(&fe);
    Call(MANUFCTRBROWSE, c.typed);
    EXPECT_EQ(GlobalResponse, kResponseCompleted) << c.typed;
    // With only four brands, every row fits within the 3 before and 6 after, so each case shows
    // the whole file with only the marker moving.
    EXPECT_EQ(person.shown.rfind(c.rows, 0), 0u) << c.typed << ":\n" << person.shown;
    EXPECT_EQ(MANUF::Used, 0);
  }
}

TEST_F(LookupTest, CancelledOrUnknownKeepsTheBufferAndAnswersCancelled) {
  // Both a cancel and a name not in the file leave the hand-typed record buffer as it was and the
  // response at cancelled.
  for (const char* script : {"lookup cancel", "lookup \"NO SUCH BRAND\""}) {
    Scripted sc(script);
    MANUF::file.clear();
    MANUF::rec().MANUF_NAME = "TYPED BY HAND";
    Call(MANUFCTRBROWSE, "TYPED BY HAND");
    EXPECT_EQ(GlobalResponse, kResponseCancelled) << script;
    EXPECT_EQ(MANUF::rec().MANUF_NAME, "TYPED BY HAND") << script;
  }
}

TEST_F(LookupTest, UsesTheCallersOpenFileWithoutClosingIt) {
  // The caller already holds MANUF, so the lookup leaves the counter at 1 and the file open. "B"
  // positions at the only brand starting with B.
  FileUse use(MANUF::file, MANUF::Used);
  Scripted sc("lookup current");
  Call(MANUFCTRBROWSE, "B");
  EXPECT_EQ(MANUF::rec().MANUF_NAME, "BAKERY BROS");
  EXPECT_EQ(MANUF::Used, 1);
  EXPECT_TRUE(MANUF::file.is_open());
}

TEST_F(LookupTest, ProductsOfOneBrandAndCodesOfOneType) {
  {
    Scripted sc("lookup current\nlookup A-150\n");
    PRODUCT::file.clear();
    PRODUCT::rec().MANUFAC = "BAKERY BROS";
    // The lookup keeps to the brand already in MANUFAC. For the bakery brand, "A-1" lands on
    // A-150, because A-100 belongs to the other brand.
    Call(PRODUCTBROWSE2, "A-1");
    EXPECT_EQ(PRODUCT::rec().PROD_CODE, "A-150");  // not ACME's A-100
    PRODUCT::file.clear();
    PRODUCT::rec().MANUFAC = "ACME FOODS";
    Call(PRODUCTBROWSE2, "");  // A-150 is another brand's product
    EXPECT_EQ(GlobalResponse, kResponseCancelled);
    EXPECT_FALSE(sc.fe.finish().ok());
  }
  {
    Scripted sc("lookup current\nlookup current\n");
    Code_Def::file.clear();
    // The bid type codes are OPEN and SEAL, and "Q" sorts between them, so the position lands on
    // SEAL.
    Call(BROWSEBIDTYPECODES, "Q");
    EXPECT_EQ(Code_Def::rec().VALUE, "SEAL");
    EXPECT_EQ(Code_Def::rec().ID, "BIDT");
    Code_Def::file.clear();
    Call(BROWSEBIDTYPECODES, "ZZZ");  // the last bid type, never another type's code
    EXPECT_EQ(Code_Def::rec().VALUE, "SEAL");
  }
}

TEST_F(LookupTest, BrandWordingInTheTitle) {
  // With GLO::Pellam at 1, the lookup's title says Brand instead of Manufacturer.
  GLO::Pellam = 1;
  Scripted sc("lookup cancel");
  Call(MANUFCTRBROWSE, "");
  EXPECT_NE(sc.fe.transcript().find("\"Select a Brand\""), std::string::npos) << sc.fe.transcript();
}

TEST(DateSelect, ChosenDayOrTheGivenOne) {
  Scripted sc("date 2024-03-15\ndate cancel\n");
  // The first call returns the scripted day. After "date cancel", the second call returns the date
  // it was given. make_date takes month, day, year.
  EXPECT_EQ(DATESELECT(make_date(1, 1, 2024)), make_date(3, 15, 2024));
  EXPECT_EQ(DATESELECT(make_date(1, 1, 2024)), make_date(1, 1, 2024));
  EXPECT_TRUE(sc.fe.finish().ok()) << sc.fe.finish().ToString();
}

TEST(FaxReport, FilledConfirmedAndCancelled) {
  ResetGlobals();
  {
    Scripted sc(
        "output email fax to=buyer@example.com file=C:\\OUT\\Q.pdf name=\"Pat Buyer\" "
        "company=\"Sysco East\" number=555-0100 subject=\"Bid 100\" comments=\"See page 2\" "
        "offpeak\n");
    // A fax choice needs a fax server folder; an empty AFEBase is refused in the incomplete-choice
    // test.
    FAX::AFEBase = "F:\\FAX";
    FAXREPORT();
    EXPECT_EQ(GlobalResponse, kResponseCompleted) << sc.fe.transcript();
    EXPECT_EQ(GLO::EmailReport, 1);
    EXPECT_EQ(FAX::FaxYes, 1);
    EXPECT_EQ(Glo::PreviewYes, 0);
    EXPECT_EQ(FAX::PrintYes, 0);
    EXPECT_EQ(GLO::SendOffPeak, 1);
    EXPECT_EQ(GLO::EmailTo, "buyer@example.com");
    EXPECT_EQ(GLO::PDFFile, "C:\\OUT\\Q.pdf");
    EXPECT_EQ(FAX::ToName, "Pat Buyer");
    EXPECT_EQ(FAX::ToCompany, "Sysco East");
    EXPECT_EQ(FAX::ToNumber, "555-0100");
    EXPECT_EQ(FAX::FaxSubject, "Bid 100");
    EXPECT_EQ(FAX::Comments, "See page 2");
  }
  {
    Scripted sc("output cancel");
    // A cancelled dialog leaves every global as the first block set it.
    FAXREPORT();
    EXPECT_EQ(GlobalResponse, kResponseCancelled);
    EXPECT_EQ(FAX::FaxYes, 1);  // the globals keep what they held
    EXPECT_EQ(GLO::EmailTo, "buyer@example.com");
  }
}

// A PDF file on its own is a complete choice: filed where the user says, not mailed.
TEST(FaxReport, APdfFileAloneIsAccepted) {
  ResetGlobals();
  Scripted sc("output pdf file=/srv/quotes/Q.pdf\n");
  // The pdf choice sets PDFReport and PDFFile only; EmailReport stays 0.
  FAXREPORT();
  EXPECT_EQ(GlobalResponse, kResponseCompleted) << sc.fe.transcript();
  EXPECT_EQ(GLO::PDFReport, 1);
  EXPECT_EQ(GLO::EmailReport, 0);
  EXPECT_EQ(GLO::PDFFile, "/srv/quotes/Q.pdf");
  EXPECT_TRUE(sc.fe.finish().ok()) << sc.fe.finish().ToString();
}

TEST(FaxReport, IncompleteChoicesAreRefusedAndAskedAgain) {
  struct Case {
    const char* output;
    const char* afe_base;
    const char* message;
  };
  // The last fax number has 31 digits, one over the 30-wide FAX:ToNumber global, so it is refused.
  // With AFEBase empty, even a short number is refused.
  const Case cases[] = {
      {"output offpeak", "F:", "Choose where the report goes"},
      {"output email file=q.pdf", "F:", "needs the recipient's e-mail address"},
      {"output email to=nobody file=q.pdf", "F:", "is not an e-mail address"},
      {"output email to=a@b.com", "F:", "needs the name of the PDF file"},
      {"output pdf", "F:", "A PDF file needs its name"},
      {"output fax name=Pat", "F:", "needs the recipient's fax number"},
      {"output fax number=5550100123456789012345678901234", "F:", "longer than 30"},
      {"output fax number=555", "", "no fax server folder"},
  };
  for (const Case& c : cases) {
    // Each case starts from reset globals, so fields from a previous case cannot complete this
    // one.
    ResetGlobals();
    FAX::AFEBase = c.afe_base;
    // After each refusal the script answers the message with OK and then picks print. The dialog
    // therefore completes with PrintYes 1 and FaxYes 0, and the transcript keeps the refusal text.
    Scripted sc(std::string(c.output) + "\nanswer OK\noutput print\n");
    FAXREPORT();
    EXPECT_EQ(GlobalResponse, kResponseCompleted) << c.output << "\n" << sc.fe.transcript();
    EXPECT_NE(sc.fe.transcript().find(c.message), std::string::npos) << c.output << "\n"
                                                                     << sc.fe.transcript();
    EXPECT_EQ(FAX::PrintYes, 1);
    EXPECT_EQ(FAX::FaxYes, 0) << c.output;
    EXPECT_TRUE(sc.fe.finish().ok()) << sc.fe.finish().ToString();
  }
}

}  // namespace
}  // namespace tdx::core
