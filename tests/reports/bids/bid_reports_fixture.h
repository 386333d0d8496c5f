// What the tests of the bid summary and the bid detail listing share: fresh data files, records
// added by a few named fields, and one run of an option window through a script, Print, Yes
// (preview) and the preview closed, with the previewed pages read back as text (pdftotext).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/files.h"
#include "core/globals.h"
#include "runtime/datetime/datetime.h"
#include "tests/support/report_kit.h"

namespace tdx::reports::bids::testing {

template <typename File>
void fresh(File& f) {
  ASSERT_TRUE(f.create(true).ok());
  ASSERT_TRUE(f.open().ok());
}

template <typename File, typename Fill>
void add(File& f, Fill fill) {
  ASSERT_TRUE(f.open().ok());
  f.clear();
  fill(f.rec());
  ASSERT_TRUE(f.add().ok());
  f.close();
}

// An empty file of each kind the windows and reports open, and the company defaults.
inline void empty_files(bool with_company = true) {
  auto make = [](auto& f) {
    fresh(f);
    f.close();
  };
  make(COMPANY::file);
  make(AGENCY::file);
  make(MANUF::file);
  make(DISTRI::file);
  make(PRODUCT::file);
  make(COMP::file);
  make(SALESREP::file);
  make(Code_Def::file);
  make(HEADBID::file);
  make(SPECSBID::file);
  make(PRODBID::file);
  make(DISTBID::file);
  make(COMPBID::file);
  if (with_company) add(COMPANY::file, [](COM::Record& r) { r.COMPANY = "TENDIX BROKERS"; });
}

inline std::string bid_line(const char* bid, const char* line) {
  return std::string(Str<24>(bid).raw()) + line;
}

struct Bid {
  const char* id;
  const char* agency;
  int32_t received, opened;
  const char* rep = "";
  int non_profit = 0;
};

inline void add_bid(const Bid& b) {
  add(HEADBID::file, [&](HEA::Record& r) {
    r.BID_ID = b.id;
    r.BID_AGENCY = b.agency;
    r.DATE_RECD = b.received;
    r.OPEN_DATE = b.opened;
    r.DEL_FROMDATE = make_date(3, 1, 2024);
    r.DEL_TODATE = make_date(6, 30, 2024);
    r.SALES_REP = b.rep;
    r.NonProfit = static_cast<uint8_t>(b.non_profit);
  });
}

inline void add_spec(const char* bid, const char* line, const char* spec, int64_t cents = 0) {
  add(SPECSBID::file, [&](SPE::Record& r) {
    r.BID_ID = bid;
    r.LINE_NUM = line;
    r.PRODUCT_SPEC = spec;
    r.COMMISSION = Decimal::FromParts(cents, 2);
  });
}

// A brand product offered on a line; `fill` sets the rest.
template <typename Fill>
void add_product(const char* bid, const char* line, const char* brand, const char* code,
                 Fill fill) {
  add(PRODBID::file, [&](PRO::Record& r) {
    r.BID_ID = bid;
    r.LINE_NUM = line;
    r.BID_LINE = bid_line(bid, line);
    r.MANUFAC = brand;
    r.PBCODE = code;
    fill(r);
  });
}

inline void add_quote(const char* bid, const char* line, const char* distributor,
                      const char* award = "N") {
  add(DISTBID::file, [&](BDI::Record& r) {
    r.BID_ID = bid;
    r.LINE_NUM = line;
    r.BID_LINE = bid_line(bid, line);
    r.DISTRIBUTOR = distributor;
    r.AWARD_FLAG = award;
  });
}

inline void add_competitor_bid(const char* bid, const char* line, const char* competitor,
                               const char* award = "N") {
  add(COMPBID::file, [&](COB::Record& r) {
    r.BID_ID = bid;
    r.LINE_NUM = line;
    r.BID_LINE = bid_line(bid, line);
    r.MANUFAC = competitor;
    r.AWARD_FLAG = award;
  });
}

// What one run of a window showed: the transcript and the text of the previewed pages.
struct Shown {
  std::string transcript;
  std::string pages;
  bool finished = false;
};

// Runs `window` with `selection`, then Print, Yes (preview) and closes the preview (or, when no
// pages are expected, answers the "Nothing to Preview." note), then Cancel.
template <typename Window>
Shown run_window(Window window, const std::string& pdf, const std::string& selection,
                 bool expect_pages = true) {
  std::filesystem::remove_all("out");
  std::string script = selection + "\npress Print\nanswer Yes\n" +
                       (expect_pages ? "preview close\n" : "answer Ok\n") + "press Cancel\n";
  reports::testing::Scripted user(script);
  window();
  Shown s;
  s.transcript = user.transcript();
  Status st = user.fe.finish();
  s.finished = st.ok();
  if (!st.ok()) s.transcript += "\n" + st.ToString();
  if (std::filesystem::exists("out/" + pdf)) s.pages = reports::testing::PdfText("out/" + pdf);
  return s;
}

// The settings of a test folder (the preview writes its PDF into out/) and the check that every
// file went back to use count 0 and closed.
class BidReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ResetGlobals();
    reports::testing::WriteSettings();
  }
  void TearDown() override {
    GLO::Pellam = 0;
    reports::testing::ExpectFilesReleased();
  }
};

}  // namespace tdx::reports::bids::testing
