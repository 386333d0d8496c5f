/*
 * Wraps the scripted frontend for a terminal user or for piped actions, and adds a one-line
 * progress display on standard error. Most calls wipe that line and then forward to inner_, and
 * the transcript stream wipes it before each write, so progress never shares a line with other
 * output. When interactive, this object is also inner_'s Person and answers prompts from standard
 * input. Interactive previews are written as PDF files into a temporary folder that is removed on
 * destruction.
 */
#include "core/host/host_frontend.h"

#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "runtime/report/render.h"
#include "runtime/ui/progress_window.h"
#include "runtime/ui/window.h"

namespace fs = std::filesystem;

namespace tdx::host {
namespace {

bool LineReady() {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  // A zero timeout makes this a check rather than a wait. POLLHUP counts too, so end of input is
  // read and returned as End.
  return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP)) != 0;
}

std::string Trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// A report title as a file name: letters, digits, '-' and '_' kept, the rest '_'.
std::string FileStem(const std::string& title) {
  std::string s;
  // For example, "Bid List 2" becomes "Bid_List_2", and an empty title gives "preview".
  for (unsigned char c : title) s += std::isalnum(c) || c == '-' || c == '_' ? char(c) : '_';
  return s.empty() ? "preview" : s;
}

}  // namespace

HostFrontend::HostFrontend(bool interactive, bool progress)
    : interactive_(interactive), progress_(progress) {
  // The transcript goes to standard output through a stream that first wipes the progress line,
  // so the two never share a terminal line.
  cookie_io_functions_t io{};
  // fopencookie sends each write through this callback, which wipes any progress line before
  // passing the bytes to stdout and flushing. Line buffering below makes these writes happen once
  // per line.
  io.write = [](void* self, const char* buf, size_t n) -> ssize_t {
    static_cast<HostFrontend*>(self)->wipe_progress();
    size_t done = std::fwrite(buf, 1, n, stdout);
    std::fflush(stdout);
    return static_cast<ssize_t>(done);
  };
  echo_ = fopencookie(this, "w", io);
  if (echo_) std::setvbuf(echo_, nullptr, _IOLBF, 0);
  inner_.echo_to(echo_ ? echo_ : stdout);
  if (interactive_) {
    inner_.set_person(this);
    // A person at the terminal may let a report run as long as it takes.
    inner_.set_max_idle_timers(1L << 40);
  }
}

HostFrontend::~HostFrontend() {
  // The echo stream is detached from inner_ before it is closed, so inner_ holds no pointer to a
  // closed FILE.
  inner_.echo_to(nullptr);
  if (echo_) std::fclose(echo_);
  wipe_progress();
  if (!preview_dir_.empty()) {
    std::error_code ec;
    fs::remove_all(preview_dir_, ec);
  }
}

Status HostFrontend::finish() const { return inner_.finish(); }

ui::ScriptedFrontend::Person::Read HostFrontend::read_line(const std::string& prompt, bool nowait,
                                                           std::string* line) {
  // With nowait, a line is read only when one is already waiting, so a running report is not held
  // up.
  if (nowait && !LineReady()) return Read::Nothing;
  if (!nowait) {
    wipe_progress();
    if (!hinted_) {
      std::cerr << "One action a line (docs/script.md); `help` or `?` says what a prompt takes, "
                   "Ctrl-D cancels.\n";
      hinted_ = true;
    }
    std::cerr << prompt << std::flush;
  }
  if (!std::getline(std::cin, *line)) {
    if (!nowait) std::cerr << "\n";
    return Read::End;
  }
  *line = Trimmed(*line);
  return Read::Line;
}

void HostFrontend::tell(const std::string& text) {
  wipe_progress();
  std::cerr << text;
  if (!text.empty() && text.back() != '\n') std::cerr << '\n';
  std::cerr << std::flush;
}

void HostFrontend::wipe_progress() {
  if (shown_.empty()) return;
  // A carriage return and the erase-to-end-of-line sequence clear the line in place. Emptying
  // shown_ makes the next show_line redraw.
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  shown_.clear();
}

void HostFrontend::show_progress(ui::Window& win) {
  if (!progress_ || win.id(ui::kProgressPctText) == 0) return;
  std::string pct = Trimmed(win.screen_text(ui::kProgressPctText));
  // screen_text is tried first, and text is used when that is blank.
  if (pct.empty()) pct = Trimmed(win.text(ui::kProgressPctText));
  show_line(win.title() + "  " + pct);
}

