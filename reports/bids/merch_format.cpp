// The merchandising format report procedure: its files, view, filter pieces, line check, the
// start of the run, the signature before the first page, then the steps of each line (bid group,
// comments, distributor, distributor item code, detail and extension). The layout is
// merch_format_layout.h.
#include "reports/bids/merch_format.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/files.h"
#include "core/globals.h"
#include "files/keyed_read.h"
#include "reports/bids/distributor_lines.h"
#include "reports/bids/merch_format_layout.h"
#include "reports/bids/quote_comments.h"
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

// This is the fax subject that RunMerchFormat hands to the routing it builds for the run.
constexpr const char* kDefaultFaxSubject = "Merch Format Report";

// Runs over the PRODBID lines of one bid and keeps the lines the selected distributor quoted.
// start_of_run loads the letterhead, bid header and distributor. report_opened sets the title and
// signature, print_detail prints each line, and closing_totals closes the open bid group.
class MerchFormatReport : public ReportRun {
 public:
  MerchFormatReport(bool extended, ReportRouting* routing)
      : extended_(extended), routing_(routing) {
    // The base run gets the same routing that print_detail asks about faxing. RunMerchFormat keeps
    // it on its stack for the whole run.
    set_routing(routing);
  }

 protected:
  bool asks_preview() const override { return false; }
  // The run takes the preview choice from Glo::PreviewYes, set before the run, instead of asking
  // for it.
  bool preview_chosen() const override { return Glo::PreviewYes != 0; }
  Status bind_names() override {
    // These globals become names that the filter text can refer to, as MerchFormatFilter does with
    // Glo:ProdCode.
    return bind_globals({"Glo:BID_ID", "Glo:ProdCode", "Glo:Division", "Glo:Manufac"});
  }
  std::vector<UsedFile> files() override {
    return {{&PRODBID::file, &PRODBID::Used},   {&COMPANY::file, &COMPANY::Used},
            {&SPECSBID::file, &SPECSBID::Used}, {&HEADBID::file, &HEADBID::Used},
            {&PRODUCT::file, &PRODUCT::Used},   {&MANUF::file, &MANUF::Used},
            {&DISTBID::file, &DISTBID::Used},   {&DISTRI::file, &DISTRI::Used},
            {&MDPRODS::file, &MDPRODS::Used},   {&PBComm::file, &PBComm::Used},
            {&StdComm::file, &StdComm::Used}};
  }
  bool start_of_run() override;
  // PRODBID with its specification line (inner), the bid header, the catalog product and the
  // brand (outer), in the specification's sequence, then line by line.
  void declare_view(view::View& v) override {
    using view::Cardinality;
    using view::Join;
    using view::View;
    // This is an inner join, so a PRODBID line without its specification line is dropped. The
    // order on SPE:ALT_SEQ relies on that record.
    v.join_condition(View::kPrimary, SPECSBID::file,
                     "SPE:BID_ID=PRO:BID_ID AND SPE:LINE_NUM=PRO:LINE_NUM", Join::Inner);
    v.join_condition(View::kPrimary, HEADBID::file, "HEA:BID_ID=PRO:BID_ID", Join::Outer,
                     Cardinality::ToOne);
    v.join_condition(View::kPrimary, PRODUCT::file,
                     "PRD:MANUFAC=PRO:MANUFAC AND PRD:PROD_CODE=PRO:PBCODE", Join::Outer,
                     Cardinality::ToOne);
    v.join_condition(View::kPrimary, MANUF::file, "MAN:MANUF_NAME=PRO:MANUFAC", Join::Outer,
                     Cardinality::ToOne);
    // Example: lines with ALT_SEQ 2, 1, 1 print in the order 1, 1, 2, with ties broken by line
    // number.
    v.set_order("+SPE:ALT_SEQ,+PRO:LINE_NUM");
  }
  Result<std::string> filter() override { return MerchFormatFilter(extended_); }
  // Only the lines the distributor quoted.
  int record_status() override {
    const PRO::Record& pro = PRODBID::rec();
    // Every record the view yields costs one DISTBID key scan.
    return distributor_quoted(pro.BID_ID, pro.LINE_NUM, Glo::Distributor) ? kRecordAccepted
                                                                          : kRecordFiltered;
  }
  const report::Layout& layout() override {
    // The layout is built on first use and shared by later runs in the same process.
    static const report::Layout l = builtin_layout(kMerchFormatLayout, "merch_format.layout");
    return l;
  }
  VarRef resolve(std::string_view name) override;
  Status report_opened(report::Report& rpt) override;
  std::string default_job_title() const override { return "MerchFormatRpt"; }
  Status print_detail(report::Report& rpt) override;
  Status closing_totals(report::Report& rpt) override {
    // With no accepted line no group was started, so the run prints no BIDEND band.
    return group_started_ ? rpt.print("?BIDEND") : Status::Ok();
  }
  std::string read_error_name() const override { return "PRODBID"; }

