// The blanket bid report procedure: its files, view, filter pieces, line check, the start of the
// run, then the steps of each line (brand heading, detail, requirements, comments). The layout is
// blanket_bid_layout.h.
#include "reports/bids/blanket_bid.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/files.h"
#include "core/globals.h"
#include "files/keyed_read.h"
#include "reports/bids/blanket_bid_layout.h"
#include "reports/bids/distributor_lines.h"
#include "reports/bids/quote_brand_heading.h"
#include "reports/bids/quote_letterhead.h"
#include "reports/bids/quote_line.h"
#include "reports/framework/builtin.h"
#include "reports/framework/company_defaults.h"
#include "reports/framework/named_vars.h"
#include "reports/framework/report_run.h"
#include "reports/framework/routing.h"
#include "runtime/expr/filter_text.h"
#include "runtime/text/str.h"
#include "runtime/view/view.h"

namespace tdx::reports {
namespace {

// Handed to ReportRouting in RunBlanketBid; the page title is set separately by BlanketBidTitle,
// so this text stays the same with or without the extension switch.
constexpr const char* kDefaultFaxSubject = "Blanket Bid Rpt";

// Fills in ReportRun's hooks for one run: the files, view, filter, per-record check, layout, named
// variables and the printing of each line; the brand break state kept here makes a brand heading
// print only when the brand changes.
class BlanketBidReport : public ReportRun {
 public:
  // The routing is owned by the caller; RunBlanketBid declares it before the report, so it
  // outlives every use through routing_ and the base's copy.
  BlanketBidReport(bool extended, ReportRouting* routing) : extended_(extended), routing_(routing) {
    set_routing(routing);
  }

 protected:
  // No preview question during the run; preview_chosen reads Glo::PreviewYes instead, so the
  // choice already made before the run decides.
  bool asks_preview() const override { return false; }
  bool preview_chosen() const override { return Glo::PreviewYes != 0; }
  // The filter text names these two globals rather than embedding their values, so both must be
  // bound for it to evaluate.
  Status bind_names() override { return bind_globals({"Glo:BID_ID", "GLO:Manufac"}); }
  std::vector<UsedFile> files() override {
    // COMPANY is read by the letterhead through its own use.
    return {{&PRODBID::file, &PRODBID::Used}, {&COMPBID::file, &COMPBID::Used},
            {&DISTBID::file, &DISTBID::Used}, {&DISTRI::file, &DISTRI::Used},
            {&HEADBID::file, &HEADBID::Used}, {&MANUF::file, &MANUF::Used},
            {&PRODUCT::file, &PRODUCT::Used}, {&SPECSBID::file, &SPECSBID::Used}};
  }
  bool start_of_run() override;
  // PRODBID with its catalog product (outer), its specification line (inner) and the bid header
  // (outer); brand by brand, product code by product code.
  void declare_view(view::View& v) override {
    // The catalog product is matched by brand plus product code, a condition rather than a key.
    v.join_condition(view::View::kPrimary, PRODUCT::file,
                     "PRD:MANUFAC=PRO:MANUFAC AND PRD:PROD_CODE=PRO:PBCODE");
    // Inner join: a bid line without its specification line is dropped from the report.
    v.join_key(view::View::kPrimary, SPECSBID::file, "BY_ID_LINE", {"PRO:BID_ID", "PRO:LINE_NUM"},
               view::Join::Inner);
    v.join_key(view::View::kPrimary, HEADBID::file, "BY_BID_ID", {"PRO:BID_ID"});
    // The filter pins one bid, so lines arrive grouped by brand; print_detail's brand break relies
    // on this, and each brand heading prints once.
    v.set_order("+PRO:BID_ID,+PRO:MANUFAC,+PRO:PBCODE");
  }
  // With extended_ the filter also requires PRO:ExtTerm, so only lines with extension pricing
  // pass.
  Result<std::string> filter() override { return BlanketBidFilter(extended_); }
  // With a distributor, only the lines it quoted.
  int record_status() override {
    // With no distributor every line the view passes is printed.
    if (Glo::Distributor.blank()) return kRecordAccepted;
    const PRO::Record& pro = PRODBID::rec();
    return distributor_quoted(pro.BID_ID, pro.LINE_NUM, Glo::Distributor) ? kRecordAccepted
                                                                          : kRecordFiltered;
  }
  // Built on the first call and reused by every later run in the process.
  const report::Layout& layout() override {
    static const report::Layout l = builtin_layout(kBlanketBidLayout, "blanket_bid.layout");
    return l;
  }
  VarRef resolve(std::string_view name) override;
  Status report_opened(report::Report& rpt) override {
    (void)rpt;
    // The page header prints RPTTITLE, so it is set here from the extension switch.
    RPTTITLE = BlanketBidTitle(extended_);
    return Status::Ok();
  }
  std::string default_job_title() const override { return "BlanketBidRpt"; }
  Status print_detail(report::Report& rpt) override;
  Status closing_totals(report::Report& rpt) override {
    // started() is false when no line printed, so an empty run prints no lone closing rule.
    return brands_.started() ? rpt.print("?MFREND") : Status::Ok();
  }
  std::string read_error_name() const override { return "PRODBID"; }

