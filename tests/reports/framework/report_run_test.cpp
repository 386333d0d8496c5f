// The life of a report run on a small report: the preview question, empty selections, batches of
// 25 records per timer event, the cancel questions, Esc, display strings from the settings file,
// the working directory, use counters and the response.
#include "reports/framework/report_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>

#include "runtime/path/path.h"
#include "tests/reports/framework/run_fixture.h"

namespace tdx::reports {
namespace {

using testing::ItemList;
using testing::make_products;
using testing::Scripted;

// Each test starts from reset globals and no settings file, so display strings take their
// defaults. TearDown checks that every run released PRODUCT: its use counter is back to zero and
// the file is closed.
class ReportRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ResetGlobals();
    std::remove("TENDIX.INI");
  }
  void TearDown() override {
    EXPECT_EQ(PRODUCT::Used, 0);
    EXPECT_FALSE(PRODUCT::file.is_open());
  }
};

// per_event is an ordered map keyed by timer event, so the counts come out in event order: three
// events of 25, 25 and 10 give {25, 25, 10}.
std::vector<int> batches(const ItemList& r) {
  std::vector<int> out;
  for (const auto& [event, n] : r.per_event) out.push_back(n);
  return out;
}

TEST_F(ReportRunTest, CancelAtThePreviewQuestionOpensNoFile) {
  std::remove("PRODUCT.DAT");
  Scripted user("answer Cancel");
  // GlobalResponse is set to 0 first, so the later check proves the run itself wrote 2.
  core::GlobalResponse = 0;
  ItemList r;
  EXPECT_EQ(r.run(), 2);
  EXPECT_EQ(core::GlobalResponse, 2);
  EXPECT_TRUE(
      user.shows("message \"Preview\" [exclamation] \"Do you wish to PREVIEW this "
                 "Report?\" buttons \"&Yes|&No|&Cancel\" default 1 -> 3"))
      << user.transcript();
  struct stat st;
  // A nonzero result from stat means the file is absent: cancelling at the first question never
  // reaches the open that would create it.
  EXPECT_NE(stat("PRODUCT.DAT", &st), 0) << "the file was not even created";
  // No progress window was opened either.
  EXPECT_FALSE(user.shows("window"));
  EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString();
}

TEST_F(ReportRunTest, AnEmptySelectionSaysNothingToShowOnce) {
  struct Case {
    const char* answer;
    const char* shown;
  };
  const Case cases[] = {
      {"Yes", "message \"NOTE...\" [information] \"Nothing to Preview.\" buttons \"&Ok\""},
      {"No", "message \"NOTE...\" [information] \"Nothing to Print.\" buttons \"&Ok\""},
  };
  make_products(30);
  for (const Case& c : cases) {
    // "NOBODY" matches none of the 30 ACME products, so the filter selects nothing. Answering Yes
    // takes the preview wording and No the print wording.
    Glo::Manufac = "NOBODY";
    Scripted user(std::string("answer ") + c.answer + "\nanswer Ok");
    ItemList r;
    EXPECT_EQ(r.run(), 2);
    // The note appears exactly once per run, never once per timer event.
    EXPECT_EQ(user.count("Nothing to"), 1) << user.transcript();
    EXPECT_TRUE(user.shows(c.shown)) << user.transcript();
    EXPECT_FALSE(r.state().report_opened);
    EXPECT_EQ(r.printed, 0);
    EXPECT_EQ(r.totals_printed, 0);
    EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString();
  }
}

TEST_F(ReportRunTest, AnEmptyFileCompletesWithoutDividingByZero) {
  make_products(0);
  Scripted user("answer Yes\nanswer Ok");
  ItemList r;
  EXPECT_EQ(r.run(), 2);
  // With zero records to process the run must still finish and say there is nothing to preview.
  EXPECT_EQ(r.state().records_to_process, 0);
  EXPECT_TRUE(user.shows("Nothing to Preview."));
  EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString();
}