 private:
  void fetch_distributor();
  std::string line_comments();

  const bool extended_;
  ReportRouting* routing_;

  Letterhead letterhead_;  // the company
  Str<80> LOC_TITLE;
  Str<36> COMCSZ, DISTCSZ;
  Str<1000> LOC_COMMENTS;
  // The bid of the open group; print_detail compares each line against it to know when to close
  // one group and start the next.
  Str<24> group_bid_;
  bool group_started_ = false;
};

bool MerchFormatReport::start_of_run() {
  // If the letterhead fails to load, the run ends before any page prints.
  if (!letterhead_.load(kCompanyNotFound, false)) return false;
  // This form's city line has two blanks before the zip.
  const COM::Record& com = letterhead_.company();
  // Example: city "Springfield", state "IL" and zip "62701" give "Springfield, IL  62701". ZIP is
  // taken raw, so its trailing blanks stay.
  COMCSZ = std::string(com.CITY.clipped()) + ", " + std::string(com.STATE.clipped()) + "  " +
           std::string(com.ZIP.raw());
  HEADBID::file.clear();
  HEADBID::rec().BID_ID = Glo::BID_ID.raw();
  (void)get_or_clear(HEADBID::file, HEA::BY_BID_ID);
  // The first page's letter shows the distributor's address too: it starts before the first
  // line is handled.
  fetch_distributor();
  return true;
}

// The read result is ignored, so DISTCSZ is rebuilt from whatever the DISTRI buffer holds after
// the read, even for a name that is not found.
void MerchFormatReport::fetch_distributor() {
  DISTRI::file.clear();
  DISTRI::rec().DISTRI_NAME = Glo::Distributor.raw();
  (void)get_or_clear(DISTRI::file, DIS::BY_DISTRI);
  const DIS::Record& dis = DISTRI::rec();
  // Unlike COMCSZ, the state is taken raw and a single blank comes before the zip, for example
  // "Springfield, IL 62701".
  DISTCSZ = std::string(dis.CITY.clipped()) + ", " + std::string(dis.STATE.raw()) + " " +
            std::string(dis.ZIP.raw());
}

VarRef MerchFormatReport::resolve(std::string_view name) {
  // The report's own names are matched first, and any other name falls through to the letterhead.
  if (VarRef r = find_named_var(name,
                                {
                                    {"LOC:TITLE", text_var(LOC_TITLE)},
                                    {"COMCSZ", text_var(COMCSZ)},
                                    {"DISTCSZ", text_var(DISTCSZ)},
                                    {"LOC:COMMENTS", text_var(LOC_COMMENTS)},
                                });
      r.valid())
    return r;
  return letterhead_.resolve(name);
}

// Before the first page: the title and the signature. A signature file that is missing or cannot
// be read leaves the area empty; the report prints without it.
Status MerchFormatReport::report_opened(report::Report& rpt) {
  LOC_TITLE = extended_ ? "Merchandising Extension Form" : "Merchandising Bid Form";
  // A failure to unhide the area ends the open with that status. A failure to set the image is
  // ignored.
  if (Status s = rpt.set_hidden("?SIGNATUREIMAGE", false); !s.ok()) return s;
  (void)rpt.set_image("?SIGNATUREIMAGE", kSignatureFile);
  return Status::Ok();
}

