// The special-format distributor quote report procedure: its files, view and filter, the brand
// break into forms, the start of a form, the steps of each line, and the distributor table that
// ends a form, in that order. The layout is dist_quote_special_layout.h.
#include "reports/bids/dist_quote_special.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/files.h"
#include "core/globals.h"
#include "files/keyed_read.h"
#include "reports/bids/dist_quote_special_layout.h"
#include "reports/bids/quote_brand_heading.h"
#include "reports/bids/quote_distributors.h"
#include "reports/bids/quote_line.h"
#include "reports/framework/builtin.h"
#include "reports/framework/company_defaults.h"
#include "reports/framework/named_vars.h"
#include "reports/framework/report_run.h"
#include "reports/framework/routing.h"
#include "runtime/expr/bound_names.h"
#include "runtime/picture/picture.h"
#include "runtime/view/view.h"

namespace tdx::reports {
namespace {

constexpr const char* kDefaultFaxSubject = "DistrPriceQuoteSpecial";

// Puts Glo:Manufac back when the report procedure ends, however it ends.
class BrandRestore {
 public:
  BrandRestore() : saved_(Glo::Manufac) {}
  ~BrandRestore() { Glo::Manufac = saved_; }
  BrandRestore(const BrandRestore&) = delete;
  BrandRestore& operator=(const BrandRestore&) = delete;
  Str<36>& entered() { return saved_; }

 private:
  Str<36> saved_;
};

class DistQuoteSpecialReport : public ReportRun {
 public:
  DistQuoteSpecialReport(Str<36>& entered_brand, ReportRouting* routing)
      : entered_brand_(entered_brand), routing_(routing) {
    set_routing(routing);
  }

 protected:
  Settings settings() const override {
    Settings s;
    s.file = kSpecialDisplayStringsFile;
    return s;
  }
  // No preview question: the output dialog chose already.
  bool asks_preview() const override { return false; }
  bool preview_chosen() const override { return Glo::PreviewYes != 0; }
  Status bind_names() override;
  std::vector<UsedFile> files() override;
  void declare_view(view::View& v) override;
  Result<std::string> filter() override { return std::string(kDistQuoteSpecialFilter); }
  const report::Layout& layout() override;
  VarRef resolve(std::string_view name) override;
  std::string default_job_title() const override { return "DistQuoteRptSpecial"; }
  Status group_break(report::Report& rpt) override;
  Status print_detail(report::Report& rpt) override;
  Status closing_totals(report::Report& rpt) override;
  std::string read_error_name() const override { return "PRODBID"; }

 private:
  Status start_form(report::Report& rpt);
  Status finish_form(report::Report& rpt);

  Str<36>& entered_brand_;  // the brand as the user entered it (bound for the filter)
  ReportRouting* routing_;

  // Report-local values of the layout.
  Str<100> CPYADDRESS;  // LOC:CPYADDRESS
  Str<36> AGECSZ;
  Str<45> GUARANTEE;      // LOC:GUARANTEE
  Str<300> SPECIALNOTES;  // LOC:SPECIALNOTES
  Str<20> NET;            // LOC:NET
  Str<36> DQ_NAME;        // the distributor row being printed
  Str<25> DQ_CONTACT;

