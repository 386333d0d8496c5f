// The five transfer steps against the generated back office, on SQLite and on PostgreSQL
// (through psqlODBC): the edge cases of names, items, prices, packs, addresses and repeated runs.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "data/record_file.h"
#include "runtime/datetime/datetime.h"
#include "runtime/ui/scripted_frontend.h"
#include "tests/transfer/gvtdconv/transfer_fixture.h"
#include "transfer/gvtdconv/files.h"
#include "transfer/gvtdconv/item_codes_ahead.h"
#include "transfer/gvtdconv/item_reader.h"
#include "transfer/gvtdconv/row_reader.h"
#include "transfer/gvtdconv/steps.h"

namespace tdx::transfer {
namespace {

namespace fs = std::filesystem;

// Counter readings after each step of one run.
struct StepCounts {
  long after[5] = {};
};

// Runs the five steps on the files of the working directory. No message may appear.
StepCounts run_steps(const std::string& connection, bool* older = nullptr,
                     int items_ahead = kItemsAhead, int rows_per_commit = 7) {
  ui::ScriptedFrontend fe;
  ui::ScopedFrontend scope(&fe);
  StepCounts c;
  TransferFiles files;
  EXPECT_TRUE(files.open_all(connection).ok());
  EXPECT_TRUE(files.open_items(connection).ok());
  if (older) *older = files.items_older();
  TransferSteps steps(files, nullptr, rows_per_commit);
  steps.set_today(make_date(6, 15, 2024));
  steps.set_items_ahead(items_ahead);
  EXPECT_TRUE(steps.principals_to_brands().ok());
  c.after[0] = steps.counter();
  EXPECT_TRUE(steps.customers_to_distributors().ok());
  c.after[1] = steps.counter();
  EXPECT_TRUE(steps.items_to_products().ok());
  c.after[2] = steps.counter();
  EXPECT_TRUE(steps.relations_to_mfrdist().ok());
  c.after[3] = steps.counter();
  EXPECT_TRUE(steps.customer_items_to_mdprods().ok());
  c.after[4] = steps.counter();
  files.close_all();
  EXPECT_TRUE(fe.finish().ok()) << fe.finish().text() << "\n" << fe.transcript();
  return c;
}

std::string pad(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}

class TransferTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    sqltest::use_private_odbcinst();
    if (GetParam() && sqltest::pg_base().empty())
      GTEST_SKIP() << "no PostgreSQL server: TDX_PG_PORT, TDX_PG_USER, TDX_PG_PASSWORD and "
                      "TDX_PG_DB are not set (tools/test.sh starts one)";
    // Catalog files of a folder of their own, whichever cases one process runs.
    top_ = fs::current_path();
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (c == '/') c = '_';
    fs::remove_all(top_ / name);
    fs::create_directories(top_ / name);
    fs::current_path(top_ / name);
  }
  void TearDown() override {
    if (!top_.empty()) fs::current_path(top_);
    sqltest::drop_backoffice(GetParam(), "current");
    sqltest::drop_backoffice(GetParam(), "older");
  }
  std::string backoffice(const std::string& layout) {
    std::string error;
    std::string conn = sqltest::make_backoffice(GetParam(), layout, &error);
    EXPECT_FALSE(conn.empty()) << error;
    Status s = testing::add_test_rows(conn);
    EXPECT_TRUE(s.ok()) << s.ToString();
    return conn;
  }
  fs::path top_;
};

