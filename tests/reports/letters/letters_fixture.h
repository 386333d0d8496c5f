// A small data set for the letter tests, written straight into the data files of the test's
// folder, and a scripted user that also notes what the Mark Products list shows.
//
// AGENCY: CITY SCHOOLS (100 MAIN ST, SPRINGFIELD, IL 62701) and COUNTY JAIL (5 JAIL RD, SHELBY,
// NC 28150). HEADBID: bid A1 of CITY SCHOOLS and bid B7 of COUNTY JAIL.
// AWARDLTR: one letter to CITY SCHOOLS about bid A1, "Thank you for bid A1.", its two bytes of
// the main module's own set to "ZZ" (they must come back as read). EXTPRLTR: one letter to COUNTY
// JAIL, "Please find our products.", its sixteen bytes of the main module's own "Q...Q".
// PRODUCT, in the order added:
//   ACME FOODS A050 "APPLE SLICES"  extended "APPLES IN JUICE"
//   ACME FOODS P100 "BEEF PATTY"    extended: 100 characters, "BEEF" then 96 characters that
//                                   end in "...XYZ0123456789" (70 + 30)
//   ZETA FARMS P100 "FISH STICK"    extended "ZETA FISH STICKS" - the same code, another brand
//   ACME FOODS M900 "MILK 1 PCT"    extended "MILK"
//   ZETA FARMS p050 "PEAR HALVES"   a lower-case code: between M900 and P100 in key order
//   FILLER CO  F01 ... F16          sixteen more, so the list has 21 rows (15 to a page)
// Key order (PRD:BY_PROD_CODE, no case): A050, F01..F16, M900, p050, P100 ACME, P100 ZETA.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/frame.h"
#include "files/standard_messages.h"
#include "runtime/ui/scripted_frontend.h"
#include "runtime/ui/window.h"
#include "tests/support/report_kit.h"

namespace tdx::reports::letters::testing {

using namespace tdx::reports::testing;

template <typename F>
void fresh(F& file) {
  ASSERT_TRUE(file.create(true).ok()) << file.name();
  ASSERT_TRUE(file.open().ok()) << file.name();
  file.clear();
}

template <typename F>
void add(F& file) {
  ASSERT_TRUE(file.add().ok()) << file.name();
  file.clear();
}

inline const std::string kBeefDescription =
    "BEEF" + std::string(50, '.') + "ABCDEFGHIJKLMNOP" + std::string(14, '-') + "XYZ0123456789" +
    std::string(3, '+');  // 4 + 50 + 16 = 70, then 14 + 13 + 3 = 30

inline void write_award_letter(const char* agency, const char* bid, const char* text) {
  fresh(AWARDLTR::file);
  AWARDLTR::rec().AGENCY = agency;
  AWARDLTR::rec().BID_ID = bid;
  AWARDLTR::file.memo(AWA::LETTER_MEMO) = text;
  std::memcpy(AWARDLTR::file.record() + 60, "ZZ", 2);
  add(AWARDLTR::file);
  AWARDLTR::file.close();
}

inline void write_fixture() {
  fresh(AGENCY::file);
  auto agency = [](const char* name, const char* address, const char* city, const char* state,
                   const char* zip) {
    AGE::Record& r = AGENCY::rec();
    r.AGENCY_NAME = name;
    r.ADDRESS = address;
    r.CITY = city;
    r.STATE = state;
    r.ZIP = zip;
    add(AGENCY::file);
  };
  agency("CITY SCHOOLS", "100 MAIN ST", "SPRINGFIELD", "IL", "62701");
  agency("COUNTY JAIL", "5 JAIL RD", "SHELBY", "NC", "28150");
  AGENCY::file.close();

  fresh(HEADBID::file);
  for (auto [bid, agency_name] : {std::pair{"A1", "CITY SCHOOLS"}, {"B7", "COUNTY JAIL"}}) {
    HEADBID::rec().BID_ID = bid;
    HEADBID::rec().BID_AGENCY = agency_name;
    add(HEADBID::file);
  }
  HEADBID::file.close();

  write_award_letter("CITY SCHOOLS", "A1", "Thank you for bid A1.");

  fresh(EXTPRLTR::file);
  EXTPRLTR::rec().AGENCY = "COUNTY JAIL";
  EXTPRLTR::file.memo(EXT::LETTER_MEMO) = "Please find our products.";
  std::memcpy(EXTPRLTR::file.record() + 36, "QQQQQQQQQQQQQQQQ", 16);
  add(EXTPRLTR::file);
  EXTPRLTR::file.close();

  fresh(PRODUCT::file);
  auto product = [](const char* brand, const std::string& code, const char* description,
                    const std::string& extended) {
    PRODUCT::rec().MANUFAC = brand;
    PRODUCT::rec().PROD_CODE = code;
    PRODUCT::rec().PROD_DES = description;
    PRODUCT::file.memo(PRD::EXTND_DESCR_MEMO) = extended;
    add(PRODUCT::file);
  };
  product("ACME FOODS", "A050", "APPLE SLICES", "APPLES IN JUICE");
  product("ACME FOODS", "P100", "BEEF PATTY", kBeefDescription);
  product("ZETA FARMS", "P100", "FISH STICK", "ZETA FISH STICKS");
  product("ACME FOODS", "M900", "MILK 1 PCT", "MILK");
  product("ZETA FARMS", "p050", "PEAR HALVES", "PEARS");
  for (int i = 1; i <= 16; ++i) {
    char code[8];
    std::snprintf(code, sizeof code, "F%02d", i);
    product("FILLER CO", code, "FILLER", "");
  }
  PRODUCT::file.close();
}

// The records of one data file as `tendix data export` writes them (JSON lines).
inline std::string Exported(const std::string& label) {
  return RunCommand(std::string(TENDIX_PATH) + " data export " + label + " --data .");
}

// A scripted user that notes, each time the Mark Products window waits for input, what its list
// shows: "top=CODE sel=CODE/BRAND X=CODE/BRAND,..." (the first row, the selected row, the rows
// marked "X"); and that may act (another station) before the window takes an input.
class Watcher : public ui::ScriptedFrontend {
 public:
  std::vector<std::string> lists;
  std::function<void(ui::Window&)> before;

