/*
 * Serves the pull event model from Qt's event loop. next_input runs a nested QEventLoop until the
 * asked window's view has queued input, or, for a running timer, waits at most the rest of its
 * period. Modal dialogs run through Impl::exec so the robot script can see and answer them. Impl
 * holds the views by window, a stack of what waits now (innermost last) and the loop running now;
 * fail() records the first failure, quits that loop and rejects the waiting dialogs so every
 * nested level unwinds to Stop. Create must run first: it starts a QApplication when none exists
 * and loads a robot script named in the environment.
 */
#include "frontend/desktop/desktop_frontend.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "frontend/desktop/dialogs.h"
#include "frontend/desktop/robot.h"
#include "frontend/desktop/window_view.h"
#include "runtime/ui/window.h"

namespace tdx::desktop {

namespace {

// Timers at least this slow (hundredths) keep their period; faster ones run back to back.
constexpr int kHonouredTimer = 10;
// The robot is polled on this tick as well as each time a wait begins.
constexpr int kRobotTickMs = 20;

// Asterisk shares Information's icon; any value not listed shows no icon.
QMessageBox::Icon qt_icon(ui::Icon icon) {
  switch (icon) {
    case ui::Icon::Information:
    case ui::Icon::Asterisk:
      return QMessageBox::Information;
    case ui::Icon::Exclamation:
      return QMessageBox::Warning;
    case ui::Icon::Question:
      return QMessageBox::Question;
    case ui::Icon::Hand:
      return QMessageBox::Critical;
    default:
      return QMessageBox::NoIcon;
  }
}

// Qt wants a private runtime folder; a process started without one gets one of its own.
void ensure_runtime_dir() {
  // A non-empty value set by the environment is kept as it is.
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  if (dir && *dir) return;
  // The folder is named after the user id; mkdir's result is ignored, and chmod forces mode 0700
  // even on a folder that already existed.
  std::string d = "/tmp/tdx-runtime-" + std::to_string(::getuid());
  ::mkdir(d.c_str(), 0700);
  ::chmod(d.c_str(), 0700);
  ::setenv("XDG_RUNTIME_DIR", d.c_str(), 1);
}

bool env_set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

}  // namespace

struct DesktopFrontend::Impl {
  // QApplication keeps references to argc and argv, so they live in Impl for as long as app does.
  int argc = 1;
  char arg0[16] = "tendix";
  char* argv[2] = {arg0, nullptr};
  std::unique_ptr<QApplication> app;
  // The views are owned here: deleted in the destructor, or by deleteLater when their window
  // closes.
  std::map<ui::Window*, WindowView*> views;
  std::vector<Waiting> waiting;  // what waits, innermost last
  QEventLoop* loop = nullptr;    // the input wait running now
  QTimer tick;
  Robot robot;
  Status status;
  // Per window, the time of the last Timer answer; next_input measures the timer period from it.
  std::map<ui::Window*, QElapsedTimer> last_timer;
  // Counts the wait cursors pushed and not yet restored, so the destructor can pop any that are
  // left.
  int wait_cursors = 0;
  int cascade = 0;
  std::vector<Report> reports;
  std::function<void(const std::string&)> run_report;
  // Set while run_report runs, so a menu choice made from a loop nested inside the report is
  // ignored.
  bool running_report = false;

  WindowView* view_of(ui::Window& win) {
    auto it = views.find(&win);
    return it == views.end() ? nullptr : it->second;
  }

  // The innermost waiter that has a widget, else the active window's view; nullptr leaves the
  // dialog without a parent.
  QWidget* top_widget() {
    for (auto it = waiting.rbegin(); it != waiting.rend(); ++it)
      if (it->top) return it->top;
    if (ui::Window* a = ui::Window::active())
      if (WindowView* v = view_of(*a)) return v;
    return nullptr;
  }

  void update_active() {
    ui::Window* active = ui::Window::active();
    for (auto& [win, view] : views) view->set_active(win == active);
  }

