// The sample data set: the same for the same scale, every join holding, and every report
// feature present in the small set.
#include "core/sample/sample.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "data/files.h"
#include "data/record_file.h"
#include "runtime/report/bitmap.h"
#include "runtime/settings/settings.h"
#include "runtime/text/str.h"

namespace tdx::core {
namespace {

namespace fs = std::filesystem;

// One record of a file together with the text of each of its memos, where memos[m] holds the memo
// declared at decl->memos[m].
template <typename Rec>
struct Row {
  Rec r;
  std::vector<std::string> memos;
};

// Every record of one file of a sample folder, in record order.
template <typename Rec>
std::vector<Row<Rec>> load(const fs::path& dir, std::shared_ptr<const store::FileDecl> decl) {
  // The file is opened by full path, built from the sample folder and the file name the
  // declaration gives.
  data::RecordFile<Rec> f(decl);
  f.set_name((dir / decl->file_name).string());
  std::vector<Row<Rec>> out;
  // These checks use EXPECT and not ASSERT because gtest's ASSERT macros can only be used in
  // functions returning void. A file that fails to open is recorded as a failure, and the caller
  // still gets whatever rows were read.
  EXPECT_TRUE(f.open().ok()) << decl->file_name;
  EXPECT_TRUE(f.set_file().ok());
  // Records are read until next() returns a non-ok status, which is treated as the end of the
  // file.
  while (f.next().ok()) {
    Row<Rec> row{f.rec(), {}};
    // Memos are read for every record in declaration order. The feature checks below rely on
    // memos[0] being the first declared memo.
    for (size_t m = 0; m < decl->memos.size(); ++m) row.memos.push_back(f.memo(m));
    out.push_back(std::move(row));
  }
  return out;
}

// The whole set in memory.
struct Set {
  std::vector<Row<PRD::Record>> prd;
  std::vector<Row<MAN::Record>> man;
  std::vector<Row<DIS::Record>> dis;
  std::vector<Row<MDX::Record>> mdx;
  std::vector<Row<MDP::Record>> mdp;
  std::vector<Row<HEA::Record>> hea;
  std::vector<Row<SPE::Record>> spe;
  std::vector<Row<PRO::Record>> pro;
  std::vector<Row<COB::Record>> cob;
  std::vector<Row<BDI::Record>> bdi;
  std::vector<Row<AGE::Record>> age;
  std::vector<Row<SAL::Record>> sal;
  std::vector<Row<REG::Record>> reg;
  std::vector<Row<CMP::Record>> cmp;
  std::vector<Row<COM::Record>> com;
  std::vector<Row<PBC::Record>> pbc;
  std::vector<Row<STC::Record>> stc;
  std::vector<Row<COD::Record>> cod;
  std::vector<Row<AWA::Record>> awa;
  std::vector<Row<EXT::Record>> ext;

