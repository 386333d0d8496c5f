// OptionWindow: what every report option window does, written once. A window derives from it and
// supplies its declared layout (builtin_window()), its own variables (local(): the controls
// are bound by their variable names), its lookup and date fields, its brand wording and what
// Print does.
//
// run():
//   opening  a new frame of bound names; GlobalRequest taken, response 2, GlobalRequest and
//            GlobalResponse 0; the selection globals reset [reset_globals(), default
//            reset_selection_globals()]; the reference files of the lookup fields opened through
//            their use counters (FileUse) and their records bound with their memos; the window
//            opened; every lookup run once without the user (a value that names no record is
//            cleared; no lookup window is shown); the brand wording applied when GLO:Pellam is
//            non-zero [brand_wording()];
//   events   open-window: display, focus on the first field [window_opened(), the first time].
//   gain-focus: display (not during an
//            accept-all pass). rejected: beep, show the field again, focus back on it.
//            accepted on a lookup field: its lookup (skipped for a blank field when the field
//            says so), then the field shown again; when the lookup was cancelled and the field
//            is required or still not blank, the focus stays on it. F2 on a lookup field: the
//            lookup forced (the lookup window opens even for a valid name). selected on a lookup
//            field that asks for it: the lookup. After each of these [lookup_field_done()]. F2 on a
//            date field: DATESELECT. Print: the check before printing [check_before_printing()],
//            then print() - the window stays open. Cancel: closes. Anything else goes to
//            on_event().
//   closing  the reference files released, the window closed, GlobalResponse = 2, the frame
//            released.
//
// Lookup of a name field (lookup()): the file's buffer is cleared, the global put in the key
// field and the record got by that key; when that fails, or when forced, the main module's lookup
// window is called with GlobalRequest = 4, GlobalResponse = 2 and, when the user started it, the
// global's trimmed value typed into the keyboard buffer (its first 14 characters when it has 15
// or more); chosen or found, the global takes the record's value, else it is cleared.
//
// One OptionWindow runs at a time on the windows' thread; it is not copyable.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reports/framework/report_run.h"
#include "runtime/base/status.h"
#include "runtime/base/value.h"
#include "runtime/store/keyed_file.h"
#include "runtime/ui/window.h"

namespace tdx::reports {

// The main module's lookup of one name global: the file and key it is checked against, the key
// field the global fills and takes back, key fields taken from other globals first (the brand of
// PRD:BY_MAN_PRO), and the lookup window.
struct NameLookup {
  std::string global;  // "Glo:Manufac"
  VarRef value;        // the global's storage
  store::KeyedFile* file = nullptr;
  int32_t* used = nullptr;
  std::string key;                                    // "MAN:BY_MANUF"
  std::string field;                                  // "MAN:MANUF_NAME"
  std::vector<std::pair<std::string, VarRef>> fixed;  // leading key fields and their globals
  void (*browse)() = nullptr;                         // MANUFCTRBROWSE
};

NameLookup brand_lookup();          // Glo:Manufac, MANUF, MAN:BY_MANUF, MANUFCTRBROWSE
NameLookup distributor_lookup();    // Glo:Distributor, DISTRI, DIS:BY_DISTRI, DISTRIBUTORBROWSE
NameLookup agency_lookup();         // Glo:Agency, AGENCY, AGE:BY_AGENCY, AGENCYBROWSE
NameLookup product_lookup();        // Glo:ProdCode, PRODUCT, PRD:BY_PROD_CODE, PRODUCTBROWSE
NameLookup brand_product_lookup();  // Glo:ProdCode with Glo:Manufac, PRD:BY_MAN_PRO, PRODUCTBROWSE2
NameLookup bid_lookup();            // Glo:BID_ID, HEADBID, HEA:BY_BID_ID, BIDBROWSE
NameLookup competitor_lookup();     // Glo:Competitor, COMP, CMP:BY_NAME, BROWSECOMPETITION
NameLookup salesrep_lookup();       // GLO:SalesRep, SALESREP, SAL:BY_SALES_REP, BROWSESALESREPS
NameLookup region_lookup();         // GLO:Region, REGIONS, REG:BY_REGION, BROWSEREGIONS

// An entry of the window tied to a lookup.
struct LookupField {
  std::string label;  // the entry's label ("?Glo:Manufac")
  NameLookup lookup;
  bool required = false;
  bool skip_when_blank = false;  // accepted on a blank field runs no lookup
  bool on_selected = false;      // the lookup also runs when the field gets the focus
};

// A date entry with the calendar on F2.
struct DateField {
  std::string label;
  int32_t* day = nullptr;
};

// The selection globals every option window resets when it opens, in order, to blank or 0.
void reset_selection_globals();
// A main-module global by its text name to blank (strings) or 0 (numbers); an unknown name is
// left alone.
void clear_global(std::string_view name);

// Whether the global of `l` names a record of its file: the record read by the lookup's key into
// the file's buffer (cleared when there is none). A blank global names none. REQUIRES the file
// open (a lookup field's file is, while its window runs).
bool names_record(const NameLookup& l);

// The names checked before printing by the listing windows: each of Glo:Agency, Glo:Manufac,
// Glo:Distributor, Glo:ProdCode, Glo:BID_ID that is not blank is looked up by its key, in this
// order; the first not found shows "Invalid ... Name" (caption "ERROR") and gives false.
bool check_selection_names();

// The lookup of a name field on its own (see the header comment): the global, or any string
// variable named by `l.value` (a letter record's agency), is checked against the file and, when
// it names no record or when forced, the lookup window is called (only when the user started
// it). Returns GlobalResponse after it: 1 found or chosen (the file's buffer holds the record),
// 2 otherwise (the value is cleared).
int32_t run_name_lookup(const NameLookup& l, bool user_triggered, bool force);

// Shows the window's "?GLO:AlternateCompany" box only when the settings name an alternate
// company (the box is declared hidden).
void offer_alternate_company(ui::WindowDef& def);

class OptionWindow {
 public:
  OptionWindow();
  virtual ~OptionWindow();
  OptionWindow(const OptionWindow&) = delete;
  OptionWindow& operator=(const OptionWindow&) = delete;