  void fail(const std::string& why) {
    // Only the first failure is kept and reported. Quitting the running loop and rejecting every
    // waiting dialog makes each nested next_input or exec return, and they then see the failed
    // status.
    if (!status.ok()) return;
    status = Status(1, why);
    std::fprintf(stderr, "tendix desktop: %s\n", why.c_str());
    if (loop) loop->quit();
    for (auto& w : waiting)
      if (auto* d = qobject_cast<QDialog*>(w.top.data())) d->reject();
  }

  void poll_robot() {
    if (!robot.loaded() || waiting.empty() || !status.ok()) return;
    // Only the innermost waiter is offered to the robot.
    Status s = robot.poll(waiting.back());
    if (!s.ok()) fail(s.text());
  }

  // Runs a modal dialog as what waits now.
  int exec(QDialog& dialog, const std::string& kind, const std::string& title) {
    // Pushed before exec and popped after, so while the dialog is modal it is the innermost waiter
    // that top_widget and the robot see.
    waiting.push_back(Waiting{kind, title, &dialog, nullptr});
    // The robot looks once the dialog's own loop runs (an answer given before would be lost).
    QTimer::singleShot(0, &dialog, [this] { poll_robot(); });
    // After a failure the dialog is never shown and counts as rejected.
    int r = status.ok() ? dialog.exec() : QDialog::Rejected;
    waiting.pop_back();
    return r;
  }

  // The frame's menus: File (Exit) and Reports.
  void add_frame_menus(WindowView* view) {
    auto* bar = new QMenuBar;
    bar->setObjectName("?MenuBar");
    QMenu* file = bar->addMenu(QObject::tr("&File"));
    QAction* exit = file->addAction(QObject::tr("E&xit"));
    exit->setObjectName("?Exit");
    // QPointer becomes null if the view was deleted (deleteLater on close) before Exit fires, so
    // no dangling view is closed.
    QPointer<WindowView> v(view);
    QObject::connect(exit, &QAction::triggered, view, [v] {
      if (v) v->close();  // as the close box does
    });
    QMenu* menu = bar->addMenu(QObject::tr("&Reports"));
    menu->setObjectName("?Reports");
    for (const Report& r : reports) {
      QAction* a = menu->addAction(qs(r.title.empty() ? r.name : r.title));
      a->setObjectName(qs(r.name));
      a->setStatusTip(qs(r.name));
      std::string name = r.name;
      // The report runs from the event loop, not inside the menu's own handling.
      QObject::connect(a, &QAction::triggered, view, [this, name] {
        // The single-shot timer defers the report until the menu's handling has returned to the
        // event loop.
        QTimer::singleShot(0, [this, name] { start_report(name); });
      });
    }
    view->set_menu_bar(bar);
  }

  void start_report(const std::string& name) {
    // Ignored while a report runs, when no callback was given, or after a failure.
    if (running_report || !run_report || !status.ok()) return;
    ui::Window* active = ui::Window::active();
    WindowView* av = active ? view_of(*active) : nullptr;
    if (!av || !av->is_frame()) return;  // another window is open over the frame
    running_report = true;
    run_report(name);
    running_report = false;
  }