  // Loads all twenty files of one sample folder. Each member is filled by its own load call, in
  // member declaration order, which is the order C++ runs the initializers in.
  explicit Set(const fs::path& d)
      : prd(load<PRD::Record>(d, PRD::Decl())),
        man(load<MAN::Record>(d, MAN::Decl())),
        dis(load<DIS::Record>(d, DIS::Decl())),
        mdx(load<MDX::Record>(d, MDX::Decl())),
        mdp(load<MDP::Record>(d, MDP::Decl())),
        hea(load<HEA::Record>(d, HEA::Decl())),
        spe(load<SPE::Record>(d, SPE::Decl())),
        pro(load<PRO::Record>(d, PRO::Decl())),
        cob(load<COB::Record>(d, COB::Decl())),
        bdi(load<BDI::Record>(d, BDI::Decl())),
        age(load<AGE::Record>(d, AGE::Decl())),
        sal(load<SAL::Record>(d, SAL::Decl())),
        reg(load<REG::Record>(d, REG::Decl())),
        cmp(load<CMP::Record>(d, CMP::Decl())),
        com(load<COM::Record>(d, COM::Decl())),
        pbc(load<PBC::Record>(d, PBC::Decl())),
        stc(load<STC::Record>(d, STC::Decl())),
        cod(load<COD::Record>(d, COD::Decl())),
        awa(load<AWA::Record>(d, AWA::Decl())),
        ext(load<EXT::Record>(d, EXT::Decl())) {}
};

// Names compare as the NOCASE keys do: clipped, upper case.
std::string K(std::string_view s) { return upper(clip(s)); }
// Fixed-width fields go through raw() so they are clipped and upper-cased by the same rule as
// plain text.
template <size_t N>
std::string K(const Str<N>& s) {
  return K(s.raw());
}
// Builds a two-part key with \x01 between the parts so that different splits stay distinct. For
// example, ("AB","C") and ("A","BC") give "AB\x01C" and "A\x01BC". K2("acme","au-1") gives
// "ACME\x01AU-1".
std::string K2(std::string_view a, std::string_view b) { return K(a) + "\x01" + K(b); }

class SampleTest : public ::testing::Test {
 protected:
  // Each test gets its own folder named after the test, under the current directory. It is emptied
  // first so files from an earlier run cannot affect the checks.
  void SetUp() override {
    root_ =
        fs::current_path() /
        ("sample_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
  }
  // Writes a sample set of the given scale into a subfolder of root_. Progress text is collected
  // and then dropped. A failed write is recorded, but the path is still returned so the test goes
  // on.
  fs::path write(const std::string& name, int scale) {
    fs::path d = root_ / name;
    std::ostringstream progress;
    Status s = WriteSample(d.string(), scale, progress);
    EXPECT_TRUE(s.ok()) << s.ToString();
    return d;
  }
  // Per-test folder that holds every sample set the test writes.
  fs::path root_;
};

// Each file's bytes and memos, in record order: two folders hold the same set when these match.
std::map<std::string, std::vector<std::string>> snapshot(const fs::path& dir) {
  // Keyed by each declaration's label. Each value lists one string per record, in record order.
  std::map<std::string, std::vector<std::string>> out;
  for (const auto& decl : data::all_files()) {
    fs::path p = dir / decl->file_name;
    // Absent files are skipped, so the size of the map counts only the files that were written.
    if (!fs::exists(p)) continue;
    store::KeyedFile f(decl);
    f.set_name(p.string());
    EXPECT_TRUE(f.open().ok());
    EXPECT_TRUE(f.set_file().ok());
    auto& v = out[decl->label];
    while (f.next().ok()) {
      // The raw record bytes are compared whole, so any difference in any field shows. Each memo
      // is appended after a "|".
      std::string r(reinterpret_cast<const char*>(f.record()), f.record_size());
      for (size_t m = 0; m < decl->memos.size(); ++m) r += "|" + f.memo(m);
      v.push_back(r);
    }
  }
  return out;
}

// Two independent writes of the same scale must give identical snapshots. Rewriting over an
// existing folder must also leave the snapshot unchanged.
TEST_F(SampleTest, SameScaleGivesTheSameSet) {
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    fs::path a = write("a" + std::to_string(scale), scale);
    fs::path b = write("b" + std::to_string(scale), scale);
    auto sa = snapshot(a);
    EXPECT_EQ(sa.size(), 20u);  // every file but the transfer's cross-references and FAXHEAD
    EXPECT_EQ(sa, snapshot(b));
    // Writing again over an existing set replaces it rather than adding to it.
    write("a" + std::to_string(scale), scale);
    EXPECT_EQ(sa, snapshot(a));
  }
}

// First collects the key names of the master files (brands, distributors, agencies, reps, regions,
// competitors, standard comments, bid types). Then it checks that every referring record names an
// existing key, and that bid ids and PB_ids are unique.
void check_joins(const Set& s) {
  std::set<std::string> brands, dists, agencies, reps, regions, comps, bidtypes, bids, stds;
  std::set<std::string> products, lines, pairs, pb_ids;
  std::map<std::string, int32_t> opening;
  for (const auto& x : s.man) brands.insert(K(x.r.MANUF_NAME));
  for (const auto& x : s.dis) dists.insert(K(x.r.DISTRI_NAME));
  for (const auto& x : s.age) agencies.insert(K(x.r.AGENCY_NAME));
  for (const auto& x : s.sal) reps.insert(K(x.r.SALES_REP));
  for (const auto& x : s.reg) regions.insert(K(x.r.REGION));
  for (const auto& x : s.cmp) comps.insert(K(x.r.NAME));
  // Standard comment ids are numeric, so they are keyed by their decimal text. The later lookup of
  // STD_ID uses the same form.
  for (const auto& x : s.stc) stds.insert(std::to_string(x.r.ID));
  // Only code records whose ID is "BIDT" contribute to the set of valid bid types.
  for (const auto& x : s.cod)
    if (K(x.r.ID) == "BIDT") bidtypes.insert(K(x.r.VALUE));
  for (const auto& x : s.prd) {
    EXPECT_TRUE(brands.count(K(x.r.MANUFAC))) << x.r.MANUFAC.str();
    // The catalog key is brand plus product code. Distributor codes, offers and discontinued
    // checks are matched against it.
    products.insert(K2(x.r.MANUFAC.raw(), x.r.PROD_CODE.raw()));
  }
  for (const auto& x : s.mdx) {
    EXPECT_TRUE(brands.count(K(x.r.MANUF_NAME)));
    EXPECT_TRUE(dists.count(K(x.r.DISTRI_NAME)));
    pairs.insert(K2(x.r.MANUF_NAME.raw(), x.r.DISTRI_NAME.raw()));
  }
  // Two distributor codes on purpose name products that are not in the catalog.
  int codes_without_product = 0;
  for (const auto& x : s.mdp) {
    // A miss adds 1 and a hit adds 0. The total is checked once afterwards instead of failing on
    // each miss.
    codes_without_product += !products.count(K2(x.r.MANUF.raw(), x.r.MANUF_PCODE.raw()));
    EXPECT_TRUE(pairs.count(K2(x.r.MANUF.raw(), x.r.DISTR.raw())));
  }
  EXPECT_EQ(codes_without_product, 2);
  for (const auto& x : s.age) {
    // Empty distributor slots on an agency are allowed; only the filled ones must name a known
    // distributor.
    for (const auto* d : {&x.r.DIST1, &x.r.DIST2, &x.r.DIST3, &x.r.DIST4, &x.r.DIST5})
      EXPECT_TRUE(d->blank() || dists.count(K(*d))) << d->str();
  }
  for (const auto& x : s.sal) EXPECT_TRUE(regions.count(K(x.r.REGION)));
  for (const auto& x : s.hea) {
    EXPECT_TRUE(agencies.count(K(x.r.BID_AGENCY))) << x.r.BID_AGENCY.str();
    EXPECT_TRUE(reps.count(K(x.r.SALES_REP)));
    EXPECT_TRUE(bidtypes.count(K(x.r.BidType)));
    // insert() returns false in .second when the id is already present. That is how a repeated bid
    // id is caught.
    EXPECT_TRUE(bids.insert(K(x.r.BID_ID)).second) << "bid id twice";
    // Opening dates are kept by bid id so that history references can be checked for order below.
    opening[K(x.r.BID_ID)] = x.r.OPEN_DATE;
  }
  for (const auto& x : s.spe) {
    EXPECT_TRUE(bids.count(K(x.r.BID_ID)));
    lines.insert(K2(x.r.BID_ID.raw(), x.r.LINE_NUM.raw()));
  }
  // This is a second pass so that the line set is complete. A history line may belong to a bid
  // that comes later in SPE.
  for (const auto& x : s.spe) {
    if (x.r.HIST_BID_ID.blank()) continue;
    // The history line exists and belongs to an earlier bid.
    EXPECT_TRUE(lines.count(K2(x.r.HIST_BID_ID.raw(), x.r.HIST_LINE_NUM.raw())))
        << x.r.BID_ID.str() << "/" << x.r.LINE_NUM.str();
    // map::operator[] inserts 0 for an id missing from HEA. Such a history reference compares as
    // opening at 0.
    EXPECT_LT(opening[K(x.r.HIST_BID_ID)], opening[K(x.r.BID_ID)]);
  }
  // BID_LINE must equal the raw BID_ID followed by the raw LINE_NUM. The comparison uses the raw
  // text, not K, so case and padding must match exactly.
  auto bid_line_ok = [](const auto& r) {
    return std::string(r.BID_LINE.raw()) ==
           std::string(r.BID_ID.raw()) + std::string(r.LINE_NUM.raw());
  };
  for (const auto& x : s.pro) {
    EXPECT_TRUE(brands.count(K(x.r.MANUFAC)));
    EXPECT_TRUE(products.count(K2(x.r.MANUFAC.raw(), x.r.PBCODE.raw())))
        << x.r.MANUFAC.str() << " " << x.r.PBCODE.str();
    EXPECT_TRUE(lines.count(K2(x.r.BID_ID.raw(), x.r.LINE_NUM.raw())));
    EXPECT_TRUE(bid_line_ok(x.r));
    // PB_ids must be unique. They are collected so that the standard comment links in PBC can be
    // checked against them.
    EXPECT_TRUE(pb_ids.insert(std::to_string(x.r.PB_ID)).second);
  }
  for (const auto& x : s.bdi) {
    EXPECT_TRUE(dists.count(K(x.r.DISTRIBUTOR))) << x.r.DISTRIBUTOR.str();
    EXPECT_TRUE(lines.count(K2(x.r.BID_ID.raw(), x.r.LINE_NUM.raw())));
    EXPECT_TRUE(bid_line_ok(x.r));
  }
  for (const auto& x : s.cob) {
    EXPECT_TRUE(comps.count(K(x.r.MANUFAC)));
    EXPECT_TRUE(dists.count(K(x.r.DISTRI)));
    EXPECT_TRUE(lines.count(K2(x.r.BID_ID.raw(), x.r.LINE_NUM.raw())));
    EXPECT_TRUE(bid_line_ok(x.r));
  }
  for (const auto& x : s.pbc) {
    EXPECT_TRUE(pb_ids.count(std::to_string(x.r.PB_ID)));
    EXPECT_TRUE(stds.count(std::to_string(x.r.STD_ID)));
  }
  // ASSERT is used here because the checks below index element 0 of these files.
  ASSERT_EQ(s.com.size(), 1u);
  ASSERT_EQ(s.awa.size(), 1u);
  ASSERT_EQ(s.ext.size(), 1u);
  EXPECT_TRUE(agencies.count(K(s.awa[0].r.AGENCY)));
  EXPECT_TRUE(bids.count(K(s.awa[0].r.BID_ID)));
  EXPECT_TRUE(agencies.count(K(s.ext[0].r.AGENCY)));
}

// Scale 1 yields four bid headers, and scale 3 yields 54. The joins are checked at both sizes.
TEST_F(SampleTest, EveryJoinHolds) {
  for (int scale : {1, 3}) {
    SCOPED_TRACE(scale);
    Set s(write("s" + std::to_string(scale), scale));
    check_joins(s);
    // This test expects scale to add 50 headers at scale 3 on top of the four fixed ones.
    EXPECT_EQ(s.hea.size(), scale == 3 ? 4u + 50u : 4u);
  }
}

// The small set has at least one record for every feature the reports print.
TEST_F(SampleTest, SmallSetExercisesEveryReportFeature) {
  // The folder is kept so that its TENDIX.INI can be read at the end.
  fs::path dir = write("one", 1);
  Set s(dir);
  // A flag counts as set when its clipped, upper-case text is "Y".
  auto yes = [](const auto& f) { return K(f) == "Y"; };
  // History: which (bid, line) pairs were won by our brand's code or by a competitor.
  std::set<std::string> won_by_brand, won_by_comp_with_notes;
  // The key is bid and line followed directly by the product code, with no separator. Only an
  // awarded offer of our brand adds to it.
  for (const auto& x : s.pro)
    if (yes(x.r.AWARD_FLAG))
      won_by_brand.insert(K2(x.r.BID_ID.raw(), x.r.LINE_NUM.raw()) + K(x.r.PBCODE));
  // Only competitor awards whose first memo is not blank are collected.
  for (const auto& x : s.cob)
    if (yes(x.r.AWARD_FLAG) && !is_blank(x.memos[0]))
      won_by_comp_with_notes.insert(K2(x.r.BID_ID.raw(), x.r.LINE_NUM.raw()));
  std::set<std::string> discontinued;
  for (const auto& x : s.prd)
    if (yes(x.r.DISCONTINUED)) discontinued.insert(K2(x.r.MANUFAC.raw(), x.r.PROD_CODE.raw()));

  // Both helpers take a std::function, so a generic lambda passed in is fixed to the record row
  // type.
  auto any_spe = [&](std::function<bool(const Row<SPE::Record>&)> f) {
    return std::any_of(s.spe.begin(), s.spe.end(), f);
  };
  auto any_pro = [&](std::function<bool(const Row<PRO::Record>&)> f) {
    return std::any_of(s.pro.begin(), s.pro.end(), f);
  };
  // True when an offer on this spec's own bid line has a product code that won the spec's history
  // line. For example, line B2/1 with history B1/1 matches when an awarded B1/1 offer carried the
  // same PBCODE as a B2/1 offer.
  auto hist_brand = [&](const Row<SPE::Record>& x) {
    for (const auto& p : s.pro)
      if (K(p.r.BID_ID) == K(x.r.BID_ID) && K(p.r.LINE_NUM) == K(x.r.LINE_NUM) &&
          won_by_brand.count(K2(x.r.HIST_BID_ID.raw(), x.r.HIST_LINE_NUM.raw()) + K(p.r.PBCODE)))
        return true;
    return false;
  };
  // Each entry pairs a report feature's name with whether the small set contains it. Every entry
  // must be present.
  struct Feature {
    const char* name;
    bool present;
  } features[] = {
      {"alternate product", any_pro([&](auto& x) { return yes(x.r.ALT_PROD); })},
      {"branded specification",
       any_spe([&](auto& x) { return !x.r.APPROVED_BRANDS.blank() && x.r.BRANDED == 1; })},
      {"CN label", any_spe([&](auto& x) { return yes(x.r.CN_LABEL); })},
      {"USDA", any_spe([&](auto& x) { return yes(x.r.USDA); })},
      {"grade", any_spe([&](auto& x) { return !x.r.GRADE.blank(); })},
      {"specification sheet", any_spe([&](auto& x) { return yes(x.r.SPEC_SHEET); })},
      {"history won by our brand", any_spe(hist_brand)},
      {"history won by a competitor, with notes", any_spe([&](auto& x) {
         // The spec's history line is one that a competitor won and that carries notes.
         return won_by_comp_with_notes.count(K2(x.r.HIST_BID_ID.raw(), x.r.HIST_LINE_NUM.raw()));
       })},
      {"history with no winner", any_spe([&](auto& x) {
         // A history line whose history no brand code won, that no noted competitor won, and where
         // no competitor at all holds an award.
         return !x.r.HIST_BID_ID.blank() && !hist_brand(x) &&
                !won_by_comp_with_notes.count(K2(x.r.HIST_BID_ID.raw(), x.r.HIST_LINE_NUM.raw())) &&
                std::none_of(s.cob.begin(), s.cob.end(), [&](auto& c) {
                  return yes(c.r.AWARD_FLAG) && K(c.r.BID_ID) == K(x.r.HIST_BID_ID) &&
                         K(c.r.LINE_NUM) == K(x.r.HIST_LINE_NUM);
                });
       })},
      {"competitor bid with notes",
       std::any_of(s.cob.begin(), s.cob.end(),
                   [](auto& x) { return !x.r.TERMS.blank() && !is_blank(x.memos[0]); })},
      {"distributor bid with price, id and award", std::any_of(s.bdi.begin(), s.bdi.end(),
                                                               [&](auto& x) {
                                                                 // The distributor bid needs a price, its own bid id
                                                                 // and the award flag all on one record.
                                                                 return !x.r.BID_PRICE.blank() &&
                                                                        !x.r.DISTBIDID.blank() &&
                                                                        yes(x.r.AWARD_FLAG);
                                                               })},
      {"extension pricing", any_pro([](auto& x) {
         // Extension pricing needs the flag at 1, a price and a positive term.
         return x.r.ExtTerm == 1 && !x.r.EXTPRICE.blank() && x.r.EXTTERMOFG > 0;
       })},
      {"standard comments", !s.pbc.empty()},
      {"comment lines", any_pro([](auto& x) { return !x.r.COMMENTS4.blank(); })},
      {"discontinued product offered", any_pro([&](auto& x) {
         // An offer whose brand and code match a catalog product marked discontinued.
         return discontinued.count(K2(x.r.MANUFAC.raw(), x.r.PBCODE.raw()));
       })},
      {"two brands on one line",
       [&] {
         // Groups offers by bid line, collecting the distinct brands offered on each line.
         std::map<std::string, std::set<std::string>> b;
         for (const auto& x : s.pro)
           b[K2(x.r.BID_ID.raw(), x.r.LINE_NUM.raw())].insert(K(x.r.MANUFAC));
         // Any line with more than one distinct brand counts.
         return std::any_of(b.begin(), b.end(), [](auto& e) { return e.second.size() > 1; });
       }()},
      {"billing P", any_pro([](auto& x) { return K(x.r.NET) == "P"; })},
      {"billing BB", any_pro([](auto& x) { return K(x.r.NET) == "BB"; })},
      {"billing OI", any_pro([](auto& x) { return K(x.r.NET) == "OI"; })},
      {"billing Z", any_pro([](auto& x) { return K(x.r.NET) == "Z"; })},
      {"unit BL", any_pro([](auto& x) { return K(x.r.UNIT) == "BL"; })},
      {"approximate", any_pro([&](auto& x) { return yes(x.r.APPROX); })},
      {"FOB priced", any_pro([](auto& x) { return K(x.r.PRICE_BASIS) != "D"; })},
      {"new specification", any_pro([](auto& x) { return x.r.SERVE == 1; })},
      {"minority bid",
       std::any_of(s.hea.begin(), s.hea.end(), [&](auto& x) { return yes(x.r.MINIOR_BID); })},
      {"escalation clause",
       std::any_of(s.hea.begin(), s.hea.end(), [](auto& x) { return x.r.Escalation == 1; })},
      {"non-profit",
       std::any_of(s.hea.begin(), s.hea.end(), [](auto& x) { return x.r.NonProfit == 1; })},
      {"alternate sequence differs from line order",
       any_spe([](auto& x) { return K(x.r.LINE_NUM) == "10" && x.r.ALT_SEQ < 20; })},
      {"eight price levels",
       std::any_of(s.prd.begin(), s.prd.end(),
                   [](auto& x) { return !x.r.RANGE8.blank() && x.r.PRICE8.get() > Decimal(0); })},
      {"extended description of eight lines",
       std::any_of(s.prd.begin(), s.prd.end(), [](auto& x) { return x.memos[0].size() > 490; })},
      {"brand comments over four lines",
       std::any_of(s.man.begin(), s.man.end(), [](auto& x) { return x.memos[0].size() > 180; })},
      {"brand comments longer than four lines of 60",
       std::any_of(s.man.begin(), s.man.end(), [](auto& x) { return x.memos[0].size() > 240; })},
      {"distributor comments of 240 characters",
       std::any_of(s.dis.begin(), s.dis.end(), [](auto& x) { return x.memos[0].size() == 240; })},
      {"agency comments of 240 characters",
       std::any_of(s.age.begin(), s.age.end(), [](auto& x) { return x.memos[0].size() == 240; })},
      {"brand without a city",
       std::any_of(s.man.begin(), s.man.end(), [](auto& x) { return x.r.CITY.blank(); })},
      {"distributor without a city",
       std::any_of(s.dis.begin(), s.dis.end(), [](auto& x) { return x.r.CITY.blank(); })},
      {"agency without a city",
       std::any_of(s.age.begin(), s.age.end(), [](auto& x) { return x.r.CITY.blank(); })},
      {"brand contacts",
       std::any_of(s.man.begin(), s.man.end(), [](auto& x) { return !x.r.CONTACT3.blank(); })},
      {"agency with distributors",
       std::any_of(s.age.begin(), s.age.end(), [](auto& x) { return !x.r.DIST3.blank(); })},
      {"company disclaimer", !s.com[0].r.COMMENT7.blank()},
      {"award letter text", !s.awa[0].memos[0].empty()},
      {"extended description letter text", !s.ext[0].memos[0].empty()},
  };
  // Each missing feature fails on its own, with its name in the message.
  for (const auto& f : features) EXPECT_TRUE(f.present) << f.name;

  // Settings the sample writes into the folder's TENDIX.INI, read back by section and key.
  std::string ini = (dir / "TENDIX.INI").string();
  EXPECT_EQ(get_ini("Alternate", "Company", "", ini), "Harbor Point Foods South");
  EXPECT_EQ(get_ini("AwardLetterOffsets", "HorizAdj", "", ini), "0.25");
  EXPECT_EQ(get_ini("SpecDistrQuote", "SpecialRmks", "NONE", ini),
            "All prices subject to brand approval.");
}

// A progress stream that kills its own process with SIGKILL after `lines` lines.
class KillAfter : public std::streambuf {
 public:
  // `lines` is the count of newlines to allow before the kill.
  explicit KillAfter(int lines) : left_(lines) {}

