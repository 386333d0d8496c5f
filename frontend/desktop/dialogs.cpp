/*
 * Builds the desktop frontend's modal dialogs in code and turns each one's widgets back into the
 * runtime's answer types. The lookup list reads its rows lazily through the request's positioned()
 * callback, a page at a time, as the list scrolls or as the locate entry walks forward. The
 * calendar converts between runtime day numbers and QDate through date_of_day and day_of_date. The
 * output dialog copies an OutputChoice into check boxes and fields and reads them back in
 * choice(). The previewer renders each page to a PNG in a temporary folder at the current zoom,
 * caches it by page and zoom, and works out the zoom again for the fit modes on every resize.
 */
#include "frontend/desktop/dialogs.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <cmath>

#include "frontend/desktop/window_view.h"
#include "runtime/datetime/datetime.h"
#include "runtime/report/render.h"
#include "runtime/report/wmf.h"

namespace tdx::desktop {

namespace {
// Rows read before the locate gives up walking to the typed position from the top and starts
// the list at it.
constexpr int kMaxWalk = 20000;
constexpr int kPage = 100;
}  // namespace

// The runtime's own conversion, so the calendar and every date picture agree on each day.
QDate date_of_day(int32_t day) {
  // Day numbers of zero or below have no date, so they map to an invalid QDate, which day_of_date
  // maps back to 0.
  if (day <= 0) return QDate();
  Ymd d = date_parts(day);
  return QDate(d.year, d.month, d.day);
}
int32_t day_of_date(const QDate& date) {
  if (!date.isValid()) return 0;
  // make_date takes month, day and year, in that order.
  return make_date(date.month(), date.day(), date.year());
}

// ---- lookup ----

LookupDialog::LookupDialog(const ui::LookupRequest& req, QWidget* parent)
    : QDialog(parent), req_(req) {
  // Only a reference to the request is kept, so the request and its positioned() callback must
  // outlive the dialog.
  setFont(standard_window_font());
  setObjectName(qs(req.window));
  setWindowTitle(qs(req.title.empty() ? req.window : req.title));
  auto* v = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* label = new QLabel(tr("&Locate:"), this);
  locator_ = new QLineEdit(this);
  locator_->setObjectName("?Locate");
  // The filter lets eventFilter see the entry's key presses before the entry handles them.
  locator_->installEventFilter(this);
  label->setBuddy(locator_);
  row->addWidget(label);
  row->addWidget(locator_);
  v->addLayout(row);
  list_ = new QListWidget(this);
  list_->setObjectName("?List");
  list_->setMinimumSize(360, 300);
  v->addWidget(list_);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* select = buttons->addButton(tr("&Select"), QDialogButtonBox::AcceptRole);
  select->setObjectName("?Select");
  QPushButton* cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
  cancel->setObjectName("?Cancel");
  // Making Select the default lets Enter in the locate entry choose the current row.
  select->setDefault(true);
  v->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { choose(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { choose(); });
  // textEdited fires only on user edits, not on setText, so the setText below does not run locate;
  // the constructor calls it once itself.
  connect(locator_, &QLineEdit::textEdited, this, [this](const QString& t) { locate(cp(t)); });
  // Near the bottom, within 5 steps of the scroll bar's maximum, the next page of 100 rows is
  // read, until load_more reports the end.
  connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    if (!at_end_ && value >= list_->verticalScrollBar()->maximum() - 5) load_more(kPage);
  });
  // The first page is read before locating, so a partial entry that lies among the first 100 rows
  // is found without further reads.
  locator_->setText(qs(req.partial));
  load_more(kPage);
  locate(req.partial);
  locator_->setFocus();
}