void HostFrontend::show_line(const std::string& text) {
  std::string l = ui::person_text(text);
  // Repeated timer ticks with unchanged text write nothing.
  if (l == shown_) return;
  std::fputs(("\r\033[K" + l).c_str(), stderr);
  std::fflush(stderr);
  shown_ = l;
}

void HostFrontend::status_text(ui::Window& win, const std::string& text) {
  inner_.status_text(win, text);
  status_window_ = &win;
  // The title and text are copied so the line can be redrawn on later timer ticks.
  status_title_.assign(win.title());
  status_.assign(text);
}

void HostFrontend::window_shown(ui::Window& win) {
  wipe_progress();
  inner_.window_shown(win);
}
void HostFrontend::window_closed(ui::Window& win) {
  wipe_progress();
  if (&win == status_window_) status_window_ = nullptr;
  inner_.window_closed(win);
}
void HostFrontend::window_title_changed(ui::Window& win) {
  wipe_progress();
  inner_.window_title_changed(win);
}

ui::Wait HostFrontend::next_input(ui::Window& win, bool timer_running, ui::UserInput* out) {
  ui::Wait w = inner_.next_input(win, timer_running, out);
  if (w == ui::Wait::Timer) {
    // On a timer tick, the status window shows its latest status text, and any other window shows
    // its progress percentage if it has that field.
    if (progress_ && &win == status_window_) {
      show_line(status_title_ + "  " + Trimmed(status_));
    } else {
      show_progress(win);
    }
  }
  return w;
}

void HostFrontend::beep() {
  wipe_progress();
  inner_.beep();
}

int HostFrontend::message_box(const ui::MessageBox& box) {
  wipe_progress();
  return inner_.message_box(box);
}

ui::LookupAnswer HostFrontend::lookup(const ui::LookupRequest& req) {
  wipe_progress();
  return inner_.lookup(req);
}

ui::DateAnswer HostFrontend::select_date(const ui::DateRequest& req) {
  wipe_progress();
  return inner_.select_date(req);
}

bool HostFrontend::output_dialog(ui::OutputChoice* choice) {
  wipe_progress();
  return inner_.output_dialog(choice);
}

ui::PreviewAnswer HostFrontend::preview(const ui::PreviewRequest& req) {
  wipe_progress();
  // Scripted runs, requests that already name a folder, and previews with no pages go straight
  // through.
  if (!interactive_ || !req.folder.empty() || req.page_count <= 0) return inner_.preview(req);
  // The page images go when the report ends: a person gets a copy that lasts the run.
  if (preview_dir_.empty()) {
    std::error_code ec;
    std::string tmpl = (fs::temp_directory_path(ec) / "tendix-preview-XXXXXX").string();
    if (::mkdtemp(tmpl.data())) preview_dir_ = tmpl;
  }
  if (preview_dir_.empty()) return inner_.preview(req);
  ui::PreviewRequest kept = req;
  fs::path pdf = fs::path(preview_dir_) / (FileStem(req.title) + ".pdf");
  // Name clashes get a number: "Report.pdf", then "Report-2.pdf", then "Report-3.pdf".
  for (int n = 2; fs::exists(pdf); ++n)
    pdf = fs::path(preview_dir_) / (FileStem(req.title) + "-" + std::to_string(n) + ".pdf");
  const Status written = req.source ? report::pages_to_pdf(*req.source, pdf.string())
                                    : report::page_images_to_pdf(req.pages, pdf.string());
  // The folder is set only when the PDF was written; otherwise inner_ gets the request unchanged.
  if (written.ok()) kept.folder = preview_dir_;
  return inner_.preview(kept);
}

void HostFrontend::print_job(const ui::PrintJobNotice& n) {
  wipe_progress();
  inner_.print_job(n);
}
void HostFrontend::fax_job(const ui::FaxJobNotice& n) {
  wipe_progress();
  inner_.fax_job(n);
}
void HostFrontend::email_sent(const ui::EmailNotice& n) {
  wipe_progress();
  inner_.email_sent(n);
}
void HostFrontend::fault(const std::string& text) {
  wipe_progress();
  inner_.fault(text);
}

}  // namespace tdx::host
