/*
 * Turns each record's field, memo and key tables into a store declaration, and keeps one list of
 * every declared file for lookup by label; all_files builds that list once and find_file searches
 * it.
 */
#include "data/files.h"

#include <cstdio>
#include <cstdlib>

#include "runtime/text/str.h"

namespace tdx::data {

std::shared_ptr<const store::FileDecl> make_decl(const char* label, const char* file_name,
                                                 const char* prefix, size_t record_size,
                                                 std::span<const store::FieldSpec> fields,
                                                 std::span<const store::MemoSpec> memos,
                                                 std::span<const store::KeySpec> keys) {
  // Memo and key entries whose name is null or empty are dropped, so they add nothing to the
  // declaration.
  std::vector<store::MemoSpec> m;
  for (const auto& s : memos)
    if (s.name && *s.name) m.push_back(s);
  std::vector<store::KeySpec> k;
  for (const auto& s : keys)
    if (s.name && *s.name) k.push_back(s);
  auto d =
      store::build_decl(label, file_name, prefix, static_cast<uint32_t>(record_size), fields, m, k);
  // A failed build prints the label and status to stderr and aborts, so a caller never gets a null
  // declaration.
  if (!d.ok()) {
    std::fprintf(stderr, "declaration of %s: %s\n", label, d.status().ToString().c_str());
    std::abort();
  }
  return *d;
}

const std::vector<std::shared_ptr<const store::FileDecl>>& all_files() {
  // Built once, on the first call, and shared after that. find_file walks these 24 in this order
  // and compares labels upper-cased, so "prodbid" finds PRODBID.
  static const std::vector<std::shared_ptr<const store::FileDecl>> files = {
      PRD::Decl(), MAN::Decl(), DIS::Decl(), MDX::Decl(), MDP::Decl(), PMF::Decl(),
      CDS::Decl(), IPR::Decl(), HEA::Decl(), SPE::Decl(), PRO::Decl(), COB::Decl(),
      BDI::Decl(), AGE::Decl(), SAL::Decl(), REG::Decl(), CMP::Decl(), COM::Decl(),
      PBC::Decl(), STC::Decl(), COD::Decl(), AWA::Decl(), EXT::Decl(), FAX::Decl()};
  return files;
}

std::shared_ptr<const store::FileDecl> find_file(std::string_view label) {
  // The first match wins; a label that matches none gives nullptr.
  for (const auto& d : all_files())
    if (upper(d->label) == upper(label)) return d;
  return nullptr;
}

}  // namespace tdx::data