bool LookupDialog::load_more(int n) {
  // Without positioned() there is nothing to read: the list stays empty and is marked ended.
  if (at_end_ || !req_.positioned) {
    at_end_ = true;
    return false;
  }
  for (int i = 0; i < n; ++i) {
    // The next row after v: the row positioned at v followed by the lowest character. Past
    // the end the browse answers its last row again, which ends the list.
    std::string next = rows_.empty() ? req_.positioned("") : req_.positioned(rows_.back() + '\x01');
    // An empty answer or a row already seen ends the list; seen_ is what turns the repeated last
    // row into the end.
    if (next.empty() || seen_.count(next)) {
      at_end_ = true;
      return false;
    }
    seen_.insert(next);
    rows_.push_back(next);
    // rows_ and the list widget stay in step index for index, which choose and locate rely on.
    list_->addItem(qs(next));
  }
  return true;
}

void LookupDialog::locate(const std::string& partial) {
  if (!req_.positioned) return;
  // The target is the row the browse positions at for the typed text; an empty answer leaves the
  // list as it is.
  std::string target = req_.positioned(partial);
  if (target.empty()) return;
  auto find = [&] {
    for (size_t i = 0; i < rows_.size(); ++i)
      if (rows_[i] == target) return static_cast<int>(i);
    return -1;
  };
  int at = find();
  // Example: a target that is the 250th row is found after two more pages of 100; if 20,000 rows
  // pass without it, the walk stops.
  while (at < 0 && !at_end_ && static_cast<int>(rows_.size()) < kMaxWalk) {
    load_more(kPage);
    at = find();
  }
  if (at < 0) {
    // Too far from the top: the list starts at the typed position.
    rows_.clear();
    seen_.clear();
    list_->clear();
    at_end_ = false;
    seen_.insert(target);
    rows_.push_back(target);
    list_->addItem(qs(target));
    load_more(kPage);
    at = 0;
  }
  list_->setCurrentRow(at);
  list_->scrollToItem(list_->item(at), QAbstractItemView::PositionAtCenter);
}

bool LookupDialog::eventFilter(QObject* obj, QEvent* ev) {
  // The list's movement keys work from the locate entry too, as the typing goes on there.
  if (obj == locator_ && ev->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(ev);
    switch (ke->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
        // sendEvent hands the same key event to the list, and returning true keeps the entry from
        // also acting on it, so its text and cursor stay as typed.
        QCoreApplication::sendEvent(list_, ev);
        return true;
      default:
        break;
    }
  }
  return QDialog::eventFilter(obj, ev);
}

void LookupDialog::choose() {
  int row = list_->currentRow();
  // With no current row, as in an empty list, the dialog stays open.
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  chosen_ = true;
  key_ = rows_[static_cast<size_t>(row)];
  accept();
}

ui::LookupAnswer LookupDialog::answer() const {
  ui::LookupAnswer a;
  // key_ stays empty unless a row was chosen.
  a.chosen = chosen_;
  a.key = key_;
  return a;
}

// ---- calendar ----

CalendarDialog::CalendarDialog(const ui::DateRequest& req, QWidget* parent) : QDialog(parent) {
  setFont(standard_window_font());
  setObjectName("DATESELECT");
  setWindowTitle(qs(req.title.empty() ? "Select a Date" : req.title));
  auto* v = new QVBoxLayout(this);
  calendar_ = new QCalendarWidget(this);
  calendar_->setObjectName("?Calendar");
  calendar_->setGridVisible(true);
  // A request without a day opens on today's date.
  calendar_->setSelectedDate(req.day > 0 ? date_of_day(req.day) : date_of_day(today()));
  v->addWidget(calendar_);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(tr("&Ok"), QDialogButtonBox::AcceptRole)->setObjectName("?Ok");
  buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole)->setObjectName("?Cancel");
  v->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    chosen_ = true;
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // activated comes from a double-click or Enter on a day and answers like Ok.
  connect(calendar_, &QCalendarWidget::activated, this, [this] {
    chosen_ = true;
    accept();
  });
}