TEST_P(TransferTest, FirstRunWritesTheCatalogByTheRules) {
  const std::string conn = backoffice("current");
  bool older = true;
  StepCounts first = run_steps(conn, &older);
  EXPECT_FALSE(older);

  data::RecordFile<PMF::Record> pmf(PMF::Decl());
  data::RecordFile<MAN::Record> man(MAN::Decl());
  data::RecordFile<PRD::Record> prd(PRD::Decl());
  data::RecordFile<IPR::Record> ipr(IPR::Decl());
  data::RecordFile<MDX::Record> mdx(MDX::Decl());
  for (store::KeyedFile* f : std::initializer_list<store::KeyedFile*>{&pmf, &man, &prd, &ipr, &mdx})
    ASSERT_TRUE(f->open().ok());

  // One name for three principals: the first keeps it, the second gets "1" in position 36,
  // the third is not transferred (and neither is its item).
  const std::string acme1 = pad("ACME FOODS", 35) + "1";
  struct Principal {
    const char* code;
    bool found;
    std::string brand;
  } principals[] = {
      {"ACME", true, "ACME FOODS"},
      {"ACME2", true, acme1},
      {"ACME3", false, ""},
      {"LOWER", true, "LOWER CASE CODE CO"},
      {"OKE'EFE", true, "O'KEEFE PROVISIONS"},
  };
  for (const Principal& p : principals) {
    pmf.rec().PRICODE = p.code;
    ASSERT_EQ(pmf.get(PMF::BYPRICODE).ok(), p.found) << p.code;
    if (p.found) {
      EXPECT_EQ(pmf.rec().MFRNAME.raw(), pad(p.brand, 36)) << p.code;
    }
  }
  EXPECT_EQ(*pmf.records(), first.after[0]);

  // Brands: the address join and its cut at 30, contact and terms looked up, blanks for none.
  struct Brand {
    std::string name, address, contact, terms, min_drop, brokerno;
  } brands[] = {
      {"ACME FOODS", "100 Main St", "John Smith-Worthington II", "Net 30 Days", "", "BRK0001"},
      {acme1, "200 Main St, Suite 5", "Mary Jones", "2% 10 Net 30", "", "BRK0002"},
      {"O'KEEFE PROVISIONS", "12 Harbor Blvd, Building 7, Lo", "Patrick O'Neil", "1% 15 Net 45", "",
       "BRK0004"},
      {"NULL ROW FOODS", "", "", "", "0", ""},
  };
  for (const Brand& b : brands) {
    man.rec().MANUF_NAME = b.name;
    ASSERT_TRUE(man.get(MAN::BY_MANUF).ok()) << b.name;
    EXPECT_EQ(man.rec().MANUF_NAME.raw(), pad(b.name, 36));
    EXPECT_EQ(man.rec().ADDRESS.str(), b.address) << b.name;
    EXPECT_EQ(man.rec().CONTACT1.str(), b.contact) << b.name;
    EXPECT_EQ(man.rec().TERMS.str(), b.terms) << b.name;
    if (!b.min_drop.empty()) {
      EXPECT_EQ(man.rec().MIN_DROP.str(), b.min_drop) << b.name;
    }
    EXPECT_EQ(man.rec().BROKERNO.str(), b.brokerno) << b.name;
  }

  // Products: bid items only ('Y' exactly, not discontinued), pack texts, the latest started
  // blank-list price, weights that fit or zero, one of two codes equal in 14 characters.
  struct Product {
    const char* code;
    bool present;
    const char* pack;
    const char* range1;
    const char* range3;
    const char* price1;
    const char* price3;
  } products[] = {
      {"CHKBRST-10", true, "6/10 LB", "1-9", "20+", "42.5", "42"},
      {"FUTUREONLY", true, "12/12.5 OZ", "", "", "0", "0"},
      {"NOPRICE", true, "100/12.5OZ", "", "", "0", "0"},
      {"LOWERBID", false, "", "", "", "", ""},
      {"DISCONT", false, "", "", "", "", ""},
      {"LONGCODE-ABCDE", true, "4/5 LB", "", "", "0", "0"},
      {"ORPHAN-1", false, "", "", "", "", ""},
  };
  for (const Product& p : products) {
    prd.rec().MANUFAC = "ACME FOODS";
    prd.rec().PROD_CODE = p.code;
    ASSERT_EQ(prd.get(PRD::BY_MAN_PRO).ok(), p.present) << p.code;
    if (!p.present) continue;
    EXPECT_EQ(prd.rec().PACK.str(), p.pack) << p.code;
    EXPECT_EQ(prd.rec().RANGE1.str(), p.range1) << p.code;
    EXPECT_EQ(prd.rec().RANGE3.str(), p.range3) << p.code;
    EXPECT_EQ(prd.rec().PRICE1.get().Normalized().ToString(), p.price1) << p.code;
    EXPECT_EQ(prd.rec().PRICE3.get().Normalized().ToString(), p.price3) << p.code;
  }
  ipr.rec().PRNCODE = "ACME";
  ipr.rec().ITMCODE = "LONGCODE-ABCDE2";
  EXPECT_FALSE(ipr.get(IPR::BYPRNCODECODE).ok());
  ipr.rec().ITMCODE = "LONGCODE-ABCDE1";
  ASSERT_TRUE(ipr.get(IPR::BYPRNCODECODE).ok());
  EXPECT_EQ(ipr.rec().PRDCODE.str(), "LONGCODE-ABCDE");
  EXPECT_EQ(ipr.rec().ITMPACK.get(), 4.0);

  prd.rec().MANUFAC = "ACME FOODS";
  prd.rec().PROD_CODE = "HEAVY-1";
  ASSERT_TRUE(prd.get(PRD::BY_MAN_PRO).ok());
  EXPECT_TRUE(prd.rec().GROSS_WT.get().is_zero()) << "123456.789 does not fit DECIMAL(7,2)";
  EXPECT_EQ(prd.rec().NET_WT.get().ToString(), "99999.99");
  EXPECT_EQ(prd.rec().PACK.str(), "1/2000 LB");
  EXPECT_EQ(prd.memo(PRD::EXTND_DESCR_MEMO), "1/2000 LB");
  EXPECT_EQ(*prd.records(), first.after[2] - first.after[1]);

  mdx.rec().MANUF_NAME = "ACME FOODS";
  mdx.rec().DISTRI_NAME = "SYSCO CENTRAL";
  ASSERT_TRUE(mdx.get(MDX::BY_MANUF_DST).ok());
  EXPECT_EQ(mdx.rec().MFR_DIST_ID.str(), "ACME-SYSC-VE");
  for (store::KeyedFile* f : std::initializer_list<store::KeyedFile*>{&pmf, &man, &prd, &ipr, &mdx})
    f->close();

  // A second run adds and counts nothing in steps 1-3 and counts every row again in 4 and 5.
  testing::Catalog before = testing::catalog();
  StepCounts second = run_steps(conn);
  EXPECT_EQ(second.after[2], 0);
  EXPECT_EQ(second.after[4], first.after[4] - first.after[2]);
  EXPECT_GT(second.after[3], 0);
  EXPECT_EQ(testing::catalog(), before);
}

