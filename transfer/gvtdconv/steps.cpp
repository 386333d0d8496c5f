#include "transfer/gvtdconv/steps.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "files/open_file.h"
#include "files/standard_messages.h"
#include "runtime/datetime/datetime.h"
#include "runtime/store/errors.h"
#include "runtime/store/transaction.h"
#include "runtime/text/str.h"
#include "runtime/ui/message_box.h"
#include "transfer/gvtdconv/rules.h"

namespace tdx::transfer {
namespace {

// A STRING column of a back-office record as stored (blank-padded).
std::string_view raw(const VarRef& r) {
  return std::string_view(static_cast<const char*>(r.ptr), r.size);
}
long long whole(const VarRef& r) { return r.get().number().to_integer(); }

// The columns of a table by label, looked up once per step.
VarRef col(sql::SqlTable& t, const char* label) { return t.field(label); }

// The error description of a failed store operation: its text, the operating system's words
// when it refused the operation, and the code.
std::string describe(const Status& s) {
  std::string text = s.text();
  const store::ErrorInfo& e = store::last_error();
  if (e.code == s.code() && e.os_code != 0) text += " - " + e.os_text;
  return text + " (" + std::to_string(s.code()) + ")";
}

// Standard message n with the error description given (rather than the store's last error, so
// that a driver's words reach the user too).
void show_standard(int n, std::string_view name, const std::string& description) {
  const reports::StandardMessage* m = reports::find_standard_message(n);
  if (m == nullptr) return;
  ui::message_std(reports::standard_message_text(n, name, {}, description), m->caption, m->icon,
                  m->buttons, m->default_button);
}

// The columns each step reads (the lookups' statements read their whole rows).
constexpr std::string_view kPrincipalColumns[] = {
    "IDCODE", "NAME",    "ADR1",      "ADR2",         "CITY",      "STATE",
    "ZIP",    "MIN_QTY", "BROKER_ID", "PRIM_CONTACT", "TERMS_CODE"};
constexpr std::string_view kCustomerColumns[] = {"IDCODE", "NAME",  "ADR1", "ADR2",
                                                 "CITY",   "STATE", "ZIP"};
constexpr std::string_view kItemColumns[] = {
    "PRIN_CODE",    "IDCODE",     "DESCRIPTION",  "PACK",     "SIZE",         "SIZE_UM",     "UPC",
    "GROSS_WEIGHT", "NET_WEIGHT", "CATCH_WEIGHT", "BID_ITEM", "DISCONTINUED", "PACK_SIZE_TX"};
constexpr std::string_view kPriceColumns[] = {
    "PRN_CODE",    "PRC_LIST_NBR", "ITM_CODE",    "CST_CODE",    "START_DATE",  "PRICE1",
    "PRICE2",      "PRICE3",       "PRICE4",      "PRICE5",      "PRICE6",      "PRICE7",
    "PRICE8",      "BRACKET_ID1",  "BRACKET_ID2", "BRACKET_ID3", "BRACKET_ID4", "BRACKET_ID5",
    "BRACKET_ID6", "BRACKET_ID7",  "BRACKET_ID8"};
constexpr std::string_view kRelationColumns[] = {"PRN", "CST", "PRNID"};
constexpr std::string_view kCustomerItemColumns[] = {"PRN_CODE", "CST_CODE", "ITM_CODE", "CODE"};

}  // namespace

// --- Batch --------------------------------------------------------------------------------

TransferSteps::Batch::Batch(TransferSteps& steps, std::initializer_list<store::KeyedFile*> files)
    : steps_(steps), files_(files) {}

TransferSteps::Batch::~Batch() {
  if (open_) abandon();
}

Status TransferSteps::Batch::begin_row() {
  if (open_) return Status::Ok();
  Status s = store::logout(steps_.lock_wait_, files_);
  if (!s.ok()) return steps_.lock_failed(files_, s);
  steps_.group_ = ++steps_.groups_begun_;
  open_ = true;
  rows_ = 0;
  began_ = std::chrono::steady_clock::now();
  return Status::Ok();
}

Status TransferSteps::Batch::end_row() {
  if (!open_) return Status::Ok();
  if (++rows_ >= steps_.rows_per_commit_ ||
      std::chrono::steady_clock::now() - began_ >= kCommitInterval)
    return finish();
  return Status::Ok();
}

Status TransferSteps::Batch::finish() {
  if (!open_) return Status::Ok();
  steps_.group_ = 0;  // before the commit lets go of the files
  Status s = store::commit();
  if (!s.ok()) return steps_.write_failed(*this, s);  // the group was rolled back
  open_ = false;
  rows_ = 0;
  steps_.written_ = steps_.counter_;
  for (const auto& [field, n] : steps_.unfit_pending_) steps_.unfit_[field] += n;
  steps_.unfit_pending_.clear();
  return Status::Ok();
}

void TransferSteps::Batch::abandon() {
  steps_.group_ = 0;
  if (open_) (void)store::rollback();
  open_ = false;
  rows_ = 0;
  steps_.unfit_pending_.clear();
  if (steps_.counter_ != steps_.written_) {
    steps_.counter_ = steps_.written_;
    steps_.show_count();
  }
}

// --- failures -----------------------------------------------------------------------------

void TransferSteps::end_run(Batch& batch, int message, std::string_view name,
                            const std::string& error) {
  // Nothing stays locked while the message waits for the user.
  batch.abandon();
  show_standard(message, name, error);
}

Status TransferSteps::write_failed(Batch& batch, const Status& s) {
  end_run(batch, 14, {}, describe(s));
  return s;
}

Status TransferSteps::read_failed(Batch& batch, const sql::SqlTable& t, const Status& s) {
  // The driver's "[SQLSTATE] message" is the status text itself.
  end_run(batch, 35, t.decl().label, s.text() + " (" + std::to_string(s.code()) + ")");
  return s;
}

Status TransferSteps::lock_failed(const std::vector<store::KeyedFile*>& files, const Status& s) {
  const std::string error = describe(s);
  // The message names the file another station holds: the first that will not lock alone.
  store::KeyedFile* locked = files.front();
  for (store::KeyedFile* f : files) {
    if (!store::logout(std::chrono::milliseconds(0), {f}).ok()) {
      locked = f;
      break;
    }
    (void)store::rollback();
  }
  show_standard(30, reports::full_file_name(*locked), error);
  return s;
}

Status TransferSteps::lookup(Batch& batch, store::KeyedFile& file, int key, bool* found) {
  return looked_up(batch, file, file.get(key), found);
}

Status TransferSteps::lookup(Batch& batch, LookupMemo& memo, bool* found) {
  return looked_up(batch, memo.file(), memo.get(), found);
}

Status TransferSteps::lookup_parties(Batch& batch, LookupMemo& principals, LookupMemo& customers,
                                     const VarRef& prn, const VarRef& cst, bool* found) {
  f_.prinmfr.rec().PRICODE = raw(prn);
  Status s = lookup(batch, principals, found);
  if (!s.ok() || !*found) return s;
  f_.cusdist.rec().CSTCODE = raw(cst);
  return lookup(batch, customers, found);
}

Status TransferSteps::looked_up(Batch& batch, const store::KeyedFile& file, const Status& s,
                                bool* found) {
  *found = s.ok();
  if (s.ok() || s.code() == store::kRecordNotFound) return Status::Ok();
  end_run(batch, 35, file.decl().label, describe(s));
  return s;
}

void TransferSteps::tally(const std::string& field) { ++unfit_pending_[field]; }

void TransferSteps::tally_unfit(const sql::SqlTable& t, const std::vector<int>& columns) {
  for (int i : columns)
    tally(t.decl().prefix + ":" + t.decl().columns[static_cast<size_t>(i)].label);
}

long TransferSteps::unfit_total() const {
  long n = 0;
  for (const auto& [field, count] : unfit_) n += count;
  return n;
}

// --- steps --------------------------------------------------------------------------------

TransferSteps::TransferSteps(TransferFiles& files, std::function<void(long)> on_count,
                             int rows_per_commit, std::chrono::milliseconds lock_wait)
    : f_(files),
      on_count_(std::move(on_count)),
      rows_per_commit_(rows_per_commit < 1 ? 1 : rows_per_commit),
      lock_wait_(lock_wait) {}

Status TransferSteps::run() {
  if (today_ == 0) today_ = today();
  for (Status (TransferSteps::*step)() :
       {&TransferSteps::principals_to_brands, &TransferSteps::customers_to_distributors,
        &TransferSteps::items_to_products, &TransferSteps::relations_to_mfrdist,
        &TransferSteps::customer_items_to_mdprods}) {
    Status s = (this->*step)();
    if (!s.ok()) return s;
  }
  return Status::Ok();
}

void TransferSteps::show_count() {
  if (on_count_) on_count_(counter_);
}

void TransferSteps::count() {
  ++counter_;
  show_count();
}

template <typename Start, typename Next, typename Row>
Status TransferSteps::each_row(sql::SqlTable& t, Batch& batch, Start start, Next next, Row row) {
  // The step's files are locked before its first row is read: a file that another station
  // holds ends the run before the step changes anything.
  Status s = batch.begin_row();
  if (!s.ok()) return s;
  s = start();
  if (!s.ok()) return read_failed(batch, t, s);
  for (;;) {
    s = batch.begin_row();
    if (!s.ok()) return s;
    s = next();
    if (s.code() == store::kRecordNotAvailable) break;
    if (!s.ok()) return read_failed(batch, t, s);
    s = row();
    if (!s.ok()) return s;
    s = batch.end_row();
    if (!s.ok()) return s;
    if (between_rows_) between_rows_();
  }
  return batch.finish();
}

template <typename Fill>
Status TransferSteps::party_row(Batch& batch, sql::SqlTable& t, Xref x, store::KeyedFile& catalog,
                                Fill fill) {
  const VarRef code = col(t, "IDCODE"), name = col(t, "NAME");
  x.code = raw(code);
  bool found = false;
  Status s = lookup(batch, x.file, x.by_code, &found);
  if (!s.ok()) return s;
  const std::string name_now = upper_ascii(raw(name));
  if (found) {
    // Known: only the back-office name follows; the catalog name stays its record's name.
    if (x.name.raw() == Str<35>(name_now).raw()) return Status::Ok();
    x.name = name_now;
    s = x.file.put();
    return s.ok() ? s : write_failed(batch, s);
  }
  x.code = upper_ascii(raw(code));
  x.name = name_now;
  x.catalog_name = x.name.raw();
  s = x.file.add();
  if (s.code() == store::kDuplicateKey) {
    // Another party already has this name: the same name with "1" in its last position. A
    // third of the same name is not transferred.
    x.catalog_name = std::string(x.catalog_name.raw().substr(0, 35)) + "1";
    s = x.file.add();
    if (s.code() == store::kDuplicateKey) return Status::Ok();
  }
  if (!s.ok()) {
    batch.abandon();
    ui::message_std("Error Adding Relationship to " + std::string(clip(raw(code))), "ERROR",
                    ui::Icon::Exclamation, ui::button::kOk, ui::button::kOk);
    return s;
  }
  catalog.clear();
  s = fill();
  if (!s.ok()) return s;
  s = catalog.add();
  if (!s.ok() && s.code() != store::kDuplicateKey) return write_failed(batch, s);
  tally_unfit(t);
  count();
  return Status::Ok();
}

Status TransferSteps::principals_to_brands() {
  counter_ = written_ = 0;
  terms_.clear();
  sql::SqlTable& t = f_.principal;
  Status s = t.Select(kPrincipalColumns);
  if (!s.ok()) return s;
  PMF::Record& pmf = f_.prinmfr.rec();
  Xref x{f_.prinmfr, PMF::BYPRICODE, pmf.PRICODE, pmf.PRINAME, pmf.MFRNAME};
  Batch batch(*this, {&f_.prinmfr, &f_.manuf});
  return each_row(t, batch, [&] {
    return party_row(batch, t, x, f_.manuf, [&] { return fill_manuf(batch); });
  });
}

Status TransferSteps::fill_manuf(Batch& batch) {
  sql::SqlTable& t = f_.principal;
  MAN::Record& m = f_.manuf.rec();
  m.MANUF_NAME = f_.prinmfr.rec().MFRNAME.raw();
  m.ADDRESS = joined_address(raw(col(t, "ADR1")), raw(col(t, "ADR2")));
  m.CITY = raw(col(t, "CITY"));
  m.STATE = raw(col(t, "STATE"));
  m.ZIP = raw(col(t, "ZIP"));
  // The principal's primary contact and the description of its terms code; no row leaves them
  // blank. Codes travel as bound values, never inside the statement text.
  const Value contact[] = {Value(raw(col(t, "IDCODE"))), Value(raw(col(t, "PRIM_CONTACT")))};
  struct Lookup {
    sql::SqlTable& table;
    const char* statement;
    std::span<const Value> params;
    const char* column;
    Str<25>* contact;
    Str<15>* terms;
  };
  const Value terms[] = {Value(long_text(whole(col(t, "TERMS_CODE"))))};
  const Lookup lookups[] = {
      {f_.contacts, "select * from contacts where org_type='PR' and org_code=? and code=?", contact,
       "NAME", &m.CONTACT1, nullptr},
      {f_.codedefs, "select * from codedefs where id='336' and value=?", terms, "DESCRIPTION",
       nullptr, &m.TERMS},
  };
  // A few terms codes serve every principal: each description is asked for once a step.
  const long long terms_code = whole(col(t, "TERMS_CODE"));
  const auto known_terms = terms_.find(terms_code);
  for (const Lookup& l : lookups) {
    if (l.terms && known_terms != terms_.end()) {
      *l.terms = known_terms->second;
      continue;
    }
    l.table.Clear();
    Status s = l.table.Execute(l.statement, l.params);
    if (s.ok()) s = l.table.Next();
    if (!s.ok() && s.code() != store::kRecordNotAvailable) return read_failed(batch, l.table, s);
    if (s.ok() && l.contact) *l.contact = raw(col(l.table, l.column));
    if (s.ok() && l.terms) *l.terms = raw(col(l.table, l.column));
    if (l.terms && terms_.size() < kMaxTermsCodes) terms_.emplace(terms_code, *l.terms);
  }
  m.MIN_DROP = long_text(whole(col(t, "MIN_QTY")));
  m.BROKERNO = raw(col(t, "BROKER_ID"));
  return Status::Ok();
}

Status TransferSteps::customers_to_distributors() {
  sql::SqlTable& t = f_.customer;
  Status s = t.Select(kCustomerColumns);
  if (!s.ok()) return s;
  CDS::Record& cds = f_.cusdist.rec();
  Xref x{f_.cusdist, CDS::BYCSTCODE, cds.CSTCODE, cds.CSTNAME, cds.DISTNAME};
  Batch batch(*this, {&f_.cusdist, &f_.distri});
  return each_row_ahead(t, batch, [&] {
    return party_row(batch, t, x, f_.distri, [&] {
      fill_distri();
      return Status::Ok();
    });
  });
}

void TransferSteps::fill_distri() {
  sql::SqlTable& t = f_.customer;
  DIS::Record& d = f_.distri.rec();
  d.DISTRI_NAME = f_.cusdist.rec().DISTNAME.raw();
  d.ADDRESS = joined_address(raw(col(t, "ADR1")), raw(col(t, "ADR2")));
  d.CITY = raw(col(t, "CITY"));
  d.STATE = raw(col(t, "STATE"));
  d.ZIP = raw(col(t, "ZIP"));
}

Status TransferSteps::items_to_products() {
  if (!f_.items) return Status::Ok();
  sql::SqlTable& t = *f_.items;
  sql::SqlTable& p = f_.prices;
  Status s = t.Select(kItemColumns);
  if (s.ok()) s = p.Select(kPriceColumns);
  if (!s.ok()) return s;
  const ItemRow& it = item_;
  IPR::Record& ipr = f_.itmprod.rec();
  PMF::Record& pmf = f_.prinmfr.rec();
  // The price found is copied out of the reader's block into a record of the step's own, which
  // the price columns read.
  p.Clear();
  blank_price_.assign(p.record(), p.record() + p.decl().record_size);
  price_ = blank_price_;
  auto price_col = [&](const std::string& label) {
    VarRef r = col(p, label.c_str());
    r.ptr = price_.data() + (static_cast<unsigned char*>(r.ptr) - p.record());
    return r;
  };
  price_cols_ = {price_col("PRN_CODE"), price_col("ITM_CODE"), price_col("START_DATE"), {}, {}};
  for (int i = 0; i < 8; ++i) {
    const std::string n = std::to_string(i + 1);
    price_cols_.bracket_id[i] = price_col("BRACKET_ID" + n);
    price_cols_.price[i] = price_col("PRICE" + n);
  }
  block_ = nullptr;
  next_ = 0;
  Batch batch(*this, {&f_.itmprod, &f_.product, &f_.prinmfr});
  LookupMemo principals(f_.prinmfr, PMF::BYPRICODE);
  // Started at the first read, after each_row has set the table to its start; stopped (before
  // anything else may use Items or Prices) when the step returns.
  std::optional<ItemReader> reader;
  auto next = [&] {
    if (!reader) reader.emplace(t, f_.item, p, items_ahead_);
    return next_item(*reader);
  };
  return each_row(
      t, batch, [&t] { return t.Set(); }, next,
      [&]() -> Status {
        if (!is_product_item(it)) return Status::Ok();
        ipr.PRNCODE = it.PRIN_CODE.raw();
        ipr.ITMCODE = it.IDCODE.raw();
        bool found = false;
        Status r = lookup(batch, f_.itmprod, IPR::BYPRNCODECODE, &found);
        if (!r.ok() || found) return r;  // transferred before
        pmf.PRICODE = it.PRIN_CODE.raw();
        r = lookup(batch, principals, &found);
        if (!r.ok() || !found) return r;  // its principal was not transferred
        bool priced = false;
        r = find_price(*reader, &priced);
        if (!r.ok()) return read_failed(batch, p, r);
        ipr.PRNCODE = pmf.PRICODE.raw();
        ipr.ITMCODE = it.IDCODE.raw();
        ipr.ITMPACK = static_cast<double>(it.PACK);
        ipr.ITMSIZE = it.SIZE.get().to_double();
        ipr.ITMUM = it.SIZE_UM.raw();
        ipr.PRDMFR = pmf.MFRNAME.raw();
        ipr.PRDCODE = it.IDCODE.raw();
        r = f_.itmprod.add();
        // Two item codes that differ only past the product code's 14 characters under one brand.
        if (r.code() == store::kDuplicateKey) return Status::Ok();
        if (!r.ok()) return write_failed(batch, r);
        f_.product.clear();
        fill_product();
        r = f_.product.add();
        if (!r.ok() && r.code() != store::kDuplicateKey) return write_failed(batch, r);
        tally_unfit(t, item_unfit_);
        if (priced) tally_unfit(p, price_unfit_);
        if (!it.GROSS_WEIGHT.get().Fit(7, 2).ok()) tally("PRD:GROSS_WT");
        if (!it.NET_WEIGHT.get().Fit(7, 2).ok()) tally("PRD:NET_WT");
        count();
        return Status::Ok();
      });
}

Status TransferSteps::next_item(ItemReader& reader) {
  if (block_ == nullptr || next_ == block_->items.size()) {
    // The read that ended the last block (the end, or a read error) comes in its place.
    if (block_ != nullptr && !block_->end.ok()) return block_->end;
    block_ = &reader.next_block(/*prices_wanted=*/block_ == nullptr || block_priced_);
    next_ = 0;
    block_priced_ = false;
    if (block_->items.empty()) return block_->end;
  }
  item_ = block_->items[next_].row;
  item_unfit_ = block_->items[next_].unfit;
  ++next_;
  return Status::Ok();
}

Status TransferSteps::find_price(ItemReader& reader, bool* found) {
  *found = false;
  block_priced_ = true;
  ItemBlock& b = *block_;
  reader.read_prices(b);
  if (!b.priced) return b.prices_status;
  const size_t item = next_ - 1;
  const ItemRow& it = item_;
  const VarRef &prn = price_cols_.prn, &itm = price_cols_.itm, &start = price_cols_.start;
  // The latest blank-list, blank-customer price of the item that has started by today, walking
  // its rows backwards in key order. The codes are compared exactly: the key ignores letter
  // case, the rule does not, so a row of the same codes in another case ends the walk.
  for (size_t r = b.price_from[item]; r < b.price_from[item + 1]; ++r) {
    const ItemBlock::Price& row = b.prices[r];
    std::memcpy(price_.data(), row.record.data(), row.record.size());
    if (compare_clipped(raw(prn), it.PRIN_CODE.raw()) != 0 ||
        compare_clipped(raw(itm), it.IDCODE.raw()) != 0)
      break;
    if (whole(start) > today_) continue;
    price_unfit_ = row.unfit;
    *found = true;
    return Status::Ok();
  }
  std::memcpy(price_.data(), blank_price_.data(), blank_price_.size());
  return Status::Ok();
}

void TransferSteps::fill_product() {
  const ItemRow& it = item_;
  PRD::Record& d = f_.product.rec();
  const PMF::Record& pmf = f_.prinmfr.rec();
  d.MANUFAC = pmf.MFRNAME.raw();
  d.PROD_CODE = it.IDCODE.raw();
  d.PROD_DES = it.DESCRIPTION.raw();
  d.PACK = pack_text(it.PACK, it.SIZE.get(), it.SIZE_UM.raw());
  d.CATCH = it.CATCH_WEIGHT.raw();
  d.GROSS_WT = product_weight(it.GROSS_WEIGHT.get());
  d.NET_WT = product_weight(it.NET_WEIGHT.get());
  d.UPC_CODE = it.UPC.raw();
  Str<15>* ranges[] = {&d.RANGE1, &d.RANGE2, &d.RANGE3, &d.RANGE4,
                       &d.RANGE5, &d.RANGE6, &d.RANGE7, &d.RANGE8};
  store::Packed<11, 4>* prices[] = {&d.PRICE1, &d.PRICE2, &d.PRICE3, &d.PRICE4,
                                    &d.PRICE5, &d.PRICE6, &d.PRICE7, &d.PRICE8};
  for (int i = 0; i < 8; ++i) {
    *ranges[i] = raw(price_cols_.bracket_id[i]);
    *prices[i] = price_cols_.price[i].get().number();
  }
  d.DISCONTINUED = it.DISCONTINUED.raw();
  f_.product.memo(PRD::EXTND_DESCR_MEMO) = std::string(clip(it.PACK_SIZE_TX.raw()));
}

Status TransferSteps::relations_to_mfrdist() {
  sql::SqlTable& t = f_.pr_ct;
  Status s = t.Select(kRelationColumns);
  if (!s.ok()) return s;
  const VarRef prn = col(t, "PRN"), cst = col(t, "CST"), prnid = col(t, "PRNID");
  PMF::Record& pmf = f_.prinmfr.rec();
  CDS::Record& cds = f_.cusdist.rec();
  MDX::Record& mdx = f_.mfrdist.rec();
  Batch batch(*this, {&f_.mfrdist, &f_.prinmfr, &f_.cusdist});
  LookupMemo principals(f_.prinmfr, PMF::BYPRICODE), customers(f_.cusdist, CDS::BYCSTCODE);
  return each_row_ahead(t, batch, [&]() -> Status {
    bool found = false;
    Status r = lookup_parties(batch, principals, customers, prn, cst, &found);
    if (!r.ok() || !found) return r;
    f_.mfrdist.clear();
    mdx.MANUF_NAME = pmf.MFRNAME.raw();
    mdx.DISTRI_NAME = cds.DISTNAME.raw();
    mdx.MFR_DIST_ID = raw(prnid);
    r = f_.mfrdist.add();  // the pair may be there already
    if (!r.ok() && r.code() != store::kDuplicateKey) return write_failed(batch, r);
    count();
    return Status::Ok();
  });
}

Status TransferSteps::customer_items_to_mdprods() {
  sql::SqlTable& t = f_.cst_item;
  Status s = t.Select(kCustomerItemColumns);
  if (!s.ok()) return s;
  const VarRef prn = col(t, "PRN_CODE"), cst = col(t, "CST_CODE"), itm = col(t, "ITM_CODE"),
               code = col(t, "CODE");
  PMF::Record& pmf = f_.prinmfr.rec();
  CDS::Record& cds = f_.cusdist.rec();
  IPR::Record& ipr = f_.itmprod.rec();
  MDP::Record& mdp = f_.mdprods.rec();
  Batch batch(*this, {&f_.mdprods, &f_.prinmfr, &f_.cusdist, &f_.itmprod});
  LookupMemo principals(f_.prinmfr, PMF::BYPRICODE), customers(f_.cusdist, CDS::BYCSTCODE);
  // The reading thread looks the items up too (ItemCodesAhead); its answer stands while the
  // group it was made in is still open.
  ItemCodesAhead codes(f_.itmprod.name(), group_);
  return each_row_ahead(
      t, batch,
      [&](RowReader& reader) -> Status {
        bool found = false;
        Status r = lookup_parties(batch, principals, customers, prn, cst, &found);
        if (!r.ok() || !found) return r;
        const std::string& ahead = reader.note();
        if (!ahead.empty() && reader.tag() != 0 && reader.tag() == group_) {
          if (ahead[0] != '1') return Status::Ok();  // the item was never transferred
          ipr.PRDCODE = std::string_view(ahead).substr(1);
        } else {
          ipr.PRNCODE = raw(prn);
          ipr.ITMCODE = raw(itm);
          r = lookup(batch, f_.itmprod, IPR::BYPRNCODECODE, &found);
          if (!r.ok() || !found) return r;  // the item was never transferred
        }
        f_.mdprods.clear();
        mdp.MANUF = pmf.MFRNAME.raw();
        mdp.DISTR = cds.DISTNAME.raw();
        mdp.MANUF_PCODE = ipr.PRDCODE.raw();
        mdp.DISTR_PCODE = raw(code);
        r = f_.mdprods.add();  // the code may be there already
        if (!r.ok() && r.code() != store::kDuplicateKey) return write_failed(batch, r);
        count();
        return Status::Ok();
      },
      &codes);
}

}  // namespace tdx::transfer
