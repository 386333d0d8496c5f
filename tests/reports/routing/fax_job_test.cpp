// Fax jobs as the fax server sees them: the job record in FAXHEAD.TPS and the page files beside
// it, for completed, cancelled and mismatched runs, and ids taken by two processes at once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "reports/framework/routing_fax.h"
#include "runtime/path/path.h"
#include "runtime/ui/scripted_frontend.h"

namespace tdx::reports {
namespace {

namespace fs = std::filesystem;

class FaxJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all("F");
    fs::create_directories("F/KQXFXSVR");
    set_drive_root('F', fs::absolute("F").string());
    // The fax server keeps its job file in its folder; a job never creates it.
    data::RecordFile<FAX::Record> f(FAX::Decl());
    f.set_name("F/KQXFXSVR/FAXHEAD.TPS");
    ASSERT_TRUE(f.create().ok());
  }
  void TearDown() override { set_drive_root('F', ""); }

  // Runs a job of `pages` pages to its end.
  std::string run_job(int pages, FaxRunEnd end, const std::string& script = "",
                      int32_t* id = nullptr, const std::function<void()>& before_finish = {}) {
    // The job's steps run in order: start, fill_header, one page file per name from namer, then
    // finish. before_finish runs between the pages and finish so that a test can interfere with
    // completion.
    ui::ScriptedFrontend fe;
    EXPECT_TRUE(fe.load(script).ok());
    ui::ScopedFrontend scope(&fe);
    data::RecordFile<FAX::Record> file(FAX::Decl());
    int32_t used = 0;
    FaxJob job(file, used);
    EXPECT_TRUE(job.start("F:\\KQXFXSVR").ok());
    if (id) *id = job.id();
    FaxHeaderValues v;
    v.number = "5551234567";
    v.to_name = "Smith, John";
    v.subject = "BID # B100";
    EXPECT_TRUE(job.fill_header(v).ok());
    auto namer = job.namer();
    for (int p = 1; p <= pages; ++p) {
      auto name = namer(p);
      EXPECT_TRUE(name.ok());
      std::ofstream(*name, std::ios::binary) << "page";
    }
    if (before_finish) before_finish();
    std::string state = job.finish(end);
    // After finish the job must have put used back to 0 and closed the file, whatever the end.
    EXPECT_EQ(used, 0);
    EXPECT_FALSE(file.is_open());
    EXPECT_TRUE(fe.finish().ok()) << fe.finish().ToString() << fe.transcript();
    transcript_ = fe.transcript();
    return state;
  }

  // The job record with this id, or false.
  bool read_job(int32_t id, FAX::Record* out) {
    // The record is looked up by FAXID. *out is filled even when the get fails, so only the return
    // value says whether the job exists.
    data::RecordFile<FAX::Record> file(FAX::Decl());
    file.set_name("F/KQXFXSVR/FAXHEAD.TPS");
    if (!file.open().ok()) return false;
    file.rec().FAXID = id;
    bool found = file.get(FAX::BY_FAXID).ok();
    *out = file.rec();
    return found;
  }
  // Only .WMF names count, and the set makes the comparison ignore directory order.
  std::set<std::string> files() {
    std::set<std::string> s;
    for (auto& e : fs::directory_iterator("F/KQXFXSVR")) {
      if (e.path().extension() == ".WMF") s.insert(e.path().filename().string());
    }
    return s;
  }
  std::string transcript_;
};

TEST(FaxNames, JobFilePagesAndSubject) {
  // The job file goes in KQXFXSVR on the given folder's drive, not in FAXES.
  EXPECT_EQ(fax_job_file_name("F:\\FAXES"), "F:\\KQXFXSVR\\FAXHEAD.TPS");
  // For job 12, page 3, the name is six digits of id then two of page: 000012 and 03.
  EXPECT_EQ(fax_page_file_name("F:\\KQXFXSVR", 12, 3), "F:\\KQXFXSVR\\00001203.WMF");
  EXPECT_EQ(fax_subject("Quote", "B100", "Mfr Price Auth"), "Quote");
  // A blank subject falls back to the trimmed bid, so "B100  " gives "BID # B100". With no bid
  // either, the third argument is used.
  EXPECT_EQ(fax_subject("   ", "B100  ", "Mfr Price Auth"), "BID # B100");
  EXPECT_EQ(fax_subject("", "", "Mfr Price Auth"), "Mfr Price Auth");
}