TEST_P(TransferTest, OlderItemsLayoutTransfersTheSameWay) {
  const std::string conn = backoffice("older");
  bool older = false;
  run_steps(conn, &older);
  EXPECT_TRUE(older);
  data::RecordFile<PRD::Record> prd(PRD::Decl());
  ASSERT_TRUE(prd.open().ok());
  prd.rec().MANUFAC = "ACME FOODS";
  prd.rec().PROD_CODE = "CHKBRST-10";
  ASSERT_TRUE(prd.get(PRD::BY_MAN_PRO).ok());
  EXPECT_EQ(prd.rec().PACK.str(), "6/10 LB");
  EXPECT_EQ(prd.rec().PRICE1.get().Normalized().ToString(), "42.5");
  EXPECT_EQ(prd.rec().UPC_CODE.str().size(), 12u);
  prd.rec().PROD_CODE = "LOWERBID";
  EXPECT_FALSE(prd.get(PRD::BY_MAN_PRO).ok());
}

// Items and their prices are read in blocks: whatever the block's size (one item, blocks that
// end inside a run of items with several prices, a last block only partly full), the catalog
// is the same. Two items at the end have a row of the same codes in other letters: the walk
// back from the latest start date stops there, so they get no price.
TEST_P(TransferTest, ItemsReadInBlocksGiveTheSameCatalog) {
  const std::string conn = backoffice("current");
  {
    auto c = sql::SqlConnection::Connect(conn);
    ASSERT_TRUE(c.ok());
    const std::string item =
        "INSERT INTO Items (AUTOID, PRIN_CODE, CODE, DESCRIPTION, PACK, SIZE, SIZE_UM, UPC, "
        "GROSS_WEIGHT, NET_WEIGHT, CATCH_WEIGHT, BID_ITEM, DISCONTINUED, PACK_SIZE_TX, USERID) "
        "VALUES (";
    const std::string price =
        "INSERT INTO Prices (AUTOID, PRN_CODE, PRC_LIST_NBR, ITM_CODE, CST_CODE, START_DATE, "
        "END_DATE, NBR_BRACKETS, PRICE1, BRACKET_ID1, USERID) VALUES (";
    const std::string rows[] = {
        item +
            "9003, 'ACME', 'CASEWALK-1', 'Case Walk', 1, 1, 'EA', '3', 1, 1, 'N', 'Y', 'N', "
            "'1/1 EA', 'ADMIN')",
        item +
            "9004, 'ACME', 'CASEWALK-2', 'Case Walk', 1, 1, 'EA', '4', 1, 1, 'N', 'Y', 'N', "
            "'1/1 EA', 'ADMIN')",
        price + "9001, 'ACME', '', 'CASEWALK-1', '', 79686, 0, 1, 10, '1-9', 'ADMIN')",
        price + "9002, 'ACME', '', 'casewalk-1', '', 80539, 0, 1, 20, '1-9', 'ADMIN')",
        price + "9003, 'ACME', '', 'CASEWALK-2', '', 79686, 0, 1, 30, '1-9', 'ADMIN')",
        price + "9004, 'acme', '', 'CASEWALK-2', '', 108998, 0, 1, 40, '1-9', 'ADMIN')",
    };
    for (const std::string& r : rows) ASSERT_TRUE((*c)->Execute(r).ok()) << r;
  }
  const fs::path here = fs::current_path();
  testing::Catalog first;
  // Groups of 7 rows end inside most blocks read ahead; one group of every row keeps step 5's
  // lookups made ahead standing.
  for (int ahead : {kItemsAhead, 1, 2, 7, 0}) {
    SCOPED_TRACE("items ahead " + std::to_string(ahead));
    fs::create_directories(here / std::to_string(ahead));
    fs::current_path(here / std::to_string(ahead));
    if (ahead == 0)
      run_steps(conn, nullptr, kItemsAhead, kRowsPerCommit);
    else
      run_steps(conn, nullptr, ahead);
    {
      data::RecordFile<PRD::Record> prd(PRD::Decl());
      ASSERT_TRUE(prd.open().ok());
      struct Priced {
        const char* code;
        const char* price1;
      } priced[] = {{"CHKBRST-10", "42.5"}, {"CASEWALK-1", "0"}, {"CASEWALK-2", "0"}};
      for (const Priced& p : priced) {
        prd.rec().MANUFAC = "ACME FOODS";
        prd.rec().PROD_CODE = p.code;
        ASSERT_TRUE(prd.get(PRD::BY_MAN_PRO).ok()) << p.code;
        EXPECT_EQ(prd.rec().PRICE1.get().Normalized().ToString(), p.price1) << p.code;
      }
      prd.close();
    }
    testing::Catalog c = testing::catalog();
    fs::current_path(here);
    if (first.empty()) {
      first = c;
      EXPECT_GT(first["PRODUCT"].size(), 100u);
    } else {
      EXPECT_EQ(c, first);
    }
  }
}

