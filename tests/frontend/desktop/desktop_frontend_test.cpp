// The desktop frontend in-process, on Qt's offscreen platform: declared windows drawn from their
// data and driven by real key presses and clicks (the robot), message boxes, the lookup list,
// the calendar, the previewer and a timer-driven window that stays responsive.
#include "frontend/desktop/desktop_frontend.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableView>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "frontend/desktop/dialogs.h"
#include "frontend/desktop/window_view.h"
#include "runtime/datetime/datetime.h"
#include "runtime/report/wmf.h"
#include "runtime/text/str.h"
#include "runtime/ui/keyboard.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/progress_window.h"
#include "runtime/ui/window.h"

// Qt and fontconfig keep caches for the life of the process; they are not our leaks.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace tdx::desktop {
namespace {

namespace fs = std::filesystem;
using ui::EventKind;
using ui::Key;
using ui::WindowBuilder;

// One DesktopFrontend serves the whole suite. If it cannot be created, the reason is kept in
// `why_` and each test skips. Each test installs it through ScopedFrontend in SetUp and uninstalls
// it in TearDown.
class DesktopTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    auto r = DesktopFrontend::Create();
    if (!r.ok()) {
      why_ = r.status().text();
      return;
    }
    // `release` takes the pointer out of the unique_ptr. TearDownTestSuite deletes it and nulls
    // `fe_`.
    fe_ = std::move(*r).release();
  }
  static void TearDownTestSuite() {
    delete fe_;
    fe_ = nullptr;
  }
  void SetUp() override {
    if (!fe_) GTEST_SKIP() << "the desktop frontend cannot start here: " << why_;
    scope_ = std::make_unique<ui::ScopedFrontend>(fe_);
    // Each test starts from the same 10000 ms robot timeout on the shared frontend.
    fe_->set_robot_timeout_ms(10000);
  }
  void TearDown() override { scope_.reset(); }
  void robot(const std::string& text) { ASSERT_TRUE(fe_->load_robot(text).ok()); }
  // Fails the test when the frontend reports that the loaded robot script did not run through
  // cleanly.
  void expect_finished() {
    Status s = fe_->finish();
    EXPECT_TRUE(s.ok()) << s.text();
  }
  // Screenshots and page files go to TDX_TEST_WORKDIR when it is set, otherwise to the current
  // directory.
  static std::string shot(const std::string& name) {
    const char* dir = std::getenv("TDX_TEST_WORKDIR");
    return (fs::path(dir ? dir : ".") / name).string();
  }

  static inline DesktopFrontend* fe_ = nullptr;
  static inline std::string why_;
  std::unique_ptr<ui::ScopedFrontend> scope_;
};

// `alert_key` and `hint` apply to the ?Brand entry before them, and `hidden` and `disabled` to the
// buttons before them. The declaration order is the order the test expects focus to follow.
ui::WindowDef options_def() {
  return WindowBuilder("Desk Options", 200, 100)
      .centred()
      .prompt("?BrandPrompt", "&Brand:", {5, 5, 40, 10})
      .entry("?Brand", "LOC:Brand", "@s20", {50, 5, 100, 10})
      .alert_key(Key::F2)
      .hint("Brand Name")
      .entry("?Qty", "LOC:Qty", "@n5", {50, 20, 40, 10})
      .check("?Detail", "&Detail", "LOC:Detail", {50, 35, 60, 10})
      .button("?Hidden", "Hidden", {5, 80, 40, 12})
      .hidden()
      .button("?Off", "Off", {50, 80, 40, 12})
      .disabled()
      .button("?Print", "&Print", {100, 80, 40, 12})
      .build();
}

// The variables the window's entries write into, bound by field name. Brand is a fixed
// 20-character buffer, and the check box writes 0 or 1 into `detail`.
struct OptionVars {
  Str<20> brand;
  int32_t qty = 0;
  int32_t detail = 0;
  void bind(ui::Window& w) {
    w.bind("LOC:Brand", VarRef::String(brand.data(), 20));
    w.bind("LOC:Qty", VarRef::Long(&qty));
    w.bind("LOC:Detail", VarRef::Long(&detail));
  }
};