TEST_F(FaxJobTest, TwelvePagesCompleteTheJob) {
  int32_t id = 0;
  EXPECT_EQ(run_job(12, {true, false}, "", &id), "submitted");
  EXPECT_EQ(id, 1);
  std::set<std::string> want;
  // With an empty folder the name starts with the separator, which substr(1) drops.
  for (int p = 1; p <= 12; ++p) want.insert(fax_page_file_name("", 1, p).substr(1));
  EXPECT_EQ(files(), want);
  FAX::Record r;
  ASSERT_TRUE(read_job(1, &r));
  EXPECT_EQ(r.PAGES, 12);
  EXPECT_EQ(r.STATUS, 2);
  EXPECT_EQ(r.STATUSGRP, 2);
  EXPECT_EQ(r.BILLINGCODE.view(), "Tendix Reports 000001");
  EXPECT_EQ(r.KEYWORDS.view(), "Tendix Report");
  EXPECT_EQ(r.NUMBER.view(), "5551234567");
  // The comma in "Smith, John" comes back as a space, leaving two spaces between the names.
  EXPECT_EQ(r.SETTO.view(), "Smith  John");
  EXPECT_EQ(r.SUBJECT.view(), "BID # B100");
  EXPECT_EQ(r.DESCRIPTION.view(), "BID # B100");
  EXPECT_EQ(r.USECOVER, 1);
  EXPECT_EQ(r.COVERFILE.view(), kFaxCoverFile);
  EXPECT_EQ(r.COVERTEXT.view(), " ");
  EXPECT_NE(transcript_.find("fax 1 to \"5551234567\""), std::string::npos) << transcript_;
  // The next job takes the next id.
  EXPECT_EQ(run_job(1, {true, false}, "", &id), "submitted");
  EXPECT_EQ(id, 2);
}

TEST_F(FaxJobTest, CancelledRunsLeaveNothingUnlessTheUserStillFaxes) {
  struct Case {
    FaxRunEnd end;
    const char* script;
    bool kept;
  } cases[] = {
      {{false, false}, "", false},          // cancelled without preview
      {{false, true}, "answer No", false},  // preview closed, "Cancel Fax": No
      {{false, true}, "answer Yes", true},  // preview closed, still fax it
  };
  for (const Case& c : cases) {
    // Calling SetUp per case empties the folder and the job file, so each case starts with no
    // pages and no jobs.
    SetUp();
    int32_t id = 0;
    std::string state = run_job(3, c.end, c.script, &id);
    FAX::Record r;
    EXPECT_EQ(read_job(id, &r), c.kept) << c.script;
    // A kept job leaves its 3 page files, and a dropped one leaves none along with no record.
    EXPECT_EQ(files().size(), c.kept ? 3u : 0u) << c.script;
    EXPECT_EQ(state, c.kept ? "submitted" : "cancelled");
    if (c.end.preview_asked) {
      EXPECT_NE(transcript_.find("message \"Cancel Fax\" [question] \"You cancelled the preview.  "
                                 "Do you still wish to fax this report?\""),
                std::string::npos)
          << transcript_;
    }
  }
}

TEST_F(FaxJobTest, PageCountMismatchIsReportedToTheServer) {
  struct Case {
    int remove;  // page files removed behind the job's back
    int extra;   // page files of the job's id the job never named
    const char* message;
    const char* error;
  } cases[] = {
      {1, 0, kFaxTooManyText, kFaxTooManyError},
      {0, 1, kFaxTooFewText, kFaxTooFewError},
  };
  for (const Case& c : cases) {
    SetUp();
    ui::ScriptedFrontend fe;
    ASSERT_TRUE(fe.load("answer OK").ok());
    ui::ScopedFrontend scope(&fe);
    data::RecordFile<FAX::Record> file(FAX::Decl());
    int32_t used = 0;
    FaxJob job(file, used);
    ASSERT_TRUE(job.start("F:\\KQXFXSVR").ok());
    ASSERT_TRUE(job.fill_header({}).ok());
    auto namer = job.namer();
    // Names for pages 1 to 4 are taken with job id 1, so page 4 is 00000104 and a fifth would be
    // 00000105.
    for (int p = 1; p <= 4; ++p) ASSERT_TRUE(namer(p).ok());
    if (c.remove) fs::remove("F/KQXFXSVR/00000104.WMF");
    if (c.extra) std::ofstream("F/KQXFXSVR/00000105.WMF");
    // finish returns the mismatch error as its state, and the script's OK answers the message
    // shown.
    EXPECT_EQ(job.finish({true, false}), c.error);
    EXPECT_NE(fe.transcript().find(c.message), std::string::npos) << fe.transcript();
    FAX::Record r;
    ASSERT_TRUE(read_job(1, &r));
    EXPECT_EQ(r.ERRORSTRING.view(), c.error);
    // PAGES holds the page count the server sees: 4 - 1 = 3 in the first case, and 4 + 1 = 5 in
    // the second.
    EXPECT_EQ(r.PAGES, 4 - c.remove + c.extra);
    EXPECT_EQ(r.STATUS, 1);
    EXPECT_EQ(r.STATUSGRP, 3);
  }
}