// A report may take fewer records per event (one bid at a time, say).
TEST_F(ReportRunTest, AReportMayHandleOneRecordPerTimerEvent) {
  struct OneAtATime : ItemList {
    // With one record per cycle, three products take three timer events of one band each.
    int records_per_cycle() const override { return 1; }
  };
  make_products(3);
  Scripted user("answer Yes\npreview print");
  OneAtATime r;
  // run() returns 1 when the report was shown and printed, and 2 when it ended without output.
  EXPECT_EQ(r.run(), 1);
  EXPECT_EQ(batches(r), (std::vector<int>{1, 1, 1}));
  EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString();
}

TEST_F(ReportRunTest, ARunReadsTwentyFiveRecordsPerTimerEventAndPreviews) {
  make_products(60);
  Scripted user("answer Yes\npreview print");
  ItemList r;
  EXPECT_EQ(r.run(), 1);
  // 60 records at 25 per event: 25, 25 and then the remaining 10.
  EXPECT_EQ(batches(r), (std::vector<int>{25, 25, 10}));
  EXPECT_EQ(r.totals_printed, 1);
  EXPECT_EQ(r.TTLRECCOUNT, 60);
  EXPECT_EQ(r.state().records_processed, 60);
  EXPECT_TRUE(user.shows("window \"Generating Report\"")) << user.transcript();
  // Ten products a page and the total: seven pages.
  EXPECT_TRUE(user.shows("preview \"ItemList\" 7 pages")) << user.transcript();
  EXPECT_TRUE(user.shows("print \"ItemList\" 7 pages"));
  EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString();
}

TEST_F(ReportRunTest, ThePrintPathAndAPreviewClosedWithoutPrinting) {
  make_products(12);
  {
    // Answering No at the preview question prints directly. With 12 products at ten a page, the
    // second page holds two products and the total.
    Scripted user("answer No");
    ItemList r;
    EXPECT_EQ(r.run(), 1);
    EXPECT_TRUE(user.shows("window \"Printing Report\"")) << user.transcript();
    EXPECT_TRUE(user.shows("print \"ItemList\" 2 pages")) << user.transcript();
    EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString();
  }
  {
    // Closing the preview without printing makes the run return 2, and nothing is printed.
    Scripted user("answer Yes\npreview close");
    ItemList r;
    EXPECT_EQ(r.run(), 2);
    EXPECT_FALSE(user.shows("print \""));
    EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString();
  }
}

TEST_F(ReportRunTest, TheBrandSelectionFiltersTheView) {
  // Five ACME products, then one ZETA product added by hand. The file is closed again so the run
  // opens it itself.
  make_products(5, "ACME");
  ASSERT_TRUE(PRODUCT::file.open().ok());
  PRODUCT::file.clear();
  PRODUCT::rec().MANUFAC = "ZETA";
  PRODUCT::rec().PROD_CODE = "Z1";
  ASSERT_TRUE(PRODUCT::file.add().ok());
  PRODUCT::file.close();
  Glo::Manufac = "ZETA";
  Scripted user("answer Yes\npreview close");
  ItemList r;
  r.run();
  EXPECT_EQ(r.printed, 1);
  EXPECT_EQ(r.state().filter, "PRD:MANUFAC = Glo:Manufac");
  // records_to_process counts all six records in the file, not only the one the filter lets
  // through.
  EXPECT_EQ(r.state().records_to_process, 6);
}

TEST_F(ReportRunTest, CancelThenNoCarriesOnWithTwentyFiveRecordsPerEvent) {
  make_products(60);
  // "timers 1" lets one timer event run before Cancel is pressed. Answering No (button 1, the
  // default) resumes at 25 records per event, so the batches match an uninterrupted run.
  Scripted user("answer Yes\ntimers 1\npress Cancel\nanswer No\npreview close");
  ItemList r;
  r.run();
  EXPECT_TRUE(
      user.shows("message \"Question\" [exclamation] \"Are you sure you want to CANCEL "
                 "this Report?\" buttons \"&No|&Yes\" default 1 -> 1"))
      << user.transcript();
  EXPECT_EQ(batches(r), (std::vector<int>{25, 25, 10}));
  EXPECT_TRUE(user.shows("preview \"ItemList\" 7 pages")) << user.transcript();
  EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString();
}