// Runs the window, logging "kind label" of every event except Selected; Print logs the brand.
std::vector<std::string> run_logged(ui::Window& win, OptionVars& v) {
  std::vector<std::string> log;
  ui::Event ev;
  while (win.accept(ev)) {
    // OpenWindow selects the first control so the robot's typing starts on ?Brand. Selected events
    // depend on focus moves and are left out of the log.
    if (ev.is(EventKind::Selected) || ev.is(EventKind::OpenWindow)) {
      if (ev.is(EventKind::OpenWindow)) win.select_first();
      continue;
    }
    std::string l = ui::event_kind_name(ev.kind);
    if (!ev.label.empty()) l += " " + ev.label;
    if (ev.is(EventKind::AlertKey)) l += std::string(" ") + ui::key_name(ev.key);
    // Logging the brand when Print is accepted shows the typed text had already reached the bound
    // variable.
    if (ev.is(EventKind::Accepted, "?Print")) l += " brand=" + std::string(clip(v.brand.str()));
    log.push_back(l);
  }
  return log;
}

TEST_F(DesktopTest, OptionWindowTakesTypedValuesKeysAndClicksInDeclaredOrder) {
  ui::Window win(options_def());
  OptionVars v;
  v.bind(win);
  ASSERT_TRUE(win.open().ok());
  // Tab moves in the declared order (Brand, Qty, Detail): leaving Brand lands on Qty, Tab from
  // there on the check box, which Space toggles. Hidden and disabled buttons take no click;
  // F2 is the entry's alert key; a number that does not fit is rejected; Esc closes.
  robot(R"(wait window "Desk Options"
shot )" +
        shot("options.png") + R"(
type ?Brand "Acme Foods"
key Tab
key Space
type ?Qty "1234"
click ?Off
click "&Print"
key F2 ?Brand
type ?Qty "abc"
key Esc
)");
  std::vector<std::string> log = run_logged(win, v);
  expect_finished();
  // The clicks on the disabled ?Off give no entry. "abc" in the numeric entry gives "rejected
  // ?Qty", and Esc gives close-window.
  std::vector<std::string> want = {"accepted ?Brand",     "accepted ?Detail",
                                   "accepted ?Qty",       "accepted ?Print brand=Acme Foods",
                                   "alert-key ?Brand F2", "rejected ?Qty",
                                   "close-window"};
  EXPECT_EQ(log, want);
  // `qty` keeps the accepted 1234 after the rejected "abc", and Space left the check box at 1.
  EXPECT_EQ(v.qty, 1234);
  EXPECT_EQ(v.detail, 1);
  // A screenshot over 1000 bytes shows the window was actually drawn, not left blank.
  EXPECT_GT(fs::file_size(shot("options.png")), 1000u);
}

// `message` answers the 1-based number of the chosen button. In the cases, Esc gives Cancel, 3.
// Enter gives the default button, 2, which is "&Yes" in "&No|&Yes". "Ignore" matches the button
// written "&Ignore".
TEST_F(DesktopTest, MessageBoxAnswersTheButtonNumberAndEscPicksCancel) {
  struct Case {
    const char* robot;
    const char* buttons;
    int default_button;
    int want;
  } cases[] = {
      {"wait message Preview\nclick &No\n", "&Yes|&No|&Cancel", 1, 2},
      {"wait message Preview\nkey Esc\n", "&Yes|&No|&Cancel", 1, 3},
      {"wait message Preview\nkey Enter\n", "&No|&Yes", 2, 2},
      {"wait message Preview\nclick Ignore\n", "&No|&Yes|&Ignore", 1, 3},
  };
  for (const Case& c : cases) {
    robot(c.robot);
    int got = ui::message("Do you wish to PREVIEW this Report?", "Preview", ui::Icon::Question,
                          c.buttons, c.default_button);
    EXPECT_EQ(got, c.want) << c.robot;
    expect_finished();
  }
}

