// The price authorization report procedure: its files, view, filter pieces, line check, the
// start of the run, the changes before the first page, the steps of each line, the brand
// heading and the brand's end, in that order. What it shares with the distributor quote is in
// the quote pieces (quote_*.h); the layout is price_auth_layout.h.
#include "reports/bids/price_auth.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/files.h"
#include "core/globals.h"
#include "files/file_use.h"
#include "files/keyed_read.h"
#include "reports/bids/distributor_lines.h"
#include "reports/bids/price_auth_layout.h"
#include "reports/bids/quote_brand_heading.h"
#include "reports/bids/quote_comments.h"
#include "reports/bids/quote_distributors.h"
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

constexpr const char* kDefaultFaxSubject = "Mfr Price Auth";

// The bands of a product's block that "Product Breaks" keeps with the band after them. The
// divider ends the block and is not kept: kept with the next product's detail band it would
// chain every block of a brand into one, which no page holds, and nothing would be kept.
constexpr const char* kBlockBands[] = {"?DETAILBAND", "?EXTINFODTL", "?HISTORY",  "?OTHERDTL",
                                       "?SPECMSGS",   "?SPECMSGS2",  "?COMMENTS", "?HISTNOTES"};

// CLIP(city) & ", " & state & " " & zip of an addressee.
std::string city_line(const Str<20>& city, const Str<2>& state, const Str<10>& zip) {
  return std::string(city.clipped()) + ", " + std::string(state.raw()) + " " +
         std::string(zip.raw());
}

class PriceAuthReport : public ReportRun {
 public:
  PriceAuthReport(const PriceAuthSwitches& sw, ReportRouting* routing)
      : extended_(sw.extended != 0),
        bold_prices_(sw.bold_prices != 0),
        comp_comments_(sw.comp_comments != 0),
        discontinued_(sw.discontinued != 0),
        product_breaks_(sw.product_breaks != 0),
        routing_(routing) {
    set_routing(routing);
  }

 protected:
  // Start of the run: an entered distributor must have quoted on the bid (else the run ends
  // without a word), then the company record (or the message that ends the run), the alternate
  // company and COMCSZ.
  bool start_of_run() override;
  bool asks_preview() const override { return false; }
  bool preview_chosen() const override { return Glo::PreviewYes != 0; }
  Status bind_names() override;
  std::vector<UsedFile> files() override;
  void declare_view(view::View& v) override { declare_quote_view(v); }
  Result<std::string> filter() override { return PriceAuthFilter(extended_); }
  int record_status() override;
  const report::Layout& layout() override;
  VarRef resolve(std::string_view name) override;
  Status report_opened(report::Report& rpt) override;
  std::string default_job_title() const override { return "MfrPriceAuthRpt"; }
  Status print_detail(report::Report& rpt) override;
  // The last brand's end.
  Status closing_totals(report::Report& rpt) override;
  std::string read_error_name() const override { return "PRODBID"; }

 private:
  Status brand_heading(report::Report& rpt);
  Status brand_end(report::Report& rpt);
  void addressee();
  Status short_message(report::Report& rpt, std::string_view text);
  Status comments(report::Report& rpt);

  const bool extended_, bold_prices_, comp_comments_, discontinued_, product_breaks_;
  ReportRouting* routing_;

  // Report-local values of the layout.
  Str<60> RPTTITLE;
  Str<36> AGECSZ;
  Str<120> COMMENTS1;
  Str<178> PRODDESC;                       // LOC:PRODDESC
  Str<36> TO, ADDRESS, CSZ, CONTACT, MFR;  // LOC:TO, LOC:ADDRESS, LOC:CSZ, LOC:CONTACT, LOC:MFR
  Str<3> BOND;
  Str<60> MFRCOMMENT[4];
  Str<55> SPECMSG;
  Str<500> SPECSMSG2;
  Str<80> OTHER;  // LOC:OTHER
  Str<1000> ALLCOMMENTS;

  Letterhead letterhead_;
  LineHistory history_;
  BrandBreak brands_;
  DistributorList distributors_;  // of the brand now printing
  bool comments_label_hidden_ = false;
};

bool PriceAuthReport::start_of_run() {
  if (!Glo::Distributor.blank() && !distributor_quoted_bid(Glo::BID_ID, Glo::Distributor))
    return false;
  return letterhead_.load(kNoCompanyFile, GLO::AlternateCompany != 0);
}