  // Non-modal and deleted on close; the text is also printed on stderr.
  void notice(const QString& caption, const QString& text) {
    std::fprintf(stderr, "%s: %s\n", caption.toStdString().c_str(), text.toStdString().c_str());
    auto* box =
        new QMessageBox(QMessageBox::Information, caption, text, QMessageBox::Ok, top_widget());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
  }
};

DesktopFrontend::DesktopFrontend() : impl_(std::make_unique<Impl>()) {}

Result<std::unique_ptr<DesktopFrontend>> DesktopFrontend::Create() {
  // Without an existing QApplication and without any display variable, Create fails before
  // touching Qt.
  if (!QApplication::instance() && !env_set("QT_QPA_PLATFORM") && !env_set("DISPLAY") &&
      !env_set("WAYLAND_DISPLAY"))
    return Status(1, "no display (DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM)");
  ensure_runtime_dir();
  std::unique_ptr<DesktopFrontend> fe(new DesktopFrontend());
  Impl& d = *fe->impl_;
  // An existing QApplication is reused, and app stays null so the destructor leaves it alone.
  if (!QApplication::instance()) {
    d.app = std::make_unique<QApplication>(d.argc, d.argv);
    QApplication::setApplicationName("Tendix");
    // Closing the last window must not quit Qt, because the runtime still drives the loops itself.
    QApplication::setQuitOnLastWindowClosed(false);
  }
  d.tick.setInterval(kRobotTickMs);
  // Captures Impl by reference; Impl belongs to fe and outlives its own tick timer.
  QObject::connect(&d.tick, &QTimer::timeout, [&d] { d.poll_robot(); });
  if (const char* file = std::getenv("TDX_DESKTOP_ROBOT"); file && *file) {
    std::ifstream in(file, std::ios::binary);
    // An unreadable or invalid script makes Create fail.
    if (!in) return Status(1, std::string("cannot read the robot script ") + file);
    std::stringstream ss;
    ss << in.rdbuf();
    Status s = fe->load_robot(ss.str(), file);
    if (!s.ok()) return s;
  }
  return fe;
}

DesktopFrontend::~DesktopFrontend() {
  // Views are deleted and the tick stopped before app is reset, so no widget outlives a
  // QApplication owned here.
  for (auto& [win, view] : impl_->views) delete view;
  impl_->views.clear();
  impl_->tick.stop();
  while (impl_->wait_cursors-- > 0) QApplication::restoreOverrideCursor();
  impl_->app.reset();
}

void DesktopFrontend::set_reports(std::vector<Report> reports,
                                  std::function<void(const std::string&)> run) {
  impl_->reports = std::move(reports);
  impl_->run_report = std::move(run);
}

Status DesktopFrontend::load_robot(std::string_view text, std::string_view name) {
  Status s = impl_->robot.load(text, name);
  // The tick starts only when the script actually loaded steps.
  if (s.ok() && impl_->robot.loaded()) impl_->tick.start();
  return s;
}

void DesktopFrontend::set_robot_timeout_ms(int ms) { impl_->robot.set_timeout_ms(ms); }

Status DesktopFrontend::status() const { return impl_->status; }

Status DesktopFrontend::finish() const {
  if (!impl_->status.ok()) return impl_->status;
  // A script with steps left over fails the run even though nothing else failed.
  if (impl_->robot.loaded() && !impl_->robot.done())
    return Status(1, "robot: the run ended before the script did");
  return Status::Ok();
}

// ---- windows ----

void DesktopFrontend::window_shown(ui::Window& win) {
  Impl& d = *impl_;
  // Showing a window that already has a view does nothing.
  if (d.view_of(win)) return;
  WindowView* parent = nullptr;
  // Ends as the view last in the map's pointer order, not necessarily the newest one.
  for (auto& [w, v] : d.views) parent = v;  // any open view: the new one goes over them
  // Quits the input loop running now, so next_input's loop tests has_input again.
  auto* view = new WindowView(win, [&d] {
    if (d.loop) d.loop->quit();
  });
  view->set_borrowed_press([&d](int id) {
    // A button of a window under the active one that the active window handles (the main
    // frame's toolbar) is pressed for the active window.
    ui::Window* active = ui::Window::active();
    if (!active) return false;
    ui::Window* owner = nullptr;
    // The id is looked up as a borrowed control of the active window; when there is none, false is
    // returned and the press is not taken here.
    if (!active->find_borrowed(std::to_string(id), &owner)) return false;
    WindowView* av = d.view_of(*active);
    if (!av) return false;
    ui::UserInput in;
    in.kind = ui::UserInput::Kind::Press;
    in.control = id;
    // Queued as a Press with the same control id on the active window's view, and true tells the
    // view the press was taken.
    av->queue(in);
    return true;
  });
  d.views[&win] = view;
  // The menus are added only here, so set_reports must come before the frame is shown.
  if (!d.reports.empty() && view->is_frame()) d.add_frame_menus(view);
  view->sync();
  QScreen* screen = QGuiApplication::primaryScreen();
  // Falls back to a 1024 by 768 area when Qt reports no screen.
  QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  if (win.def().centred || !parent) {
    QRect r(QPoint(0, 0), view->size());
    r.moveCenter(area.center());
    view->move(r.topLeft());
  } else {
    // cascade runs 1 to 7 then 0, so offsets go 40, 56, … 136, then back to 24 before repeating.
    d.cascade = (d.cascade + 1) % 8;
    view->move(parent->pos() + QPoint(24 + 16 * d.cascade, 24 + 16 * d.cascade));
  }
  d.update_active();
  view->show();
  view->raise();
  view->activateWindow();
}

void DesktopFrontend::window_closed(ui::Window& win) {
  Impl& d = *impl_;
  auto it = d.views.find(&win);
  if (it == d.views.end()) return;
  WindowView* view = it->second;
  // The view is removed from the maps before detach, so no lookup finds it while it is being torn
  // down.
  d.views.erase(it);
  d.last_timer.erase(&win);
  view->detach();
  // deleteLater defers destruction to the event loop, since the close may come from the view's own
  // event handling.
  view->deleteLater();
  d.update_active();
  // The window that is active now is brought to the front, because the closed one may have been on
  // top.
  if (ui::Window* a = ui::Window::active())
    if (WindowView* v = d.view_of(*a)) {
      v->raise();
      v->activateWindow();
    }
}

void DesktopFrontend::window_title_changed(ui::Window& win) {
  if (WindowView* v = impl_->view_of(win)) v->setWindowTitle(qs(win.title()));
}

ui::Wait DesktopFrontend::next_input(ui::Window& win, bool timer_running, ui::UserInput* out) {
  Impl& d = *impl_;
  // After a failure every wait answers Stop at once.
  if (!d.status.ok()) return ui::Wait::Stop;
  WindowView* view = d.view_of(win);
  // A window asking for input before it was shown gets its view here.
  if (!view) {
    window_shown(win);
    view = d.view_of(win);
  }
  d.update_active();
  view->sync();
  d.waiting.push_back(Waiting{"window", win.title(), view, view});
  // Pops the waiter on every return path, including the early Stop returns.
  struct Pop {
    Impl& d;
    ~Pop() { d.waiting.pop_back(); }
  } pop{d};
  d.poll_robot();
  if (timer_running) {
    QElapsedTimer& last = d.last_timer[&win];
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    d.poll_robot();
    // timer() counts hundredths: 25 gives 250 ms, so with 100 ms gone since the last Timer answer
    // it waits 150 ms more. Timers under 10 never wait.
    int period_ms = win.timer() * 10;
    // The first tick (last not yet started) and queued input skip the wait as well.
    if (!view->has_input() && d.status.ok() && win.timer() >= kHonouredTimer && last.isValid() &&
        last.elapsed() < period_ms) {
      QEventLoop loop;
      QTimer::singleShot(static_cast<int>(period_ms - last.elapsed()), &loop, &QEventLoop::quit);
      QEventLoop* outer = d.loop;
      // Installed as the running loop, so input or fail() can end the wait early.
      d.loop = &loop;
      loop.exec();
      d.loop = outer;
    }
    if (!d.status.ok()) return ui::Wait::Stop;
    // Input queued during the wait is answered before the timer.
    if (view->has_input()) {
      *out = view->take_input();
      return ui::Wait::Input;
    }
    // The period restarts only when Timer is answered.
    last.start();
    return ui::Wait::Timer;
  }
  // Re-entered until input arrives; each exec ends when the view's callback or fail() quits it.
  while (!view->has_input() && d.status.ok()) {
    // A report started from the frame's menu runs inside this loop with loops of its own;
    // when it is over this one is the loop to wake again.
    QEventLoop loop;
    QEventLoop* outer = d.loop;
    d.loop = &loop;
    loop.exec();
    d.loop = outer;
  }
  if (!d.status.ok()) return ui::Wait::Stop;
  *out = view->take_input();
  return ui::Wait::Input;
}

void DesktopFrontend::beep() { QApplication::beep(); }

void DesktopFrontend::set_cursor(ui::Cursor c) {
  Impl& d = *impl_;
  // Each Wait pushes an override cursor; any other cursor pops one if any is pushed, so nested
  // waits need matching restores.
  if (c == ui::Cursor::Wait) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++d.wait_cursors;
  } else if (d.wait_cursors > 0) {
    QApplication::restoreOverrideCursor();
    --d.wait_cursors;
  }
}