// A browse over a sorted list, as tdxcore's lookups answer: positioned at the first row >=
// the partial entry (case-blind), past the end at the last row.
struct FakeBrowse {
  std::vector<std::string> rows;
  std::string positioned(const std::string& p) const {
    auto up = [](std::string s) {
      for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return s;
    };
    for (const auto& r : rows)
      if (up(r) >= up(p)) return r;
    return rows.empty() ? "" : rows.back();
  }
};

TEST_F(DesktopTest, LookupListsRowsInKeyOrderFromThePartialEntry) {
  FakeBrowse b;
  for (int i = 0; i < 250; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "BRAND %03d", i);
    b.rows.push_back(name);
  }
  // Inserted at the front so the rows stay in sorted order, since "ACME" sorts below "BRAND".
  b.rows.insert(b.rows.begin(), "ACME FOODS");
  ui::LookupRequest req;
  req.window = "MANUFCTRBROWSE";
  req.title = "Select a Manufacturer";
  req.positioned = [&](const std::string& p) { return b.positioned(p); };
  struct Case {
    std::string partial, robot, want;
    bool chosen;
  } cases[] = {
      {"ac", "wait lookup Manufacturer\nkey Enter\n", "ACME FOODS", true},
      {"brand 1", "wait lookup\nkey Down ?List\nclick Select\n", "BRAND 101", true},
      // Far down the list: rows are read in pages as the list moves.
      {"", "wait lookup\ntype ?Locate \"brand 24\"\nkey End ?List\nkey Enter\n", "BRAND 249", true},
      {"zzz", "wait lookup\nkey Enter\n", "BRAND 249", true},
      {"ac", "wait lookup\nclick Cancel\n", "", false},
      // The list moves from the locate entry, where the typing goes on.
      {"brand 1", "wait lookup\nkey Down ?Locate\nkey Down ?Locate\nkey Up ?Locate\nkey Enter\n",
       "BRAND 101", true},
  };
  for (const Case& c : cases) {
    req.partial = c.partial;
    robot(c.robot);
    ui::LookupAnswer a = ui::lookup(req);
    EXPECT_EQ(a.chosen, c.chosen) << c.robot;
    EXPECT_EQ(a.key, c.want) << c.robot;
    expect_finished();
  }
}

TEST_F(DesktopTest, LookupUsesTheWindowsFont) {
  FakeBrowse b{{"ACME FOODS", "BAYSIDE"}};
  ui::LookupRequest req;
  req.window = "MANUFCTRBROWSE";
  req.positioned = [&](const std::string& p) { return b.positioned(p); };
  // The dialog is built directly, without the robot, so only its widgets' fonts are inspected.
  LookupDialog dialog(req, nullptr);
  QFont want = standard_window_font();
  for (QWidget* w : {static_cast<QWidget*>(&dialog),
                     static_cast<QWidget*>(dialog.findChild<QListWidget*>("?List")),
                     static_cast<QWidget*>(dialog.findChild<QLineEdit*>("?Locate"))}) {
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->font().family(), want.family()) << w->objectName().toStdString();
    EXPECT_EQ(w->font().pixelSize(), want.pixelSize()) << w->objectName().toStdString();
  }
}

// The calendar's cell that shows day `d` of the month on display.
QRect calendar_cell(QCalendarWidget* cal, int d) {
  auto* view = cal->findChild<QTableView*>();
  if (!view) return {};
  QAbstractItemModel* m = view->model();
  bool in_month = false;  // cells before the 1st belong to the month before
  // Past the day names and the week numbers.
  int r0 = cal->horizontalHeaderFormat() == QCalendarWidget::NoHorizontalHeader ? 0 : 1;
  int c0 = cal->verticalHeaderFormat() == QCalendarWidget::NoVerticalHeader ? 0 : 1;
  for (int r = r0; r < m->rowCount(); ++r)
    for (int c = c0; c < m->columnCount(); ++c) {
      bool ok = false;
      // Cells whose data does not convert to a number are skipped.
      int shown = m->data(m->index(r, c)).toInt(&ok);
      if (!ok) continue;
      if (shown == 1) in_month = !in_month;
      if (in_month && shown == d) return view->visualRect(m->index(r, c));
    }
  return {};
}