Status MerchFormatReport::print_detail(report::Report& rpt) {
  const PRO::Record& pro = PRODBID::rec();
  // 1. A new bid group (the filter keeps one bid, so once).
  if (!group_started_ || !(pro.BID_ID == group_bid_)) {
    if (group_started_) {
      if (Status s = rpt.print("?BIDEND"); !s.ok()) return s;
    }
    // The fax header is filled only when the routing is faxing, and before BIDSTART prints.
    if (routing_->faxing()) {
      if (Status s = routing_->fill_fax_header(rpt); !s.ok()) return s;
    }
    if (Status s = rpt.print("?BIDSTART"); !s.ok()) return s;
    group_bid_ = pro.BID_ID.raw();
    group_started_ = true;
  }
  // 2. The comments.
  LOC_COMMENTS = line_comments();
  // 3. The distributor.
  fetch_distributor();
  // 4. The distributor's item code, blank when it has none.
  MDPRODS::file.clear();
  // The MFRPRDDSTKEY key is built from the line's brand, its brand product code and the selected
  // distributor.
  MDPRODS::rec().MANUF = pro.MANUFAC.raw();
  MDPRODS::rec().MANUF_PCODE = pro.PBCODE.raw();
  MDPRODS::rec().DISTR = Glo::Distributor.raw();
  (void)get_or_clear(MDPRODS::file, MDP::MFRPRDDSTKEY);
  // 5. The line and its extension pricing.
  Status s = rpt.print("?DETAILBAND");
  // EXTENSION prints only for the extended form, and only after DETAILBAND succeeded.
  if (s.ok() && extended_) s = rpt.print("?EXTENSION");
  return s;
}

std::string MerchFormatReport::line_comments() {
  const PRO::Record& pro = PRODBID::rec();
  LineComments c;
  // The standard comments are found by the line's PB_ID, narrowed to 32 bits.
  c.standard = standard_comments(static_cast<int32_t>(pro.PB_ID));
  c.comments = pro.COMMENTS.clipped();
  c.comments2 = pro.COMMENTS2.clipped();
  c.comments3 = pro.COMMENTS3.clipped();
  c.comments4 = pro.COMMENTS4.clipped();
  // The brand's comment memo comes from the MANUF record that the view joined to this line.
  const std::string brand(clip(MANUF::file.memo(MAN::COMMENTS_MEMO)));
  c.brand = brand;
  c.alternate = flag_yes(pro.ALT_PROD);
  return MerchLineComments(c);
}

}  // namespace

// FilterText gathers the optional pieces, each ending in "and". An error from text() is returned
// unchanged.
Result<std::string> MerchFormatFilter(bool extended) {
  FilterText f("", 200);
  f.append_if(Glo::Minority == "Y", " HEA:MINIOR_BID = 'Y' and");
  f.append_if(!Glo::Brand.blank(), " SPE:BRANDED and");
  f.append_if(!Glo::ProdCode.blank(), " PRO:PBCODE = Glo:ProdCode and");
  f.append_if(!Glo::Division.blank(), " PRO:PROD_DIVISON = Glo:Division and");
  f.append_if(!Glo::Manufac.blank(), " PRO:MANUFAC = Glo:Manufac and");
  f.append_if(extended, " PRO:ExtTerm and");
  Result<std::string> pieces = f.text();
  if (!pieces.ok()) return pieces;
  // The bid test is always present and ignores case. With no optional piece, the filter is this
  // test alone.
  const std::string bid = "UPPER(PRO:BID_ID) = UPPER(Glo:BID_ID)";
  return pieces->empty() ? bid : bid + " AND " + *pieces;
}

// Joins the standard comments, the four line comments and the brand memo with two blanks between
// them. Example: standard {"A","B"}, comments "x", the other comments blank and brand "M" give "A
// B  x", eight blanks, then "M".
std::string MerchLineComments(const LineComments& c) {
  constexpr std::string_view kSep = "  ";
  std::string text;
  for (const std::string& s : c.standard) {
    if (!text.empty()) text += kSep;
    text += s;
  }
  if (!text.empty()) text += kSep;
  for (std::string_view part : {c.comments, c.comments2, c.comments3}) {
    text += clip(part);
    text += kSep;
  }
  text += clip(c.comments4);
  // The four comment slots always add separators, so the test is for blank rather than empty. In
  // that case the brand text alone replaces the whole text, with no leading blanks.
  if (is_blank(text)) {
    text = std::string(clip(c.brand));
  } else {
    text += kSep;
    text += clip(c.brand);
  }
  // The marker is added last, so it comes first even in a text that holds only the brand.
  if (c.alternate) text = "*** Alternate Product *** " + text;
  return text;
}

int32_t RunMerchFormat(int32_t extended) {
  // The routing lives in this frame and outlives the report, which keeps its address.
  ReportRouting routing({true, kDefaultFaxSubject, false});
  MerchFormatReport report(extended != 0, &routing);
  return report.run();
}

}  // namespace tdx::reports
