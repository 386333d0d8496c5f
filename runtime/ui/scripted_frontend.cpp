/*
 * Answers every frontend question from a list of script actions and writes what happens to a
 * transcript. parse() turns each script line into an Action, and pos_ points at the next unused
 * one. Each question (next_input, message_box, lookup, select_date, output_dialog, preview) either
 * consumes the action at pos_ or fails the run through fail(); after that, after_failure() makes
 * every question return its harmless answer. With a Person attached, await() reads more lines on
 * demand and appends them as actions, and reject() skips a line that does not fit instead of
 * failing. finish() reports the first failure or the first action never used.
 */
#include "runtime/ui/scripted_frontend.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "runtime/datetime/datetime.h"
#include "runtime/picture/picture.h"
#include "runtime/ui/window.h"

namespace tdx::ui {

namespace {

// The cast to unsigned char keeps bytes above 127 (Windows-1252 letters) from reaching
// std::isspace as negative values.
std::string trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

// "text" with inner quotes doubled.
std::string q(std::string_view s) {
  // Keeps a transcript value on one line: a quote becomes two, CR is dropped and LF is written as
  // the two characters \n, so say "hi" becomes "say ""hi""".
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += '"';
    if (c == '\r') continue;
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

// Splits off the first word (a quoted word may hold blanks; "" inside is one quote).
// Returns false on an unterminated quote.
bool take_word(std::string_view& rest, std::string* word) {
  // On an unterminated quote it returns false before removing anything, so `rest` is unchanged and
  // `word` holds the partial text. An unquoted word runs to the next blank; at the end of the line
  // the word is empty and true is returned, which callers read as nothing more. Example: rest `"a
  // ""b"" c" d` gives word `a "b" c` and leaves ` d`.
  size_t i = 0;
  while (i < rest.size() && std::isspace(static_cast<unsigned char>(rest[i]))) ++i;
  word->clear();
  if (i < rest.size() && rest[i] == '"') {
    ++i;
    while (true) {
      if (i >= rest.size()) return false;
      if (rest[i] == '"') {
        if (i + 1 < rest.size() && rest[i + 1] == '"') {
          *word += '"';
          i += 2;
          continue;
        }
        ++i;
        break;
      }
      *word += rest[i++];
    }
  } else {
    while (i < rest.size() && !std::isspace(static_cast<unsigned char>(rest[i])))
      *word += rest[i++];
  }
  rest.remove_prefix(i);
  return true;
}

// The rest of a line as one text: unquoted when it is one quoted word.
bool rest_text(std::string_view rest, std::string* text, bool* quoted) {
  // Only a line that is exactly one quoted word is unquoted; `"a" b` stays as the trimmed text
  // with its quotes, and *quoted is false. The flag lets callers tell a literal "cancel" value
  // from the cancel keyword.
  std::string t = trim(rest);
  *quoted = false;
  if (!t.empty() && t.front() == '"') {
    std::string_view v = t;
    std::string word;
    if (!take_word(v, &word)) return false;
    if (trim(v).empty()) {
      *text = word;
      *quoted = true;
      return true;
    }
  }
  *text = t;
  return true;
}

// "\n" in typed text is a line break (CR LF in a text box), "\\" a backslash.
std::string typed_text(std::string_view s) {
  // Any other backslash, and a backslash at the end, is kept, so `a\tb` stays four characters
  // while `a\nb` becomes a, CR, LF, b.
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      if (s[i + 1] == 'n') {
        out += "\r\n";
        ++i;
        continue;
      }
      if (s[i + 1] == '\\') {
        out += '\\';
        ++i;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

bool parse_int(std::string_view s, int* out) {
  // At most nine digits keeps the value below 1,000,000,000, inside an int; signs, blanks and
  // empty text are refused, so every parsed number is zero or more.
  if (s.empty() || s.size() > 9) return false;
  int v = 0;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    v = v * 10 + (c - '0');
  }
  *out = v;
  return true;
}

bool parse_date(std::string_view s, int32_t* day) {
  // An ISO date is tried first; anything else goes through the @d2 picture, and a result of zero
  // is refused.
  if (auto iso = parse_iso_date(s)) {
    *day = *iso;
    return true;
  }
  Result<Value> v = deformat_picture(s, "@d2");
  if (!v.ok() || v->number().is_zero()) return false;
  *day = static_cast<int32_t>(v->number().to_integer());
  return true;
}

// Day numbers of zero or below are shown as "0", the same as DateRequest's 0 for no date.
std::string date_text(int32_t day) { return day > 0 ? format_picture(Value(day), "@d2") : "0"; }

// The actions next_input answers. Timers is handled there before this test. Expect is included
// because it is checked against a window, although it produces no input.
bool is_window_act(ScriptedFrontend::Act a) {
  using A = ScriptedFrontend::Act;
  return a == A::Type || a == A::Press || a == A::Key || a == A::Select || a == A::DoubleClick ||
         a == A::Scroll || a == A::Spin || a == A::Expect;
}

}  // namespace

// ---- loading ----

Status ScriptedFrontend::load(std::string_view script, std::string_view name) {
  // Replaces the whole script and restarts at its first action; timers_left_ -1 means no timers
  // action is counting down.
  actions_.clear();
  pos_ = 0;
  timers_left_ = -1;
  return parse(script, name, 1);
}

// Adds actions after the current ones without moving pos_; await() uses it to queue a line a
// person typed, with first_line giving its number.
Status ScriptedFrontend::append(std::string_view script, int first_line, std::string_view name) {
  return parse(script, name, first_line);
}

// Each non-blank line that is not a # comment becomes one Action. The first bad line stops parsing
// with "name:line: why", and the actions parsed before it stay in actions_. The verb is
// lowercased, so TYPE and type are the same action.
Status ScriptedFrontend::parse(std::string_view script, std::string_view name, int first_line) {
  std::istringstream in{std::string(script)};
  std::string raw;
  int n = first_line - 1;
  auto err = [&](const std::string& why) {
    return Status(1, std::string(name) + ":" + std::to_string(n) + ": " + person_text(why));
  };
  while (std::getline(in, raw)) {
    ++n;
    // From here on the line is in the fields' form: typed text, keys and names compare with
    // what the records and windows hold.
    std::string l = trim(field_text(raw));
    if (l.empty() || l[0] == '#') continue;
    std::string_view rest = l;
    std::string verb;
    take_word(rest, &verb);
    for (char& c : verb) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    Action a;
    a.line = n;
    a.source = l;
    bool quoted = false;
    if (verb == "type" || verb == "expect") {
      a.act = verb == "type" ? Act::Type : Act::Expect;
      // The control is one word (quoted when it holds blanks) and the rest of the line is the
      // text, so `type NAME "Smith, J"` types Smith, J.
      if (!take_word(rest, &a.target) || a.target.empty()) return err(verb + " needs a control");
      if (!rest_text(rest, &a.text, &quoted)) return err("unterminated quote");
      if (a.act == Act::Type) a.text = typed_text(a.text);
    } else if (verb == "press") {
      a.act = Act::Press;
      // press takes the whole rest of the line, so a button label with blanks needs no quotes.
      if (!rest_text(rest, &a.target, &quoted)) return err("unterminated quote");
      if (a.target.empty()) return err("press needs a control");
    } else if (verb == "key") {
      a.act = Act::Key;
      std::string k;
      take_word(rest, &k);
      a.key = parse_key(k);
      if (a.key == Key::None) return err("unknown key \"" + k + "\"");
      // The control is optional: an empty target leaves the key on the focused control.
      if (!take_word(rest, &a.target)) return err("unterminated quote");
    } else if (verb == "select" || verb == "dblclick") {
      a.act = verb == "select" ? Act::Select : Act::DoubleClick;
      std::string row;
      if (!take_word(rest, &a.target) || !take_word(rest, &row) || !parse_int(row, &a.number) ||
          a.number < 1)
        return err(verb + " needs a list and a row number from 1");
    } else if (verb == "scroll") {
      a.act = Act::Scroll;
      std::string how, pct;
      take_word(rest, &a.target);
      take_word(rest, &how);
      for (char& c : how) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (how == "up")
        a.scroll = ScrollKind::RowUp;
      else if (how == "down")
        a.scroll = ScrollKind::RowDown;
      else if (how == "pgup")
        a.scroll = ScrollKind::PageUp;
      else if (how == "pgdn")
        a.scroll = ScrollKind::PageDown;
      else if (how == "top")
        a.scroll = ScrollKind::Top;
      else if (how == "bottom")
        a.scroll = ScrollKind::Bottom;
      else if (how == "drag") {
        a.scroll = ScrollKind::Drag;
        take_word(rest, &pct);
        // parse_int refuses a sign, so drag takes 0 to 100 only.
        if (!parse_int(pct, &a.number) || a.number > 100) return err("drag needs 0..100");
      } else {
        return err("scroll needs up, down, pgup, pgdn, top, bottom or drag N");
      }
    } else if (verb == "spin") {
      a.act = Act::Spin;
      std::string dir, count;
      take_word(rest, &a.target);
      take_word(rest, &dir);
      take_word(rest, &count);
      int c = 1;
      // A missing count means one step; `spin QTY down 3` stores -3. A count of 0 is accepted and
      // stored as 0.
      if (!count.empty() && !parse_int(count, &c)) return err("spin count must be a number");
      if (same_label(dir, "up"))
        a.number = c;
      else if (same_label(dir, "down"))
        a.number = -c;
      else
        return err("spin needs up or down");
    } else if (verb == "answer") {
      a.act = Act::Answer;
      if (!rest_text(rest, &a.text, &quoted)) return err("unterminated quote");
      if (a.text.empty()) return err("answer needs a button");
      // An unquoted #N answers by position; `answer "#2"` names a button whose text is #2.
      if (!quoted && a.text.size() > 1 && a.text[0] == '#' &&
          !parse_int(std::string_view(a.text).substr(1), &a.number))
        return err("answer #n needs a number");
    } else if (verb == "lookup") {
      a.act = Act::Lookup;
      if (!rest_text(rest, &a.text, &quoted)) return err("unterminated quote");
      // Unquoted cancel and current are keywords; a quoted word, even "" or "cancel", is a key
      // value.
      if (!quoted && same_label(a.text, "cancel"))
        a.cancel = true;
      else if (!quoted && same_label(a.text, "current"))
        a.current = true;
      else if (!quoted && a.text.empty())
        return err("lookup needs a key value, cancel or current");
    } else if (verb == "date") {
      a.act = Act::Date;
      std::string d = trim(rest);
      if (same_label(d, "cancel"))
        a.cancel = true;
      else if (!parse_date(d, &a.day))
        return err("date needs mm/dd/yyyy, yyyy-mm-dd or cancel");
    } else if (verb == "output") {
      a.act = Act::Output;
      std::string w;
      bool any = false;
      while (true) {
        if (!take_word(rest, &w)) return err("unterminated quote");
        if (w.empty()) break;
        size_t eq = w.find('=');
        std::string key = eq == std::string::npos ? w : w.substr(0, eq);
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (eq == std::string::npos) {
          if (key == "cancel")
            a.cancel = true;
          else if (key == "preview")
            a.output.preview = true;
          else if (key == "print")
            a.output.print = true;
          else if (key == "fax")
            a.output.fax = true;
          else if (key == "email")
            a.output.email = true;
          else if (key == "pdf")
            a.output.pdf = true;
          else if (key == "offpeak")
            a.output.off_peak = true;
          else
            return err("unknown output choice \"" + w + "\"");
          any = true;
          continue;
        }
        // key=value; a quoted value was taken whole by take_word only when the word began with
        // a quote, so re-read a value that starts with one.
        std::string value = w.substr(eq + 1);
        if (!value.empty() && value[0] == '"') {
          std::string_view v = value;
          std::string unq;
          if (!take_word(v, &unq)) {
            // The quoted value holds blanks: it continues in the rest of the line.
            std::string more = value + std::string(rest);
            std::string_view mv = more;
            if (!take_word(mv, &unq)) return err("unterminated quote");
            rest = std::string_view(rest).substr(rest.size() - mv.size());
          }
          value = unq;
        }
        if (key == "to")
          a.output.email_to = value;
        else if (key == "file")
          a.output.pdf_file = value;
        else if (key == "name")
          a.output.to_name = value;
        else if (key == "company")
          a.output.to_company = value;
        else if (key == "number")
          a.output.fax_number = value;
        else if (key == "subject")
          a.output.subject = value;
        else if (key == "comments")
          a.output.comments = value;
        else
          return err("unknown output field \"" + key + "\"");
      }
      // cancel alone is enough; flags and fields given with cancel are still parsed, but the
      // dialog then answers cancelled.
      if (!any && !a.cancel) return err("output needs a choice (preview, print, fax, email, pdf)");
    } else if (verb == "preview") {
      a.act = Act::Preview;
      std::string w = trim(rest);
      if (same_label(w, "print"))
        a.preview = PreviewAnswer::Print;
      else if (same_label(w, "close"))
        a.preview = PreviewAnswer::Close;
      else
        return err("preview needs print or close");
    } else if (verb == "timers") {
      a.act = Act::Timers;
      if (!parse_int(trim(rest), &a.number) || a.number < 1) return err("timers needs N >= 1");
    } else {
      return err("unknown action \"" + verb + "\"");
    }
    actions_.push_back(std::move(a));
  }
  return Status::Ok();
}

Status ScriptedFrontend::load_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Status(1, "cannot read script " + path);
  std::stringstream ss;
  // The file is read whole in binary; getline splits on LF, and trim in parse() drops the CR of a
  // CR LF ending.
  ss << in.rdbuf();
  return load(ss.str(), path);
}

Status ScriptedFrontend::finish() const {
  // The first failure takes precedence over leftover actions; otherwise an action still at pos_
  // means the run ended before the script did, reported with its line and text.
  if (!status_.ok()) return status_;
  if (pos_ < actions_.size())
    return Status(1, "script line " + std::to_string(actions_[pos_].line) +
                         " was never used: " + actions_[pos_].source);
  return Status::Ok();
}

// ---- transcript ----

int ScriptedFrontend::indent() const { return Window::open_count() * 2; }

void ScriptedFrontend::write(const std::string& text) {
  // A status line from status_text waits until the next transcript line is written, so a burst of
  // updates leaves only the last text. pending_status_indent_ is reset before the nested write, so
  // that call does not flush it again. The whole text is converted to UTF-8 here, so callers pass
  // Windows-1252.
  if (pending_status_indent_ >= 0) {
    std::string status = std::string(static_cast<size_t>(pending_status_indent_), ' ') + "status " +
                         q(trim(pending_status_)) + "\n";
    pending_status_indent_ = -1;
    write(status);
  }
  std::string l = person_text(text);
  transcript_ += l;
  if (echo_) {
    std::fputs(l.c_str(), echo_);
    std::fflush(echo_);
  }
}

void ScriptedFrontend::line(const std::string& text) {
  // indent() gives two blanks per open window, so nesting shows which window a line belongs to.
  write(std::string(static_cast<size_t>(indent()), ' ') + text + "\n");
}

void ScriptedFrontend::fail(const std::string& why) {
  // Only the first failure is kept and written, so status() names the cause rather than what
  // followed from it.
  if (!status_.ok()) return;
  status_ = Status(1, person_text(why));
  line("error: " + why);
}

bool ScriptedFrontend::after_failure() {
  // Counts questions asked after the failure; past 100000 the process aborts with the failure text
  // on stderr.
  if (status_.ok()) return false;
  // A caller that keeps asking after the run failed (a retry loop) must not spin forever.
  if (++after_failure_ > 100000) {
    std::fprintf(stderr, "scripted run failed and the program keeps asking: %s\n",
                 status_.text().c_str());
    std::abort();
  }
  return true;
}

ScriptedFrontend::Action* ScriptedFrontend::next_action() {
  return pos_ < actions_.size() ? &actions_[pos_] : nullptr;
}

std::string ScriptedFrontend::describe_next() const {
  if (pos_ >= actions_.size()) return person_ ? "the input has ended" : "the script has ended";
  return "the next action (line " + std::to_string(actions_[pos_].line) + ") is \"" +
         actions_[pos_].source + "\"";
}

// Returns true when an action is queued. Without a Person, after the input has ended or after a
// failure, it returns false at once. Otherwise it reads lines: blank lines, # comments and help
// (or ?) are handled and the next line is read; a line that parses is appended and ends the wait;
// a bad line is reported to the person. With nowait every path returns after one read.
// input_lines_ counts every line read, so error numbers match what was typed.
bool ScriptedFrontend::await(const std::string& prompt, const std::function<std::string()>& help,
                             bool nowait) {
  if (next_action()) return true;
  if (!person_ || input_ended_ || !status_.ok()) return false;
  for (;;) {
    std::string raw;
    Person::Read r = person_->read_line(person_text(prompt) + "> ", nowait, &raw);
    if (r == Person::Read::Nothing) return false;
    if (r == Person::Read::End) {
      input_ended_ = true;
      return false;
    }
    int n = ++input_lines_;
    std::string l = trim(raw);
    if (l.empty() || l[0] == '#') {
      if (nowait) return false;
      continue;
    }
    if (same_label(l, "help") || l == "?") {
      person_->tell(person_text(help()));
      if (nowait) return false;
      continue;
    }
    Status s = append(l, n);
    if (s.ok() && next_action()) return true;
    if (!s.ok()) person_->tell(s.text());
    if (nowait) return false;
  }
}

bool ScriptedFrontend::reject(const std::string& why) {
  // Works only with a Person: the action at pos_ is skipped and the person told, so they can type
  // another; in a plain script it returns false and the caller fails the run. A reason that
  // already names a line gets "input " before it; otherwise "input line N: " is added.
  Action* a = next_action();
  if (!person_ || !a) return false;
  std::string where = why.rfind("line ", 0) == 0
                          ? "input " + why
                          : "input line " + std::to_string(a->line) + ": " + why;
  person_->tell(person_text(where) + "; `help` shows what it takes");
  ++pos_;
  return true;
}

void ScriptedFrontend::window_shown(Window& win) {
  // The window itself is already on the stack: its line goes one level out.
  write(std::string(static_cast<size_t>(indent() - 2), ' ') + "window " + q(win.title()) + "\n");
}

void ScriptedFrontend::window_closed(Window& win) {
  line("close " + q(win.title()));
  // Dropping the window lets a later window at the same address get its own end-of-input Esc.
  escaped_.erase(std::remove(escaped_.begin(), escaped_.end(), &win), escaped_.end());
}

void ScriptedFrontend::window_title_changed(Window& win) { line("title " + q(win.title())); }

void ScriptedFrontend::status_text(Window& win, const std::string& text) {
  (void)win;
  // Stored, not written: write() puts it out before the next line, at the indent of the windows
  // open when it was set.
  pending_status_.assign(text);
  pending_status_indent_ = indent();
}

void ScriptedFrontend::beep() { line("beep"); }

std::string ScriptedFrontend::window_help(Window& win) const {
  // Lists the controls a person can use: controls without a label, prompts, groups and hidden
  // controls are left out. Each entry shows its kind and what it shows (buttons and radios their
  // text, checks a box mark, lists their row count, others their screen text), then its message
  // and whether it is disabled or read-only. timers is offered only when the window has a timer.
  std::string h = "window " + q(win.title()) +
                  " takes: type CONTROL TEXT | press BUTTON | key KEY [CONTROL] | "
                  "spin CONTROL up|down [N] | select LIST N | dblclick LIST N | "
                  "scroll LIST up|down|pgup|pgdn|top|bottom | expect CONTROL TEXT" +
                  std::string(win.timer() > 0 ? " | timers N" : "") + "\nits controls:\n";
  for (int id : win.control_ids()) {
    const ControlDef* d = win.control_def(id);
    if (!d || d->label.empty() || d->kind == ControlKind::Prompt || d->kind == ControlKind::Group ||
        win.hidden(d->label))
      continue;
    std::string shown;
    switch (d->kind) {
      case ControlKind::Button:
        shown = q(win.text(d->label));
        break;
      case ControlKind::Check:
        shown = std::string(win.checked(d->label) ? "[x] " : "[ ] ") + q(win.text(d->label));
        break;
      case ControlKind::Radio:
        shown = q(win.text(d->label));
        break;
      case ControlKind::List:
        shown = std::to_string(win.list_rows(d->label).size()) + " rows";
        break;
      default:
        shown = q(trim(win.screen_text(d->label)));
    }
    const ControlState* st = win.control_state(id);
    // A message set on the control's state replaces the one in its definition; buttons never show
    // one.
    std::string msg = st && !st->msg.empty() ? st->msg : d->msg;
    h += "  " + d->label + "  " + control_kind_name(d->kind) + " " + shown;
    if (!msg.empty() && d->kind != ControlKind::Button) h += "  (" + msg + ")";
    if (!win.usable(id))
      h += "  disabled";
    else if (d->read_only)
      h += "  read-only";
    h += "\n";
  }
  return h;
}

// ---- window input ----

int ScriptedFrontend::resolve(Window& win, const Action& a, UserInput* out, std::string* why) {
  // Returns 0 with *out filled (or, for Expect, a check that passed); 1 when the window has no
  // such control, so next_input can wait or report it; -1 with *why when the control exists but
  // cannot take the action.
  auto missing = [&](const std::string& what) {
    return "line " + std::to_string(a.line) + ": window " + q(win.title()) + " has no " + what +
           " " + q(a.target);
  };
  auto unusable = [&](int id) {
    const ControlDef* d = win.control_def(id);
    return "line " + std::to_string(a.line) + ": " + (d ? d->label : a.target) + " in window " +
           q(win.title()) + " is hidden or disabled";
  };
  *out = UserInput{};
  switch (a.act) {
    case Act::Type:
    case Act::Spin:
    case Act::Expect: {
      // Expect tries find_for_pressing first and then find_for_typing, so it can check more than
      // entry fields.
      int id =
          a.act == Act::Expect ? win.find_for_pressing(a.target) : win.find_for_typing(a.target);
      if (!id && a.act == Act::Expect) id = win.find_for_typing(a.target);
      if (!id) return 1;
      if (a.act == Act::Expect) {
        const ControlDef* d = win.control_def(id);
        std::string shown = trim(win.screen_text(d->label));
        // Both sides are trimmed, so leading and trailing blanks on the screen or in the script do
        // not count.
        if (shown != trim(a.text)) {
          *why = "line " + std::to_string(a.line) + ": " + d->label + " shows " + q(shown) +
                 ", expected " + q(trim(a.text));
          return -1;
        }
        return 0;
      }
      if (!win.usable(id)) {
        *why = unusable(id);
        return -1;
      }
      const ControlDef* d = win.control_def(id);
      if (d->read_only) {
        *why = "line " + std::to_string(a.line) + ": " + d->label + " is read-only";
        return -1;
      }
      out->kind = a.act == Act::Type ? UserInput::Kind::Type : UserInput::Kind::Spin;
      // This kind check comes after the usable and read-only tests, so those reasons are reported
      // first.
      if (a.act == Act::Spin && d->kind != ControlKind::Spin) {
        *why = missing("spin box");
        return -1;
      }
      out->control = id;
      out->text = a.text;
      out->count = a.number;
      return 0;
    }
    case Act::Press: {
      int id = win.find_for_pressing(a.target);
      if (!id) {
        Window* owner = nullptr;
        // A control not in this window is looked up in other windows; the owner's usability
        // decides, and its id is sent as a Press.
        int bid = win.find_borrowed(a.target, &owner);
        if (!bid) return 1;
        if (!owner->usable(bid)) {
          *why = "line " + std::to_string(a.line) + ": " + a.target + " is hidden or disabled";
          return -1;
        }
        out->kind = UserInput::Kind::Press;
        out->control = bid;
        return 0;
      }
      if (!win.usable(id)) {
        *why = unusable(id);
        return -1;
      }
      out->kind = UserInput::Kind::Press;
      out->control = id;
      return 0;
    }
    case Act::Key: {
      out->kind = UserInput::Kind::Key;
      out->key = a.key;
      // With no control named, control stays 0 and the key goes to the focused control.
      if (!a.target.empty()) {
        int id = win.find_for_pressing(a.target);
        if (!id) id = win.find_for_typing(a.target);
        if (!id) return 1;
        if (!win.usable(id)) {
          *why = unusable(id);
          return -1;
        }
        out->control = id;
      }
      return 0;
    }
    case Act::Select:
    case Act::DoubleClick:
    case Act::Scroll: {
      int id = win.find_for_pressing(a.target);
      const ControlDef* d = id ? win.control_def(id) : nullptr;
      if (!d || d->kind != ControlKind::List) return 1;
      if (!win.usable(id)) {
        *why = unusable(id);
        return -1;
      }
      out->control = id;
      if (a.act == Act::Scroll) {
        out->kind = UserInput::Kind::Scroll;
        out->scroll = a.scroll;
        out->drag_percent = a.number;
        return 0;
      }
      int rows = static_cast<int>(win.list_rows(d->label).size());
      // Rows count from 1 (parse refuses 0), so with 5 rows `select LIST 6` fails here.
      if (a.number > rows) {
        *why = "line " + std::to_string(a.line) + ": list " + d->label + " shows " +
               std::to_string(rows) + " rows, no row " + std::to_string(a.number);
        return -1;
      }
      out->kind = a.act == Act::Select ? UserInput::Kind::SelectRow : UserInput::Kind::DoubleClick;
      out->row = a.number;
      return 0;
    }
    default:
      return 1;
  }
}

Wait ScriptedFrontend::next_input(Window& win, bool timer_running, UserInput* out) {
  // Loops until it has an input, a timer or a stop. Without an action, end of input gives Esc
  // once; a timers action answers Timer; an action for some other question is not used here, so
  // with a timer running the window gets Timer and the action stays for a later box or dialog.
  // Expect checks are consumed and the loop goes on.
  while (true) {
    if (after_failure()) return Wait::Stop;
    // A person is asked only when the window waits; during a report run a line already typed
    // is taken, otherwise the run goes on.
    await(
        "window " + q(win.title()), [&] { return window_help(win); }, timer_running);
    Action* a = next_action();
    // With a timer running, missing input is answered with Timer so the window keeps working, up
    // to max_idle_timers_ times in a row before the run fails; without a timer the window would
    // wait forever, so the run fails at once.
    auto wait_or_fail = [&](const std::string& why) {
      if (timer_running) {
        if (++idle_timers_ > max_idle_timers_) {
          fail("window " + q(win.title()) + " ran its timer " + std::to_string(max_idle_timers_) +
               " times waiting: " + why);
          return Wait::Stop;
        }
        return Wait::Timer;
      }
      fail("window " + q(win.title()) + " waits for input and " + why);
      return Wait::Stop;
    };
    // A window action that does not fit: a person is told and asked again.
    const bool forgiving = person_ && !timer_running;
    if (!a) {
      // Esc is given only when the window does not ignore it and has not had one; a second time
      // the run fails, so a window that stays open after Esc cannot loop.
      if (forgiving && input_ended_ && win.def().esc != EscAction::Ignore &&
          std::find(escaped_.begin(), escaped_.end(), &win) == escaped_.end()) {
        // The end of the input is Esc, once per window.
        escaped_.push_back(&win);
        *out = UserInput{};
        out->kind = UserInput::Kind::Key;
        out->key = Key::Esc;
        line("> key Esc (end of input)");
        return Wait::Input;
      }
      return wait_or_fail(describe_next());
    }
    if (a->act == Act::Timers) {
      if (!timer_running) {
        std::string why = "line " + std::to_string(a->line) + ": timers, but window " +
                          q(win.title()) + " has no timer running";
        if (reject(why)) continue;
        fail(why);
        return Wait::Stop;
      }
      // `timers 3` sets 3, then counts 2, 1, 0 over three calls, and the action is used up on the
      // third.
      if (timers_left_ < 0) timers_left_ = a->number;
      if (--timers_left_ <= 0) {
        timers_left_ = -1;
        ++pos_;
      }
      // A timer the script asked for is not idle, so the idle count starts again.
      idle_timers_ = 0;
      return Wait::Timer;
    }
    if (!is_window_act(a->act)) {
      if (forgiving && reject("window " + q(win.title()) + " waits for a window action, not \"" +
                              a->source + "\""))
        continue;
      return wait_or_fail(describe_next());
    }
    std::string why;
    int r = resolve(win, *a, out, &why);
    if (r < 0) {
      if (forgiving && reject(why)) continue;
      fail(why);
      return Wait::Stop;
    }
    // A missing control is treated like missing input: with a timer the window gets Timer and the
    // action stays queued.
    if (r > 0) {
      if (forgiving && reject("window " + q(win.title()) + " has no control " + q(a->target)))
        continue;
      why = "it has no control " + q(a->target) + " (line " + std::to_string(a->line) + ")";
      return wait_or_fail(why);
    }
    // The action is echoed only after it passed, then consumed; an Expect produces no input, so
    // the loop goes on to the next action.
    line("> " + a->source);
    ++pos_;
    idle_timers_ = 0;
    if (a->act == Act::Expect) continue;
    return Wait::Input;
  }
}

// ---- questions ----

int ScriptedFrontend::message_box(const MessageBox& box) {
  // The answer names a button or gives #N; on every failure path the default button comes back, so
  // the caller goes on and unwinds.
  std::string list;
  for (const auto& b : box.buttons) list += (list.empty() ? "" : "|") + b;
  std::string shown = "message " + q(box.caption) + " [" + icon_name(box.icon) + "] " +
                      q(box.text) + " buttons " + q(list) + " default " +
                      std::to_string(box.default_button);
  auto button_named = [&](const std::string& name) {
    for (size_t i = 0; i < box.buttons.size(); ++i) {
      // The answer names the button as a person reads it; "&" may be left in or out.
      std::string shown_text = trim(strip_access_key(box.buttons[i]));
      if (same_label(shown_text, trim(name)) ||
          same_label(shown_text, trim(strip_access_key(name))))
        return static_cast<int>(i) + 1;
    }
    return 0;
  };
  for (;;) {
    if (after_failure()) {
      line(shown + " -> not answered");
      return box.default_button;
    }
    await(
        "message " + q(box.caption) + " " + q(box.text) + " [" + list + "] answer",
        [&] {
          return "message " + q(box.caption) + ": " + q(box.text) + "\nanswer one of: " + list +
                 " (answer BUTTON, or answer #N for the Nth)\n";
        },
        false);
    Action* a = next_action();
    if (!a && person_ && input_ended_) {
      // The end of the input is Cancel where the box has one.
      if (int n = button_named("Cancel"); n > 0) {
        line(shown + " -> " + std::to_string(n) + " " + q(box.buttons[static_cast<size_t>(n - 1)]) +
             " (end of input)");
        return n;
      }
    }
    if (!a || a->act != Act::Answer) {
      if (a && reject("a message box waits (" + q(box.caption) + " " + q(box.text) +
                      "): answer one of " + list))
        continue;
      line(shown);
      fail("message box " + q(box.caption) + " " + q(box.text) +
           " not answered: " + describe_next());
      return box.default_button;
    }
    int n = 0;
    if (a->number > 0) {
      // #N beyond the button count counts as no button, so with three buttons `answer #4` fails or
      // is rejected.
      n = a->number <= static_cast<int>(box.buttons.size()) ? a->number : 0;
    } else {
      n = button_named(a->text);
    }
    if (n == 0) {
      std::string why = "line " + std::to_string(a->line) + ": message box " + q(box.caption) +
                        " " + q(box.text) + " has no button " + q(a->text);
      if (reject(why + "; its buttons are " + list)) continue;
      line(shown);
      fail(why);
      return box.default_button;
    }
    ++pos_;
    line(shown + " -> " + std::to_string(n) + " " + q(box.buttons[static_cast<size_t>(n - 1)]));
    return n;
  }
}

namespace {

// The rows a lookup window shows around its position, the positioned one marked.
std::string lookup_rows(const LookupRequest& req) {
  // Asks for three rows before the position and six after; the row at index `at` is marked with ">
  // ".
  if (!req.around) return "";
  int at = -1;
  std::vector<std::string> rows = req.around(req.partial, 3, 6, &at);
  if (rows.empty()) return "  (no records)\n";
  std::string s;
  for (size_t i = 0; i < rows.size(); ++i)
    s += (static_cast<int>(i) == at ? "> " : "  ") + q(rows[i]) + "\n";
  return s;
}

}  // namespace

LookupAnswer ScriptedFrontend::lookup(const LookupRequest& req) {
  // An empty LookupAnswer (chosen false) is the answer for cancel, end of input and every failure.
  std::string shown = "lookup " + req.window + (req.title.empty() ? "" : " " + q(req.title)) +
                      " at " + q(req.partial);
  const std::string takes = "lookup KEY | lookup current | lookup cancel";
  for (;;) {
    if (after_failure()) {
      line(shown + " -> not answered");
      return {};
    }
    // The person sees the rows around the position before choosing.
    await(
        lookup_rows(req) + "lookup " + req.window + " at " + q(req.partial) + " (" + takes + ")",
        [&] {
          return shown + "\n" + lookup_rows(req) + "> marks the row `lookup current` takes; " +
                 takes + "\n";
        },
        false);
    Action* a = next_action();
    if (!a && person_ && input_ended_) {
      line(shown + " -> cancelled (end of input)");
      return {};
    }
    if (!a || a->act != Act::Lookup) {
      if (a && reject("a lookup waits (" + req.window + "): " + takes)) continue;
      line(shown);
      fail("lookup " + req.window + " not answered: " + describe_next());
      return {};
    }
    if (a->cancel) {
      ++pos_;
      line(shown + " -> cancelled");
      return {};
    }
    std::string key = a->text;
    // current takes the key from req.positioned for the partial entry; without that callback, or
    // with an empty key, there is nothing to choose.
    if (a->current) {
      if (!req.positioned) {
        if (reject("lookup " + req.window + " cannot tell which record it shows")) continue;
        // In a script the failing action is consumed before the run fails.
        ++pos_;
        line(shown);
        fail("line " + std::to_string(a->line) + ": lookup " + req.window +
             " cannot tell which record it shows");
        return {};
      }
      key = req.positioned(req.partial);
      if (key.empty()) {
        if (reject("lookup " + req.window + " shows no record")) continue;
        ++pos_;
        line(shown + " -> no record there");
        fail("line " + std::to_string(a->line) + ": lookup " + req.window + " shows no record");
        return {};
      }
    } else if (req.exists && !req.exists(key)) {
      if (reject("lookup " + req.window + " has no record " + q(key))) continue;
      ++pos_;
      line(shown);
      fail("line " + std::to_string(a->line) + ": lookup " + req.window + " has no record " +
           q(key));
      return {};
    }
    ++pos_;
    line(shown + " -> " + q(key));
    return {true, key};
  }
}

DateAnswer ScriptedFrontend::select_date(const DateRequest& req) {
  // On every path without a choice the starting day comes back with chosen false.
  std::string shown =
      "date" + (req.title.empty() ? "" : " " + q(req.title)) + " at " + date_text(req.day);
  const std::string takes = "date mm/dd/yyyy | date yyyy-mm-dd | date cancel";
  for (;;) {
    if (after_failure()) {
      line(shown + " -> not answered");
      return {false, req.day};
    }
    await(
        shown + " (" + takes + ")", [&] { return shown + "\n" + takes + "\n"; }, false);
    Action* a = next_action();
    if (!a && person_ && input_ended_) {
      line(shown + " -> cancelled (end of input)");
      return {false, req.day};
    }
    if (!a || a->act != Act::Date) {
      if (a && reject("the calendar waits: " + takes)) continue;
      line(shown);
      fail("date selection not answered: " + describe_next());
      return {false, req.day};
    }
    // The action is consumed before the cancel test, so a cancelled calendar also uses up its
    // line.
    ++pos_;
    if (a->cancel) {
      line(shown + " -> cancelled");
      return {false, req.day};
    }
    line(shown + " -> " + date_text(a->day));
    return {true, a->day};
  }
}

bool ScriptedFrontend::output_dialog(OutputChoice* choice) {
  const std::string takes =
      "output preview|print|fax|email|pdf|offpeak ... [to=ADDRESS] [file=PDF] [name=N] "
      "[company=C] [number=FAX] [subject=S] [comments=C] | output cancel";
  for (;;) {
    if (after_failure()) {
      line("output dialog -> not answered");
      return false;
    }
    await(
        "output dialog (" + takes + ")", [&] { return "output dialog: " + takes + "\n"; }, false);
    Action* a = next_action();
    if (!a && person_ && input_ended_) {
      line("output dialog -> cancelled (end of input)");
      return false;
    }
    if (!a || a->act != Act::Output) {
      if (a && reject("the output dialog waits: " + takes)) continue;
      line("output dialog");
      fail("output dialog not answered: " + describe_next());
      return false;
    }
    ++pos_;
    if (a->cancel) {
      line("output dialog -> cancelled");
      return false;
    }
    *choice = a->output;
    std::string s = "output dialog ->";
    // The transcript lists the flags in a fixed order and only the non-empty fields, whatever
    // order the script line used.
    const OutputChoice& c = a->output;
    if (c.preview) s += " preview";
    if (c.print) s += " print";
    if (c.fax) s += " fax";
    if (c.email) s += " email";
    if (c.pdf) s += " pdf";
    if (c.off_peak) s += " offpeak";
    auto field = [&](const char* k, const std::string& v) {
      if (!v.empty()) s += std::string(" ") + k + "=" + q(v);
    };
    field("to", c.email_to);
    field("file", c.pdf_file);
    field("name", c.to_name);
    field("company", c.to_company);
    field("number", c.fax_number);
    field("subject", c.subject);
    field("comments", c.comments);
    line(s);
    return true;
  }
}

PreviewAnswer ScriptedFrontend::preview(const PreviewRequest& req) {
  // The folder shown is req.folder, else the source's folder, else the directory of the first page
  // file ("." when it has no slash): pages "out/p1.png" show "out".
  std::string where = req.folder;
  if (where.empty() && req.source) {
    where = req.source->folder();
  } else if (where.empty() && !req.pages.empty()) {
    size_t slash = req.pages.front().find_last_of("/\\");
    where = slash == std::string::npos ? "." : req.pages.front().substr(0, slash);
  }
  where = field_text(where);  // a file name of this machine, like the lines' own texts now
  std::string shown = "preview " + q(req.title) + " " + std::to_string(req.page_count) +
                      (req.page_count == 1 ? " page" : " pages") +
                      (where.empty() ? "" : " in " + q(where));
  const std::string takes = "preview print | preview close";
  for (;;) {
    if (after_failure()) {
      line(shown + " -> not answered");
      return PreviewAnswer::Close;
    }
    await(
        shown + " (" + takes + ")", [&] { return shown + "\n" + takes + "\n"; }, false);
    Action* a = next_action();
    if (!a && person_ && input_ended_) {
      line(shown + " -> close (end of input)");
      return PreviewAnswer::Close;
    }
    if (!a || a->act != Act::Preview) {
      if (a && reject("a preview waits: " + takes)) continue;
      line(shown);
      fail("preview " + q(req.title) + " not answered: " + describe_next());
      return PreviewAnswer::Close;
    }
    ++pos_;
    line(shown + (a->preview == PreviewAnswer::Print ? " -> print" : " -> close"));
    return a->preview;
  }
}

void ScriptedFrontend::print_job(const PrintJobNotice& n) {
  // Copies show only when not 1; printer and destination are UTF-8 names of this machine, turned
  // into Windows-1252 here because write() converts every line back to UTF-8.
  std::string s =
      "print " + q(n.title) + " " + std::to_string(n.pages) + (n.pages == 1 ? " page" : " pages");
  if (n.copies != 1) s += " x " + std::to_string(n.copies) + " copies";
  if (!n.printer.empty()) s += " on " + q(field_text(n.printer));
  if (!n.where.empty()) s += " to " + q(field_text(n.where));
  line(s);
}

void ScriptedFrontend::fax_job(const FaxJobNotice& n) {
  // The fax fields go into the line without field_text; write() converts the whole line from
  // Windows-1252.
  line("fax " + std::to_string(n.id) + " to " + q(n.number) + " " + q(n.to_name) + " " +
       q(n.to_company) + " subject " + q(n.subject) + " " + std::to_string(n.pages) +
       (n.pages == 1 ? " page" : " pages") + ": " + n.state);
}

void ScriptedFrontend::fault(const std::string& text) { line("fault: " + text); }

void ScriptedFrontend::email_sent(const EmailNotice& n) {
  // The notice holds the mail as sent (UTF-8).
  line("e-mail to " + q(field_text(n.to)) + " " + q(field_text(n.to_name)) + " subject " +
       q(field_text(n.subject)) + " attachment " + q(field_text(n.attachment)) + ": " +
       field_text(n.state));
}

}  // namespace tdx::ui