// Per the case comment, day 4 is 1 January 1801, so clicking the 2nd gives 5. A given day of 0
// shows today's date, and clicking the 1st then answers the first of the current month.
TEST_F(DesktopTest, CalendarShowsTheEntrysDayAndAClickReturnsTheDayClicked) {
  struct Case {
    int32_t given;
    QDate shown;
    int click_day;  // in the month shown
    int32_t want;
  } cases[] = {
      {make_date(3, 15, 2024), QDate(2024, 3, 15), 14, make_date(3, 14, 2024)},
      {make_date(2, 1, 2024), QDate(2024, 2, 1), 29, make_date(2, 29, 2024)},
      {make_date(1, 1, 1801), QDate(1801, 1, 1), 2, 5},  // day 4 is 1 January 1801
      {0, QDate::currentDate(), 1,
       make_date(QDate::currentDate().month(), 1, QDate::currentDate().year())},
  };
  for (const Case& c : cases) {
    ui::DateRequest req{c.given, ""};
    CalendarDialog dialog(req, nullptr);
    dialog.show();
    auto* cal = dialog.findChild<QCalendarWidget*>("?Calendar");
    ASSERT_NE(cal, nullptr);
    EXPECT_EQ(cal->selectedDate(), c.shown) << c.given;
    QRect cell = calendar_cell(cal, c.click_day);
    ASSERT_TRUE(cell.isValid()) << c.given;
    // The click goes to the table view's viewport at the cell's centre, then ?Ok closes the dialog
    // with that day.
    QTest::mouseClick(cal->findChild<QTableView*>()->viewport(), Qt::LeftButton, {}, cell.center());
    dialog.findChild<QPushButton*>("?Ok")->click();
    ui::DateAnswer a = dialog.answer();
    EXPECT_TRUE(a.chosen);
    EXPECT_EQ(a.day, c.want) << c.given;
  }
}

// The darkest grey level (0 black .. 255 white) of a widget as drawn.
int darkest(QWidget* w) {
  QImage img = w->grab().toImage();
  int d = 255;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) d = std::min(d, qGray(img.pixel(x, y)));
  return d;
}

TEST_F(DesktopTest, DeclaredWindowDrawsGreyPromptsNoteBoxesAndTheFocusMark) {
  ui::WindowDef def = WindowBuilder("Looks", 200, 80)
                          .prompt("?Grey", "(Bid ID Must Be Entered)", {5, 5, -1, -1})
                          .disabled()
                          .prompt("?Black", "Bid ID:", {120, 5, -1, -1})
                          .prompt("?Note", "(NET, BB, OI, or Blank for All)", {5, 20, 52, 20})
                          .check("?Detail", "Detail", "LOC:Detail", {5, 50, 60, 10})
                          .check("?Other", "Other", "LOC:Other", {80, 50, 60, 10})
                          .build();
  ui::Window win(def);
  int32_t detail = 0, other = 0;
  win.bind("LOC:Detail", VarRef::Long(&detail));
  win.bind("LOC:Other", VarRef::Long(&other));
  ASSERT_TRUE(win.open().ok());
  WindowView view(win, nullptr);
  view.show();
  view.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  win.select("?Detail");
  view.sync();

  // A prompt declared grey is drawn grey; a plain one black.
  EXPECT_GT(darkest(view.widget_of("?Grey")), 80);
  EXPECT_LT(darkest(view.widget_of("?Black")), 60);

  // The note box breaks its text into the lines its height holds, none cut off.
  auto* note = qobject_cast<QLabel*>(view.widget_of("?Note"));
  ASSERT_NE(note, nullptr);
  int line = note->fontMetrics().height();
  // At its width the note needs at least two text lines, yet no more height than it was given.
  int needed = note->heightForWidth(note->width());
  EXPECT_GE(needed, 2 * line);
  EXPECT_LE(needed, note->height());

  // The focused check box shows its focus mark: it is drawn otherwise than the same box
  // without the focus.
  QWidget* focused = view.widget_of("?Detail");
  ASSERT_TRUE(focused->hasFocus());
  QImage with = focused->grab().toImage();
  win.select("?Other");
  view.sync();
  ASSERT_FALSE(focused->hasFocus());
  EXPECT_NE(with, focused->grab().toImage());
}

