/*
 * Builds the file names of a fax job and moves its record in the server's shared job file through
 * a report run. start adds a placeholder record under a fresh id, and namer creates one empty page
 * file per report page. fill_header rewrites the record with the recipient and layout values, and
 * finish counts the page files on disk to complete, mark or delete the job. Every method works
 * through the one record buffer of the caller's job file, so each rewrite first reads this job's
 * record back by id. The file is opened only by the user that finds the shared use counter at 0,
 * and release closes it when the count returns to 0.
 */
#include "reports/framework/routing_fax.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "files/open_file.h"
#include "runtime/path/path.h"
#include "runtime/store/errors.h"
#include "runtime/ui/frontend.h"
#include "runtime/ui/message_box.h"

namespace tdx::reports {

namespace {

namespace fs = std::filesystem;

// Strips spaces and NUL characters alike from both ends; a value made only of them trims to empty,
// which the callers treat as blank.
std::string trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\0')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\0')) --e;
  return std::string(s.substr(b, e - b));
}

// Zero-pads the id to six digits: 42 gives "000042".
std::string six_digits(int32_t id) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%06d", id);
  return buf;
}

}  // namespace

// Only the first character of the trimmed folder is kept, as the drive letter; a blank folder
// yields a space in its place.
std::string fax_job_file_name(std::string_view afe_base) {
  const std::string base = trim(afe_base);
  return std::string(1, base.empty() ? ' ' : base[0]) + ":\\KQXFXSVR\\FAXHEAD.TPS";
}

// Page 3 of job 42 in folder "F:\FAX" gives "F:\FAX\00004203.WMF"; the page always takes two
// digits.
std::string fax_page_file_name(std::string_view fax_path, int32_t id, int page) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", page);
  return trim(fax_path) + "\\" + six_digits(id) + buf + ".WMF";
}

// Each candidate is trimmed before it is tested and used; the default subject is returned exactly
// as given.
std::string fax_subject(std::string_view subject, std::string_view bid_id,
                        std::string_view default_subject) {
  if (!trim(subject).empty()) return trim(subject);
  if (!trim(bid_id).empty()) return "BID # " + trim(bid_id);
  return std::string(default_subject);
}

// The per-run counters are reset first, so a job that is started again names its pages from 1 with
// no earlier refusal.
Status FaxJob::start(std::string_view afe_base) {
  fax_path_ = trim(afe_base);
  pages_named_ = 0;
  refused_ = Status();
  // A path that cannot be mapped ends the start before the use counter is touched, so there is
  // nothing to release.
  auto where = map_path(fax_job_file_name(afe_base));
  if (!where.ok()) {
    return Status(kFaxNotSubmitted, std::string(kFaxSubmitText) + " " + where.status().text());
  }
  // Only the first user of the shared job file opens it; later users only raise the counter.
  if (used_ == 0) {
    if (file_.is_open()) file_.close();
    file_.set_name(*where);
    // Opened, never created: a folder without the server's job file (a drive mapped to the
    // wrong share, a server not installed) is no fax server, and the application goes on.
    const store::OpenMode mode = store::OpenMode::FromCode(store::kReadWriteDenyNone);
    Status s = file_.open(mode);
    // A locked file is sent the recover option once and opened again; any other failure, or a
    // second failure, ends the start.
    if (s.code() == store::kFileLocked) {
      (void)file_.send(kRecoverOption);
      s = file_.open(mode);
    }
    if (!s.ok()) return Status(kFaxNotSubmitted, std::string(kFaxSubmitText) + " " + s.text());
  }
  // file_used_ records that this job holds one use of the file, which release gives back only
  // once.
  ++used_;
  file_used_ = true;
  // Each try reads the last record in id order and adds one past it. When another station added
  // that id in between, the add fails and the next try reads the new highest. An empty file gives
  // id 1.
  for (int attempt = 0; attempt < kFaxIdTries; ++attempt) {
    int32_t highest = 0;
    if (file_.set(FAX::BY_FAXID).ok() && file_.previous().ok()) highest = file_.rec().FAXID;
    file_.clear();
    file_.rec().FAXID = highest + 1;
    // Marked as being built from the start, so the server leaves the job alone.
    file_.rec().STATUS = 0;
    file_.rec().STATUSGRP = 3;
    if (file_.add().ok()) {
      id_ = highest + 1;
      started_ = true;
      return Status();
    }
  }
  // All tries failed: the use taken above is given back before the error is returned.
  release();
  return Status(kFaxNotSubmitted, kFaxSubmitText);
}

