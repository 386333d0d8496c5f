// The distributor quote report procedure: its files, view, filter pieces, line checks, the
// start of the run, the changes before the first page, the steps of each line, the brand
// heading and the comments, in that order. What it shares with the other brand letters (the
// letterhead, the brand heading's pieces, the line's figures and requirements, the history of
// a line, the comments) is in the quote pieces (quote_*.h); the layout is dist_quote_layout.h.
#include "reports/bids/dist_quote.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files.h"
#include "core/globals.h"
#include "files/file_use.h"
#include "files/keyed_read.h"
#include "reports/bids/dist_quote_layout.h"
#include "reports/bids/distributor_lines.h"
#include "reports/bids/quote_brand_heading.h"
#include "reports/bids/quote_comments.h"
#include "reports/bids/quote_history.h"
#include "reports/bids/quote_letterhead.h"
#include "reports/bids/quote_line.h"
#include "reports/framework/builtin.h"
#include "reports/framework/company_defaults.h"
#include "reports/framework/named_vars.h"
#include "reports/framework/report_run.h"
#include "reports/framework/routing.h"
#include "runtime/text/str.h"
#include "runtime/view/view.h"

namespace tdx::reports {
namespace {

constexpr const char* kDefaultFaxSubject = "Dist Quote Rpt";

constexpr std::string_view kLongestTitle =
    "Bid Extension with Extended Description and Dist Item Code w/History";
static_assert(kLongestTitle.size() == 68);

// The title from "Print Extended Description", "Print Dist. ProdCode", "Extension Information"
// and "Print Bid History".
std::string_view report_title(bool detail, bool dist_prod, bool extended, bool history) {
  if (detail) {
    if (dist_prod) {
      if (extended)
        return history ? kLongestTitle
                       : "Bid Extension with Extended Description and Dist Item Code";
      return history ? "Bid Quotation with Extended Description and Dist Item Code w/History"
                     : "Bid Quotation with Extended Description and Dist Item Code";
    }
    if (extended)
      return history ? "Bid Extension with Extended Description w/History"
                     : "Bid Extension with Extended Description";
    return history ? "Bid Quotation with Extended Description w/History"
                   : "Bid Quotation with Extended Description";
  }
  if (dist_prod)
    return history ? "Bid Quotation with Distributor Item Code w/History"
                   : "Bid Quotation with Distributor Item Code";
  return history ? "Bid Quotation with History" : "Bid Quotation";
}

class DistQuoteReport : public ReportRun {
 public:
  DistQuoteReport(const DistQuoteSwitches& sw, ReportRouting* routing)
      : extended_(sw.extended != 0),
        bold_prices_(sw.bold_prices != 0),
        discontinued_(sw.discontinued != 0),
        routing_(routing) {
    set_routing(routing);
  }

 protected:
  // Start of the run: the company record (or the message that ends the run), the alternate
  // company, COMCSZ and the distributor's bid id.
  bool start_of_run() override;
  bool asks_preview() const override { return false; }
  bool preview_chosen() const override { return Glo::PreviewYes != 0; }
  Status bind_names() override;
  std::vector<UsedFile> files() override;
  void declare_view(view::View& v) override;
  Result<std::string> filter() override;
  int record_status() override;
  const report::Layout& layout() override;
  VarRef resolve(std::string_view name) override;
  Status report_opened(report::Report& rpt) override;
  std::string default_job_title() const override { return "DistQuoteRpt"; }
  Status print_detail(report::Report& rpt) override;
  std::string read_error_name() const override { return "PRODBID"; }

 private:
  Status brand_heading(report::Report& rpt);
  Status comments(report::Report& rpt);
  Status message(report::Report& rpt) { return rpt.print("?MESSAGE"); }
  void distributor_bid_id();

  const bool extended_, bold_prices_, discontinued_;
  ReportRouting* routing_;

  // Report-local values of the layout.
  Str<68> RPTTITLE;
  Str<36> AGECSZ;
  Str<120> COMMENTS1;
  Str<250> MFRCOMMENTS;
  Str<12> BDI_DISTBIDID;   // LOC:BDI:DISTBIDID
  Str<178> PRODDESC;       // LOC:PRODDESC
  Str<15> MDP_DISTR_CODE;  // LOC:MDP:DISTR_CODE
  Str<4> APPX;
  Str<2> UNIT, FUNIT, UNITS;
  Str<11> NET;  // the longest billing text, "OFF INVOICE"
  Str<1000> SPECMSG2, ALLCOMMENTS;