// Thirteen toolbar buttons with ids 2000 to 2012, 14 pixels apart, blank text and disabled. Their
// icons and tips must come from the frontend, not from the declaration.
TEST_F(DesktopTest, FrameToolbarButtonsHaveIconsAndTipsAndTheFrameItsReportsMenu) {
  const char* names[] = {"Insert",    "Change",   "Delete",    "Select",     "LastPage",
                         "FirstPage", "NextPage", "PriorPage", "NextRecord", "PriorRecord",
                         "Locate",    "History",  "Help"};
  WindowBuilder b("Tendix", 640, 400);
  int id = 2000;
  for (const char* n : names)
    b.button(std::string("?Toolbar") + n, "", {(id - 2000) * 14, 0, 14, 14}).id(id++).disabled();
  ui::Window frame(b.build());
  ASSERT_TRUE(frame.open().ok());
  std::vector<std::string> ran;
  // The second report has no title, and the robot picks it by its export name.
  fe_->set_reports({{"PRODSUMMARYRPTMNU", "Product Summary"}, {"BIDLISTINGRPTMNU", ""}},
                   [&](const std::string& name) { ran.push_back(name); });
  // The frame waits; its menu picks a report, then Exit closes it.
  robot(
      "wait window Tendix\nmenu \"Product Summary\"\nwait window Tendix\n"
      "menu BIDLISTINGRPTMNU\nwait window Tendix\nmenu Exit\n");
  ui::Event ev;
  while (frame.accept(ev)) {
    if (!ev.is(EventKind::OpenWindow)) continue;
    // Drawn now: every button has an icon of its own and a tip in words.
    WindowView* view = nullptr;
    // The last visible WindowView among the top-level widgets is taken as the frame.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* v = dynamic_cast<WindowView*>(w); v && v->isVisible()) view = v;
    ASSERT_NE(view, nullptr);
    std::vector<QImage> drawn;
    for (const char* n : names) {
      auto* button = qobject_cast<QPushButton*>(view->widget_of(std::string("?Toolbar") + n));
      ASSERT_NE(button, nullptr) << n;
      EXPECT_FALSE(button->icon().isNull()) << n;
      QImage img = button->icon().pixmap(16, 16).toImage();
      // Icons are compared as 16x16 images, so no two buttons may draw alike.
      for (const QImage& other : drawn) EXPECT_NE(img, other) << n << " looks like another";
      drawn.push_back(img);
      QString tip = button->toolTip();
      EXPECT_FALSE(tip.isEmpty()) << n;
      // A tip made from the control's name is refused; it must be words.
      EXPECT_FALSE(tip.startsWith("Toolbar")) << n;
    }
  }
  // The reports are cleared so tests after this one see no report menu.
  fe_->set_reports({}, nullptr);
  expect_finished();
  // The callback receives export names, in the order the menu picked them.
  EXPECT_EQ(ran, (std::vector<std::string>{"PRODSUMMARYRPTMNU", "BIDLISTINGRPTMNU"}));
}

TEST_F(DesktopTest, OutputDialogAltOPressesOk) {
  ui::OutputChoice start;
  start.preview = true;
  OutputDialog dialog(start, nullptr);
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  QTest::keyClick(&dialog, Qt::Key_O, Qt::AltModifier);
  // Waits at most 50 rounds of 20 ms, about one second, for Alt+O to accept the dialog.
  for (int i = 0; i < 50 && dialog.result() != QDialog::Accepted; ++i) QTest::qWait(20);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The choice keeps the starting `preview` and leaves `off_peak` unset.
  EXPECT_FALSE(dialog.choice().off_peak);
  EXPECT_TRUE(dialog.choice().preview);
}