ui::DateAnswer CalendarDialog::answer() const {
  ui::DateAnswer a;
  a.chosen = chosen_;
  // A cancelled dialog answers day 0, no date, whatever the calendar shows.
  a.day = chosen_ ? day_of_date(calendar_->selectedDate()) : 0;
  return a;
}

// ---- output dialog ----

OutputDialog::OutputDialog(const ui::OutputChoice& c, QWidget* parent) : QDialog(parent) {
  setFont(standard_window_font());
  setObjectName("FAXREPORT");
  setWindowTitle(tr("Report Output"));
  auto* v = new QVBoxLayout(this);
  // Each check box goes straight into the vertical layout, so they appear in the order made, above
  // the form.
  auto check = [this, v](const char* label, const char* name, bool on) {
    auto* b = new QCheckBox(tr(label), this);
    b->setObjectName(name);
    b->setChecked(on);
    v->addWidget(b);
    return b;
  };
  preview_ = check("Pre&view", "?Preview", c.preview);
  print_ = check("&Print", "?Print", c.print);
  fax_ = check("&Fax", "?Fax", c.fax);
  email_ = check("&E-mail", "?Email", c.email);
  pdf_ = check("P&DF file", "?PDF", c.pdf);
  // Access keys are unique in the dialog: O is Ok's.
  off_peak_ = check("&Send off-peak", "?OffPeak", c.off_peak);
  auto* form = new QFormLayout;
  // line adds one labelled row to the form; the PDF file row is added before line is first used,
  // so it comes first in the form.
  auto line = [this, form](const char* label, const char* name, const std::string& text) {
    auto* e = new QLineEdit(qs(text), this);
    e->setObjectName(name);
    form->addRow(tr(label), e);
    return e;
  };
  // The PDF file's name, typed or chosen with the system's file chooser ("..."); choosing a
  // file also ticks "PDF file".
  pdf_file_ = new QLineEdit(qs(c.pdf_file), this);
  pdf_file_->setObjectName("?PDFFile");
  auto* choose = new QPushButton(tr("..."), this);
  choose->setObjectName("?PDFFile:Choose");
  choose->setToolTip(tr("Choose where the PDF file is written"));
  auto* pdf_row = new QHBoxLayout;
  pdf_row->addWidget(pdf_file_, 1);
  pdf_row->addWidget(choose);
  form->addRow(tr("PDF file:"), pdf_row);
  connect(choose, &QPushButton::clicked, this, [this] {
    // The current text is the chooser's starting name; cancelling the chooser gives an empty name
    // and changes nothing.
    QString name = QFileDialog::getSaveFileName(this, tr("PDF file"), pdf_file_->text(),
                                                tr("PDF files (*.pdf);;All files (*)"));
    if (name.isEmpty()) return;
    pdf_file_->setText(name);
    pdf_->setChecked(true);
  });
  email_to_ = line("E-mail to:", "?EmailTo", c.email_to);
  to_name_ = line("To name:", "?ToName", c.to_name);
  to_company_ = line("Company:", "?ToCompany", c.to_company);
  fax_number_ = line("Fax number:", "?FaxNumber", c.fax_number);
  subject_ = line("Subject:", "?Subject", c.subject);
  comments_ = new QPlainTextEdit(qs(c.comments), this);
  comments_->setObjectName("?Comments");
  comments_->setMaximumHeight(80);
  form->addRow(tr("Comments:"), comments_);
  v->addLayout(form);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(tr("&Ok"), QDialogButtonBox::AcceptRole)->setObjectName("?Ok");
  buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole)->setObjectName("?Cancel");
  v->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