TEST_F(FaxJobTest, TwoProcessesTakeDifferentIds) {
  constexpr int kJobs = 25;
  pid_t kids[2];
  for (int k = 0; k < 2; ++k) {
    // Each child is a separate process with its own file object, so the two compete only through
    // the job file on disk.
    kids[k] = fork();
    ASSERT_GE(kids[k], 0);
    if (kids[k] == 0) {
      std::ofstream out("ids" + std::to_string(k));
      for (int i = 0; i < kJobs; ++i) {
        data::RecordFile<FAX::Record> file(FAX::Decl());
        int32_t used = 0;
        FaxJob job(file, used);
        Status s = job.start("F:\\KQXFXSVR");
        // A value of -1 marks a failed start. Flushing each line keeps the ids written before the
        // child exits.
        out << (s.ok() ? job.id() : -1) << "\n" << std::flush;
        job.finish({true, false});
      }
      // _exit ends the child without running the test framework's exit handling a second time.
      _exit(0);
    }
  }
  for (pid_t k : kids) {
    int st = 0;
    waitpid(k, &st, 0);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  }
  std::set<int> ids;
  for (int k = 0; k < 2; ++k) {
    std::ifstream in("ids" + std::to_string(k));
    int id, n = 0;
    while (in >> id) {
      EXPECT_GT(id, 0) << "a process could not allocate an id";
      ids.insert(id);
      ++n;
    }
    EXPECT_EQ(n, kJobs);
  }
  // Fifty different ids whose largest is 50 can only be 1 to 50, so no id was taken twice and none
  // was skipped.
  EXPECT_EQ(ids.size(), 2u * kJobs);
  EXPECT_EQ(*ids.rbegin(), 2 * kJobs);
}

// Another station holds the job file longer than the store's lock wait just when the job is
// completed: the completion is tried again and the job is finished, never left half-made.
TEST_F(FaxJobTest, ACompletionHeldUpByAnotherStationIsRetried) {
  // The pipe is the handshake: the child writes one byte once its deny-write open holds the lock,
  // and the parent's read blocks until then.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t kid = -1;
  auto lock_by_another_station = [&] {
    kid = fork();
    ASSERT_GE(kid, 0);
    if (kid == 0) {
      data::RecordFile<FAX::Record> other(FAX::Decl());
      other.set_name("F/KQXFXSVR/FAXHEAD.TPS");
      store::OpenMode deny_write;
      deny_write.share = store::Share::DenyWrite;  // holds a lock while open
      if (!other.open(deny_write).ok()) _exit(1);
      if (write(ready[1], "x", 1) != 1) _exit(1);
      sleep(7);  // beyond one lock wait of 5 seconds
      other.close();
      _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
  };
  int32_t id = 0;
  // The lock is taken in before_finish, after the pages exist, so the first completion meets it.
  // Held for 7 seconds against a 5-second wait, the retry gets through.
  EXPECT_EQ(run_job(2, {true, false}, "", &id, lock_by_another_station), "submitted");
  int st = 0;
  waitpid(kid, &st, 0);
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  close(ready[0]);
  close(ready[1]);
  FAX::Record r;
  ASSERT_TRUE(read_job(id, &r));
  // The status, the group and the page count must match a job that completed at the first try.
  EXPECT_EQ(r.STATUS, 2);
  EXPECT_EQ(r.STATUSGRP, 2);
  EXPECT_EQ(r.PAGES, 2);
}

}  // namespace
}  // namespace tdx::reports