// ---- message boxes ----

int DesktopFrontend::message_box(const ui::MessageBox& box) {
  Impl& d = *impl_;
  int n = static_cast<int>(box.buttons.size());
  // The default is 1-based and must lie within 1 to max(n,1): three buttons with default 5 give 1,
  // and no buttons allow only 1, the lone OK.
  int def =
      box.default_button >= 1 && box.default_button <= std::max(n, 1) ? box.default_button : 1;
  // After a failure the box is not shown and the default is answered.
  if (!d.status.ok()) return def;
  QMessageBox mb(d.top_widget());
  mb.setObjectName("MESSAGE");
  mb.setWindowTitle(qs(box.caption));
  std::string text;
  for (const std::string& l : ui::message_lines(box.text)) text += (text.empty() ? "" : "\n") + l;
  mb.setText(qs(text));
  mb.setIcon(qt_icon(box.icon));
  std::vector<std::string> buttons =
      box.buttons.empty() ? std::vector<std::string>{"&OK"} : box.buttons;
  std::vector<QPushButton*> pbs;
  QPushButton* escape = nullptr;
  for (const std::string& b : buttons) {
    QPushButton* pb = mb.addButton(qs(b), QMessageBox::ActionRole);
    // Each button is named "?" plus its text without the access key.
    pb->setObjectName(qs("?" + ui::strip_access_key(b)));
    pbs.push_back(pb);
    std::string plain = ui::strip_access_key(b);
    for (char& c : plain) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A button reading cancel in any case, once its access key is stripped, becomes the escape
    // button; otherwise a lone button does.
    if (plain == "cancel") escape = pb;
  }
  if (!escape && pbs.size() == 1) escape = pbs[0];
  if (escape) mb.setEscapeButton(escape);
  mb.setDefaultButton(pbs[static_cast<size_t>(def - 1)]);
  d.exec(mb, "message", box.caption);
  QAbstractButton* clicked = mb.clickedButton();
  // The answer is 1-based; no matching button, as when fail() rejected the box, gives the default.
  for (size_t i = 0; i < pbs.size(); ++i)
    if (pbs[i] == clicked) return static_cast<int>(i) + 1;
  return def;
}