 private:
  // The Str sizes match the layout's pictures: RPTTITLE @s60, DISTADD and DISTCSZ @s36, COMMLINE1
  // and COMMLINE2 @s121.
  const bool extended_;
  ReportRouting* routing_;

  Letterhead letterhead_;  // the company and COMCSZ
  BrandBreak brands_;
  Str<60> RPTTITLE;
  Str<36> DISTADD, DISTCSZ;
  Str<500> SPECSMSG2;
  Str<121> COMMLINE1, COMMLINE2;
};

// Returning false stops the run; when the letterhead cannot load, nothing is printed.
bool BlanketBidReport::start_of_run() {
  // No alternate company on this report.
  if (!letterhead_.load(kNoCompanyFile, false)) return false;
  if (!Glo::Distributor.blank()) {
    DISTRI::file.clear();
    DISTRI::rec().DISTRI_NAME = Glo::Distributor.raw();
    // When the distributor is not on file, DISTADD and DISTCSZ stay blank and the heading shows
    // only its name, while record_status still limits the lines to those it quoted. Example: CITY
    // "Dayton", STATE "OH", ZIP "45402" give "Dayton, OH 45402"; ZIP is taken raw, so its padding
    // stays.
    if (get_by_key(DISTRI::file, DIS::BY_DISTRI)) {
      const DIS::Record& dis = DISTRI::rec();
      DISTADD = dis.ADDRESS.raw();
      DISTCSZ = std::string(dis.CITY.clipped()) + ", " + std::string(dis.STATE.clipped()) + " " +
                std::string(dis.ZIP.raw());
    }
  }
  return true;
}

// The report's own names are tried first; any other name, such as the COM: fields and COMCSZ, goes
// to the letterhead.
VarRef BlanketBidReport::resolve(std::string_view name) {
  if (VarRef r = find_named_var(name,
                                {
                                    {"RPTTITLE", text_var(RPTTITLE)},
                                    {"DISTADD", text_var(DISTADD)},
                                    {"DISTCSZ", text_var(DISTCSZ)},
                                    {"SPECSMSG2", text_var(SPECSMSG2)},
                                    {"COMMLINE1", text_var(COMMLINE1)},
                                    {"COMMLINE2", text_var(COMMLINE2)},
                                });
      r.valid())
    return r;
  return letterhead_.resolve(name);
}

Status BlanketBidReport::print_detail(report::Report& rpt) {
  const PRO::Record& pro = PRODBID::rec();
  // 1. Brand and product; a brand heading when the brand changes, after the previous brand's
  // closing rule.
  fetch_brand_and_product(pro);
  // A changed brand first closes the previous brand with ?MFREND, then fills the fax header when
  // faxing and prints the new heading; start() records the brand so later lines of it skip this.
  if (brands_.due(pro.MANUFAC)) {
    if (brands_.started()) {
      if (Status s = rpt.print("?MFREND"); !s.ok()) return s;
    }
    if (routing_->faxing()) {
      if (Status s = routing_->fill_fax_header(rpt); !s.ok()) return s;
    }
    if (Status s = rpt.print("?MFRHDR"); !s.ok()) return s;
    brands_.start(pro.MANUFAC);
  }
  // 2. The line.
  if (Status s = rpt.print("?DETAILBAND"); !s.ok()) return s;
  // 3. Its requirements in one message.
  SPECSMSG2 = requirement_message(SPECSBID::rec());
  // Only a non-blank message prints; left() then clip() remove leading and trailing spaces before
  // the text box receives it.
  if (!SPECSMSG2.blank()) {
    SPECSMSG2 = std::string(clip(left(SPECSMSG2.raw())));
    if (Status s = rpt.print("?SPECMSGS2"); !s.ok()) return s;
    SPECSMSG2 = "";
  }
  // 4. Its comment fields, two to a line.
  if (pro.COMMENTS.blank() && pro.COMMENTS2.blank() && pro.COMMENTS3.blank() &&
      pro.COMMENTS4.blank())
    return Status::Ok();
  // The first field of each pair is clipped and the second kept raw. Example: COMMENTS "Net 30"
  // and COMMENTS2 "FOB" give "Net 30 FOB"; a blank first field leaves the line starting with a
  // space.
  COMMLINE1 = std::string(pro.COMMENTS.clipped()) + " " + std::string(pro.COMMENTS2.raw());
  COMMLINE2 = std::string(pro.COMMENTS3.clipped()) + " " + std::string(pro.COMMENTS4.raw());
  return rpt.print("?COMMENTS");
}

}  // namespace

Result<std::string> BlanketBidFilter(bool extended) {
  // The whole filter must fit in 200 characters.
  FilterText f("PRO:BID_ID = Glo:BID_ID and", 200);
  f.append_if(extended, " PRO:ExtTerm and");
  f.append_if(!Glo::Manufac.blank(), " PRO:MANUFAC = GLO:Manufac and");
  return f.text();
}

std::string BlanketBidTitle(bool extended) {
  return extended ? "Blanket Bid Extension Report" : "Blanket Bid Price Report";
}

// Any non-zero extended selects the extension report; the routing and report live only for this
// call, so nothing carries over between runs.
int32_t RunBlanketBid(int32_t extended) {
  ReportRouting routing({true, kDefaultFaxSubject, false});
  BlanketBidReport report(extended != 0, &routing);
  return report.run();
}

}  // namespace tdx::reports
