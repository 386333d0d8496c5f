/*
 * Opens printers from their config and checks what they do. A spool printer writes each job as a
 * numbered text file of settings beside a PDF copy. CUPS job options are derived from a print job,
 * and a printer that cannot be opened gives kNoPrinter.
 */
#include "platform/printer/printer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tdx::platform {
namespace {

namespace fs = std::filesystem;

// Jobs are numbered from 000001 in the order printed. The job file lists title, copies, collate
// and the copied PDF's name. Copy support is off unless configured.
TEST(SpoolPrinter, WritesEachJobWithItsSettings) {
  fs::remove_all("spool");
  { std::ofstream("pages.pdf") << "%PDF-1.4\n%%EOF\n"; }
  PrinterConfig c;
  c.kind = "spool";
  c.spool_dir = "spool";
  auto p = OpenPrinter(c);
  ASSERT_TRUE(p.ok()) << p.status().ToString();
  EXPECT_FALSE((*p)->supports_copies());
  ASSERT_TRUE((*p)->Print({"pages.pdf", 3, true, "ProductListPrint"}).ok());
  ASSERT_TRUE((*p)->Print({"pages.pdf", 1, false, "Second"}).ok());
  std::stringstream job;
  job << std::ifstream("spool/000001.job").rdbuf();
  EXPECT_EQ(job.str(), "title=ProductListPrint\ncopies=3\ncollate=1\nfile=000001.pdf\n");
  EXPECT_TRUE(fs::exists("spool/000002.pdf"));
}

// Zero copies become "1", and only a job whose fifth field is true adds orientation-requested "4".
TEST(CupsPrinter, JobOptionsAskForLandscapeOnlyForLandscapePages) {
  using Options = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    PrintJob job;
    Options want;
  } cases[] = {
      {{"p.pdf", 2, true, "Portrait"}, {{"copies", "2"}, {"collate", "true"}}},
      {{"p.pdf", 0, false, "Merch", true},
       {{"copies", "1"}, {"collate", "false"}, {"orientation-requested", "4"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(CupsJobOptions(c.job), c.want) << c.job.title;
}

// A spool printer without a folder and a CUPS printer that does not exist both fail before
// printing.
TEST(Printer, NothingConfiguredIsAClearError) {
  PrinterConfig spool;
  spool.kind = "spool";
  EXPECT_EQ(OpenPrinter(spool).status().code(), kNoPrinter);
  PrinterConfig cups;
  cups.name = "no-such-printer-here";
  auto p = OpenPrinter(cups);
  ASSERT_FALSE(p.ok());
  EXPECT_EQ(p.status().code(), kNoPrinter);
  EXPECT_NE(p.status().text().find("nothing was printed"), std::string::npos);
}

}  // namespace
}  // namespace tdx::platform