// ---- main-module dialogs ----

ui::LookupAnswer DesktopFrontend::lookup(const ui::LookupRequest& req) {
  Impl& d = *impl_;
  // After a failure, before or during the dialog, an empty answer is returned.
  if (!d.status.ok()) return {};
  LookupDialog dialog(req, d.top_widget());
  d.exec(dialog, "lookup", req.title.empty() ? req.window : req.title);
  return d.status.ok() ? dialog.answer() : ui::LookupAnswer{};
}

ui::DateAnswer DesktopFrontend::select_date(const ui::DateRequest& req) {
  Impl& d = *impl_;
  if (!d.status.ok()) return {false, req.day};
  CalendarDialog dialog(req, d.top_widget());
  d.exec(dialog, "date", req.title.empty() ? "Select a Date" : req.title);
  ui::DateAnswer a = d.status.ok() ? dialog.answer() : ui::DateAnswer{};
  // An unchosen answer keeps the requested day.
  if (!a.chosen) a.day = req.day;
  return a;
}

bool DesktopFrontend::output_dialog(ui::OutputChoice* choice) {
  Impl& d = *impl_;
  if (!d.status.ok()) return false;
  OutputDialog dialog(*choice, d.top_widget());
  // choice is overwritten only when the dialog is accepted and nothing failed.
  if (d.exec(dialog, "output", "Report Output") != QDialog::Accepted || !d.status.ok())
    return false;
  *choice = dialog.choice();
  return true;
}