 protected:
  // With no buffer set, every character reaches overflow(). The count drops only on '\n'. A start
  // of 0 goes to -1 at the first newline and never reaches 0, so kill_at 0 lets the run finish.
  int overflow(int c) override {
    if (c == '\n' && --left_ == 0) kill(getpid(), SIGKILL);
    return c;
  }

 private:
  // Newlines still allowed before the process kills itself.
  int left_;
};

// A run killed at any progress line must leave either the old set or the complete new one, never a
// mix. Files the user added must survive in both cases.
TEST_F(SampleTest, AKilledRunLeavesTheOldSetOrTheNewOne) {
  auto old_set = snapshot(write("old", 1));
  std::ostringstream lines;
  // A complete reference run gives the new set to compare against and the number of progress lines
  // to kill at.
  ASSERT_TRUE(WriteSample((root_ / "new").string(), 2, lines).ok());
  auto new_set = snapshot(root_ / "new");
  const std::string text = lines.str();
  int steps = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  // More than three lines keep the kill points 1, steps-1 and steps distinct.
  ASSERT_GT(steps, 3);
  fs::path d = root_ / "set";
  // Killed after the first file, after the bid files, after the settings (just
  // before the new set takes the old one's place); then a whole run over what was left.
  for (int kill_at : {1, steps - 1, steps, 0}) {
    SCOPED_TRACE(kill_at);
    // Each round starts from a freshly written scale-1 set, which is the old set.
    write("set", 1);
    {
      // A file and a settings section that the sample does not write. Both are expected to survive
      // either outcome.
      std::ofstream(d / "NOTES.TXT") << "kept\n";
      std::ofstream(d / "TENDIX.INI", std::ios::app) << "[Mine]\nKey=kept\n";
    }
    // The run happens in a forked child, so only the child is killed.
    pid_t pid = fork();
    if (pid == 0) {
      KillAfter buf(kill_at);
      std::ostream progress(&buf);
      // _exit ends the child without running the parent's exit handlers or gtest teardown.
      _exit(WriteSample(d.string(), 2, progress).ok() ? 0 : 1);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    // Only the round that is not killed should exit normally with status 0.
    EXPECT_EQ(kill_at == 0, WIFEXITED(st) && WEXITSTATUS(st) == 0) << st;
    auto now = snapshot(d);
    // Snapshots compare the twenty files exactly, so a partly replaced set fails here.
    EXPECT_TRUE(now == (kill_at == 0 ? new_set : old_set)) << "a mixed set";
    EXPECT_EQ(get_ini("Mine", "Key", "", (d / "TENDIX.INI").string()), "kept");
    EXPECT_TRUE(fs::exists(d / "NOTES.TXT"));
  }
  // After every round, including the killed ones, no work folder next to the set should be left.
  EXPECT_FALSE(fs::exists(root_ / "set.sample-work"));
}

TEST_F(SampleTest, SignatureBitmapIsDrawnAndABrokersOwnIsKept) {
  fs::path d = write("sig", 1);
  // The drawn signature is loaded and converted to ARGB pixels, with its width and height.
  auto dib = report::load_bmp((d / kSampleSignatureFile).string());
  ASSERT_TRUE(dib.ok()) << dib.status().ToString();
  int w = 0, h = 0;
  auto argb = report::dib_to_argb(**dib, &w, &h);
  ASSERT_TRUE(argb.ok());
  EXPECT_EQ(w, 240);
  EXPECT_EQ(h, 45);
  // Any pixel that is not opaque white (0xFFFFFFFF) counts as ink.
  const long ink =
      std::count_if(argb->begin(), argb->end(), [](uint32_t p) { return p != 0xFFFFFFFF; });
  EXPECT_GT(ink, 300);           // a stroke, not a dot
  EXPECT_LT(ink, 240 * 45 / 3);  // on a white ground
  // The broker's own signature survives a new sample.
  std::ofstream(d / kSampleSignatureFile, std::ios::trunc) << "mine";
  write("sig", 1);
  std::ifstream in(d / kSampleSignatureFile);
  std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(got, "mine");
}

TEST_F(SampleTest, ScaleOutsideTheRangeIsRefused) {
  std::ostringstream progress;
  // Zero, a negative scale and one past kMaxSampleScale must each return kSampleBadScale.
  for (int scale : {0, -1, kMaxSampleScale + 1})
    EXPECT_EQ(WriteSample((root_ / "x").string(), scale, progress).code(), kSampleBadScale);
  // A refused scale must not create the target folder.
  EXPECT_FALSE(fs::exists(root_ / "x"));
}

}  // namespace
}  // namespace tdx::core
