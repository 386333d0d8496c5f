/*
 * Opens, checks and closes the files of one transfer run. Back-office tables go through a local
 * check that reports and halts on any failure, and catalog and cross-reference files go through
 * open_file(). open_all() walks a fixed list of steps, stops at the first error, then sends a
 * cache size to three catalog files. open_items() tries two Items layouts and binds whichever one
 * opens into the shared ItemRow. close_all() and the destructor release everything, with Items
 * last.
 */
#include "transfer/gvtdconv/files.h"

#include <cstdio>

#include "files/open_file.h"
#include "files/standard_messages.h"
#include "runtime/sql/connection.h"
#include "runtime/store/errors.h"
#include "transfer/backoffice/tables.h"

namespace tdx::transfer {
namespace {

// The file-open check for a back-office table: it is never created, so every failure is
// reported and ends the application.
Status open_table(sql::SqlTable& t, const std::string& connection) {
  Status s = t.Open(connection);
  if (s.ok()) return s;
  const std::string name = back_office_name(t.decl().table, connection);
  // The driver's own words help whoever looks after the connection string.
  if (!t.diag().message.empty())
    std::fprintf(stderr, "gvtdconv: %s: %s\n", name.c_str(), s.ToString().c_str());
  // The error is saved before any message or halt. kInvalidFile picks message 1, and every other
  // code picks message 30.
  reports::save_error(s);
  if (s.code() == store::kInvalidFile) {
    reports::standard_message(1, name);
    reports::halt(reports::kHaltInvalidFile);
  } else {
    reports::standard_message(30, name);
    reports::halt(reports::kHaltDiskError);
  }
  // Reached only when halt() returns, so the caller gets the error and stops opening.
  return s;
}

}  // namespace

std::string back_office_name(std::string_view table, std::string_view connection) {
  std::string where = sql::connection_for_people(connection);
  return std::string(table) + (where.empty() ? ", no connection string" : " in " + where);
}

// Each member is built from its declaration only; nothing is opened until open_all().
TransferFiles::TransferFiles()
    : codedefs(codedefs_decl()),
      contacts(contacts_decl()),
      customer(customer_decl()),
      cst_item(cst_item_decl()),
      pr_ct(pr_ct_decl()),
      prices(prices_decl()),
      principal(principal_decl()),
      cusdist(CDS::Decl()),
      distri(DIS::Decl()),
      itmprod(IPR::Decl()),
      manuf(MAN::Decl()),
      mdprods(MDP::Decl()),
      mfrdist(MDX::Decl()),
      product(PRD::Decl()),
      prinmfr(PMF::Decl()) {}

// close_all() leaves Items alone, so it is closed here, and only when open_items() left it set.
TransferFiles::~TransferFiles() {
  close_all();
  if (items) items->Close();
}

// Each Step sets exactly one pointer: a table for the back-office check, or a file for
// open_file(). The array fixes the open order. On the first failure the remaining entries stay
// unopened and the error returns.
Status TransferFiles::open_all(const std::string& connection) {
  struct Step {
    sql::SqlTable* table;
    store::KeyedFile* file;
  } order[] = {
      {&codedefs, nullptr}, {&contacts, nullptr}, {&customer, nullptr},  {&cst_item, nullptr},
      {nullptr, &cusdist},  {nullptr, &distri},   {nullptr, &itmprod},   {nullptr, &manuf},
      {nullptr, &mdprods},  {nullptr, &mfrdist},  {nullptr, &product},   {&pr_ct, nullptr},
      {&prices, nullptr},   {nullptr, &prinmfr},  {&principal, nullptr},
  };
  for (const Step& o : order) {
    Status s = o.table ? open_table(*o.table, connection) : reports::open_file(*o.file);
    if (!s.ok()) return s;
  }
  // The three files a run adds to and looks up at random, on keys in no useful order: a
  // larger page cache keeps more of their index pages between rows (kCatalogCacheKB each, a
  // constant whatever the back office's size).
  for (store::KeyedFile* f :
       {static_cast<store::KeyedFile*>(&product), static_cast<store::KeyedFile*>(&itmprod),
        static_cast<store::KeyedFile*>(&mdprods)}) {
    // A refused cache setting ends open_all() with its error, just as a failed open would.
    Status s = f->send("Cache=" + std::to_string(kCatalogCacheKB));
    if (!s.ok()) return s;
  }
  return Status::Ok();
}

// Counting stops at the first file that is not known to be empty; Items and the back-office tables
// are not counted.
bool TransferFiles::data_exists() {
  store::KeyedFile* files[] = {&distri,  &manuf,   &product, &mdprods,
                               &mfrdist, &prinmfr, &cusdist, &itmprod};
  for (store::KeyedFile* f : files) {
    Result<int64_t> n = f->records();
    if (!n.ok() || *n > 0) return true;  // a file that cannot be counted is not known empty
  }
  return false;
}

// Example: the current layout's Open fails and the older one succeeds, so items_older_ is true and
// only the older declaration's columns are bound. If both fail, items becomes null and the older
// open's error returns, so the destructor skips Items.
Status TransferFiles::open_items(const std::string& connection) {
  items = std::make_unique<sql::SqlTable>(items_current_decl());
  Status s = items->Open(connection);
  items_older_ = false;
  if (!s.ok()) {
    items = std::make_unique<sql::SqlTable>(items_older_decl());
    s = items->Open(connection);
    items_older_ = true;
  }
  if (!s.ok()) {
    items.reset();
    return s;
  }
  return bind_items();
}

Status TransferFiles::bind_items() {
  // The row is reset first, so that the part of a field a narrower column never writes keeps the
  // value ItemRow{} gave it.
  item = ItemRow{};
  sql::SqlTable& t = *items;
  // UPC's bound width is taken from the opened layout's declared column, so each layout binds only
  // as many characters as it declares.
  const uint32_t upc = t.decl().columns[static_cast<size_t>(t.decl().find_column("UPC"))].size;
  struct B {
    const char* label;
    VarRef ref;
  } binds[] = {
      {"PRIN_CODE", VarRef::String(item.PRIN_CODE.data(), 10)},
      {"IDCODE", VarRef::String(item.IDCODE.data(), 15)},
      {"DESCRIPTION", VarRef::String(item.DESCRIPTION.data(), 45)},
      {"PACK", VarRef::Long(&item.PACK)},
      {"SIZE", item.SIZE.ref()},
      {"SIZE_UM", VarRef::String(item.SIZE_UM.data(), 2)},
      {"UPC", VarRef::String(item.UPC.data(), upc)},
      {"GROSS_WEIGHT", item.GROSS_WEIGHT.ref()},
      {"NET_WEIGHT", item.NET_WEIGHT.ref()},
      {"CATCH_WEIGHT", VarRef::String(item.CATCH_WEIGHT.data(), 1)},
      {"BID_ITEM", VarRef::String(item.BID_ITEM.data(), 1)},
      {"DISCONTINUED", VarRef::String(item.DISCONTINUED.data(), 1)},
      {"PACK_SIZE_TX", VarRef::String(item.PACK_SIZE_TX.data(), 12)},
  };
  // The first column the table refuses ends binding with its error, and the columns before it stay
  // bound.
  for (const B& b : binds) {
    Status s = t.Bind(b.label, b.ref);
    if (!s.ok()) return s;
  }
  return Status::Ok();
}

// Every table and file is closed, whether or not open_all() got as far as opening it.
void TransferFiles::close_all() {
  for (sql::SqlTable* t : {&codedefs, &contacts, &customer, &cst_item, &pr_ct, &prices, &principal})
    t->Close();
  for (store::KeyedFile* f : std::initializer_list<store::KeyedFile*>{
           &cusdist, &distri, &itmprod, &manuf, &mdprods, &mfrdist, &product, &prinmfr})
    f->close();
}

}  // namespace tdx::transfer
