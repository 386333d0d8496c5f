/*
 * Holds the shared behaviour of report option windows: name lookups against reference files,
 * resets of the selection globals, the check of names before printing, and OptionWindow::run().
 * NameLookup values pair a main-module global, found by its text name, with a keyed file, key,
 * field and browse procedure, and they work through that file's record buffer. run() collects the
 * derived window's lookup and date fields, opens their files through one FileUse, builds and binds
 * the window, checks every lookup silently, then sends each event to the lookup or date handling
 * or to the window's hooks. GlobalRequest and GlobalResponse carry each browse's request and
 * outcome.
 */
#include "reports/framework/option_window.h"

#include <cstring>

#include "core/files.h"
#include "core/globals.h"
#include "core/procedures.h"
#include "files/keyed_read.h"
#include "files/standard_messages.h"
#include "reports/framework/company_defaults.h"
#include "runtime/expr/bound_names.h"
#include "runtime/text/str.h"
#include "runtime/ui/frontend.h"
#include "runtime/ui/keyboard.h"
#include "runtime/ui/message_box.h"

namespace tdx::reports {
namespace {

// Blank (strings) or zero (numbers).
void clear_var(const VarRef& v) {
  // An unresolved global (an invalid VarRef) is skipped, which is how clear_global() ignores
  // unknown names.
  if (!v.valid()) return;
  switch (v.type) {
    case FieldType::String:
      // Fixed-width strings are filled with blanks rather than zeroed, so clipped() later reads
      // them as empty.
      std::memset(v.ptr, ' ', v.size);
      break;
    case FieldType::Memo:
      // A memo's storage is a std::string, not a fixed buffer, so it is emptied instead of
      // overwritten.
      static_cast<std::string*>(v.ptr)->clear();
      break;
    default:
      std::memset(v.ptr, 0, v.size);
      break;
  }
}

// The text of a string variable without its trailing blanks.
std::string clipped(const VarRef& v) {
  if (!v.valid()) return {};
  const char* p = static_cast<const char*>(v.ptr);
  size_t n = v.size;
  // A CString stops at its first zero byte; other strings use their full width.
  if (v.type == FieldType::CString) n = strnlen(p, v.size);
  while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\0')) --n;
  return std::string(p, n);
}

// Copies one string variable into another, padded with blanks or cut to its size.
void copy_text(const VarRef& to, const VarRef& from) {
  if (!to.valid() || !from.valid()) return;
  std::string text = clipped(from);
  // Example: "NORTHERN SUPPLY" copied into a 10-wide field becomes "NORTHERN S".
  if (text.size() > to.size) text.resize(to.size);
  char* p = static_cast<char*>(to.ptr);
  // The whole destination is padded first, with zero bytes for a CString and blanks otherwise,
  // then the text is laid over its start.
  std::memset(p, to.type == FieldType::CString ? 0 : ' ', to.size);
  std::memcpy(p, text.data(), text.size());
}

NameLookup make(const char* global, store::KeyedFile& file, int32_t& used, const char* key,
                const char* field, void (*browse)()) {
  NameLookup l;
  l.global = global;
  // Resolved once by name; an unknown global gives an invalid VarRef, which clipped(), copy_text()
  // and clear_var() treat as empty or skip.
  l.value = core::find_global(global);
  l.file = &file;
  l.used = &used;
  l.key = key;
  l.field = field;
  l.browse = browse;
  return l;
}

}  // namespace

NameLookup brand_lookup() {
  return make("Glo:Manufac", MANUF::file, MANUF::Used, "MAN:BY_MANUF", "MAN:MANUF_NAME",
              MANUFCTRBROWSE);
}
NameLookup distributor_lookup() {
  return make("Glo:Distributor", DISTRI::file, DISTRI::Used, "DIS:BY_DISTRI", "DIS:DISTRI_NAME",
              DISTRIBUTORBROWSE);
}
NameLookup agency_lookup() {
  return make("Glo:Agency", AGENCY::file, AGENCY::Used, "AGE:BY_AGENCY", "AGE:AGENCY_NAME",
              AGENCYBROWSE);
}
NameLookup product_lookup() {
  return make("Glo:ProdCode", PRODUCT::file, PRODUCT::Used, "PRD:BY_PROD_CODE", "PRD:PROD_CODE",
              PRODUCTBROWSE);
}
NameLookup brand_product_lookup() {
  NameLookup l = make("Glo:ProdCode", PRODUCT::file, PRODUCT::Used, "PRD:BY_MAN_PRO",
                      "PRD:PROD_CODE", PRODUCTBROWSE2);
  // The brand leads PRD:BY_MAN_PRO, so Glo:Manufac is copied into PRD:MANUFAC when the key is
  // built.
  l.fixed.push_back({"PRD:MANUFAC", core::find_global("Glo:Manufac")});
  return l;
}
NameLookup bid_lookup() {
  return make("Glo:BID_ID", HEADBID::file, HEADBID::Used, "HEA:BY_BID_ID", "HEA:BID_ID", BIDBROWSE);
}
NameLookup competitor_lookup() {
  return make("Glo:Competitor", COMP::file, COMP::Used, "CMP:BY_NAME", "CMP:NAME",
              BROWSECOMPETITION);
}
NameLookup salesrep_lookup() {
  return make("GLO:SalesRep", SALESREP::file, SALESREP::Used, "SAL:BY_SALES_REP", "SAL:SALES_REP",
              BROWSESALESREPS);
}
NameLookup region_lookup() {
  return make("GLO:Region", REGIONS::file, REGIONS::Used, "REG:BY_REGION", "REG:REGION",
              BROWSEREGIONS);
}

void reset_selection_globals() {
  static const char* const kOrder[] = {
      "Glo:Agency",     "Glo:Manufac",     "Glo:Distributor",  "Glo:ProdCode", "Glo:Division",
      "Glo:Minority",   "Glo:Brand",       "Glo:Remarks",      "Glo:Remarks2", "Glo:BID_ID",
      "Glo:LINE_NUM",   "Glo:Detail",      "Glo:Bond",         "Glo:History",  "BeginDate1",
      "EndDate1",       "BeginDate2",      "EndDate2",         "Glo:OpenDate", "Glo:BidPrice",
      "Glo:Competitor", "Glo:AgeTypeSize", "Glo:DistTypeSize", "Glo:PackSize", "GrpByMfr",
      "Glo:PrintBids",  "ShowComm",        "Glo:Analysis",     "Landscape",
  };
  for (const char* name : kOrder) clear_global(name);
}

void clear_global(std::string_view name) { clear_var(core::find_global(name)); }

bool names_record(const NameLookup& l) {
  // Cleared first so that a blank global leaves an empty buffer, not the last record read.
  l.file->clear();
  if (clipped(l.value).empty()) return false;
  copy_text(l.file->field(l.field), l.value);
  return get_or_clear(*l.file, l.file->find_key(l.key));
}

bool check_selection_names() {
  struct Check {
    NameLookup lookup;
    const char* message;
  };
  const Check checks[] = {
      {agency_lookup(), "Invalid Agency Name"},
      {brand_lookup(), "Invalid Manufacturer Name"},
      {distributor_lookup(), "Invalid Distributor Name"},
      {product_lookup(), "Invalid Product Code"},
      {bid_lookup(), "Invalid Bid ID"},
  };
  for (const Check& c : checks) {
    const NameLookup& l = c.lookup;
    // A blank name is not checked, and its file is not opened.
    if (clipped(l.value).empty()) continue;
    FileUse use(*l.file, *l.used);
    if (!use.ok()) return false;
    // The first unknown name stops the check, so at most one error message is shown per Print.
    if (!names_record(l)) {
      ui::message(c.message, "ERROR", ui::Icon::None);
      return false;
    }
  }
  return true;
}

OptionWindow::OptionWindow() = default;
OptionWindow::~OptionWindow() = default;

void offer_alternate_company(ui::WindowDef& def) {
  const bool alternate = alternate_company_named();
  for (ui::ControlDef& c : def.controls)
    if (equals_nocase(c.label, "?GLO:AlternateCompany")) c.hidden = !alternate;
}

int32_t run_name_lookup(const NameLookup& l, bool user_triggered, bool force) {
  store::KeyedFile& f = *l.file;
  f.clear();
  // Leading key fields from other globals go in before the looked-up field, so the key read below
  // sees the whole key.
  for (const auto& [field, global] : l.fixed) copy_text(f.field(field), global);
  copy_text(f.field(l.field), l.value);
  // The buffer keeps the key fields when there is no such record: the lookup window starts
  // from them (the brand of PRODUCTBROWSE2).
  const bool found = get_by_key(f, f.find_key(l.key));
  if (!found || force) {
    // The caller's request is saved and restored around the browse, which is started with
    // kRequestSelectRecord.
    const int32_t saved_request = core::GlobalRequest;
    core::GlobalRequest = core::kRequestSelectRecord;
    // Cancelled is preset, so a pass without the user, or a browse that leaves the response
    // unchanged, ends with the value cleared.
    core::GlobalResponse = core::kResponseCancelled;
    // Without the user (the pass at opening) no lookup window is shown: the value is only
    // checked, and cleared when it names no record.
    if (user_triggered) {
      std::string typed = clipped(l.value);
      // Example: a typed name of 20 characters is cut to its first 14, one of exactly 15 is also
      // cut to 14, and 14 or fewer go in whole.
      if (typed.size() >= 15) typed.resize(14);
      ui::clear_keyboard_buffer();
      ui::type_into_keyboard(typed);
      if (l.browse) l.browse();
    }
    core::GlobalRequest = saved_request;
  } else {
    // Found by key and not forced counts as completed, with no browse.
    core::GlobalResponse = core::kResponseCompleted;
  }
  // On success the global takes the record's field, so the user's typing is replaced by the text
  // held in the record.
  if (core::GlobalResponse == core::kResponseCompleted)
    copy_text(l.value, f.field(l.field));
  else
    clear_var(l.value);
  return core::GlobalResponse;
}

bool OptionWindow::require_record(ui::Window& win, const NameLookup& l, std::string_view label) {
  if (names_record(l)) return true;
  win.beep();
  win.select(label);
  return false;
}

int32_t OptionWindow::lookup(const NameLookup& l, bool user_triggered, bool force) {
  const int32_t r = run_name_lookup(l, user_triggered, force);
  force_ = false;
  return r;
}

void OptionWindow::brand_entry_wording(ui::Window& win, std::string_view label) {
  win.set_msg(label, "Brand Name");
  win.set_tip(label, "Brand Name");
}

bool OptionWindow::open_files() {
  std::vector<UsedFile> files;
  for (const LookupField& lf : lookups_) files.push_back({lf.lookup.file, lf.lookup.used});
  // Every lookup field's file is taken in one call; on failure run() skips the window and goes
  // straight to closing.
  if (!use_.use(files)) return false;  // the application has ended
  if (Status s = use_.bind_records(); !s.ok()) ui::fault("option window: binding the records", s);
  return true;
}

VarRef OptionWindow::variable(std::string_view name) {
  VarRef ref = local(name);
  // A window's own variable hides a main-module global of the same name.
  return ref.valid() ? ref : core::find_global(name);
}

void OptionWindow::bind(ui::Window& win) {
  for (const ui::ControlDef& c : win.def().controls) {
    if (c.var.empty()) continue;
    // A variable that is neither is left unbound: the window's open() fails and names it.
    if (VarRef ref = variable(c.var); ref.valid()) win.bind(c.var, ref);
  }
}

int32_t OptionWindow::product_code_lookup(ui::Window& win, bool force) {
  // Glo:Manufac decides the key: when it is blank, all products are searched by code; when it is
  // set, only that brand's products are searched.
  const int32_t r =
      lookup(Glo::Manufac.blank() ? product_lookup() : brand_product_lookup(), true, force);
  if (r == core::kResponseCompleted) {
    // The brand follows the chosen product, so choosing a product while the brand is blank fills
    // the brand too.
    Glo::Manufac = PRODUCT::rec().MANUFAC.raw();
  } else {
    // A cancelled lookup blanks both globals, so a brand is never left paired with no product.
    Glo::ProdCode = "";
    Glo::Manufac = "";
  }
  win.display();  // the brand may have changed too
  return r;
}

const LookupField* OptionWindow::lookup_field(const ui::Event& ev) const {
  for (const LookupField& lf : lookups_)
    if (ui::same_label(ev.label, lf.label)) return &lf;
  return nullptr;
}

const DateField* OptionWindow::date_field(const ui::Event& ev) const {
  for (const DateField& d : dates_)
    if (ui::same_label(ev.label, d.label)) return &d;
  return nullptr;
}

int32_t OptionWindow::run() {
  // Opening.
  BoundNames::global().push_frame();
  saved_request_ = core::GlobalRequest;
  // Only the Cancel branch writes response_ again, and only with this same value, so run() returns
  // cancelled.
  response_ = core::kResponseCancelled;
  core::GlobalRequest = core::kRequestNone;
  core::GlobalResponse = 0;
  // Resetting the flags lets the same object run again with a fresh first display.
  first_display_done_ = refresh_requested_ = user_triggered_ = force_ = false;
  // Globals are reset before lookup_fields() and window_def() are called, so both see the cleared
  // values.
  reset_globals();
  lookups_ = lookup_fields();
  dates_ = date_fields();
  // Drops any file use left from an earlier run before the files are taken again.
  use_.release();
  const bool files_ok = open_files();
  if (files_ok) {
    ui::WindowDef def = window_def();
    if (GLO::Pellam != 0) def.use_brand_wording();  // the declared texts; brand_wording() after
    win_ = std::make_unique<ui::Window>(std::move(def));
    bind(*win_);
    Status opened = win_->open();
    if (!opened.ok()) {
      ui::fault("option window", opened);
    } else {
      // The silent pass: each preset name is checked, and one that names no record is cleared
      // before the user sees it; for example, a Glo:Manufac naming no MANUF record opens blank.
      for (const LookupField& lf : lookups_) lookup(lf.lookup, false, false);
      if (GLO::Pellam != 0) brand_wording(*win_);
      // The event loop.
      ui::Event ev;
      while (win_->accept(ev)) {
        ui::Window& w = *win_;
        if (ev.is(ui::EventKind::OpenWindow)) {
          // Only the first open-window event displays and calls window_opened(); later ones only
          // move the focus to the first field.
          if (!first_display_done_) {
            first_display_done_ = true;
            w.display();
            window_opened(w);
          }
          w.select_first();
        } else if (ev.is(ui::EventKind::GainFocus)) {
          refresh_requested_ = true;
          // During an accept-all pass the display is skipped, though refresh_requested_ is still
          // set.
          if (!w.in_accept_all()) w.display();
        } else if (ev.is(ui::EventKind::Rejected)) {
          w.beep();
          w.display(ev.label);
          w.select(ev.label);
        } else if (ev.is(ui::EventKind::Accepted, print_button())) {
          // A failed check keeps the window open without printing; after print() the window also
          // stays open.
          if (check_before_printing()) print(w);
        } else if (ev.is(ui::EventKind::Accepted, cancel_button())) {
          response_ = core::kResponseCancelled;
          w.post(ui::EventKind::CloseWindow);
        } else if (const LookupField* lf = lookup_field(ev); lf && ev.is(ui::EventKind::Accepted)) {
          user_triggered_ = true;
          // For a skip_when_blank field a blank value runs no lookup, but the field is still
          // redisplayed and lookup_field_done() still runs.
          if (!(lf->skip_when_blank && clipped(lf->lookup.value).empty()))
            lookup(lf->lookup, true, false);
          w.display(lf->label);
          // The focus stays on a required field whose lookup was cancelled, so cancelling the
          // browse cannot leave it blank.
          if (core::GlobalResponse == core::kResponseCancelled &&
              (lf->required || !clipped(lf->lookup.value).empty()))
            w.select(lf->label);
          lookup_field_done(w, lf->label);
        } else if (lf && ev.is(ui::EventKind::AlertKey) && ev.key == ui::Key::F2) {
          user_triggered_ = force_ = true;
          lookup(lf->lookup, true, true);
          w.display();
          lookup_field_done(w, lf->label);
        } else if (lf && ev.is(ui::EventKind::Selected) && lf->on_selected) {
          user_triggered_ = true;
          lookup(lf->lookup, true, false);
          w.display(lf->label);  // the name chosen in the lookup window
          lookup_field_done(w, lf->label);
        } else if (const DateField* d = date_field(ev);
                   d && ev.is(ui::EventKind::AlertKey) && ev.key == ui::Key::F2) {
          *d->day = DATESELECT(*d->day);
          w.display();
        } else {
          (void)on_event(w, ev);
        }
      }
    }
  }
  // Closing.
  use_.release();
  if (win_) win_->close();
  win_.reset();
  core::GlobalResponse = response_;
  (void)BoundNames::global().pop_frame();
  return core::GlobalResponse;
}

}  // namespace tdx::reports