TEST_F(DesktopTest, CalendarStartsAtTheGivenDayAndCancelKeepsIt) {
  int32_t day = make_date(3, 15, 2024);
  robot("wait date\nkey Enter ?Ok\n");
  // Enter on ?Ok answers the day the calendar started on.
  EXPECT_EQ(ui::select_date(day).day, day);
  robot("wait date\nclick ?Calendar\nkey Right ?Calendar\nclick ?Ok\n");
  ui::DateAnswer next = ui::select_date(day);
  EXPECT_TRUE(next.chosen);
  robot("wait date \"Select a Date\"\nclick Cancel\n");
  ui::DateAnswer a = ui::select_date(day);
  EXPECT_FALSE(a.chosen);
  // Cancel answers `chosen` false and hands back the day given.
  EXPECT_EQ(a.day, day);
  expect_finished();
}

TEST_F(DesktopTest, PreviewShowsThePagesAndPrintAnswersPrint) {
  std::vector<std::string> pages;
  for (int i = 1; i <= 2; ++i) {
    report::Page page;
    report::TextRun t;
    // One text run at (1000, 1000) with font height 200 per page, written as a WMF file the
    // previewer loads.
    t.x = 1000;
    t.y = 1000;
    t.text = "Bid Product Report page " + std::to_string(i);
    t.font.height = 200;
    page.items.push_back(t);
    std::string file = shot("page" + std::to_string(i) + ".wmf");
    ASSERT_TRUE(report::write_wmf_file(page, file).ok());
    pages.push_back(file);
  }
  ui::PreviewRequest req;
  req.title = "ProductListPrint";
  req.pages = pages;
  req.page_count = 2;
  robot("wait preview ProductListPrint\nclick ?Next\nshot " + shot("preview.png") +
        "\nclick &Print\n");
  // The robot moves to page 2, takes a shot and clicks Print; the second run's Esc answers Close.
  EXPECT_EQ(ui::preview(req), ui::PreviewAnswer::Print);
  expect_finished();
  EXPECT_GT(fs::file_size(shot("preview.png")), 5000u);
  robot("wait preview\nkey Esc\n");
  EXPECT_EQ(ui::preview(req), ui::PreviewAnswer::Close);
  expect_finished();
}

TEST_F(DesktopTest, PreviewFitsTheScreenFitsThePageAndGoesToAnyPage) {
  std::vector<std::string> pages;
  for (int i = 1; i <= 3; ++i) {
    report::Page page;
    report::TextRun t;
    t.x = 1000;
    t.y = 1000;
    t.text = "Page " + std::to_string(i);
    t.font.height = 200;
    page.items.push_back(t);
    std::string file = shot("fit" + std::to_string(i) + ".wmf");
    ASSERT_TRUE(report::write_wmf_file(page, file).ok());
    pages.push_back(file);
  }
  ui::PreviewRequest req;
  req.title = "Bid Listing";
  req.pages = pages;
  req.page_count = 3;
  PreviewDialog dialog(req, nullptr);
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  QRect area = dialog.screen()->availableGeometry();
  EXPECT_TRUE(area.contains(dialog.geometry())) << area.height() << " " << dialog.height();
  // The dialog lies inside the screen's available area and takes more than three quarters of its
  // height.
  EXPECT_GT(dialog.height(), area.height() * 3 / 4);

  auto* zoom = dialog.findChild<QComboBox*>("?Zoom");
  auto* view = dialog.findChild<QScrollArea*>("?Pages")->viewport();
  auto* image = dialog.findChild<QLabel*>("?Image");
  zoom->setCurrentIndex(zoom->findText("Whole Page"));
  EXPECT_LE(image->height(), view->height());
  EXPECT_LE(image->width(), view->width());
  // Whole Page fits the page inside the viewport and leaves at most 20 pixels of height unused.
  EXPECT_GT(image->height(), view->height() - 20);
  zoom->setCurrentIndex(zoom->findText("Page Width"));
  EXPECT_LE(image->width(), view->width());
  EXPECT_GT(image->width(), view->width() - 40);
  // Page Width fills the width to within 40 pixels.
  EXPECT_GT(image->height(), view->height());  // a letter page is taller than wide

  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int want;  // 0-based page
  } steps[] = {{Qt::Key_End, Qt::NoModifier, 2},       {Qt::Key_Home, Qt::NoModifier, 0},
               {Qt::Key_End, Qt::ControlModifier, 2},  {Qt::Key_PageUp, Qt::NoModifier, 1},
               {Qt::Key_Home, Qt::ControlModifier, 0}, {Qt::Key_PageDown, Qt::NoModifier, 1}};
  for (const Step& st : steps) {
    QTest::keyClick(&dialog, st.key, st.mods);
    EXPECT_EQ(dialog.page(), st.want) << st.key;
  }
  auto* go = dialog.findChild<QLineEdit*>("?GoTo");
  // The typed page is 1-based: "3" goes to index 2, and "9", past the last page, stays at index 2.
  for (auto [typed, want] : {std::pair{"3", 2}, {"1", 0}, {"9", 2}}) {
    go->setFocus();
    go->selectAll();
    QTest::keyClicks(go, typed);
    QTest::keyClick(go, Qt::Key_Return);
    EXPECT_EQ(dialog.page(), want) << typed;
  }
}