// Whether the entered distributor has a DISTBID record on the bid.
Status PriceAuthReport::bind_names() {
  return bind_globals(
      {"Glo:Manufac", "Glo:Distributor", "Glo:ProdCode", "Glo:Division", "Glo:BID_ID"});
}

std::vector<UsedFile> PriceAuthReport::files() {
  return {{&PRODBID::file, &PRODBID::Used}, {&SPECSBID::file, &SPECSBID::Used},
          {&HEADBID::file, &HEADBID::Used}, {&PRODUCT::file, &PRODUCT::Used},
          {&MANUF::file, &MANUF::Used},     {&DISTBID::file, &DISTBID::Used},
          {&COMPBID::file, &COMPBID::Used}, {&AGENCY::file, &AGENCY::Used},
          {&MDPRODS::file, &MDPRODS::Used}, {&PBComm::file, &PBComm::Used},
          {&StdComm::file, &StdComm::Used}, {&SALESREP::file, &SALESREP::Used},
          {&MFRDIST::file, &MFRDIST::Used}};
}

// The line check: only discontinued products, unless they are asked for.
int PriceAuthReport::record_status() {
  if (!discontinued_ && product_discontinued(PRODBID::rec())) return kRecordFiltered;
  return kRecordAccepted;
}

const report::Layout& PriceAuthReport::layout() {
  static const report::Layout l = builtin_layout(kPriceAuthLayout, "price_auth.layout");
  return l;
}

VarRef PriceAuthReport::resolve(std::string_view name) {
  if (VarRef r = find_named_var(name,
                                {
                                    {"RPTTITLE", text_var(RPTTITLE)},
                                    {"AGECSZ", text_var(AGECSZ)},
                                    {"COMMENTS1", text_var(COMMENTS1)},
                                    {"LOC:PRODDESC", text_var(PRODDESC)},
                                    {"LOC:TO", text_var(TO)},
                                    {"LOC:ADDRESS", text_var(ADDRESS)},
                                    {"LOC:CSZ", text_var(CSZ)},
                                    {"LOC:CONTACT", text_var(CONTACT)},
                                    {"LOC:MFR", text_var(MFR)},
                                    {"BOND", text_var(BOND)},
                                    {"MFRCOMMENT_1", text_var(MFRCOMMENT[0])},
                                    {"MFRCOMMENT_2", text_var(MFRCOMMENT[1])},
                                    {"MFRCOMMENT_3", text_var(MFRCOMMENT[2])},
                                    {"MFRCOMMENT_4", text_var(MFRCOMMENT[3])},
                                    {"SPECMSG", text_var(SPECMSG)},
                                    {"SPECSMSG2", text_var(SPECSMSG2)},
                                    {"LOC:OTHER", text_var(OTHER)},
                                    {"LOC:ALLCOMMENTS", text_var(ALLCOMMENTS)},
                                });
      r.valid())
    return r;
  if (VarRef r = history_.resolve(name); r.valid()) return r;
  return letterhead_.resolve(name);
}

// Before the first page: title, brand wording's "Brand:" row, price weights, extension
// headings, product breaks. (The brand wording of the texts is declared in the layout; the fax
// job record is created by the routing once these changes are made.)
Status PriceAuthReport::report_opened(report::Report& rpt) {
  RPTTITLE = PriceAuthTitle(GLO::Pellam != 0, Glo::History != 0, extended_);
  Status s;
  if (GLO::Pellam != 0) {
    s = rpt.set_hidden("?BrandLabel", false);
    if (s.ok()) s = rpt.set_hidden("?LOC:MFR", false);
  }
  if (!bold_prices_ && s.ok()) {
    s = regular_weight(rpt, {"?PRO:PRICE", "?PRO:FPRICE", "?PRO:ALLOW", "?PRO:UNIT", "?PRO:FUNIT",
                             "?PRO:ALLOWUM", "?PRO:NET", "?PRO:EXTPRICE", "?PRO:EXTFPRICE",
                             "?PRO:EXTALLOW", "?PRO:EXTUM", "?PRO:EXTFUM", "?PRO:EXTALLOWUM"});
  }
  if (extended_) {
    report::FontStyle bold;
    bold.bold = true;
    for (const char* label :
         {"?RPTTITLE", "?ExtHead1", "?ExtHead2", "?ExtHead3", "?ExtHead4", "?ExtHead5"})
      if (s.ok()) s = rpt.set_font_style(label, bold);
  }
  if (product_breaks_) {
    for (const char* band : kBlockBands)
      if (s.ok()) s = rpt.set_keep_with_next(band, true);
  }
  return s;
}