// Step 3's reader gives every item once, in table order, with the same price rows whether it
// read a block's prices ahead (the step wanted prices) or only when asked (it did not), and it
// stops reading prices ahead soon after the step stops wanting them.
TEST_P(TransferTest, ItemReaderGivesThePricesReadAheadOrWhenAsked) {
  const std::string conn = backoffice("current");
  struct Read {
    std::vector<std::string> items;
    std::vector<std::vector<std::vector<unsigned char>>> prices;  // by item
    int blocks = 0, priced_ahead = 0;
  };
  auto read_all = [&](bool want) {
    Read r;
    TransferFiles files;
    EXPECT_TRUE(files.open_all(conn).ok());
    EXPECT_TRUE(files.open_items(conn).ok());
    EXPECT_TRUE(files.items->Set().ok());
    {
      ItemReader reader(*files.items, files.item, files.prices, /*block=*/2);
      for (;;) {
        ItemBlock& b = reader.next_block(want);
        if (!b.items.empty()) ++r.blocks;  // the last may hold only the end
        if (!b.items.empty() && b.priced) ++r.priced_ahead;
        reader.read_prices(b);
        EXPECT_TRUE(b.priced) << b.prices_status.ToString();
        for (size_t i = 0; i < b.items.size(); ++i) {
          r.items.push_back(std::string(b.items[i].row.PRIN_CODE.raw()) + "/" +
                            std::string(b.items[i].row.IDCODE.raw()));
          r.prices.emplace_back();
          for (size_t p = b.price_from[i]; p < b.price_from[i + 1]; ++p)
            r.prices.back().push_back(b.prices[p].record);
        }
        if (!b.end.ok()) {
          EXPECT_EQ(b.end.code(), store::kRecordNotAvailable) << b.end.ToString();
          break;
        }
      }
    }
    files.close_all();
    return r;
  };
  const Read ahead = read_all(true), asked = read_all(false);
  auto c = sql::SqlConnection::Connect(conn);
  ASSERT_TRUE(c.ok());
  auto count = (*c)->Query("SELECT COUNT(*) FROM Items");
  ASSERT_TRUE(count.ok());
  EXPECT_EQ(std::to_string(ahead.items.size()), count->rows.at(0).at(0).value_or(""));
  EXPECT_EQ(asked.items, ahead.items);
  EXPECT_EQ(asked.prices, ahead.prices);
  size_t rows = 0;
  for (const auto& item : ahead.prices) rows += item.size();
  EXPECT_GT(rows, 10u);
  EXPECT_EQ(ahead.priced_ahead, ahead.blocks);
  // Two blocks may be waiting and a third in progress when the step first says it wants none.
  EXPECT_LE(asked.priced_ahead, static_cast<int>(ItemReader::kBlocksAhead) + 1);
  EXPECT_GT(asked.blocks, asked.priced_ahead + 2);
}

