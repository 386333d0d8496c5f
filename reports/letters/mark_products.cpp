// The Mark Products window (mark_products.h).
#include "reports/letters/mark_products.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/files.h"
#include "core/frame.h"
#include "core/globals.h"
#include "files/file_use.h"
#include "files/standard_messages.h"
#include "reports/framework/builtin.h"
#include "runtime/expr/bound_names.h"
#include "runtime/store/errors.h"
#include "runtime/ui/frontend.h"
#include "runtime/ui/window.h"

namespace tdx::reports::letters {
namespace {

// The list columns are the mark flag, the product code, the description and the brand. show()
// fills them in that order.
constexpr std::string_view kWindow = R"window(
window "Mark Products" 314 159 help="~MarkProducts" font="MS Sans Serif",8
| kind   | label       | text               | variable | picture | at            | attributes |
| list   | ?List       |                    | -        | -       | 3,6,307,132   | msg="Browsing Records" column=10,center,@s1 column=56,left,@s14,"Product Code" column=144,left,@s36,"Description" column=144,left,@s36,"Manufacturer" |
| button | ?ClearMarks | "C&lear all Marks" | -        | -       | 137,143,58,12 | |
| button | ?MarkUnmark | "&Mark / UnMark"   | -        | -       | 4,143,61,12   | |
| button | ?Close      | "Close"            | -        | -       | 267,143,42,12 | |
)window";

constexpr const char* kList = "?List";

struct Toolbar {
  int id;
  const char* tip;
  ui::ScrollKind move;
};
// These six toolbar ids each move the list like the matching scroll action.
constexpr Toolbar kToolbar[] = {
    {2004, "Go to the Last Page", ui::ScrollKind::Bottom},
    {2005, "Go to the First Page", ui::ScrollKind::Top},
    {2006, "Go to the Next Page", ui::ScrollKind::PageDown},
    {2007, "Go to the Prior Page", ui::ScrollKind::PageUp},
    {2008, "Go to the Next Record", ui::ScrollKind::RowDown},
    {2009, "Go to the Prior Record", ui::ScrollKind::RowUp},
};

// One row of the list: what it shows and where its product is.
struct Row {
  Str<14> code;
  Str<36> description, brand;
  // The file position lets the page be rebuilt or extended from this row, and lets the product be
  // read again when it is marked.
  store::Position position{};
};

class MarkProductsWindow {
 public:
  void run();

 private:
  // Reads one record of the sequence into *row: true with a row, false at the end of the data
  // or after a read error (then the window closes).
  bool read(Status s, Row* row);
  // Starts the sequence; false after an error (message 36 shown).
  bool start(Status s);
  // The page from the first product (or from a saved position) on.
  void load_from(const store::Position* first);
  void move(ui::ScrollKind kind, int drag_percent);
  void mark_selected();
  void show();

