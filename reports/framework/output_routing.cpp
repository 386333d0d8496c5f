/*
 * Routes a report run's pages into its page queue, then either shows them in the frontend's
 * preview (from which the user may print), hands them to the frontend as a print job, or tells the
 * user there was nothing to show. open_report runs when the report opens on the first accepted
 * record, end_run after the scan and closing totals, and finish last to clean up. All three read
 * and change the shared RunState.
 */
#include "reports/framework/output_routing.h"

#include <filesystem>

#include "core/globals.h"
#include "reports/framework/report_run.h"
#include "runtime/store/errors.h"
#include "runtime/ui/frontend.h"
#include "runtime/ui/keyboard.h"
#include "runtime/ui/message_box.h"

namespace tdx::reports {
namespace {

void nothing_to_show(const RunState& st, bool preview) {
  const DisplayStrings& d = *st.strings;
  ui::message(preview ? d.NothingToPrvwText : d.NothingToPrntText,
              preview ? d.NothingToPrvwTitle : d.NothingToPrntTitle, ui::Icon::Information,
              d.ButtonOk, 1);
}

std::string title_of(const RunState& st) {
  // The layout's own title wins, and the run's default job title stands in when it has none.
  return st.report && !st.report->title().empty() ? st.report->title() : st.job_title;
}

void print_pages(const RunState& st) {
  ui::PrintJobNotice n;
  n.title = title_of(st);
  n.pages = static_cast<int>(st.pages->size());
  n.copies = st.report ? st.report->copies() : 1;
  ui::current_frontend().print_job(n);
}

}  // namespace

Status PreviewRouting::open_report(RunState& st, report::Report& rpt) {
  // The run's own folder (made when the run started); none when the temporary folder refused it.
  if (st.page_folder.empty()) return Status(store::kAccessDenied, "no folder for the pages");
  std::error_code ec;
  std::filesystem::create_directories(st.page_folder, ec);
  if (ec) return Status(ec.value(), "page folder " + st.page_folder + ": " + ec.message());
  // From here every page the report makes goes to the run's page queue.
  rpt.set_sink(st.pages);
  return Status::Ok();
}

void PreviewRouting::end_run(RunState& st) {
  if (st.progress) st.progress->window().close();
  // Read first: Esc pressed during the run means the user abandoned it, so nothing goes out.
  const bool esc = ui::last_key() == ui::Key::Esc;
  if (st.preview) {
    if (st.cut_short) return;
    // A partial preview shows the pages made so far, even though the run was cancelled.
    if ((st.response == core::kResponseCompleted && !esc) || st.partial_preview) {
      // Ends the page in progress so that it is counted and shown.
      if (st.report) (void)st.report->end_page();
      if (st.pages->empty()) {
        nothing_to_show(st, true);
        return;
      }
      ui::PreviewRequest req;
      req.title = title_of(st);
      req.source = st.pages;
      req.page_count = static_cast<int>(st.pages->size());
      const bool printed = ui::preview(req) == ui::PreviewAnswer::Print;
      // Closing the preview without printing leaves the response at 0, which ReportRun::finish
      // turns into cancelled.
      core::GlobalResponse = printed ? core::kResponseCompleted : 0;
      if (printed) print_pages(st);
      st.response = core::GlobalResponse;
    } else if (!st.report_opened) {
      nothing_to_show(st, true);
    }
    return;
  }
  if (st.cut_short) return;  // the user has been told why; nothing is printed
  if (st.report_opened) {
    // Esc or a confirmed Cancel: the queued pages are discarded.
    if (esc || st.response != core::kResponseCompleted) return;
    if (st.report) (void)st.report->end_page();
    if (st.pages->empty())
      nothing_to_show(st, false);
    else
      print_pages(st);
    return;
  }
  nothing_to_show(st, false);
}

void PreviewRouting::finish(RunState& st) {
  if (st.report) (void)st.report->close();
  // The spool files go first, because remove deletes only an empty folder; its error is ignored.
  if (st.pages) (void)st.pages->remove_files();
  std::error_code ec;
  std::filesystem::remove(st.page_folder, ec);
}

}  // namespace tdx::reports