  Letterhead letterhead_;  // the broker's "From:" block for this run (never written back)
  LineHistory history_;
  BrandBreak brands_;
};

bool DistQuoteReport::start_of_run() {
  if (!letterhead_.load(kNoCompanyFile, GLO::AlternateCompany != 0)) return false;
  // The fax job file is opened by the routing when the report opens.
  if (!Glo::Distributor.blank() && DistBidIdRequested() != 0) distributor_bid_id();
  return true;
}

// The bid id of the distributor the quote is addressed to: the first non-blank one of its
// DISTBID records of the bid (another distributor's id is never shown on this quote).
void DistQuoteReport::distributor_bid_id() {
  FileUse use(DISTBID::file, DISTBID::Used);
  if (!use.ok()) return;
  BDI::Record& bdi = DISTBID::rec();
  DISTBID::file.clear();
  bdi.BID_ID = Glo::BID_ID.raw();
  for (KeyRange bid(DISTBID::file, BDI::BY_ID_LINE, 1); bid.next();) {
    if (bdi.DISTRIBUTOR == Glo::Distributor && !bdi.DISTBIDID.blank()) {
      BDI_DISTBIDID = bdi.DISTBIDID.raw();
      break;
    }
  }
}

Status DistQuoteReport::bind_names() {
  return bind_globals(
      {"Glo:Manufac", "Glo:Distributor", "Glo:ProdCode", "Glo:Division", "Glo:BID_ID"});
}

std::vector<UsedFile> DistQuoteReport::files() {
  return {{&PRODBID::file, &PRODBID::Used}, {&SPECSBID::file, &SPECSBID::Used},
          {&HEADBID::file, &HEADBID::Used}, {&PRODUCT::file, &PRODUCT::Used},
          {&MANUF::file, &MANUF::Used},     {&DISTBID::file, &DISTBID::Used},
          {&COMPBID::file, &COMPBID::Used}, {&AGENCY::file, &AGENCY::Used},
          {&MDPRODS::file, &MDPRODS::Used}, {&PBComm::file, &PBComm::Used},
          {&StdComm::file, &StdComm::Used}};
}

// PRODBID, its specification line (inner) and, under that, the bid header; brand by brand,
// then the specification's alternate sequence, line, non-alternate first, product code.
void DistQuoteReport::declare_view(view::View& v) { declare_quote_view(v); }

Result<std::string> DistQuoteReport::filter() { return DistQuoteFilter(extended_); }

// The line check: discontinued products (unless they are asked for) and, with a distributor,
// the lines that distributor quoted.
int DistQuoteReport::record_status() {
  const PRO::Record& pro = PRODBID::rec();
  if (!discontinued_ && product_discontinued(pro)) return kRecordFiltered;
  if (!Glo::Distributor.blank() && !distributor_quoted(pro.BID_ID, pro.LINE_NUM, Glo::Distributor))
    return kRecordFiltered;
  return kRecordAccepted;
}

const report::Layout& DistQuoteReport::layout() {
  static const report::Layout l = builtin_layout(kDistQuoteLayout, "dist_quote.layout");
  return l;
}

VarRef DistQuoteReport::resolve(std::string_view name) {
  if (VarRef r = find_named_var(name,
                                {
                                    {"RPTTITLE", text_var(RPTTITLE)},
                                    {"AGECSZ", text_var(AGECSZ)},
                                    {"COMMENTS1", text_var(COMMENTS1)},
                                    {"MFRCOMMENTS", text_var(MFRCOMMENTS)},
                                    {"LOC:BDI:DISTBIDID", text_var(BDI_DISTBIDID)},
                                    {"LOC:PRODDESC", text_var(PRODDESC)},
                                    {"LOC:MDP:DISTR_CODE", text_var(MDP_DISTR_CODE)},
                                    {"LOC:APPX", text_var(APPX)},
                                    {"LOC:UNIT", text_var(UNIT)},
                                    {"LOC:FUNIT", text_var(FUNIT)},
                                    {"LOC:UNITS", text_var(UNITS)},
                                    {"LOC:NET", text_var(NET)},
                                    {"SPECMSG2", text_var(SPECMSG2)},
                                    {"LOC:ALLCOMMENTS", text_var(ALLCOMMENTS)},
                                });
      r.valid())
    return r;
  if (VarRef r = history_.resolve(name); r.valid()) return r;
  return letterhead_.resolve(name);
}

// Before the first page: brand wording, price weights, the heading's "To:", the header's
// distributor bid id.
Status DistQuoteReport::report_opened(report::Report& rpt) {
  RPTTITLE = report_title(Glo::Detail != 0, GLO::PrintDistProd != 0, extended_, Glo::History != 0);
  Status s;
  if (GLO::Pellam != 0) {
    for (auto [label, text] : {std::pair{"?MfrLabel", "Brand:"},
                               {"?MfrBidLabel", "Brand Bid#:"},
                               {"?MfrCommentsLabel", "Brand Comments:"},
                               {"?HistMfrLabel", "Brand Name"},
                               {"?MfrRefLabel", "Brand Ref#"}})
      if (s.ok()) s = rpt.set_text(label, text);
  }
  if (!bold_prices_ && s.ok()) {
    s = regular_weight(rpt, {"?PRO:PRICE", "?PRO:FPRICE", "?PRO:ALLOW", "?LOC:UNIT", "?LOC:FUNIT",
                             "?PRO:ALLOWUM", "?LOC:NET", "?PRO:EXTPRICE", "?PRO:EXTFPRICE",
                             "?PRO:EXTALLOW", "?PRO:EXTUM", "?PRO:EXTFUM", "?PRO:EXTALLOWUM"});
  }
  const bool to_shown = !Glo::Distributor.blank() && Glo::History != 0;
  if (s.ok()) s = rpt.set_hidden("?MfrHdrTo", !to_shown);
  if (s.ok()) s = rpt.set_hidden("?MfrHdrToName", !to_shown);
  if (Glo::Distributor.blank()) {
    if (s.ok()) s = rpt.set_hidden("?DistBidIDText", true);
    if (s.ok()) s = rpt.set_hidden("?LOC:BDI:DISTBIDID", true);
  } else if (DistBidIdRequested() == 0) {
    if (s.ok()) s = rpt.set_hidden("?DistBidIDText", true);
  }
  // The fax job record is created by the routing once these changes are made.
  return s;
}

Status DistQuoteReport::print_detail(report::Report& rpt) {
  const PRO::Record& pro = PRODBID::rec();
  const SPE::Record& spe = SPECSBID::rec();
  PRD::Record& prd = PRODUCT::rec();

  // 1. Brand and product; a new brand heading when the brand changes.
  fetch_brand_and_product(pro);
  if (brands_.due(pro.MANUFAC)) {
    Status s = brand_heading(rpt);
    if (!s.ok()) return s;
  }
  // 2. The award number goes with extension pricing.
  if (extended_) {
    Status s = rpt.set_hidden("?AwardLabel", false);
    if (s.ok()) s = rpt.set_hidden("?PRO:MFRAWARD", false);
    if (!s.ok()) return s;
  }
  // 3. Description and the distributor's product code.
  PRODDESC = product_description(pro, PRODUCT::file.memo(PRD::EXTND_DESCR_MEMO));
  MDP_DISTR_CODE = "";
  if (GLO::PrintDistProd != 0) {
    MDPRODS::file.clear();
    MDPRODS::rec().MANUF = pro.MANUFAC.raw();
    MDPRODS::rec().MANUF_PCODE = pro.PBCODE.raw();
    MDPRODS::rec().DISTR = Glo::Distributor.raw();
    if (get_by_key(MDPRODS::file, MDP::MFRPRDDSTKEY))
      MDP_DISTR_CODE = MDPRODS::rec().DISTR_PCODE.raw();
  }
  // 4. Approximate, units, billing.
  APPX = approx_text(pro);
  UNIT = unit_text(pro.UNIT.clipped());
  FUNIT = unit_text(pro.FUNIT.clipped());
  UNITS = unit_text(pro.UNITS.clipped());
  NET = billing_text(pro.NET.clipped());
  // 5. The discontinued mark.
  Status s = rpt.set_hidden("?Discontinued", !(discontinued_ && flag_yes(prd.DISCONTINUED)));
  // 6. The line; the page header's group comes back after it.
  if (s.ok()) s = rpt.print("?DETAILBAND");
  if (s.ok()) s = rpt.set_hidden("?HEADERGROUP", false);
  if (!s.ok()) return s;
  // 7. Alternate product.
  if (flag_yes(pro.ALT_PROD)) {
    SPECMSG2 = "*** Alternate Product ***";
    if (s = message(rpt); !s.ok()) return s;
  }
  // 8. Requirements of the specification line, in one message.
  SPECMSG2 = requirement_message(spe);
  if (!SPECMSG2.blank()) {
    if (s = message(rpt); !s.ok()) return s;
  }
  // 9. Approved brands.
  SPECMSG2 = "";
  if (!Glo::Brand.blank() && !spe.APPROVED_BRANDS.blank()) {
    SPECMSG2 = approved_brands_message(spe);
    if (s = message(rpt); !s.ok()) return s;
  }
  // 10. Extension pricing.
  if (extended_) {
    if (s = rpt.print("?EXTENSION"); !s.ok()) return s;
  }
  // 11. History.
  if (Glo::History != 0) {
    if (s = history_.print(rpt, *view(), {GLO::HistFOB != 0, true, 20}); !s.ok()) return s;
  }
  // 12. Comments.
  if (s = comments(rpt); !s.ok()) return s;
  // 13. Separator.
  return rpt.print("?SEPARATOR");
}

// The letter-style heading of a brand: agency, notes, brand comments, then ?MFRHDR and the notes
// band ?MFRHDR2.
Status DistQuoteReport::brand_heading(report::Report& rpt) {
  // 1. The agency; 2. its city line and the bid's notes.
  (void)locate_bid_agency(HEADBID::rec());
  AGECSZ = agency_city_line(AGENCY::rec());
  COMMENTS1 = bid_notes_line(HEADBID::file.memo(HEA::NOTES_MEMO));
  // 3. The brand's comments, four lines of 60 characters.
  const std::string& mfr = MANUF::file.memo(MAN::COMMENTS_MEMO);
  if (brand_comments_given(mfr)) {
    const auto lines = brand_comment_lines(mfr);
    MFRCOMMENTS = lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n" + lines[3];
    Status s =
        rpt.set_text("?MfrCommentsLabel", GLO::Pellam != 0 ? "Brand Comments:" : "Mfr Comments:");
    if (!s.ok()) return s;
  } else {
    MFRCOMMENTS = "";
    if (Status s = rpt.set_text("?MfrCommentsLabel", ""); !s.ok()) return s;
  }
  // 4. The heading takes the room of the page header's group when it begins a page.
  if (Status s = place_brand_heading(rpt, "?HEADERGROUP", "?MFRHDR", -250); !s.ok()) return s;
  // 5. The fax job's subject.
  if (routing_->faxing()) {
    Status s = routing_->fill_fax_header(rpt);
    if (!s.ok()) return s;
  }
  // 6. The heading and its notes.
  Status s = rpt.print("?MFRHDR");
  if (s.ok()) s = rpt.print("?MFRHDR2");
  brands_.start(PRODBID::rec().MANUFAC);
  return s;
}

// The line's standard comments, one a line, then its four comment fields.
Status DistQuoteReport::comments(report::Report& rpt) {
  ALLCOMMENTS = line_comments(PRODBID::rec());
  if (ALLCOMMENTS.blank()) return Status::Ok();
  return print_italic(rpt, "?COMMENTS", "?LOC:ALLCOMMENTS");
}

}  // namespace

Result<std::string> DistQuoteFilter(bool extended) {
  return quote_filter("PRO:BID_ID = Glo:BID_ID and", !Glo::Minority.blank(), extended);
}

uint8_t& DistBidIdRequested() {
  static uint8_t requested = 0;  // GLO:DISTBIDIDREQ
  return requested;
}

int32_t RunDistQuote(const DistQuoteSwitches& switches) {
  ReportRouting routing({true, kDefaultFaxSubject, false});
  DistQuoteReport report(switches, &routing);
  return report.run();
}

}  // namespace tdx::reports