TEST_F(DesktopTest, ProgressWindowKeepsTakingTimersAndCancelIsServedBetweenThem) {
  ui::ProgressWindow pw;
  ASSERT_TRUE(pw.open("Generating Report", "", "% Completed").ok());
  // With a total of 1000000 and 25 reads per timer, the progress never completes before Cancel.
  pw.set_total(1000000);
  // The 5-unit pause lets timers arrive while the robot waits, before its Cancel.
  robot("wait window \"Generating Report\"\npause 5\nshot " + shot("progress.png") +
        "\nclick Cancel\n");
  ui::clear_last_key();  // an Esc of an earlier window is not this run's
  long timers = 0;
  bool cancelled = false;
  ui::Event ev;
  while (pw.accept(ev)) {
    if (ev.is(EventKind::Timer)) {
      ++timers;
      for (int i = 0; i < 25; ++i) pw.record_read();
    }
    if (pw.is_cancel(ev)) {
      cancelled = true;
      // Posting CloseWindow ends the loop: the next `accept` returns false.
      pw.window().post(EventKind::CloseWindow);
    }
  }
  EXPECT_TRUE(cancelled);
  // More than five timers show the window kept taking them while waiting for the click.
  EXPECT_GT(timers, 5);
  EXPECT_GT(pw.processed(), 0);
  expect_finished();
  EXPECT_GT(fs::file_size(shot("progress.png")), 500u);
}

TEST_F(DesktopTest, RobotThatIsNotMetFailsTheRunInsteadOfHanging) {
  // A frontend of its own: a failed one stays failed.
  auto made = DesktopFrontend::Create();
  ASSERT_TRUE(made.ok()) << made.status().text();
  // `scope` is declared after `fe`, so it is destroyed first while `fe` still exists.
  std::unique_ptr<DesktopFrontend> fe = std::move(*made);
  ui::ScopedFrontend scope(fe.get());
  // At 300 ms the unmet "wait message Nowhere" fails quickly, and `run_logged` must still return.
  fe->set_robot_timeout_ms(300);
  ASSERT_TRUE(fe->load_robot("wait message Nowhere\n").ok());
  ui::Window win(options_def());
  OptionVars v;
  v.bind(win);
  ASSERT_TRUE(win.open().ok());
  run_logged(win, v);
  EXPECT_FALSE(fe->status().ok());
  EXPECT_NE(fe->status().text().find("Nowhere"), std::string::npos);
  // Every later question gets its harmless answer at once.
  EXPECT_EQ(ui::message("text", "caption", ui::Icon::None, "&Yes|&No", 2), 2);
}

}  // namespace
}  // namespace tdx::desktop