// The returned function captures this, so the job must outlive every call the report makes to it.
// The page number passed in is ignored; pages are counted here instead.
report::PageNamer FaxJob::namer() {
  return [this](int) -> Result<std::string> {
    // Once a page is refused, every later call returns the same refusal.
    if (!refused_.ok()) return refused_;
    if (pages_named_ >= kFaxMaxPages) {
      // Page names have two digits: a 100th page cannot be named, nor counted by the server.
      refused_ = Status(kFaxTooManyPages, kFaxTooManyText);
      return refused_;
    }
    ++pages_named_;
    auto path = map_path(fax_page_file_name(fax_path_, id_, pages_named_));
    if (!path.ok()) {
      refused_ = Status(kFaxNotSubmitted, path.status().text());
      return refused_;
    }
    // The empty file is created now so its name is taken on disk before the name is handed to the
    // report.
    FILE* f = std::fopen(path->c_str(), "wb");
    if (!f) {
      refused_ = Status(store::kAccessDenied,
                        "cannot create the fax page " + *path + ": " + std::strerror(errno));
      return refused_;
    }
    std::fclose(f);
    return *path;
  };
}

Status FaxJob::write_header() {
  // The buffer is shared with the rest of the module: make this job's record the current one
  // again before rewriting it, keeping the values prepared in the buffer.
  const FAX::Record values = file_.rec();
  Status s;
  // Each try looks this job up by id, which overwrites the buffer, then restores the saved values
  // and writes them. Only a lock error leads to another try, kFaxWriteTries in all.
  for (int attempt = 0; attempt < kFaxWriteTries; ++attempt) {
    file_.rec().FAXID = id_;
    s = file_.get(FAX::BY_FAXID);
    file_.rec() = values;
    if (s.ok()) s = file_.put();
    // Another station's write can outlast the store's lock wait: try again.
    if (s.code() != store::kFileLocked) break;
  }
  return s;
}

// Same retry rule as write_header, but it deletes the record instead of rewriting it.
Status FaxJob::erase_header() {
  Status s;
  for (int attempt = 0; attempt < kFaxWriteTries; ++attempt) {
    file_.rec().FAXID = id_;
    s = file_.get(FAX::BY_FAXID);
    if (s.ok()) s = file_.erase();
    if (s.code() != store::kFileLocked) break;
  }
  return s;
}

// The buffer is cleared first so no field of another record is carried over; status 1 in group 3
// marks a filled job that is not yet complete.
Status FaxJob::fill_header(const FaxHeaderValues& v) {
  if (!started_) return Status(kFaxNotSubmitted, "no fax job");
  FAX::Record& r = file_.rec();
  file_.clear();
  r.FAXID = id_;
  r.STATUS = 1;
  r.STATUSGRP = 3;
  r.PAGES = 0;
  r.LANDSCAPE = v.landscape;
  r.PAPERCODE = v.paper_code;
  r.PAPERWIDTH = v.paper_width;
  r.PAPERHEIGHT = v.paper_height;
  r.RPTWIDTH = v.report_width;
  r.RPTHEIGHT = v.report_height;
  r.RPTXPOS = v.report_x;
  r.RPTYPOS = v.report_y;
  r.BILLINGCODE = "Tendix Reports " + six_digits(id_);
  r.KEYWORDS = "Tendix Report";
  r.NUMBER = trim(v.number);
  std::string to = trim(v.to_name);
  // Commas in the recipient name become spaces: "Smith, Ann" is stored as "Smith  Ann".
  std::replace(to.begin(), to.end(), ',', ' ');
  r.SETTO = to;
  r.COMPANY = trim(v.to_company);
  r.SETDATE = v.date;
  r.SETTIME = v.time;
  r.CREATEDATE = v.date;
  r.CREATETIME = v.time;
  r.OFFPEAK = v.off_peak;
  r.SUBJECT = trim(v.subject);
  r.DESCRIPTION = trim(v.subject);
  r.USECOVER = 1;
  r.COVERFILE = kFaxCoverFile;
  const std::string comments = trim(v.comments);
  // A blank comment is stored as a single space, not as an empty text.
  r.COVERTEXT = comments.empty() ? std::string(" ") : comments;
  return write_header();
}