Status PriceAuthReport::print_detail(report::Report& rpt) {
  const PRO::Record& pro = PRODBID::rec();
  const SPE::Record& spe = SPECSBID::rec();
  const PRD::Record& prd = PRODUCT::rec();

  // 1. Brand and product; the previous brand's end and a new heading when the brand changes.
  fetch_brand_and_product(pro);
  if (brands_.due(pro.MANUFAC)) {
    Status s = brands_.started() ? brand_end(rpt) : Status::Ok();
    if (s.ok()) s = brand_heading(rpt);
    if (!s.ok()) return s;
  }
  // 2. Description.
  PRODDESC = product_description(pro, PRODUCT::file.memo(PRD::EXTND_DESCR_MEMO));
  // 3. Award number, discontinued mark, UPC label.
  const bool award = Glo::History != 0 && !pro.MFRAWARD.blank();
  Status s = rpt.set_hidden("?AwardLabel", !award);
  if (s.ok()) s = rpt.set_hidden("?PRO:MFRAWARD", !award);
  if (s.ok()) s = rpt.set_hidden("?Discontinued", !(discontinued_ && flag_yes(prd.DISCONTINUED)));
  if (s.ok()) s = rpt.set_hidden("?UPCLabel", prd.UPC_CODE.blank());
  // 4. The line; the page header's group comes back after it.
  if (s.ok()) s = rpt.print("?DETAILBAND");
  if (s.ok()) s = rpt.set_hidden("?HEADERGROUP", false);
  if (!s.ok()) return s;
  // 5. Alternate product.
  if (flag_yes(pro.ALT_PROD)) {
    if (s = short_message(rpt, "*** Alternate Product ***"); !s.ok()) return s;
  }
  // 6. Requirements, then approved brands, each left-aligned in the message band.
  SPECSMSG2 = left(requirement_message(spe));
  if (!SPECSMSG2.blank()) {
    if (s = rpt.print("?SPECMSGS2"); !s.ok()) return s;
  }
  SPECSMSG2 = "";
  if (Glo::Brand == "Y" && !spe.APPROVED_BRANDS.blank()) {
    SPECSMSG2 = left(approved_brands_message(spe));
    if (s = rpt.print("?SPECMSGS2"); !s.ok()) return s;
  }
  // 7. History.
  if (Glo::History != 0) {
    s = history_.print(rpt, *view(), {GLO::HistFOB != 0, comp_comments_, 60});
    if (!s.ok()) return s;
  }
  // 8. Award line and extension pricing.
  if (extended_ && !pro.MFRAWARD.blank()) {
    OTHER = "Mfr. Award #:  " + std::string(pro.MFRAWARD.raw());
    if (s = rpt.print("?OTHERDTL"); !s.ok()) return s;
  }
  if (extended_) {
    if (s = rpt.print("?EXTINFODTL"); !s.ok()) return s;
  }
  // 9. Comments.
  if (s = comments(rpt); !s.ok()) return s;
  // 10. The distributors quoting the line, for the brand's list.
  distributors_.add_line_by_link(pro.BID_LINE, pro.MANUFAC);
  // 11. Divider.
  return rpt.print("?DIVIDER");
}

// The letter heading of a brand: agency, addressee, notes, the brand's comments, then ?MFRHDR
// and the notes band ?MFRHDR2.
Status PriceAuthReport::brand_heading(report::Report& rpt) {
  const HEA::Record& hea = HEADBID::rec();
  // 1.-3. Agency, addressee, agency city line, notes, palletizing.
  (void)locate_bid_agency(hea);
  addressee();
  AGECSZ = agency_city_line(AGENCY::rec());
  COMMENTS1 = bid_notes_line(HEADBID::file.memo(HEA::NOTES_MEMO));
  BOND = flag_yes(hea.PALLETIZE) ? "YES" : "NO ";
  // 4. The brand's comments in four lines, labelled only when there are any.
  const std::string& mfr = MANUF::file.memo(MAN::COMMENTS_MEMO);
  const auto lines = brand_comment_lines(mfr);
  for (size_t i = 0; i < lines.size(); ++i) MFRCOMMENT[i] = lines[i];
  Status s = rpt.set_text("?MfrCommentsLabel", is_blank(mfr) ? "" : "Mfr Comments:");
  // 5. The heading takes the room of the page header's group when it begins a page.
  if (s.ok()) s = place_brand_heading(rpt, "?HEADERGROUP", "?MFRHDR", -350);
  // 6. The fax job's subject.
  if (s.ok() && routing_->faxing()) s = routing_->fill_fax_header(rpt);
  // 7. The heading and its notes.
  if (s.ok()) s = rpt.print("?MFRHDR");
  if (s.ok()) s = rpt.print("?MFRHDR2");
  brands_.start(PRODBID::rec().MANUFAC);
  return s;
}