ui::PreviewAnswer DesktopFrontend::preview(const ui::PreviewRequest& req) {
  Impl& d = *impl_;
  if (!d.status.ok()) return ui::PreviewAnswer::Close;
  PreviewDialog dialog(req, d.top_widget());
  d.exec(dialog, "preview", req.title);
  return d.status.ok() ? dialog.answer() : ui::PreviewAnswer::Close;
}

// ---- notices ----

void DesktopFrontend::print_job(const ui::PrintJobNotice& n) {
  // Prints "copy" for one copy and "copies" otherwise.
  QString text = QString("\"%1\": %2 page(s), %3 cop%4 sent to %5")
                     .arg(qs(n.title))
                     .arg(n.pages)
                     .arg(n.copies)
                     .arg(n.copies == 1 ? "y" : "ies")
                     .arg(qs(n.printer));
  if (!n.where.empty()) text += " (" + QString::fromStdString(n.where) + ")";  // a file name
  impl_->notice("Printed", text);
}

void DesktopFrontend::fax_job(const ui::FaxJobNotice& n) {
  impl_->notice("Fax", QString("Fax %1 to %2 (%3), %4 page(s): %5")
                           .arg(n.id)
                           .arg(qs(n.to_name.empty() ? n.to_company : n.to_name))
                           .arg(qs(n.number))
                           .arg(n.pages)
                           .arg(qs(n.state)));
}

void DesktopFrontend::fault(const std::string& text) { impl_->notice("Internal error", qs(text)); }

void DesktopFrontend::email_sent(const ui::EmailNotice& n) {
  // The mail as sent, and the attachment's file name: UTF-8 already.
  impl_->notice("E-mail", QString("E-mail to %1 \"%2\" with %3: %4")
                              .arg(QString::fromStdString(n.to))
                              .arg(QString::fromStdString(n.subject))
                              .arg(QString::fromStdString(n.attachment))
                              .arg(QString::fromStdString(n.state)));
}

}  // namespace tdx::desktop

extern "C" {

tdx::ui::Frontend* tdx_desktop_frontend_create(char* why, int why_size) {
  auto r = tdx::desktop::DesktopFrontend::Create();
  if (!r.ok()) {
    if (why && why_size > 0) {
      // At most why_size-1 bytes are copied and the text is always terminated.
      std::strncpy(why, r.status().text().c_str(), static_cast<size_t>(why_size - 1));
      why[why_size - 1] = '\0';
    }
    return nullptr;
  }
  // Ownership passes to the caller, who frees it with tdx_desktop_frontend_destroy.
  return r->release();
}

// Deleted through the base pointer; ~DesktopFrontend is an override, so the derived destructor
// runs.
void tdx_desktop_frontend_destroy(tdx::ui::Frontend* frontend) { delete frontend; }

int tdx_desktop_frontend_finish(tdx::ui::Frontend* frontend, char* why, int why_size) {
  auto* fe = dynamic_cast<tdx::desktop::DesktopFrontend*>(frontend);
  // Other frontends are judged by status() alone; a desktop frontend also fails when its robot
  // script is unfinished.
  tdx::Status s = fe ? fe->finish() : frontend->status();
  if (s.ok()) return 0;
  if (why && why_size > 0) {
    std::strncpy(why, s.text().c_str(), static_cast<size_t>(why_size - 1));
    why[why_size - 1] = '\0';
  }
  return 1;
}

void tdx_desktop_frontend_set_reports(tdx::ui::Frontend* frontend, const char* const* names,
                                      const char* const* titles, int count,
                                      void (*run)(const char* name, void* context), void* context) {
  auto* fe = dynamic_cast<tdx::desktop::DesktopFrontend*>(frontend);
  if (!fe) return;
  std::vector<tdx::desktop::DesktopFrontend::Report> reports;
  for (int i = 0; i < count; ++i)
    reports.push_back({names[i] ? names[i] : "", titles && titles[i] ? titles[i] : ""});
  std::function<void(const std::string&)> call;
  // Without run the function stays empty, and start_report then ignores menu choices.
  if (run) call = [run, context](const std::string& name) { run(name.c_str(), context); };
  fe->set_reports(std::move(reports), std::move(call));
}
}
