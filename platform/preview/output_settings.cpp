/*
 * Reads the printer, mail and preview sections of the settings file into PrinterConfig, SmtpConfig
 * and PreviewSettings. Every value is read through get(), which converts Windows-1252 text to
 * UTF-8; get_int and get_flag parse on top of that string. Missing or unparsable values fall back
 * to the defaults passed at each call. For the preview folder, a process-wide override set by
 * set_preview_output_dir beats the file, and TDX_OUT_DIR beats both.
 */
#include "platform/preview/output_settings.h"

#include <algorithm>
#include <cstdlib>

#include "runtime/settings/settings.h"
#include "runtime/text/cp1252.h"

namespace tdx::platform {

namespace {

std::string get(std::string_view section, std::string_view key, std::string_view deflt,
                std::string_view file) {
  // Settings files are Windows-1252; our platform layer speaks UTF-8.
  return cp1252_to_utf8(get_ini(section, key, deflt, file));
}

// An empty value keeps the default, and so does text with no leading digits ("abc"). Text that
// starts with digits is cut at the first non-digit: "12abc" gives 12.
int get_int(std::string_view section, std::string_view key, int deflt, std::string_view file) {
  std::string v = get(section, key, "", file);
  if (v.empty()) return deflt;
  char* end = nullptr;
  long n = std::strtol(v.c_str(), &end, 10);
  return end == v.c_str() ? deflt : static_cast<int>(n);
}

// Only the first character is looked at: "1", "yes", "Y", "true" and "T..." are true; "0", "no"
// and an empty value are false. A missing key reads as "0", so it is false.
bool get_flag(std::string_view section, std::string_view key, std::string_view file) {
  std::string v = get(section, key, "0", file);
  return !v.empty() && (v[0] == '1' || v[0] == 'y' || v[0] == 'Y' || v[0] == 't' || v[0] == 'T');
}

// A function-local static, so the override is created on first use and shared by every read in the
// process.
std::string& output_override() {
  static std::string folder;
  return folder;
}

}  // namespace

void set_preview_output_dir(std::string folder) { output_override() = std::move(folder); }

PrinterConfig read_printer_settings(std::string_view file) {
  PrinterConfig c;
  c.kind = get("Printer", "Kind", "cups", file);
  c.name = get("Printer", "Name", "", file);
  c.spool_dir = get("Printer", "SpoolDir", "", file);
  c.spool_supports_copies = get_flag("Printer", "SpoolCopies", file);
  // A copy count below 1 becomes 1: "0" or "-3" both give 1.
  c.copies = std::max(1, get_int("Printer", "Copies", 1, file));
  c.collate = get_flag("Printer", "Collate", file);
  return c;
}

SmtpConfig read_mail_settings(std::string_view file) {
  SmtpConfig c;
  c.server = get("Mail", "Server", "", file);
  c.port = get_int("Mail", "Port", 25, file);
  c.from_address = get("Mail", "From", "", file);
  c.from_name = get("Mail", "FromName", "", file);
  c.user = get("Mail", "User", "", file);
  c.password = get("Mail", "Password", "", file);
  c.tls = get("Mail", "TLS", "none", file);
  c.allow_plain_login = get_int("Mail", "AllowPlainLogin", 0, file) != 0;
  c.timeout_seconds = get_int("Mail", "Timeout", 30, file);
  return c;
}

PreviewSettings read_preview_settings(std::string_view file) {
  PreviewSettings p;
  p.output_dir = get("Preview", "OutputDir", "", file);
  // Precedence is the settings file, then the process override, then TDX_OUT_DIR; each later
  // non-empty source replaces the earlier one.
  if (!output_override().empty()) p.output_dir = output_override();
  // A run given an output folder (tendix run --out sets TDX_OUT_DIR) previews into it.
  if (const char* out = std::getenv("TDX_OUT_DIR"); out != nullptr && *out != '\0')
    p.output_dir = out;
  p.png = get_flag("Preview", "PNG", file);
  p.png_dpi = get_int("Preview", "PNGResolution", 96, file);
  // Out-of-range resolutions fall back to the default rather than being clamped: 5 or 2400 both
  // give 96, while 1200 is kept.
  if (p.png_dpi < 10 || p.png_dpi > 1200) p.png_dpi = 96;
  return p;
}

}  // namespace tdx::platform
