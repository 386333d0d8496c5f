/*
 * Builds and keeps a Qt dialog that mirrors one ui::Window. build places one widget per declared
 * control, sized and positioned in dialog units taken from the window's font. sync copies the
 * window's control states into those widgets: texts, visibility, enabled state, checks, list rows,
 * progress, focus and status message. The event filter and the button and list signals turn
 * clicks, keys, typing and wheel turns into ui::UserInput records in inputs_, calling on_input_
 * after each one. Input is queued only while the view is active and not detached. syncing_ keeps
 * the changes sync makes itself from being reported as user input.
 */
#include "frontend/desktop/window_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

#include "runtime/report/fonts.h"
#include "runtime/ui/message_box.h"

namespace tdx::desktop {

using ui::ControlKind;

// One horizontal dialog unit is a quarter of base_x and one vertical unit an eighth of base_y,
// rounded to the nearest pixel. With base_x 6, 10 units give 10*6/4 = 15 px; with base_y 13, 8
// units give 13 px.
int DialogUnits::x(int du) const { return static_cast<int>(std::lround(du * base_x / 4.0)); }
int DialogUnits::y(int du) const { return static_cast<int>(std::lround(du * base_y / 8.0)); }

// Every control's geometry in build depends on these two numbers, so a different font moves and
// resizes the whole layout.
DialogUnits dialog_units_of(const QFont& font) {
  // The dialog base units as the desktop defines them: the average width of the 52 letters
  // (rounded to whole pixels) and the font's cell height.
  QFontMetricsF fm(font);
  double w =
      fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  DialogUnits du;
  // (w/26 + 1)/2 equals w/52 + 0.5, so floor rounds the per-letter average to the nearest pixel.
  // With w = 312 this gives floor(6.5) = 6.
  du.base_x = std::floor((w / 26.0 + 1.0) / 2.0);
  du.base_y = std::round(fm.height());
  // Clamping to 1 keeps x() and y() from turning every size into zero when a font measures
  // nothing.
  if (du.base_x < 1) du.base_x = 1;
  if (du.base_y < 1) du.base_y = 1;
  return du;
}

// A control's empty name or non-positive size falls back to the window font's, and then to "MS
// Sans Serif" at 8 points.
QFont qt_font(const ui::Font& f, const ui::Font& window_font) {
  std::string name = f.name.empty() ? window_font.name : f.name;
  int size = f.size > 0 ? f.size : window_font.size;
  if (name.empty()) name = "MS Sans Serif";
  if (size <= 0) size = 8;
  // The declared family goes through report::render_family, so the screen uses the same family the
  // report code renders with.
  QFont font(QString::fromStdString(report::render_family(name)));
  // Points at 96 pixels per inch, as the layouts were drawn.
  font.setPixelSize(static_cast<int>(std::lround(size * 96.0 / 72.0)));
  // Bold is taken from the window font only when the control names neither a font nor a size;
  // italic is never inherited.
  font.setBold(f.bold || (f.name.empty() && f.size == 0 && window_font.bold));
  font.setItalic(f.italic);
  return font;
}

// The font a default WindowDef declares, resolved against itself through the same fallbacks as
// qt_font.
QFont standard_window_font() {
  ui::Font f = ui::WindowDef().font;
  return qt_font(f, f);
}

// qs converts the window's stored text for display and cp converts a widget's text back; every
// string crossing between ui::Window and Qt goes through these two.
QString qs(const std::string& cp1252) { return QString::fromStdString(ui::person_text(cp1252)); }
std::string cp(const QString& s) { return ui::field_text(s.toStdString()); }

namespace {

// Every alignment is vertically centred; any Justify other than Right or Center is drawn
// left-aligned.
Qt::Alignment alignment(Justify j) {
  switch (j) {
    case Justify::Right:
      return Qt::AlignRight | Qt::AlignVCenter;
    case Justify::Center:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
      return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

// "&&" shows one ampersand and a single "&" marks the access key: the same in Qt's texts.
QString button_text(const std::string& text) { return qs(text); }

// Only keys the window handles map to a ui::Key; letters, digits and every other key give None,
// which the event filter passes on to Qt to type. Shift+Tab can arrive as Key_Backtab or as
// Key_Tab with Shift held, and both give ShiftTab.
ui::Key key_of(const QKeyEvent* e) {
  bool shift = e->modifiers() & Qt::ShiftModifier;
  switch (e->key()) {
    case Qt::Key_F1:
      return ui::Key::F1;
    case Qt::Key_F2:
      return ui::Key::F2;
    case Qt::Key_F3:
      return ui::Key::F3;
    case Qt::Key_F4:
      return ui::Key::F4;
    case Qt::Key_F5:
      return ui::Key::F5;
    case Qt::Key_F6:
      return ui::Key::F6;
    case Qt::Key_F7:
      return ui::Key::F7;
    case Qt::Key_F8:
      return ui::Key::F8;
    case Qt::Key_F9:
      return ui::Key::F9;
    case Qt::Key_F10:
      return ui::Key::F10;
    case Qt::Key_F11:
      return ui::Key::F11;
    case Qt::Key_F12:
      return ui::Key::F12;
    case Qt::Key_Escape:
      return ui::Key::Esc;
    case Qt::Key_Tab:
      return shift ? ui::Key::ShiftTab : ui::Key::Tab;
    case Qt::Key_Backtab:
      return ui::Key::ShiftTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return ui::Key::Enter;
    case Qt::Key_Up:
      return ui::Key::Up;
    case Qt::Key_Down:
      return ui::Key::Down;
    case Qt::Key_PageUp:
      return ui::Key::PageUp;
    case Qt::Key_PageDown:
      return ui::Key::PageDown;
    case Qt::Key_Home:
      return ui::Key::Home;
    case Qt::Key_End:
      return ui::Key::End;
    default:
      return ui::Key::None;
  }
}

// The kinds whose text the user edits; editable_entry, the FocusIn handling and the Tab/Enter
// handling treat only these as entries.
bool is_typed_kind(ControlKind k) {
  return k == ControlKind::Entry || k == ControlKind::Spin || k == ControlKind::Text;
}

// Converts through cp and puts a CR before every LF, so "a\nb" reaches the window as "a\r\nb".
std::string crlf(const QString& s) {
  std::string in = cp(s), out;
  for (char c : in) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Drops every CR before converting, so the window's "a\r\nb" shows as two lines "a" and "b".
QString lf(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != '\r') out += c;
  return qs(out);
}

// Icons of our own, drawn on a 16 x 16 grid.
QIcon drawn_icon(const std::function<void(QPainter&)>& draw) {
  // The pixmap is 32 x 32 and the painter is scaled by 2, so the icons drawn on the 16 x 16 grid
  // keep their detail on denser screens.
  QPixmap pix(32, 32);
  pix.fill(Qt::transparent);
  QPainter p(&pix);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(2, 2);
  draw(p);
  p.end();
  return QIcon(pix);
}

// Round caps and joins keep the short strokes of the drawn icons from ending square.
QPen icon_pen(QColor c, double w = 2) {
  return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

}  // namespace

// The label's access key is stripped and the label lowercased before matching, so "?ToolbarInsert"
// and "?toolbarinsert" get the same look. A label with no match returns an empty look whose null
// icon tells make_control to keep the plain text button and tells sync there is no tip.
ToolbarLook toolbar_look(const std::string& label) {
  QStyle* st = QApplication::style();
  auto std_icon = [st](QStyle::StandardPixmap sp) { return st->standardIcon(sp); };
  std::string name = ui::strip_access_key(label);
  for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  const QColor ink(40, 40, 40);
  if (name == "?toolbarinsert")
    return {drawn_icon([&](QPainter& p) {
              p.setPen(icon_pen(QColor(0, 128, 0), 2.5));
              p.drawLine(QPointF(8, 3), QPointF(8, 13));
              p.drawLine(QPointF(3, 8), QPointF(13, 8));
            }),
            QObject::tr("Insert a Record")};
  if (name == "?toolbarchange")
    return {drawn_icon([&](QPainter& p) {
              p.setPen(icon_pen(ink, 1.2));
              p.setBrush(QColor(240, 200, 80));
              QPainterPath pencil;
              pencil.moveTo(3, 13);
              pencil.lineTo(4, 10);
              pencil.lineTo(11, 3);
              pencil.lineTo(13, 5);
              pencil.lineTo(6, 12);
              pencil.closeSubpath();
              p.drawPath(pencil);
            }),
            QObject::tr("Change the Record")};
  if (name == "?toolbardelete")
    return {drawn_icon([&](QPainter& p) {
              p.setPen(icon_pen(QColor(190, 0, 0), 2.5));
              p.drawLine(QPointF(4, 4), QPointF(12, 12));
              p.drawLine(QPointF(12, 4), QPointF(4, 12));
            }),
            QObject::tr("Delete the Record")};
  if (name == "?toolbarselect")
    return {std_icon(QStyle::SP_DialogApplyButton), QObject::tr("Select")};
  if (name == "?toolbarlastpage")
    return {std_icon(QStyle::SP_MediaSkipForward), QObject::tr("Last Page")};
  if (name == "?toolbarfirstpage")
    return {std_icon(QStyle::SP_MediaSkipBackward), QObject::tr("First Page")};
  if (name == "?toolbarnextpage")
    return {std_icon(QStyle::SP_MediaSeekForward), QObject::tr("Next Page")};
  if (name == "?toolbarpriorpage")
    return {std_icon(QStyle::SP_MediaSeekBackward), QObject::tr("Prior Page")};
  if (name == "?toolbarnextrecord")
    return {std_icon(QStyle::SP_ArrowDown), QObject::tr("Next Record")};
  if (name == "?toolbarpriorrecord")
    return {std_icon(QStyle::SP_ArrowUp), QObject::tr("Prior Record")};
  if (name == "?toolbarlocate")
    return {drawn_icon([&](QPainter& p) {
              p.setPen(icon_pen(ink, 1.8));
              p.setBrush(QColor(200, 230, 255));
              p.drawEllipse(QPointF(6.5, 6.5), 4, 4);
              p.setPen(icon_pen(ink, 2.5));
              p.drawLine(QPointF(9.5, 9.5), QPointF(13.5, 13.5));
            }),
            QObject::tr("Locate")};
  if (name == "?toolbarhistory")
    return {drawn_icon([&](QPainter& p) {
              p.setPen(icon_pen(ink, 1.5));
              p.setBrush(Qt::white);
              p.drawEllipse(QPointF(8, 8), 6, 6);
              p.drawLine(QPointF(8, 8), QPointF(8, 4));
              p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
            }),
            QObject::tr("History")};
  if (name == "?toolbarhelp")
    return {drawn_icon([&](QPainter& p) {
              p.setPen(icon_pen(QColor(0, 70, 160), 1.5));
              p.setBrush(QColor(220, 235, 255));
              p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
              QFont f = p.font();
              f.setPixelSize(10);
              f.setBold(true);
              p.setFont(f);
              p.drawText(QRectF(1.5, 1.5, 13, 13), Qt::AlignCenter, QStringLiteral("?"));
            }),
            QObject::tr("Help")};
  // Unknown labels: null icon, empty tip.
  return {};
}

// A parentless Qt::Dialog, so each view is its own top-level window; on_input_ is called after
// every queued input to wake whoever reads take_input.
WindowView::WindowView(ui::Window& win, std::function<void()> on_input)
    : QWidget(nullptr, Qt::Dialog), win_(win), on_input_(std::move(on_input)) {
  build();
}

WindowView::~WindowView() = default;

void WindowView::build() {
  const ui::WindowDef& def = win_.def();
  QFont font = qt_font(def.font, def.font);
  setFont(font);
  du_ = dialog_units_of(font);
  setObjectName(qs(def.name));
  setWindowTitle(qs(win_.title()));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  client_ = new QWidget(this);
  // client_ is fixed at the window's declared size, and every control is placed in it by absolute
  // geometry rather than by a layout.
  client_->setFixedSize(du_.x(def.w), du_.y(def.h));
  layout->addWidget(client_);
  status_ = new QLabel(this);
  status_->setObjectName("?status");
  status_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  status_->setContentsMargins(4, 1, 4, 1);
  status_->setMinimumHeight(QFontMetrics(font).height() + 4);
  layout->addWidget(status_);
  // The status bar shows the focused control's message; a window without messages has none.
  bool messages = false;
  // The status bar is shown only if at least one control declares a message.
  for (const auto& c : def.controls) messages = messages || !c.msg.empty();
  status_->setVisible(messages);

  std::vector<QWidget*> frames;
  // make_control returns nullptr for kinds it does not build, and those controls get no widget.
  for (size_t i = 0; i < def.controls.size(); ++i) {
    const ui::ControlDef& c = def.controls[i];
    QWidget* w = make_control(c, i);
    if (!w) continue;
    w->setObjectName(qs(c.label));
    if (c.font.name.size() || c.font.size || c.font.bold || c.font.italic)
      w->setFont(qt_font(c.font, def.font));
    QSize hint = w->sizeHint();
    // A negative declared width or height means the widget's own size hint is used in that
    // direction.
    int pw = c.at.w >= 0 ? du_.x(c.at.w) : hint.width();
    int ph = c.at.h >= 0 ? du_.y(c.at.h) : hint.height();
    w->setGeometry(du_.x(c.at.x), du_.y(c.at.y), pw, ph);
    // widgets_ and ids_ map control ids to widgets and back; the event filter relies on ids_ to
    // know which control an event belongs to.
    widgets_[c.id] = w;
    ids_[w] = c.id;
    w->installEventFilter(this);
    // Mouse and wheel events on a list or text box arrive at its viewport, so the viewport is
    // mapped to the same id and filtered too.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
      ids_[area->viewport()] = c.id;
      area->viewport()->installEventFilter(this);
    }
    if (c.kind == ControlKind::Group || c.kind == ControlKind::Option) frames.push_back(w);
  }
  // Lowering groups and option boxes after all widgets exist puts them under the controls inside
  // their area, which would otherwise be covered by them.
  for (QWidget* f : frames) f->lower();  // frames sit behind the controls they surround

  // Prompts give their access key to the control declared after them.
  for (size_t i = 0; i < def.controls.size(); ++i) {
    const ui::ControlDef& c = def.controls[i];
    if (c.kind != ControlKind::Prompt) continue;
    auto* label = qobject_cast<QLabel*>(widgets_[c.id]);
    QWidget* buddy = nullptr;
    for (size_t j = i + 1; j < def.controls.size() && !buddy; ++j) {
      ControlKind k = def.controls[j].kind;
      if (k != ControlKind::Prompt && k != ControlKind::Field && k != ControlKind::Group)
        buddy = widgets_[def.controls[j].id];
    }
    if (label && buddy)
      label->setBuddy(buddy);
    else if (label)
      label->setText(qs(ui::strip_access_key(c.text)));
  }
  // Tab order as declared (the window's loop moves the focus itself; this keeps Qt in step).
  QWidget* prev = nullptr;
  // Controls that take no focus (groups, and any widget whose policy is NoFocus) are left out of
  // the chain.
  for (const auto& c : def.controls) {
    QWidget* w = widgets_[c.id];
    if (!w || w->focusPolicy() == Qt::NoFocus) continue;
    if (prev) QWidget::setTabOrder(prev, w);
    prev = w;
  }
  // adjustSize then setFixedSize lets the layout settle (client_, plus the status bar if shown)
  // and then stops the user from resizing the dialog.
  adjustSize();
  setFixedSize(sizeHint());
}

QWidget* WindowView::make_control(const ui::ControlDef& c, size_t index) {
  (void)index;
  switch (c.kind) {
    case ControlKind::Prompt: {
      auto* l = new QLabel(qs(c.text), client_);
      // A prompt keeps its horizontal justify but sits at the top of its box, so wrapped or tall
      // prompts start on the first line.
      l->setAlignment((alignment(c.justify) & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
      // A prompt declared two lines high or more breaks its text into lines within its width.
      if (c.at.w >= 0 && c.at.h >= 0 && du_.y(c.at.h) >= 2 * QFontMetrics(font()).height())
        l->setWordWrap(true);
      return l;
    }
    case ControlKind::Field: {
      auto* l = new QLabel(client_);
      Justify j = c.justify;
      const Picture* pic = Picture::Get(c.picture);
      // Left is taken as the default, so a picture that right-justifies by default overrides it;
      // an explicit Center or Right is kept.
      if (j == Justify::Left && pic && pic->default_justify() == Justify::Right) j = Justify::Right;
      l->setAlignment(alignment(j));
      return l;
    }
    case ControlKind::Entry:
    case ControlKind::Spin: {
      auto* e = new QLineEdit(client_);
      e->setReadOnly(c.read_only);
      Justify j = c.justify;
      // A spin box is always right-aligned, whatever it declares.
      if (c.kind == ControlKind::Spin) j = Justify::Right;
      e->setAlignment(alignment(j));
      return e;
    }
    case ControlKind::Text: {
      auto* t = new QPlainTextEdit(client_);
      t->setReadOnly(c.read_only);
      // With Tab changing focus, Tab is never inserted as text; it reaches the event filter as a
      // key like in an entry.
      t->setTabChangesFocus(true);
      return t;
    }
    case ControlKind::Button: {
      auto* b = new QPushButton(button_text(c.text), client_);
      // Without autoDefault, Qt does not press a focused button on Enter; Enter goes through the
      // event filter to the window instead.
      b->setAutoDefault(false);
      if (ToolbarLook look = toolbar_look(c.label); !look.icon.isNull()) {
        b->setIcon(look.icon);
        // The icon side is the smaller of the button's width and height less 6 pixels, but never
        // under 8. Example: 14 x 14 units with base units 6 and 13 give 21 and 23 px, so the side
        // is 21 - 6 = 15.
        int side = std::max(8, std::min(du_.x(c.at.w), du_.y(c.at.h)) - 6);
        b->setIconSize(QSize(side, side));
      }
      int id = c.id;
      connect(b, &QPushButton::clicked, this, [this, id] { press(id); });
      return b;
    }
    case ControlKind::Check: {
      auto* b = new QCheckBox(button_text(c.text), client_);
      int id = c.id;
      connect(b, &QCheckBox::clicked, this, [this, id] { press(id); });
      return b;
    }
    case ControlKind::Radio: {
      auto* b = new QRadioButton(button_text(c.text), client_);
      // Qt must not uncheck sibling radios on its own; sync sets each radio's check from its
      // option's value.
      b->setAutoExclusive(false);
      int id = c.id;
      connect(b, &QRadioButton::clicked, this, [this, id] { press(id); });
      return b;
    }
    case ControlKind::Option:
    case ControlKind::Group: {
      auto* g = new QGroupBox(qs(ui::strip_access_key(c.text)), client_);
      g->setFocusPolicy(Qt::NoFocus);
      if (c.text.empty()) g->setFlat(true);
      return g;
    }
    case ControlKind::List: {
      auto* t = new QTreeWidget(client_);
      t->setRootIsDecorated(false);
      t->setUniformRowHeights(true);
      t->setSelectionMode(QAbstractItemView::SingleSelection);
      // A list declaring no columns still gets one column.
      int cols = std::max<int>(1, static_cast<int>(c.columns.size()));
      t->setColumnCount(cols);
      QStringList heads;
      bool any_heading = false;
      for (int k = 0; k < cols; ++k) {
        std::string h = k < static_cast<int>(c.columns.size()) ? c.columns[k].heading : "";
        any_heading = any_heading || !h.empty();
        heads << qs(h);
        if (k < static_cast<int>(c.columns.size()) && c.columns[k].width > 0)
          t->setColumnWidth(k, du_.x(c.columns[k].width));
      }
      t->setHeaderLabels(heads);
      // The header row is hidden unless at least one column has a heading.
      t->setHeaderHidden(!any_heading);
      int id = c.id;
      connect(t, &QTreeWidget::itemClicked, this, [this, t, id](QTreeWidgetItem* item, int) {
        // Clicks caused by sync's own setCurrentItem, or made in a window that is not the
        // innermost, are not reported.
        if (syncing_ || !active_) return;
        ui::UserInput in;
        in.kind = ui::UserInput::Kind::SelectRow;
        in.control = id;
        // Rows are 1-based for the window: the first item is row 1.
        in.row = t->indexOfTopLevelItem(item) + 1;
        queue(in);
      });
      connect(t, &QTreeWidget::itemDoubleClicked, this, [this, t, id](QTreeWidgetItem* item, int) {
        if (syncing_ || !active_) return;
        ui::UserInput in;
        in.kind = ui::UserInput::Kind::DoubleClick;
        in.control = id;
        in.row = t->indexOfTopLevelItem(item) + 1;
        queue(in);
      });
      return t;
    }
    case ControlKind::Progress: {
      auto* p = new QProgressBar(client_);
      // Without a declared range the bar runs from 0 to 100.
      int lo = c.has_range ? static_cast<int>(c.low.to_integer()) : 0;
      int hi = c.has_range ? static_cast<int>(c.high.to_integer()) : 100;
      p->setRange(lo, hi);
      p->setTextVisible(false);
      return p;
    }
  }
  return nullptr;
}

// The label is resolved to an id by the window; an unknown label or a control without a widget
// gives nullptr.
QWidget* WindowView::widget_of(const std::string& label) const {
  int id = win_.id(label);
  auto it = widgets_.find(id);
  return it == widgets_.end() ? nullptr : it->second;
}

// 0 means the object is not a control's widget or viewport; the event filter then leaves the event
// to Qt.
int WindowView::id_of(QObject* obj) const {
  auto it = ids_.find(obj);
  return it == ids_.end() ? 0 : it->second;
}

// A detached view drops every input, so a window that has gone away is never fed again.
void WindowView::queue(const ui::UserInput& in) {
  if (detached_) return;
  inputs_.push_back(in);
  if (on_input_) on_input_();
}

// Precondition: inputs_ is not empty; the caller must have been woken by on_input_ or check first.
ui::UserInput WindowView::take_input() {
  ui::UserInput in = inputs_.front();
  inputs_.pop_front();
  return in;
}

// A view under the innermost window does not queue presses; it hands them to borrowed_press_ when
// one is set, and drops them otherwise.
void WindowView::press(int id) {
  if (syncing_ || detached_) return;
  if (!active_) {
    if (borrowed_press_) borrowed_press_(id);
    return;
  }
  ui::UserInput in;
  in.kind = ui::UserInput::Kind::Press;
  in.control = id;
  queue(in);
}

void WindowView::key(ui::Key k, int id) {
  ui::UserInput in;
  in.kind = ui::UserInput::Kind::Key;
  in.key = k;
  in.control = id;
  queue(in);
}

// True only for an entry, spin or text box that is not read-only and whose text the user changed
// since it was last set by sync or sent by typed.
bool WindowView::editable_entry(int id) const {
  const ui::ControlDef* c = win_.control_def(id);
  if (!c || !is_typed_kind(c->kind) || c->read_only) return false;
  auto it = widgets_.find(id);
  if (it == widgets_.end()) return false;
  if (auto* e = qobject_cast<QLineEdit*>(it->second)) return e->isModified();
  if (auto* t = qobject_cast<QPlainTextEdit*>(it->second)) return t->document()->isModified();
  return false;
}

// A text box's line ends come back as CRLF; controls that are neither a line edit nor a text box
// give "".
std::string WindowView::widget_text(int id) const {
  auto it = widgets_.find(id);
  if (it == widgets_.end()) return "";
  if (auto* e = qobject_cast<QLineEdit*>(it->second)) return cp(e->text());
  if (auto* t = qobject_cast<QPlainTextEdit*>(it->second)) return crlf(t->toPlainText());
  return "";
}

// Clearing the modified flag after reading means the same edit is not sent twice, and sync may
// again overwrite the widget with the window's value.
void WindowView::typed(int id) {
  ui::UserInput in;
  in.kind = ui::UserInput::Kind::Type;
  in.control = id;
  in.text = widget_text(id);
  auto it = widgets_.find(id);
  if (it != widgets_.end()) {
    if (auto* e = qobject_cast<QLineEdit*>(it->second)) e->setModified(false);
    if (auto* t = qobject_cast<QPlainTextEdit*>(it->second)) t->document()->setModified(false);
  }
  queue(in);
}

// The menu bar follows the active state, so menus of a window under the innermost one cannot be
// opened.
void WindowView::set_active(bool active) {
  active_ = active;
  if (menu_bar_) menu_bar_->setEnabled(active);
}

// True when any declared control's id lies in 2000..2012.
bool WindowView::is_frame() const {
  for (const auto& c : win_.def().controls)
    if (c.id >= 2000 && c.id <= 2012) return true;
  return false;
}

// The fixed size set by build is lifted and set again so the dialog grows by the menu bar's height
// instead of squeezing client_.
void WindowView::set_menu_bar(QMenuBar* bar) {
  menu_bar_ = bar;
  bar->setParent(this);
  bar->setEnabled(active_);
  layout()->setMenuBar(bar);
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  adjustSize();
  setFixedSize(sizeHint());
}

// After detach the view neither queues input nor calls back, and sync and the event filter do
// nothing, but the widget stays alive hidden.
void WindowView::detach() {
  detached_ = true;
  active_ = false;
  inputs_.clear();
  on_input_ = nullptr;
  borrowed_press_ = nullptr;
  hide();
}

bool WindowView::eventFilter(QObject* obj, QEvent* ev) {
  if (detached_) return QWidget::eventFilter(obj, ev);
  int id = id_of(obj);
  // Events of non-control objects, and those raised while sync is changing widgets, go to Qt
  // untouched.
  if (id == 0 || syncing_) return QWidget::eventFilter(obj, ev);
  const ui::ControlDef* c = win_.control_def(id);
  if (!c) return QWidget::eventFilter(obj, ev);
  switch (ev->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
      // Windows under the innermost one take no input (their borrowed buttons excepted).
      if (!active_ && !(c->kind == ControlKind::Button && borrowed_press_)) return true;
      break;
    default:
      break;
  }
  // An inactive view reaches this point only for non-input events or borrowed buttons, and Qt
  // handles them.
  if (!active_) return QWidget::eventFilter(obj, ev);

  if (ev->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(ev);
    ui::Key k = key_of(ke);
    // Unmapped keys go to the widget, so ordinary characters are typed into entries by Qt.
    if (k == ui::Key::None) return QWidget::eventFilter(obj, ev);
    bool typed_kind = is_typed_kind(c->kind);
    switch (k) {
      case ui::Key::Tab:
      case ui::Key::ShiftTab:
        // Tab out of an entry the user edited sends its text instead of the key; an unedited entry
        // sends the Tab key itself.
        if (editable_entry(id))
          typed(id);
        else
          key(k, id);
        return true;
      case ui::Key::Enter:
        // Enter in a text box is left to Qt and starts a new line there.
        if (c->kind == ControlKind::Text) return QWidget::eventFilter(obj, ev);
        if (editable_entry(id))
          typed(id);
        else
          key(k, id);
        return true;
      case ui::Key::Up:
      case ui::Key::Down:
        // Up and Down on a spin box are sent to the window as keys rather than moving the text
        // cursor.
        if (c->kind == ControlKind::Spin) {
          key(k, id);
          return true;
        }
        if (c->kind == ControlKind::List) {
          // Within the rows shown the arrow moves the selection; at an edge the window is
          // asked to scroll.
          const ui::ControlState* st = win_.control_state(id);
          int row = st ? st->selected_row : 0;
          int rows = st ? static_cast<int>(st->rows.size()) : 0;
          int next = row + (k == ui::Key::Down ? 1 : -1);
          // row > 0 requires a current selection. With 5 rows and row 3 selected, Down queues
          // SelectRow 4. With row 5 selected, next 6 lies outside, so the Down key goes to the
          // window to scroll.
          if (row > 0 && next >= 1 && next <= rows) {
            ui::UserInput in;
            in.kind = ui::UserInput::Kind::SelectRow;
            in.control = id;
            in.row = next;
            queue(in);
          } else {
            key(k, id);
          }
          return true;
        }
        return QWidget::eventFilter(obj, ev);
      case ui::Key::PageUp:
      case ui::Key::PageDown:
      case ui::Key::Home:
      case ui::Key::End:
        if (c->kind == ControlKind::List) {
          key(k, id);
          return true;
        }
        return QWidget::eventFilter(obj, ev);
      default:  // F-keys and Esc: the window decides; a half-typed entry is redisplayed
        (void)typed_kind;
        key(k, id);
        return true;
    }
  }
  // A mouse click or access key that lands in an entry other than the window's focused control is
  // reported as a Press, so the window itself moves its focus there. Focus moved by Tab is not
  // reported here, since Tab is already sent as a key.
  if (ev->type() == QEvent::FocusIn) {
    auto* fe = static_cast<QFocusEvent*>(ev);
    if (is_typed_kind(c->kind) && id != win_.focus() &&
        (fe->reason() == Qt::MouseFocusReason || fe->reason() == Qt::ShortcutFocusReason)) {
      ui::UserInput in;
      in.kind = ui::UserInput::Kind::Press;  // pressing an entry gives it the focus
      in.control = id;
      queue(in);
    }
  }
  // Leaving an edited entry by mouse or access key sends its text, just as Tab would.
  if (ev->type() == QEvent::FocusOut) {
    auto* fe = static_cast<QFocusEvent*>(ev);
    if ((fe->reason() == Qt::MouseFocusReason || fe->reason() == Qt::ShortcutFocusReason) &&
        editable_entry(id))
      typed(id);
  }
  if (ev->type() == QEvent::Wheel && c->kind == ControlKind::Spin) {
    auto* we = static_cast<QWheelEvent*>(ev);
    ui::UserInput in;
    in.kind = ui::UserInput::Kind::Spin;
    in.control = id;
    // Each wheel event is one step: up gives +1, anything else -1.
    in.count = we->angleDelta().y() > 0 ? 1 : -1;
    queue(in);
    return true;
  }
  return QWidget::eventFilter(obj, ev);
}

// Qt never closes the dialog by itself; the close box only asks the window, and an inactive or
// detached view ignores it.
void WindowView::closeEvent(QCloseEvent* ev) {
  ev->ignore();
  if (!active_ || detached_) return;
  // The close box: Esc's button where the window declares one (the progress window's Cancel),
  // else the window is asked to close.
  const ui::WindowDef& def = win_.def();
  // Only a declared Esc button that exists and is usable is pressed; otherwise the window gets a
  // CloseWindow event.
  if (def.esc == ui::EscAction::Press) {
    int id = win_.id(def.esc_button);
    if (id && win_.usable(id)) {
      press(id);
      return;
    }
  }
  win_.post(ui::EventKind::CloseWindow);
  ui::UserInput nothing;  // wakes the loop, which then finds the posted event
  nothing.kind = ui::UserInput::Kind::Press;
  nothing.control = 0;
  queue(nothing);
}

void WindowView::sync() {
  if (detached_) return;
  // While syncing_ is set, signals from the changes below (item clicks, button clicks, focus) are
  // not turned into input.
  syncing_ = true;
  const ui::WindowDef& def = win_.def();
  QString title = qs(win_.title());
  if (windowTitle() != title) setWindowTitle(title);
  for (const ui::ControlDef& c : def.controls) {
    auto it = widgets_.find(c.id);
    if (it == widgets_.end()) continue;
    QWidget* w = it->second;
    const ui::ControlState* st = win_.control_state(c.id);
    if (!st) continue;
    // Each property is set only when it differs, so an unchanged sync does not repaint or move
    // anything.
    bool visible = !win_.hidden(c.label);
    if (w->isVisibleTo(this) != visible) w->setVisible(visible);
    if (w->isEnabled() == st->disabled) w->setEnabled(!st->disabled);
    // A button without a text (a toolbar's) is named by its tip: the one the window gives,
    // else the toolbar's own, else its label.
    QString tip = qs(st->tip);
    if (tip.isEmpty() && st->text.empty() && c.kind == ControlKind::Button) {
      tip = toolbar_look(c.label).tip;
      // Without any tip, the part of the label after its last '?' is used. "?Print" gives "Print",
      // and a label without '?' is used whole because rfind gives npos and npos + 1 is 0.
      if (tip.isEmpty()) tip = qs(ui::strip_access_key(c.label.substr(c.label.rfind('?') + 1)));
    }
    if (w->toolTip() != tip) w->setToolTip(tip);
    switch (c.kind) {
      case ControlKind::Prompt: {
        auto* l = static_cast<QLabel*>(w);
        // A prompt with a buddy keeps its '&' marks so the access key works; one without shows
        // them stripped.
        QString t = l->buddy() ? qs(st->text) : qs(ui::strip_access_key(st->text));
        if (l->text() != t) l->setText(t);
        break;
      }
      case ControlKind::Field: {
        auto* l = static_cast<QLabel*>(w);
        QString t = qs(st->screen);
        if (l->text() != t) l->setText(t);
        break;
      }
      case ControlKind::Entry:
      case ControlKind::Spin: {
        auto* e = static_cast<QLineEdit*>(w);
        // Blank padding is not shown: the field's alignment places the value.
        std::string shown = st->screen;
        while (!shown.empty() && shown.back() == ' ') shown.pop_back();
        const Picture* pic = Picture::Get(c.picture);
        if (pic && pic->kind() == PictureKind::Number)
          shown.erase(0, std::min(shown.find_first_not_of(' '), shown.size()));
        QString t = qs(shown);
        // The widget is not overwritten while it has focus and holds the user's unsent edit, so a
        // sync during typing does not discard keystrokes.
        if (!(e->hasFocus() && e->isModified()) && e->text() != t) {
          e->setText(t);
          e->setModified(false);
        }
        break;
      }
      case ControlKind::Text: {
        auto* e = static_cast<QPlainTextEdit*>(w);
        QString t = lf(st->screen);
        if (!(e->hasFocus() && e->document()->isModified()) && e->toPlainText() != t) {
          e->setPlainText(t);
          e->document()->setModified(false);
        }
        break;
      }
      case ControlKind::Button:
      case ControlKind::Check:
      case ControlKind::Radio: {
        auto* b = static_cast<QAbstractButton*>(w);
        QString t = button_text(st->text);
        if (b->text() != t) b->setText(t);
        if (c.kind == ControlKind::Check) b->setChecked(win_.checked(c.label));
        if (c.kind == ControlKind::Radio) {
          int opt = win_.id(c.parent);
          const ui::ControlState* os = opt ? win_.control_state(opt) : nullptr;
          std::string value = c.value;
          // A radio without a declared value takes its 1-based position among the radios of the
          // same option; the third such radio has value "3".
          if (!c.has_value) {
            int n = 0;
            for (const auto& r : def.controls) {
              if (r.kind == ControlKind::Radio && ui::same_label(r.parent, c.parent)) ++n;
              if (&r == &c) break;
            }
            value = std::to_string(n);
          }
          auto clipped = [](std::string s) {
            while (!s.empty() && s.back() == ' ') s.pop_back();
            while (!s.empty() && s.front() == ' ') s.erase(s.begin());
            return s;
          };
          // Values are compared without surrounding blanks, so an option value of " 3 " checks the
          // radio whose value is "3".
          b->setChecked(os && clipped(os->screen) == clipped(value));
        }
        break;
      }
      case ControlKind::Option:
      case ControlKind::Group: {
        auto* g = static_cast<QGroupBox*>(w);
        QString t = qs(ui::strip_access_key(st->text));
        if (g->title() != t) g->setTitle(t);
        break;
      }
      case ControlKind::List: {
        auto* t = static_cast<QTreeWidget*>(w);
        // Rows are rebuilt only when a count or cell text differs, so an unchanged list keeps its
        // scroll position.
        bool same = t->topLevelItemCount() == static_cast<int>(st->rows.size());
        for (int r = 0; same && r < t->topLevelItemCount(); ++r) {
          const auto& cells = st->rows[static_cast<size_t>(r)];
          QTreeWidgetItem* item = t->topLevelItem(r);
          for (int k = 0; same && k < t->columnCount(); ++k)
            same = item->text(k) ==
                   (k < static_cast<int>(cells.size()) ? qs(cells[static_cast<size_t>(k)]) : "");
        }
        if (!same) {
          t->clear();
          for (const auto& cells : st->rows) {
            QStringList texts;
            for (const auto& cell : cells) texts << qs(cell);
            auto* item = new QTreeWidgetItem(texts);
            for (int k = 0; k < static_cast<int>(c.columns.size()) && k < item->columnCount(); ++k)
              item->setTextAlignment(k, alignment(c.columns[static_cast<size_t>(k)].justify));
            t->addTopLevelItem(item);
          }
        }
        // A selected row outside 1..count, including 0, clears the selection.
        int sel = st->selected_row;
        if (sel >= 1 && sel <= t->topLevelItemCount()) {
          QTreeWidgetItem* item = t->topLevelItem(sel - 1);
          if (t->currentItem() != item) t->setCurrentItem(item);
        } else {
          t->clearSelection();
        }
        break;
      }
      case ControlKind::Progress:
        static_cast<QProgressBar*>(w)->setValue(st->progress);
        break;
    }
  }
  // The focus the window gives, and its message in the status bar.
  int focus = win_.focus();
  auto fit = widgets_.find(focus);
  if (fit != widgets_.end()) {
    QWidget* w = fit->second;
    if (w->isVisible() && w->isEnabled() && (QApplication::focusWidget() != w) &&
        isActiveWindow()) {
      w->setFocus(Qt::OtherFocusReason);
    } else if (w->isVisible() && w->isEnabled() && focus != shown_focus_) {
      w->setFocus(Qt::OtherFocusReason);
    }
    if (focus != shown_focus_) {
      // A line edit newly given the focus has its text selected, so typing replaces the old value.
      if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
    }
  }
  shown_focus_ = focus;
  // The focus moves as the window says, not by Qt's own Tab: the focused control shows its
  // focus mark (a check box or a button too) as after a key press, whatever moved it.
  if (!testAttribute(Qt::WA_KeyboardFocusChange)) setAttribute(Qt::WA_KeyboardFocusChange);
  // With no focused control, or one without state, the status bar is emptied.
  const ui::ControlState* fs = focus ? win_.control_state(focus) : nullptr;
  QString msg = fs ? qs(fs->msg) : QString();
  if (status_->text() != msg) status_->setText(msg);
  syncing_ = false;
}

}  // namespace tdx::desktop