  // Opening, the event loop, closing. Returns GlobalResponse (always 2).
  int32_t run();

 protected:
  virtual ui::WindowDef window_def() = 0;
  // Binds the window's variables to its controls. By default every control whose variable
  // column names a variable is bound to it by that name, with the variable's own type and size:
  // local() first, then the main module's globals (core::find_global). A window overrides
  // local() for its own variables; bind() only for something else.
  virtual void bind(ui::Window& win);
  // A variable of the window's own (a switch, a LOC: value) by its name; invalid when the name
  // is not the window's.
  virtual VarRef local(std::string_view name) {
    (void)name;
    return VarRef();
  }
  virtual void reset_globals() { reset_selection_globals(); }
  virtual std::vector<LookupField> lookup_fields() { return {}; }
  virtual std::vector<DateField> date_fields() { return {}; }
  // The window's texts changed for "Brand" wording; called only when GLO:Pellam is non-zero.
  // Texts the window declares with brand= and brandhint= change before it opens; this hook is
  // for what a declaration cannot say.
  virtual void brand_wording(ui::Window& win) { (void)win; }
  virtual bool check_before_printing() { return true; }
  // Print: sets the report's switches and runs the report.
  virtual void print(ui::Window& win) = 0;
  // The Print and Cancel buttons' labels.
  virtual std::string print_button() const { return "?Print"; }
  virtual std::string cancel_button() const { return "?Cancel"; }
  // The window's first open-window event, after its first display: controls whose visibility
  // follows the values the window opened with.
  virtual void window_opened(ui::Window& win) { (void)win; }
  // A lookup field's event was handled (accepted, F2 or selected; also accepted while blank,
  // when no lookup ran): controls that follow that field.
  virtual void lookup_field_done(ui::Window& win, std::string_view label) {
    (void)win, (void)label;
  }
  // Events the common handling does not take; true when handled.
  virtual bool on_event(ui::Window& win, const ui::Event& ev) {
    (void)win, (void)ev;
    return false;
  }

  // Runs the lookup of a field (see the header comment); returns GlobalResponse after it.
  int32_t lookup(const NameLookup& l, bool user_triggered, bool force);
  // The product code entry: looked up within the brand when Glo:Manufac is given
  // (PRD:BY_MAN_PRO, PRODUCTBROWSE2), else by code (PRD:BY_PROD_CODE, PRODUCTBROWSE). A product
  // found or chosen also sets Glo:Manufac to its brand; otherwise both are blanked. The window
  // is shown again; returns GlobalResponse after the lookup.
  int32_t product_code_lookup(ui::Window& win, bool force);
  // The storage of a control's variable, as bind() finds it.
  VarRef variable(std::string_view name);

  // Print's check of a name that must be on file: true when the global of `l` names a record
  // (names_record()); otherwise the window beeps, the focus goes to `label` and it is false.
  static bool require_record(ui::Window& win, const NameLookup& l, std::string_view label);

  // Helper for brand_wording(): the message and tip of a brand entry read "Brand Name".
  static void brand_entry_wording(ui::Window& win, std::string_view label);

  ui::Window* window() { return win_.get(); }

 private:
  bool open_files();
  const LookupField* lookup_field(const ui::Event& ev) const;
  const DateField* date_field(const ui::Event& ev) const;

  int32_t response_ = 2;
  int32_t saved_request_ = 0;
  bool first_display_done_ = false, refresh_requested_ = false;
  bool user_triggered_ = false, force_ = false;
  std::vector<LookupField> lookups_;
  std::vector<DateField> dates_;
  FileUse use_;  // the lookup fields' files
  std::unique_ptr<ui::Window> win_;
};

}  // namespace tdx::reports