ui::OutputChoice OutputDialog::choice() const {
  // The widgets are read as they stand when called; choice() does not look at whether Ok or Cancel
  // closed the dialog.
  ui::OutputChoice c;
  c.preview = preview_->isChecked();
  c.print = print_->isChecked();
  c.fax = fax_->isChecked();
  c.email = email_->isChecked();
  c.pdf = pdf_->isChecked();
  c.off_peak = off_peak_->isChecked();
  c.pdf_file = cp(pdf_file_->text());
  c.email_to = cp(email_to_->text());
  c.to_name = cp(to_name_->text());
  c.to_company = cp(to_company_->text());
  c.fax_number = cp(fax_number_->text());
  c.subject = cp(subject_->text());
  c.comments = cp(comments_->toPlainText());
  return c;
}

// ---- previewer ----

namespace {
// Negative item data marks the two fit entries in the zoom box, apart from every percent value.
constexpr int kZoomPageWidth = -1;
constexpr int kZoomWholePage = -2;
constexpr int kFitMargin = 4;  // pixels kept free around a fitted page
}  // namespace

PreviewDialog::PreviewDialog(const ui::PreviewRequest& req, QWidget* parent)
    : QDialog(parent), req_(req) {
  setObjectName("PREVIEW");
  setWindowTitle(tr("Print Preview - ") + qs(req.title));
  // The temporary folder holds the rendered page images; it has no Qt parent, so the destructor
  // deletes it.
  tmp_ = new QTemporaryDir();
  auto* v = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  auto button = [this, bar](const QString& text, const char* name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    // No auto-default, so Enter in the Go to box does not also press one of these buttons.
    b->setAutoDefault(false);
    bar->addWidget(b);
    return b;
  };
  QPushButton* print = button(tr("&Print"), "?Print");
  QPushButton* first = button(tr("|<"), "?First");
  QPushButton* prev = button(tr("<"), "?Prior");
  QPushButton* next = button(tr(">"), "?Next");
  QPushButton* last = button(tr(">|"), "?Last");
  first->setToolTip(tr("First page (Home)"));
  prev->setToolTip(tr("Prior page (PgUp)"));
  next->setToolTip(tr("Next page (PgDn)"));
  last->setToolTip(tr("Last page (End)"));
  page_label_ = new QLabel(this);
  page_label_->setObjectName("?Page");
  bar->addWidget(page_label_);
  auto* go_label = new QLabel(tr("&Go to:"), this);
  go_to_ = new QLineEdit(this);
  go_to_->setObjectName("?GoTo");
  go_to_->setToolTip(tr("Type a page number and press Enter"));
  go_to_->setValidator(new QIntValidator(1, 999999, go_to_));
  // Wide enough for seven digits plus a little padding.
  go_to_->setMaximumWidth(QFontMetrics(go_to_->font()).horizontalAdvance("0000000") + 8);
  go_label->setBuddy(go_to_);
  bar->addWidget(go_label);
  bar->addWidget(go_to_);
  zoom_ = new QComboBox(this);
  zoom_->setObjectName("?Zoom");
  for (int z : {50, 75, 100, 125, 150, 200}) zoom_->addItem(QString("%1%").arg(z), z);
  zoom_->addItem(tr("Page Width"), kZoomPageWidth);
  zoom_->addItem(tr("Whole Page"), kZoomWholePage);
  // Index 2 is 100 percent, matching zoom_percent_'s start; it is set before the signal is
  // connected below, so no set_zoom runs here.
  zoom_->setCurrentIndex(2);
  bar->addWidget(zoom_);
  bar->addStretch();
  QPushButton* close = button(tr("&Close"), "?Close");
  v->addLayout(bar);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("?Pages");
  scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  scroll_->setBackgroundRole(QPalette::Dark);
  // The page image is a label sized to its pixmap inside the scroll area, which scrolls when the
  // page is larger than the view.
  image_ = new QLabel;
  image_->setObjectName("?Image");
  scroll_->setWidget(image_);
  v->addWidget(scroll_);

  // As tall as the screen's free area (the window frame included), as wide as a letter page
  // at 100 percent needs; never beyond the screen.
  QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  // Without a screen a 1024 by 768 area is assumed.
  QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  const int frame_w = 16, frame_h = 40;  // window decorations the area must also hold
  // Example: 8.5 inches at 96 dpi is 816 pixels, to which come the layout margins on both sides,
  // the scroll bar, the scroll area's frame on both sides and 24 pixels to spare.
  int want_w = static_cast<int>(8.5 * 96) + 2 * v->contentsMargins().left() +
               scroll_->verticalScrollBar()->sizeHint().width() + 2 * scroll_->frameWidth() + 24;
  want_w = std::max(want_w, sizeHint().width());
  QSize size(std::min(want_w, area.width() - frame_w), area.height() - frame_h);
  setMinimumSize(0, 0);
  resize(size);
  // Centred across the free area, frame included, and placed at its top.
  move(area.left() + (area.width() - size.width() - frame_w) / 2, area.top());

  connect(print, &QPushButton::clicked, this, [this] {
    print_ = true;
    accept();
  });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(first, &QPushButton::clicked, this, [this] { show_page(0); });
  connect(prev, &QPushButton::clicked, this, [this] { show_page(page_ - 1); });
  connect(next, &QPushButton::clicked, this, [this] { show_page(page_ + 1); });
  // show_page clamps this and page_ - 1 or page_ + 1 at the ends, so these buttons never step
  // outside the pages.
  connect(last, &QPushButton::clicked, this, [this] { show_page(req_.page_count - 1); });
  connect(zoom_, &QComboBox::currentIndexChanged, this, [this](int i) {
    int z = zoom_->itemData(i).toInt();
    if (z == kZoomPageWidth)
      set_fit(Fit::Width);
    else if (z == kZoomWholePage)
      set_fit(Fit::Page);
    else
      set_zoom(z);
  });
  connect(go_to_, &QLineEdit::returnPressed, this, [this] {
    bool ok = false;
    // Text that does not convert moves nothing; the text is then selected so the next number typed
    // replaces it.
    int n = go_to_->text().toInt(&ok);
    if (ok) show_page(n - 1);
    go_to_->selectAll();
  });
  auto shortcut = [this](QKeySequence keys, auto fn) {
    auto* s = new QShortcut(keys, this);
    connect(s, &QShortcut::activated, this, fn);
  };
  int n = req_.page_count;
  shortcut(QKeySequence(Qt::Key_PageDown), [this] { show_page(page_ + 1); });
  shortcut(QKeySequence(Qt::Key_PageUp), [this] { show_page(page_ - 1); });
  shortcut(QKeySequence(Qt::Key_Home), [this] { show_page(0); });
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { show_page(0); });
  shortcut(QKeySequence(Qt::Key_End), [this, n] { show_page(n - 1); });
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_End), [this, n] { show_page(n - 1); });
  // Renders the first page at 100 percent, so the dialog opens with it shown.
  show_page(0);
}

