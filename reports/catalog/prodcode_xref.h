// The brand/distributor product-code cross reference: for one brand and one distributor, the
// brand's product codes beside the distributor's codes for the same products, with pack and
// description.
//
//   MFRDISTPRODXREFRPTMNU  "Manufacturer / Distributor ProdCode X-Ref Report": a brand entry and
//                          a distributor entry, each with its lookup; Print runs the report
//                          (job title "MfrDistProdXRefPrint") and the window stays open.
//
// The report reads MDPRODS in the order "+MDP:MANUF,+MDP:DISTR" (lines of one pair in the order
// they were added) with the filter "MDP:MANUF = Glo:Manufac and MDP:DISTR = Glo:Distributor",
// always applied: both names must be given for any line to print, and a blank one gives the
// routing's empty-run message. PRODUCT is joined by condition (brand and code) as an outer join,
// so a line whose product is missing prints with blank pack and description. One detail band per
// line, no counts; an empty group footer closes the list.
//
// The window's lookups: on accepted (also for a blank field, which opens the lookup window), on
// F2 (forced), and when the focus arrives in a field whose value names no record. GLO:Pellam
// gives the window and the report their "Brand" wording.
#pragma once

#include <string>
#include <vector>

#include "reports/framework/option_window.h"
#include "reports/framework/report_run.h"

namespace tdx::reports::catalog {

class ProdCodeXRef : public ReportRun {
 protected:
  Status bind_names() override;
  std::vector<UsedFile> files() override;
  void declare_view(view::View& v) override;
  Result<std::string> filter() override;
  const report::Layout& layout() override;
  std::string default_job_title() const override { return "MfrDistProdXRefPrint"; }
};

class ProdCodeXRefOptions : public OptionWindow {
 protected:
  ui::WindowDef window_def() override;
  std::vector<LookupField> lookup_fields() override;
  void print(ui::Window& win) override;
};

}  // namespace tdx::reports::catalog