// To whom the letter goes: under brand wording the bid's sales representative (the brand's name
// then prints beside "Brand:"), otherwise the brand with its first contact.
void PriceAuthReport::addressee() {
  const MAN::Record& man = MANUF::rec();
  if (GLO::Pellam != 0) {
    SAL::Record& sal = SALESREP::rec();
    SALESREP::file.clear();
    sal.SALES_REP = HEADBID::rec().SALES_REP.raw();
    (void)get_or_clear(SALESREP::file, SAL::BY_SALES_REP);
    TO = sal.SALES_REP.raw();
    ADDRESS = sal.ADDRESS.raw();
    CONTACT = sal.CONTACT.raw();
    CSZ = city_line(sal.CITY, sal.STATE, sal.ZIP);
    MFR = man.MANUF_NAME.raw();
  } else {
    TO = man.MANUF_NAME.raw();
    ADDRESS = man.ADDRESS.raw();
    CSZ = city_line(man.CITY, man.STATE, man.ZIP);
    CONTACT = man.CONTACT1.raw();
  }
}

// The end of a brand: its distributors to be quoted, when there are any, and the signature.
Status PriceAuthReport::brand_end(report::Report& rpt) {
  Status s;
  if (!distributors_.empty()) {
    report::FontStyle underline;
    underline.underline = true;
    s = rpt.set_font_style("?SPECMSG", underline);
    if (s.ok()) s = short_message(rpt, "Distributors To Be Quoted:");
    if (s.ok()) s = rpt.set_font_style("?SPECMSG", report::FontStyle{});
    for (const QuotedDistributor& d : distributors_.entries())
      if (s.ok()) s = short_message(rpt, left(distributor_with_id(d)));
  }
  distributors_.clear();
  if (s.ok()) s = rpt.print("?SIGNATURE");
  return s;
}

Status PriceAuthReport::closing_totals(report::Report& rpt) {
  return brands_.started() ? brand_end(rpt) : Status::Ok();
}

Status PriceAuthReport::short_message(report::Report& rpt, std::string_view text) {
  SPECMSG = text;
  return rpt.print("?SPECMSGS");
}

// The line's comments in italic; the "Comments:" label goes with the first comments band of the
// run only.
Status PriceAuthReport::comments(report::Report& rpt) {
  ALLCOMMENTS = line_comments(PRODBID::rec());
  if (ALLCOMMENTS.blank()) return Status::Ok();
  Status s = print_italic(rpt, "?COMMENTS", "?LOC:ALLCOMMENTS");
  if (s.ok() && !comments_label_hidden_) {
    s = rpt.set_hidden("?CommentsLabel", true);
    comments_label_hidden_ = true;
  }
  return s;
}

}  // namespace

Result<std::string> PriceAuthFilter(bool extended) {
  return quote_filter("PRO:BID_ID = GLO:Bid_ID and", Glo::Minority == "Y", extended);
}

std::string_view PriceAuthTitle(bool brand_wording, bool history, bool extended) {
  if (brand_wording) {
    if (history)
      return extended ? "Bid Price/Extension with History" : "Bid Price/Authorization with History";
    return extended ? "Bid Price/Extension" : "Bid Price/Authorization";
  }
  if (history)
    return extended ? "Request for Bid Price/Extension with History"
                    : "Request for Bid Price/Authorization with History";
  return extended ? "Request for Bid Price/Extension" : "Request for Bid Price/Authorization";
}

int32_t RunPriceAuth(const PriceAuthSwitches& switches) {
  ReportRouting routing({true, kDefaultFaxSubject, false});
  PriceAuthReport report(switches, &routing);
  return report.run();
}

}  // namespace tdx::reports