// Deleting the folder also removes the images written into it.
PreviewDialog::~PreviewDialog() { delete tmp_; }

QPixmap PreviewDialog::render(int index) {
  auto key = std::make_pair(index, zoom_percent_);
  // A page already drawn at this zoom comes from the cache without being rendered again.
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  QPixmap pix;
  const size_t i = static_cast<size_t>(index);
  // Pages come from the request's source when it has one, otherwise from the queued WMF file at
  // index i; either way i must lie within the pages there are, which show_page ensures by
  // clamping.
  auto page = req_.source ? req_.source->page(i) : report::read_wmf_file(req_.pages[i]);
  if (page.ok()) {
    // The page's size in thousandths of an inch is kept for the fit calculations.
    sizes_[index] = QSize(page->width, page->height);
    QString file = tmp_->filePath(QString("p%1-%2.png").arg(index).arg(zoom_percent_));
    // Zoom is rendering resolution: 96 dpi is 100 percent, so 150 percent renders at 144 dpi.
    double dpi = 96.0 * zoom_percent_ / 100.0;
    if (report::render_png(*page, dpi, file.toStdString()).ok()) pix.load(file);
  }
  // A page that cannot be read or rendered shows as a blank 400 by 100 white image; it is cached
  // like any other, so it is not retried at this zoom.
  if (pix.isNull()) {
    pix = QPixmap(400, 100);
    pix.fill(Qt::white);
  }
  cache_[key] = pix;
  return pix;
}