TEST_F(ReportRunTest, CancelYesIgnoreCarriesOnWithOneRecordPerEvent) {
  make_products(40);
  // Yes to the first question, then Ignore at the second, carries on, but from then on one record
  // per event.
  Scripted user("answer Yes\ntimers 1\npress Cancel\nanswer Yes\nanswer Ignore\npreview close");
  ItemList r;
  r.run();
  EXPECT_TRUE(
      user.shows("message \"Question\" [exclamation] \"Report Cancellation Requested!"
                 "||Preview Report generated so far?\" buttons \"&No|&Yes|&Ignore\" "
                 "default 1 -> 3"))
      << user.transcript();
  std::vector<int> expected = {25};
  expected.insert(expected.end(), 15, 1);
  // The first event took 25 of the 40 records. After Ignore, the other 15 come one per event, so
  // the expected list is 25 followed by fifteen 1s.
  EXPECT_EQ(batches(r), expected);
  EXPECT_EQ(r.state().records_per_cycle, 1);
  // It ends normally: every product and the total, previewed.
  EXPECT_EQ(r.TTLRECCOUNT, 40);
  // 40 products at ten a page fill four pages, and the total goes on a fifth.
  EXPECT_TRUE(user.shows("preview \"ItemList\" 5 pages")) << user.transcript();
  EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString();
}

TEST_F(ReportRunTest, CancelYesYesPreviewsThePagesMadeSoFar) {
  make_products(60);
  // Yes and Yes previews what was made so far: the 25 products from the first event.
  Scripted user("answer Yes\ntimers 1\npress Cancel\nanswer Yes\nanswer Yes\npreview print");
  ItemList r;
  EXPECT_EQ(r.run(), 1);
  EXPECT_TRUE(r.state().partial_preview);
  EXPECT_EQ(r.printed, 25);
  EXPECT_EQ(r.totals_printed, 1);  // the closing totals of what was printed
  // Two full pages, then five products and the total.
  EXPECT_TRUE(user.shows("preview \"ItemList\" 3 pages")) << user.transcript();
  EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString();
}

TEST_F(ReportRunTest, CancelYesNoShowsNothing) {
  make_products(60);
  // Yes then No ends the run with no preview. The "Nothing to" note is not shown either, even
  // though 25 bands were printed.
  Scripted user("answer Yes\ntimers 1\npress Cancel\nanswer Yes\nanswer No");
  ItemList r;
  EXPECT_EQ(r.run(), 2);
  EXPECT_EQ(r.printed, 25);
  EXPECT_FALSE(user.shows("preview \""));
  EXPECT_FALSE(user.shows("Nothing to"));
  EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString();
}

TEST_F(ReportRunTest, EscIsCancel) {
  make_products(60);
  {
    // Esc asks the same cancel question as the Cancel button, exactly once, and No resumes the
    // normal batches.
    Scripted user("answer Yes\ntimers 1\nkey Esc\nanswer No\npreview close");
    ItemList r;
    r.run();
    EXPECT_EQ(user.count("Are you sure you want to CANCEL"), 1) << user.transcript();
    EXPECT_EQ(batches(r), (std::vector<int>{25, 25, 10}));
    EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString();
  }
  {
    // On the print path, answering Yes to the Esc question ends the run without asking about a
    // partial preview.
    Scripted user("answer No\ntimers 1\nkey Esc\nanswer Yes");
    ItemList r;
    EXPECT_EQ(r.run(), 2);
    // Printing has no partial preview: the run ends at once.
    EXPECT_EQ(r.printed, 25);
    EXPECT_FALSE(user.shows("Preview Report generated so far?"));
    EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString();
  }
}

TEST_F(ReportRunTest, ASettingsValueOverridesADisplayString) {
  make_products(3);
  // The stream is a temporary, so the file is written and closed before the run reads it. Its two
  // keys replace the preview question text and the progress window title.
  std::ofstream("TENDIX.INI") << "[DISPLAY STRINGS 2.0]\nAskPrvwDialogText=Look first?\n"
                                 "ProgWinTitlePrvw=Working\n";
  Scripted user("answer Yes\npreview close");
  ItemList r;
  r.run();
  EXPECT_TRUE(user.shows("message \"Preview\" [exclamation] \"Look first?\"")) << user.transcript();
  EXPECT_TRUE(user.shows("window \"Working\""));
  // The file is removed so later tests fall back to the default strings.
  std::remove("TENDIX.INI");
}