  DistributorList distributors_;  // DQ: the form's distributors, each once, in name order
  BrandBreak forms_;
};

Status DistQuoteSpecialReport::bind_names() {
  Status s = bind_globals({"Glo:BID_ID", "Glo:Manufac"});
  if (!s.ok()) return s;
  return BoundNames::global().bind(
      kSelectedBrandName,
      VarRef::String(entered_brand_.data(), static_cast<uint32_t>(entered_brand_.size())));
}

std::vector<UsedFile> DistQuoteSpecialReport::files() {
  return {{&PRODBID::file, &PRODBID::Used},   {&PRODUCT::file, &PRODUCT::Used},
          {&SPECSBID::file, &SPECSBID::Used}, {&COMPANY::file, &COMPANY::Used},
          {&HEADBID::file, &HEADBID::Used},   {&AGENCY::file, &AGENCY::Used},
          {&MANUF::file, &MANUF::Used},       {&DISTBID::file, &DISTBID::Used},
          {&DISTRI::file, &DISTRI::Used}};
}

// PRODBID with its catalog product (brand and code) and its specification line (bid and line),
// brand by brand, lines in bid line order.
void DistQuoteSpecialReport::declare_view(view::View& v) {
  v.join_key(view::View::kPrimary, PRODUCT::file, "BY_MAN_PRO", {"PRO:MANUFAC", "PRO:PBCODE"},
             view::Join::Outer, view::Cardinality::ToOne);
  v.join_key(view::View::kPrimary, SPECSBID::file, "BY_ID_LINE", {"PRO:BID_ID", "PRO:LINE_NUM"},
             view::Join::Outer, view::Cardinality::ToOne);
  v.set_order("+PRO:MANUFAC,+PRO:BID_LINE");
}

const report::Layout& DistQuoteSpecialReport::layout() {
  static const report::Layout l =
      builtin_layout(kDistQuoteSpecialLayout, "dist_quote_special.layout");
  return l;
}

VarRef DistQuoteSpecialReport::resolve(std::string_view name) {
  return find_named_var(name, {
                                  {"LOC:CPYADDRESS", text_var(CPYADDRESS)},
                                  {"AGECSZ", text_var(AGECSZ)},
                                  {"LOC:GUARANTEE", text_var(GUARANTEE)},
                                  {"LOC:SPECIALNOTES", text_var(SPECIALNOTES)},
                                  {"LOC:NET", text_var(NET)},
                                  {"DQ:NAME", text_var(DQ_NAME)},
                                  {"DQ:CONTACT", text_var(DQ_CONTACT)},
                                  {"GLO:SPECDISTRQUOTERMKS",
                                   VarRef::CString(SpecDistrQuoteRemarks().data(),
                                                   static_cast<uint32_t>(CStr<300>::kSize))},
                              });
}

// A new form before the first line and whenever the brand changes.
Status DistQuoteSpecialReport::group_break(report::Report& rpt) {
  if (!forms_.due(PRODBID::rec().MANUFAC)) return Status::Ok();
  if (forms_.started()) {
    if (Status s = finish_form(rpt); !s.ok()) return s;
  }
  return start_form(rpt);
}

Status DistQuoteSpecialReport::start_form(report::Report& rpt) {
  const PRO::Record& pro = PRODBID::rec();
  // 1. The broker: the first company record (blank when there is none).
  (void)read_company_or_blank();
  const COM::Record& com = COMPANY::rec();
  CPYADDRESS = std::string(com.ADDRESS.clipped()) + ", " + std::string(com.CITY.clipped()) + "  " +
               std::string(com.STATE.clipped()) + "  " + std::string(com.ZIP.clipped());
  // 2. The bid and its agency.
  HEADBID::file.clear();
  HEADBID::rec().BID_ID = Glo::BID_ID.raw();
  (void)get_or_clear(HEADBID::file, HEA::BY_BID_ID);
  AGENCY::file.clear();
  AGENCY::rec().AGENCY_NAME = HEADBID::rec().BID_AGENCY.raw();
  (void)get_or_clear(AGENCY::file, AGE::BY_AGENCY);
  AGECSZ = agency_city_line(AGENCY::rec());
  // 3. The form's brand.
  Glo::Manufac = pro.MANUFAC.raw();
  MANUF::file.clear();
  MANUF::rec().MANUF_NAME = Glo::Manufac.raw();
  (void)get_or_clear(MANUF::file, MAN::BY_MANUF);
  // 4. Its special notes.
  SPECIALNOTES = SpecialNotes(MANUF::file.memo(MAN::COMMENTS_MEMO));
  // 5. The price guarantee.
  const std::string guaranteed = std::string(
      clip(left(format_picture(Value(static_cast<long long>(pro.TERMOFGUAN)), "@d2b"))));
  GUARANTEE = guaranteed + "  " + std::string(pro.GUANT.clipped());
  // 6. A new distributor list.
  distributors_.clear();
  // 7. The fax job's subject.
  if (routing_->faxing()) {
    if (Status s = routing_->fill_fax_header(rpt); !s.ok()) return s;
  }
  // 8. The heading.
  Status s = rpt.print("?FORMHEAD");
  forms_.start(pro.MANUFAC);
  return s;
}

// The line: its allowance column, its distributors into the form's list (with the contacts of
// every entry from DISTRI), the grid row.
Status DistQuoteSpecialReport::print_detail(report::Report& rpt) {
  const PRO::Record& pro = PRODBID::rec();
  NET = allowance_column(pro);
  distributors_.add_line(pro.BID_ID, pro.LINE_NUM);
  distributors_.fill_contacts();
  return rpt.print("?LINE");
}

Status DistQuoteSpecialReport::finish_form(report::Report& rpt) {
  Status s = rpt.print("?DISTHEAD");
  for (const QuotedDistributor& d : distributors_.entries()) {
    if (!s.ok()) break;
    DQ_NAME = d.name;
    DQ_CONTACT = d.contact;
    s = rpt.print("?DISTROW");
  }
  return s;
}

Status DistQuoteSpecialReport::closing_totals(report::Report& rpt) {
  return forms_.started() ? finish_form(rpt) : Status::Ok();
}

}  // namespace

CStr<300>& SpecDistrQuoteRemarks() {
  static CStr<300> remarks;
  return remarks;
}

std::string SpecialNotes(const std::string& comments) {
  if (!brand_comments_given(comments)) return {};
  const auto pieces = brand_comment_lines(comments);
  std::string notes(clip(pieces[0]));
  for (size_t i = 1; i < pieces.size(); ++i)
    if (!is_blank(pieces[i])) notes += "  " + std::string(clip(pieces[i]));
  return notes;
}

int32_t RunDistQuoteSpecial() {
  BrandRestore brand;
  ReportRouting routing({true, kDefaultFaxSubject, true});
  DistQuoteSpecialReport report(brand.entered(), &routing);
  return report.run();
}

}  // namespace tdx::reports