// A table read through a RowReader gives the rows, and their unfit columns, that reading it
// directly gives, in the same order, then the end; and the table reads directly again after.
// A read that fails comes as the error, in the row's place.
TEST_P(TransferTest, RowReaderGivesTheRowsTheTableGives) {
  const std::string conn = backoffice("current");
  TransferFiles files;
  ASSERT_TRUE(files.open_all(conn).ok());
  for (sql::SqlTable* t : {&files.cst_item, &files.customer, &files.principal}) {
    SCOPED_TRACE(t->decl().label);
    struct Row {
      std::vector<unsigned char> record;
      std::vector<int> unfit;
      bool operator==(const Row&) const = default;
    };
    auto take = [&] {
      return Row{std::vector<unsigned char>(t->record(), t->record() + t->decl().record_size),
                 t->unfit()};
    };
    std::vector<Row> direct;
    ASSERT_TRUE(t->Set().ok());
    while (t->Next().ok()) direct.push_back(take());
    EXPECT_GT(direct.size(), 5u);
    for (size_t rows : {RowReader::kRowsPerBlock, size_t{1}, size_t{2}, direct.size()}) {
      SCOPED_TRACE("rows per block " + std::to_string(rows));
      std::vector<Row> ahead;
      {
        RowReader reader(*t, rows);
        Status s;
        while ((s = reader.next()).ok()) ahead.push_back(take());
        EXPECT_EQ(s.code(), store::kRecordNotAvailable) << s.ToString();
        EXPECT_EQ(reader.next().code(), store::kRecordNotAvailable);
      }
      EXPECT_EQ(ahead, direct);
    }
    ASSERT_TRUE(t->Set().ok());
    EXPECT_TRUE(t->Next().ok());
  }
  files.close_all();
  // A table that cannot be read (dropped once the files were open, no read of it under way):
  // the reader's first row is the driver's error, and so is every row after it.
  TransferFiles again;
  ASSERT_TRUE(again.open_all(conn).ok());
  {
    auto c = sql::SqlConnection::Connect(conn);
    ASSERT_TRUE(c.ok());
    ASSERT_TRUE((*c)->Execute("DROP TABLE Pr_Ct").ok());
  }
  {
    RowReader reader(again.pr_ct);
    const Status s = reader.next();
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.code(), store::kRecordNotAvailable) << s.ToString();
    EXPECT_EQ(reader.next().ToString(), s.ToString());
  }
  again.close_all();
}