TEST_F(ReportRunTest, TheWorkingDirectoryChangedDuringTheRunIsRestored) {
  make_products(3);
  mkdir("elsewhere", 0755);
  const std::string before = current_dir_short();
  Scripted user("answer Yes\npreview close");
  ItemList r;
  // on_count runs after each record is counted, so the working directory changes in the middle of
  // the run. The run must switch back to the directory it recorded at the start.
  r.on_count = [] { (void)change_dir("elsewhere"); };
  r.run();
  EXPECT_NE(r.state().initial_dir, "");
  EXPECT_EQ(current_dir_short(), before);
}

TEST_F(ReportRunTest, AFileAlreadyInUseStaysOpenForItsOtherUser) {
  make_products(3);
  ASSERT_TRUE(PRODUCT::file.open().ok());
  PRODUCT::Used = 1;  // the option window's use
  Scripted user("answer Yes\npreview close");
  ItemList r;
  r.run();
  // The run leaves the counter and the open file as it found them. The test then resets both by
  // hand so TearDown passes.
  EXPECT_EQ(PRODUCT::Used, 1);
  EXPECT_TRUE(PRODUCT::file.is_open());
  PRODUCT::Used = 0;
  PRODUCT::file.close();
}

TEST_F(ReportRunTest, AMissingFileIsCreatedAndTheRunSaysNothingToPreview) {
  std::remove("PRODUCT.DAT");
  Scripted user("answer Yes\nanswer Ok");
  ItemList r;
  EXPECT_EQ(r.run(), 2);
  struct stat st;
  // stat returning 0 shows the run created the missing file before finding it empty.
  EXPECT_EQ(stat("PRODUCT.DAT", &st), 0);
  EXPECT_EQ(user.count("Nothing to Preview."), 1);
  EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString();
}

// Unfiltered, a report could carry far more than was asked for: after message 36 the run ends,
// with nothing previewed and no further message.
TEST_F(ReportRunTest, AFilterErrorShowsMessage36AndEndsTheRun) {
  make_products(4);
  Scripted user("answer Yes\nanswer OK");
  ItemList r;
  // bad_filter makes filter() name a field that was never bound, so opening the view fails with
  // message 36. The run then returns 2 without printing, previewing or showing the empty-selection
  // note.
  r.bad_filter = true;
  EXPECT_EQ(r.run(), 2);
  EXPECT_TRUE(user.shows("message \"View Open Error\" [information] \"Error: ("))
      << user.transcript();
  EXPECT_TRUE(user.shows("attempting to open the current VIEW. Filter and Range Limits ignored."));
  EXPECT_EQ(r.printed, 0);
  EXPECT_FALSE(user.shows("preview \""));
  EXPECT_FALSE(user.shows("Nothing to Preview."));
  EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString();
}

TEST_F(ReportRunTest, TheFrameOfBoundNamesIsReleased) {
  make_products(2);
  // The binding depth is recorded before the run. Afterwards it must be the same again, and a name
  // from the layout must no longer resolve.
  const size_t depth = BoundNames::global().depth();
  Scripted user("answer Yes\npreview close");
  ItemList r;
  r.run();
  EXPECT_EQ(BoundNames::global().depth(), depth);
  EXPECT_EQ(BoundNames::global().find("PRD:PROD_CODE"), nullptr);
}

// A change by a label the layout does not have ends the run as cancelled, and the message
// names the label.
TEST_F(ReportRunTest, AMisspeltLabelFailsTheRunWithItsName) {
  struct Misspelt : ItemList {
    // set_hidden on a label the layout lacks gives a failing status, which report_opened returns
    // to the run.
    Status report_opened(report::Report& rpt) override {
      return rpt.set_hidden("?DETIALBAND", true);
    }
  };
  make_products(3);
  Scripted user("answer Yes\nanswer Ok");
  Misspelt r;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(r.run(), 2);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(err.find("?DETIALBAND") != std::string::npos || user.shows("?DETIALBAND"))
      << err << user.transcript();
  EXPECT_EQ(r.printed, 0);
}

}  // namespace
}  // namespace tdx::reports
