/*
 * Reads a shared library file into memory and lists its exported report procedures without loading
 * it. ReadElf checks the ELF header and copies the section header table. ExportNames walks each
 * dynamic symbol table and keeps defined global or weak functions with default visibility whose
 * names pass ProcedureName, then sorts the names and drops repeats. ListExportTitles fills in
 * titles from NUL-separated "NAME\ttitle" entries in progbits sections named tdx_titles. Offsets
 * and sizes read from the file are checked against the loaded bytes before use.
 */
#include "core/host/exports.h"

#include <elf.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace tdx::host {
namespace {

bool ProcedureName(const char* s, size_t max) {
  size_t n = strnlen(s, max);
  // n == max means no NUL before the end of the string table, so the name is rejected.
  // "PRODUCTLISTPRINT" passes, while "Print1" and "1ABC" fail.
  if (n == 0 || n == max || !(s[0] >= 'A' && s[0] <= 'Z')) return false;
  for (size_t i = 0; i < n; ++i)
    if (!((s[i] >= 'A' && s[i] <= 'Z') || (s[i] >= '0' && s[i] <= '9'))) return false;
  return true;
}

// A 64-bit little-endian ELF file in memory with its section table checked.
struct ElfFile {
  std::string path;
  std::string data;
  std::vector<Elf64_Shdr> sh;
  uint16_t shstrndx = 0;

  bool inside(const Elf64_Shdr& s) const {
    // Subtracting after the offset test keeps offset + size from overflowing.
    return s.sh_offset <= data.size() && s.sh_size <= data.size() - s.sh_offset;
  }
  Status bad(const char* why) const {
    return Status(1, path + " is not a usable shared library (" + why + ")");
  }
  // The name of section s, "" when it has none or it lies outside the file.
  std::string name(const Elf64_Shdr& s) const {
    if (shstrndx >= sh.size() || !inside(sh[shstrndx])) return "";
    const Elf64_Shdr& strs = sh[shstrndx];
    if (s.sh_name >= strs.sh_size) return "";
    const char* p = data.data() + strs.sh_offset + s.sh_name;
    return std::string(p, strnlen(p, strs.sh_size - s.sh_name));
  }
};

Result<ElfFile> ReadElf(const std::string& path) {
  ElfFile f;
  f.path = path;
  std::ifstream in(path, std::ios::binary);
  if (!in) return Status(1, "cannot read " + path + ": " + std::strerror(errno));
  f.data.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string& data = f.data;
  if (data.size() < sizeof(Elf64_Ehdr) || std::memcmp(data.data(), ELFMAG, SELFMAG) != 0)
    return f.bad("no ELF header");
  Elf64_Ehdr eh;
  std::memcpy(&eh, data.data(), sizeof eh);
  if (eh.e_ident[EI_CLASS] != ELFCLASS64 || eh.e_ident[EI_DATA] != ELFDATA2LSB)
    return f.bad("not 64-bit little-endian");
  if (eh.e_shentsize != sizeof(Elf64_Shdr) || eh.e_shoff > data.size() ||
      static_cast<uint64_t>(eh.e_shnum) * sizeof(Elf64_Shdr) > data.size() - eh.e_shoff)
    return f.bad("section table out of the file");
  f.sh.resize(eh.e_shnum);
  std::memcpy(f.sh.data(), data.data() + eh.e_shoff, f.sh.size() * sizeof(Elf64_Shdr));
  f.shstrndx = eh.e_shstrndx;
  // shstrndx is not checked here; name() tests it on each use.
  return f;
}

std::vector<std::string> ExportNames(const ElfFile& f, Status* error) {
  const std::string& data = f.data;
  const std::vector<Elf64_Shdr>& sh = f.sh;
  std::vector<std::string> names;
  bool found = false;
  for (const Elf64_Shdr& s : sh) {
    if (s.sh_type != SHT_DYNSYM) continue;
    found = true;
    // sh_link names this table's string table. Both sections must lie inside the file, and each
    // entry must be exactly one Elf64_Sym.
    if (s.sh_link >= sh.size() || !f.inside(s) || !f.inside(sh[s.sh_link]) ||
        s.sh_entsize != sizeof(Elf64_Sym)) {
      *error = f.bad("damaged symbol table");
      return {};
    }
    const Elf64_Shdr& strs = sh[s.sh_link];
    const char* str = data.data() + strs.sh_offset;
    size_t count = s.sh_size / sizeof(Elf64_Sym);
    for (size_t i = 0; i < count; ++i) {
      Elf64_Sym sym;
      std::memcpy(&sym, data.data() + s.sh_offset + i * sizeof sym, sizeof sym);
      int bind = ELF64_ST_BIND(sym.st_info);
      // Undefined entries are names imported from the main module; skipping them leaves only
      // functions defined in this file.
      if (ELF64_ST_TYPE(sym.st_info) != STT_FUNC || sym.st_shndx == SHN_UNDEF) continue;
      if (bind != STB_GLOBAL && bind != STB_WEAK) continue;
      if (ELF64_ST_VISIBILITY(sym.st_other) != STV_DEFAULT) continue;
      if (sym.st_name >= strs.sh_size) continue;
      const char* name = str + sym.st_name;
      if (ProcedureName(name, strs.sh_size - sym.st_name)) names.emplace_back(name);
    }
  }
  if (!found) {
    *error = f.bad("no dynamic symbol table");
    return {};
  }
  std::sort(names.begin(), names.end());
  // Names from more than one dynamic symbol table can repeat; sorting first lets unique drop the
  // repeats.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace

Result<std::vector<std::string>> ListExports(const std::string& path) {
  Result<ElfFile> f = ReadElf(path);
  if (!f.ok()) return f.status();
  Status error;
  std::vector<std::string> names = ExportNames(*f, &error);
  if (!error.ok()) return error;
  return names;
}

Result<std::vector<ExportTitle>> ListExportTitles(const std::string& path) {
  Result<ElfFile> f = ReadElf(path);
  if (!f.ok()) return f.status();
  Status error;
  std::vector<std::string> names = ExportNames(*f, &error);
  if (!error.ok()) return error;
  std::vector<ExportTitle> out;
  for (const std::string& n : names) out.push_back({n, ""});
  for (const Elf64_Shdr& s : f->sh) {
    if (s.sh_type != SHT_PROGBITS || !f->inside(s) || f->name(s) != "tdx_titles") continue;
    std::string_view text(f->data.data() + s.sh_offset, s.sh_size);
    while (!text.empty()) {
      size_t end = text.find('\0');
      std::string_view entry = text.substr(0, end);
      // An entry with no trailing NUL runs to the end of the section; otherwise end + 1 also skips
      // the separator.
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      size_t tab = entry.find('\t');
      // Entries without a tab are skipped. A title for a name that is not exported is ignored, and
      // a later entry for the same name replaces an earlier title.
      if (tab == std::string_view::npos) continue;
      for (ExportTitle& e : out)
        if (e.name == entry.substr(0, tab)) e.title = std::string(entry.substr(tab + 1));
    }
  }
  return out;
}

}  // namespace tdx::host