  ui::Window* win_ = nullptr;
  std::vector<Row> rows_;
  // show() keeps this within the rows on the page. It is 1 or more whenever rows exist.
  int selected_ = 0;  // 1-based, 0 when the list is empty
  // Only the first read error of the window is reported. Later ones just end the page quietly.
  bool failed_ = false;
};

bool MarkProductsWindow::start(Status s) {
  if (s.ok()) return true;
  save_status(s);
  (void)standard_message(36, "PRODUCT");
  return false;
}

bool MarkProductsWindow::read(Status s, Row* row) {
  if (!s.ok()) {
    // Running past either end of the data returns false without a message.
    if (s.code() != store::kRecordNotAvailable && !failed_) {
      save_status(s);
      (void)standard_message(35, "PRODUCT");
      failed_ = true;
      win_->post(ui::EventKind::CloseWindow);
    }
    return false;
  }
  const PRD::Record& p = PRODUCT::rec();
  row->code = p.PROD_CODE.raw();
  row->description = p.PROD_DES.raw();
  row->brand = p.MANUFAC.raw();
  // The position is stored so paging can restart the sequence from this row.
  row->position = PRODUCT::file.position();
  return true;
}

void MarkProductsWindow::load_from(const store::Position* first) {
  store::KeyedFile& f = PRODUCT::file;
  const size_t n = static_cast<size_t>(win_->list_page_rows(kList));
  rows_.clear();
  // With no saved position the page starts at the first product in code order. Otherwise it starts
  // at the saved row itself, which is read again.
  if (!start(first ? f.reset(*first) : f.set(PRD::BY_PROD_CODE))) return;
  Row r;
  while (rows_.size() < n && read(f.next(), &r)) rows_.push_back(r);
}

void MarkProductsWindow::move(ui::ScrollKind kind, int drag_percent) {
  store::KeyedFile& f = PRODUCT::file;
  const size_t n = static_cast<size_t>(win_->list_page_rows(kList));
  const int shown = static_cast<int>(rows_.size());
  Row r;
  switch (kind) {
    // Only a drag to either end moves the page. From 1 to 99 percent the page and selection stay
    // as they were.
    case ui::ScrollKind::Drag:
      if (drag_percent <= 0) move(ui::ScrollKind::Top, 0);
      if (drag_percent >= 100) move(ui::ScrollKind::Bottom, 0);
      return;
    case ui::ScrollKind::Top:
      load_from(nullptr);
      selected_ = rows_.empty() ? 0 : 1;
      return;
    case ui::ScrollKind::Bottom: {
      rows_.clear();
      if (!start(f.set(PRD::BY_PROD_CODE))) return;
      while (rows_.size() < n && read(f.previous(), &r)) rows_.insert(rows_.begin(), r);
      selected_ = static_cast<int>(rows_.size());
      return;
    }
    case ui::ScrollKind::RowDown:
      if (shown == 0) return;
      if (selected_ < shown) {
        ++selected_;
      } else if (start(f.reset(rows_.back().position)) && read(f.next(), &r) &&
                 read(f.next(), &r)) {
        rows_.erase(rows_.begin());
        rows_.push_back(r);
      }
      return;
    case ui::ScrollKind::RowUp:
      if (shown == 0) return;
      if (selected_ > 1) {
        --selected_;
      } else if (start(f.reset(rows_.front().position)) && read(f.previous(), &r)) {
        rows_.insert(rows_.begin(), r);
        // The page drops its bottom row when needed, so it keeps its size. The selection stays on
        // the new top row.
        if (rows_.size() > n) rows_.pop_back();
      }
      return;
    case ui::ScrollKind::PageDown: {
      // The read here only steps over the last row of the page, which the reset makes current
      // again.
      if (shown == 0 || !start(f.reset(rows_.back().position)) || !read(f.next(), &r)) return;
      // The rows after the page, up to a page of them; the list stays full at the end.
      std::vector<Row> after;
      while (after.size() < n && read(f.next(), &r)) after.push_back(r);
      if (after.empty()) {
        selected_ = shown;
        return;
      }
      rows_.erase(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(
                                                     std::min(after.size(), rows_.size())));
      rows_.insert(rows_.end(), after.begin(), after.end());
      return;
    }
    case ui::ScrollKind::PageUp: {
      if (shown == 0 || !start(f.reset(rows_.front().position))) return;
      std::vector<Row> before;
      while (before.size() < n && read(f.previous(), &r)) before.insert(before.begin(), r);
      if (before.empty()) {
        selected_ = 1;
        return;
      }
      rows_.insert(rows_.begin(), before.begin(), before.end());
      // For example, a page of 3-12 with 1-2 before it becomes 1-12, cut back to 1-10.
      rows_.resize(std::min(rows_.size(), n));
      return;
    }
    default:
      return;
  }
}

void MarkProductsWindow::show() {
  std::vector<std::vector<std::string>> cells;
  cells.reserve(rows_.size());
  for (const Row& r : rows_) {
    const bool marked = core::QProdMark.marked(r.code, r.brand);
    cells.push_back({marked ? "X" : " ", std::string(r.code.raw()),
                     std::string(r.description.raw()), std::string(r.brand.raw())});
  }
  // The selection is clamped after each move. An empty list gives 0, and a page that has rows
  // never shows 0.
  if (selected_ > static_cast<int>(rows_.size())) selected_ = static_cast<int>(rows_.size());
  if (selected_ == 0 && !rows_.empty()) selected_ = 1;
  win_->set_list_rows(kList, std::move(cells));
  win_->set_list_selection(kList, selected_);
  win_->display(kList);
}

void MarkProductsWindow::mark_selected() {
  if (selected_ < 1 || selected_ > static_cast<int>(rows_.size())) return;
  // The product as it is in the file now, by its position.
  const Row& row = rows_[static_cast<size_t>(selected_ - 1)];
  // The product is read again at its position, so the mark uses its code and brand as they stand
  // in the file now. A record that has been deleted is ignored without a message.
  if (Status s = PRODUCT::file.reget(row.position); s.ok()) {
    const PRD::Record& p = PRODUCT::rec();
    (void)core::QProdMark.toggle(p.PROD_CODE, p.MANUFAC);
  } else if (s.code() != store::kRecordNotFound) {
    save_status(s);
    (void)standard_message(35, "PRODUCT");
  }
  // The position is copied out because load_from() clears rows_ before it uses the pointer.
  const store::Position first = rows_.front().position;
  load_from(&first);
}

void MarkProductsWindow::run() {
  BoundNames::global().push_frame();
  core::GlobalRequest = core::kRequestNone;
  core::GlobalResponse = 0;
  FileUse use;
  if (use.use({{&PRODUCT::file, &PRODUCT::Used}})) {
    if (Status b = use.bind_records(); !b.ok()) ui::fault("Mark Products", b);
    ui::Window win(builtin_window(kWindow, "mark_products.window"));
    win_ = &win;
    if (Status opened = win.open(); !opened.ok()) {
      ui::fault("Mark Products", opened);
    } else {
      // Ids 2004 to 2010 are enabled and 2011 is disabled. Tips go to the six paging ids and to
      // 2000.
      core::UseToolbar(win, {2000, 2004, 2005, 2006, 2007, 2008, 2009, 2010, 2011, 2012});
      for (int id = 2004; id <= 2010; ++id) win.enable(core::ToolbarLabel(id));
      win.disable(core::ToolbarLabel(2011));
      for (const Toolbar& t : kToolbar) win.set_tip(core::ToolbarLabel(t.id), t.tip);
      win.set_tip(core::ToolbarLabel(2000), "Insert a new Record");
      // The first page is loaded before the loop. The open-window event then shows it.
      move(ui::ScrollKind::Top, 0);
      ui::Event ev;
      while (win.accept(ev)) {
        if (ev.is(ui::EventKind::OpenWindow)) {
          show();
          win.select(kList);
        } else if (ev.is(ui::EventKind::Accepted, "?MarkUnmark") ||
                   (ev.is(ui::EventKind::Accepted, kList) && ev.key == ui::Key::MouseLeft2)) {
          // A double-click takes the clicked row as the selection before toggling it.
          if (ev.is(ui::EventKind::Accepted, kList)) selected_ = win.list_selection(kList);
          mark_selected();
          show();
          win.select(kList);
        } else if (ev.is(ui::EventKind::Accepted, "?ClearMarks")) {
          // Every mark is cleared, and the page is reloaded from its top row to show the empty
          // mark column.
          core::QProdMark.free();
          if (!rows_.empty()) {
            const store::Position first = rows_.front().position;
            load_from(&first);
          }
          show();
          win.select(kList);
        } else if (ev.is(ui::EventKind::Accepted, "?Close")) {
          win.post(ui::EventKind::CloseWindow);
        } else if (ev.is(ui::EventKind::NewSelection, kList)) {
          selected_ = win.list_selection(kList);
        } else if (ev.is(ui::EventKind::Scroll, kList)) {
          selected_ = win.list_selection(kList);
          move(ev.scroll, ev.drag_percent);
          show();
        } else if (ev.is(ui::EventKind::Accepted)) {
          // A toolbar press moves the list as its table entry says. Other accepted events do
          // nothing.
          for (const Toolbar& t : kToolbar) {
            if (ev.control != t.id) continue;
            selected_ = win.list_selection(kList);
            move(t.move, 0);
            show();
          }
        }
      }
      core::ReleaseToolbar();
    }
    win.close();
    win_ = nullptr;
  }
  use.release();
  // The window always reports cancelled, whatever was marked.
  core::GlobalResponse = core::kResponseCancelled;
  (void)BoundNames::global().pop_frame();
}

}  // namespace

void MarkProducts() {
  MarkProductsWindow w;
  w.run();
}

}  // namespace tdx::reports::letters