QSize PreviewDialog::page_size_at_100() const {
  auto it = sizes_.find(page_);
  // Until the current page has been rendered its size is unknown, and 8.5 by 11 inches is assumed.
  QSize thou = it != sizes_.end() ? it->second : QSize(8500, 11000);
  // Example: 8500 thousandths at 96 pixels per inch is 816 pixels; 11000 gives 1056.
  return QSize(thou.width() * 96 / 1000, thou.height() * 96 / 1000);
}

void PreviewDialog::show_page(int index) {
  int n = req_.page_count;
  // With no pages the label says so, and page_ and the image are left alone.
  if (n == 0) {
    page_label_->setText(tr("No pages"));
    return;
  }
  if (index < 0) index = 0;
  if (index >= n) index = n - 1;
  page_ = index;
  QPixmap pix = render(index);
  image_->setPixmap(pix);
  image_->resize(pix.size());
  page_label_->setText(tr("Page %1 of %2").arg(index + 1).arg(n));
  // The box is not overwritten while it has focus, so a number being typed stays.
  if (go_to_ && !go_to_->hasFocus()) go_to_->setText(QString::number(index + 1));
}

// An explicit percent ends any fit mode, so resizing no longer changes the zoom; values outside 10
// to 400 are clamped.
void PreviewDialog::set_zoom(int percent) {
  if (percent < 10) percent = 10;
  if (percent > 400) percent = 400;
  fit_ = Fit::None;
  // The same percent with a page already shown needs no new render.
  if (percent == zoom_percent_ && !image_->pixmap().isNull()) return;
  zoom_percent_ = percent;
  show_page(page_);
}

void PreviewDialog::set_fit(Fit fit) {
  fit_ = fit;
  apply_fit();
  // Only the two fit modes have an entry in the zoom box; Fit::None leaves the box as it is.
  int want = fit == Fit::Width ? kZoomPageWidth : fit == Fit::Page ? kZoomWholePage : 0;
  int i = zoom_->findData(want);
  if (want != 0 && i >= 0 && zoom_->currentIndex() != i) {
    // Signals are blocked so the change of entry does not call set_fit again through
    // currentIndexChanged.
    QSignalBlocker block(zoom_);
    zoom_->setCurrentIndex(i);
  }
}

void PreviewDialog::apply_fit() {
  if (fit_ == Fit::None) return;
  QSize page = page_size_at_100();
  if (page.isEmpty()) return;
  int sb = scroll_->verticalScrollBar()->sizeHint().width();
  QSize view = scroll_->viewport()->size();
  // Width: leave room for the scroll bar a taller page needs.
  double by_w = 100.0 * (view.width() - kFitMargin - (fit_ == Fit::Width ? sb : 0)) / page.width();
  double by_h = 100.0 * (view.height() - kFitMargin) / page.height();
  // Whole Page takes the smaller of the two so both width and height fit; flooring keeps the page
  // from exceeding the view.
  int percent = static_cast<int>(std::floor(fit_ == Fit::Width ? by_w : std::min(by_w, by_h)));
  if (percent < 10) percent = 10;
  if (percent > 400) percent = 400;
  // An unchanged percent returns early, so a resize that yields the same zoom renders nothing.
  if (percent == zoom_percent_) return;
  zoom_percent_ = percent;
  show_page(page_);
}

void PreviewDialog::resizeEvent(QResizeEvent* ev) {
  QDialog::resizeEvent(ev);
  // Each resize reapplies the fit mode; with Fit::None apply_fit does nothing.
  apply_fit();
}

}  // namespace tdx::desktop