  ui::Wait next_input(ui::Window& win, bool timer_running, ui::UserInput* out) override {
    if (win.title() == "Mark Products") lists.push_back(snapshot(win));
    if (before) before(win);
    return ui::ScriptedFrontend::next_input(win, timer_running, out);
  }

  static std::string snapshot(const ui::Window& win) {
    const auto& rows = win.list_rows("?List");
    auto clip = [](std::string s) {
      while (!s.empty() && s.back() == ' ') s.pop_back();
      return s;
    };
    auto name = [&](const std::vector<std::string>& r) { return clip(r[1]) + "/" + clip(r[3]); };
    std::string s = "top=" + (rows.empty() ? std::string("-") : clip(rows[0][1]));
    const int sel = win.list_selection("?List");
    s += " sel=" + (sel >= 1 && sel <= static_cast<int>(rows.size())
                        ? name(rows[static_cast<size_t>(sel - 1)])
                        : std::string("-"));
    s += " X=";
    for (const auto& r : rows)
      if (r[0] == "X") s += name(r) + ",";
    return s;
  }
};

struct LetterRun {
  Status status;
  std::string transcript;
  std::vector<std::string> lists;
  std::vector<std::string> halts;
  std::vector<std::string> lines;  // the pages, when the preview wrote `pdf`
  std::string text() const {
    std::string t;
    for (const std::string& l : lines) t += l + "\n";
    return t;
  }
  bool shows(const std::string& what) const { return Count(transcript, what) > 0; }
};

// Runs a letter window with the main frame open (its toolbar lends the navigation buttons).
inline LetterRun RunLetter(void (*procedure)(), const std::string& script, const std::string& pdf,
                           std::function<void(ui::Window&)> before = {}) {
  std::remove(pdf.c_str());
  LetterRun run;
  Watcher w;
  EXPECT_TRUE(w.load(script).ok()) << script;
  w.before = std::move(before);
  {
    ui::ScopedFrontend scope(&w);
    HaltHandler previous =
        set_halt_handler([&run](const std::string& t) { run.halts.push_back(t); });
    EXPECT_TRUE(core::OpenMainFrame().ok());
    procedure();
    core::CloseMainFrame();
    set_halt_handler(previous);
  }
  run.status = w.finish();
  run.transcript = w.transcript();
  run.lists = w.lists;
  FILE* f = std::fopen(pdf.c_str(), "r");
  if (f) {
    std::fclose(f);
    run.lines = PdfLines(pdf);
  }
  return run;
}

}  // namespace tdx::reports::letters::testing
