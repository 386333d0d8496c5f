/*
 * Routes every user question to one current frontend, a global pointer that ScopedFrontend saves
 * and restores. When no frontend is set, a built-in NoUserFrontend answers instead. It records the
 * first question it was asked as a failed status and returns a neutral answer, so the calling code
 * can keep going. The free functions wrap the current frontend, and field_text and person_text
 * convert text between the user's UTF-8 and the runtime's Windows-1252.
 */
#include "runtime/ui/frontend.h"

#include "runtime/text/cp1252.h"

namespace tdx::ui {
namespace {

// The frontend of a process without a user: every question fails the run, harmlessly.
class NoUserFrontend : public Frontend {
 public:
  Wait next_input(Window&, bool, UserInput*) override {
    fail("a window waits for input and there is no user");
    // Stop tells the waiting window loop to end, since no input will ever come.
    return Wait::Stop;
  }
  int message_box(const MessageBox& box) override {
    fail("message box \"" + box.caption + "\": " + box.text + " (no user to answer)");
    // The default button lets the caller carry on as if it had been chosen.
    return box.default_button;
  }
  LookupAnswer lookup(const LookupRequest& req) override {
    fail("lookup " + req.window + " (no user to answer)");
    return {};
  }
  DateAnswer select_date(const DateRequest& req) override {
    fail("date selection (no user to answer)");
    // Not chosen, with the requested day left unchanged.
    return {false, req.day};
  }
  bool output_dialog(OutputChoice*) override {
    fail("output dialog (no user to answer)");
    return false;
  }
  PreviewAnswer preview(const PreviewRequest& req) override {
    fail("preview " + req.title + " (no user to answer)");
    return PreviewAnswer::Close;
  }
  // Nobody to tell: the process's status says it.
  void fault(const std::string& text) override { fail("fault: " + text); }
  Status status() const override { return status_; }

 private:
  void fail(const std::string& why) {
    // Only the first failure is kept; later questions leave the status alone.
    if (status_.ok()) status_ = Status(1, why);
  }
  Status status_;
};

NoUserFrontend& no_user() {
  // A function-local static: one shared instance, created on first use.
  static NoUserFrontend f;
  return f;
}
Frontend* g_current = nullptr;

}  // namespace

std::string field_text(std::string_view typed_utf8) { return utf8_to_cp1252(typed_utf8); }
std::string person_text(std::string_view cp1252) { return cp1252_to_utf8(cp1252); }

// A null current pointer falls back to the no-user frontend.
Frontend& current_frontend() { return g_current ? *g_current : no_user(); }
void set_current_frontend(Frontend* f) { g_current = f; }

// Scopes nest: each one restores the frontend that was current when it was made.
ScopedFrontend::ScopedFrontend(Frontend* f) : previous_(g_current) { g_current = f; }
ScopedFrontend::~ScopedFrontend() { g_current = previous_; }

LookupAnswer lookup(const LookupRequest& req) { return current_frontend().lookup(req); }
DateAnswer select_date(int32_t day, std::string title) {
  DateRequest req{day, std::move(title)};
  DateAnswer a = current_frontend().select_date(req);
  // When no day is chosen, the caller always gets back the day it passed in, whatever the frontend
  // put in the answer.
  if (!a.chosen) a.day = day;
  return a;
}
bool output_dialog(OutputChoice* choice) { return current_frontend().output_dialog(choice); }
PreviewAnswer preview(const PreviewRequest& req) { return current_frontend().preview(req); }
void beep() { current_frontend().beep(); }
void set_cursor(Cursor c) { current_frontend().set_cursor(c); }
void fault(std::string_view what, const Status& error) {
  // The status text is appended after the caller's description, separated by ": ".
  current_frontend().fault(std::string(what) + ": " + error.ToString());
}

}  // namespace tdx::ui