// Step 5's lookups made on the reading thread give, row by row, what the step's own lookup in
// ItmProd.tps gives, tagged with the group open all through them; with no group open they are
// not made.
TEST_P(TransferTest, ItemCodesLookedUpAheadAreTheStepsOwn) {
  const std::string conn = backoffice("current");
  run_steps(conn);
  TransferFiles files;
  ASSERT_TRUE(files.open_all(conn).ok());
  std::atomic<uint64_t> group{5};
  for (uint64_t open : {uint64_t{5}, uint64_t{0}}) {
    SCOPED_TRACE("group " + std::to_string(open));
    group = open;
    ItemCodesAhead codes(files.itmprod.name(), group);
    RowReader reader(files.cst_item, /*rows=*/3, &codes);
    int rows = 0, found = 0;
    while (reader.next().ok()) {
      ++rows;
      EXPECT_EQ(reader.tag(), open);
      if (open == 0) {
        EXPECT_EQ(reader.note(), "");
        continue;
      }
      IPR::Record& ipr = files.itmprod.rec();
      ipr.PRNCODE = std::string(files.cst_item.field("PRN_CODE").get().text());
      ipr.ITMCODE = std::string(files.cst_item.field("ITM_CODE").get().text());
      const bool in_file = files.itmprod.get(IPR::BYPRNCODECODE).ok();
      found += in_file;
      EXPECT_EQ(reader.note(), in_file ? "1" + std::string(ipr.PRDCODE.raw()) : "0");
    }
    EXPECT_GT(rows, 10);
    if (open != 0) {
      EXPECT_GT(found, 3);
    }
  }
  files.close_all();
}

// The same back office read from SQLite and from PostgreSQL gives the same catalog.
TEST(TransferBackends, PostgreSQLGivesTheSameCatalogAsSQLite) {
  sqltest::use_private_odbcinst();
  if (sqltest::pg_base().empty()) GTEST_SKIP() << "no PostgreSQL server (tools/test.sh starts one)";
  testing::Catalog result[2];
  const fs::path top = fs::current_path();
  for (int pg = 0; pg < 2; ++pg) {
    std::string error;
    std::string conn = sqltest::make_backoffice(pg == 1, "current", &error);
    ASSERT_FALSE(conn.empty()) << error;
    ASSERT_TRUE(testing::add_test_rows(conn).ok());
    fs::path dir = top / (pg ? "pg" : "sqlite");
    fs::create_directories(dir);
    fs::current_path(dir);
    run_steps(conn);
    result[pg] = testing::catalog();
    fs::current_path(top);
  }
  sqltest::drop_backoffice(true, "current");
  EXPECT_GT(result[0]["PRODUCT"].size(), 100u);
  for (const auto& [label, records] : result[0])
    EXPECT_EQ(records, result[1][label]) << label << " differs between SQLite and PostgreSQL";
}

INSTANTIATE_TEST_SUITE_P(Backends, TransferTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return i.param ? "PostgreSQL" : "SQLite";
                         });

}  // namespace
}  // namespace tdx::transfer