// A file is listed when its name is the six-digit stem, two more characters and an extension
// reading .WMF in any case: "00004203.wmf" is listed, "0000420.WMF" is not. The sort puts page 01
// before page 02.
std::vector<std::string> FaxJob::page_files() const {
  std::vector<std::string> out;
  auto dir = map_path(fax_path_);
  if (!dir.ok()) return out;
  const std::string stem = six_digits(id_);
  std::error_code ec;
  for (fs::directory_iterator it(*dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() != stem.size() + 2 + 4 || name.compare(0, stem.size(), stem) != 0) continue;
    std::string ext = name.substr(stem.size() + 2);
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (ext == ".WMF") out.push_back(it->path().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// found is the number of files listed before deleting. The record is erased only when that many
// files were removed; otherwise it stays with the error text and the number of pages left, and the
// user is told.
void FaxJob::delete_job(int found) {
  int deleted = 0;
  for (const std::string& f : page_files()) {
    std::error_code ec;
    if (fs::remove(f, ec) && !ec) ++deleted;
  }
  if (deleted == found && erase_header().ok()) return;
  ui::message(kFaxDeleteProblem, "Cancel Fax", ui::Icon::Exclamation);
  file_.rec().ERRORSTRING = kFaxDeleteProblem;
  file_.rec().PAGES = static_cast<int16_t>(found - deleted);
  (void)write_header();
}

// A job that was never started only gives back its use of the file.
std::string FaxJob::finish(const FaxRunEnd& end) {
  if (!started_) {
    release();
    return "cancelled";
  }
  // Pages are counted from the files on disk, not from the namer, so the two counts can be
  // compared below.
  const int found = static_cast<int>(page_files().size());
  std::string state;
  bool keep = end.completed;
  if (!refused_.ok()) {
    // A page that could not be made: the job is withdrawn, and the user told why.
    if (refused_.code() == kFaxTooManyPages) {
      ui::message(kFaxTooManyText, "Fax", ui::Icon::Exclamation);
      state = kFaxTooManyError;
    } else {
      ui::message(kFaxSubmitText, kFaxSubmitCaption, ui::Icon::Exclamation);
      state = refused_.text();
    }
    keep = false;
  } else if (!end.completed && end.preview_asked) {
    keep = ui::message(kFaxCancelQuestion, kFaxCancelCaption, ui::Icon::Question, "&Yes|&No") == 1;
  }
  // The buffer may hold another record by now: start from this job's record.
  file_.rec().FAXID = id_;
  (void)file_.get(FAX::BY_FAXID);
  if (!keep) {
    delete_job(found);
    if (state.empty()) state = "cancelled";
  } else if (pages_named_ == found) {
    file_.rec().PAGES = static_cast<int16_t>(found);
    file_.rec().STATUS = 2;
    file_.rec().STATUSGRP = 2;
    Status s = write_header();
    if (s.ok()) {
      state = "submitted";
    } else {
      // Never left half-made for the server: withdrawn, and the user is told.
      ui::message(kFaxSubmitText, kFaxSubmitCaption, ui::Icon::Exclamation);
      file_.rec().FAXID = id_;
      (void)file_.get(FAX::BY_FAXID);
      delete_job(found);
      state = s.text();
    }
  } else {
    // When the counts differ, the record is kept with the matching error text and the number of
    // files found.
    const bool too_many = pages_named_ > found;
    ui::message(too_many ? kFaxTooManyText : kFaxTooFewText, "Fax", ui::Icon::Exclamation);
    file_.rec().ERRORSTRING = too_many ? kFaxTooManyError : kFaxTooFewError;
    file_.rec().PAGES = static_cast<int16_t>(found);
    (void)write_header();
    state = too_many ? kFaxTooManyError : kFaxTooFewError;
  }
  ui::FaxJobNotice n;
  n.id = id_;
  n.number = file_.rec().NUMBER.view();
  n.to_name = file_.rec().SETTO.view();
  n.to_company = file_.rec().COMPANY.view();
  n.subject = file_.rec().SUBJECT.view();
  n.pages = found;
  n.state = state;
  // Only a kept job is reported to the frontend; the notice takes its fields from the record in
  // the buffer.
  if (keep) ui::current_frontend().fax_job(n);
  release();
  started_ = false;
  return state;
}

// Gives back at most one use per job; the file closes when the shared count reaches 0.
void FaxJob::release() {
  if (!file_used_) return;
  file_used_ = false;
  if (used_ > 0 && --used_ == 0) file_.close();
}

}  // namespace tdx::reports
