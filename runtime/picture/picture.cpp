/*
 * Parses picture strings ("@S", "@N", "@D", "@T", "@P" or "@K" forms) into Picture objects,
 * formats values into text shaped by them, and reads typed entries back into values. Get caches
 * each parse result by its exact text under a mutex, keeping failed parses as null, and
 * format_picture and deformat_picture go through that cache. format and deformat dispatch on the
 * picture's kind to one formatter or reader per kind. deformat_number calls format_number to
 * reject entries that would overflow the width.
 */
#include "runtime/picture/picture.h"

#include <cctype>
#include <climits>
#include <functional>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "runtime/datetime/datetime.h"
#include "runtime/text/str.h"

namespace tdx {
namespace {

constexpr const char* kMonthNames[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};

// Both helpers embed the given text in the status message: bad_picture is for a picture that
// cannot be parsed, and rejected is for an entry that does not fit a valid picture.
Status bad_picture(std::string_view text) {
  return Status(Picture::kBadPicture, "Invalid picture: " + std::string(text));
}
Status rejected(std::string_view picture) {
  return Status(Picture::kRejected, "Entry does not fit picture " + std::string(picture));
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
bool is_upper_ascii(char c) { return c >= 'A' && c <= 'Z'; }

// Strips blanks and tabs at the front, and blanks, tabs and NULs at the end; a leading NUL is
// kept.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\0')) {
    s.remove_suffix(1);
  }
  return s;
}

// Reads an unsigned decimal number at s[*i]; false when there is no digit or it is too long.
bool read_int(std::string_view s, size_t* i, int* out, int max_digits = 6) {
  size_t start = *i;
  int v = 0;
  while (*i < s.size() && is_digit(s[*i])) {
    // The limit is checked before each digit is added, so "123" with max_digits 2 fails at the
    // third digit instead of stopping after two; *i has then already moved past the first two.
    if (static_cast<int>(*i - start) >= max_digits) return false;
    v = v * 10 + (s[*i] - '0');
    ++*i;
  }
  // With no digit read, *out is left unchanged.
  if (*i == start) return false;
  *out = v;
  return true;
}

std::string pad2(int v) {
  std::string s = std::to_string(v);
  // 7 becomes "07"; values of two or more digits are returned unchanged.
  return s.size() < 2 ? "0" + s : s;
}

// The digits of a non-negative 128-bit integer.
std::string digits_of(unsigned __int128 v) {
  if (v == 0) return "0";
  std::string s;
  while (v > 0) {
    // Each digit is prepended, least significant first: 305 builds "5", then "05", then "305".
    s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  }
  return s;
}

// The magnitude of a number's whole part (truncated toward zero), in full: a 64-bit conversion
// would wrap 18446744073709551617 around to 1.
unsigned __int128 whole_magnitude(const Decimal& d) {
  unsigned __int128 m = static_cast<unsigned __int128>(d.mantissa());
  // The negation is done in unsigned arithmetic, so even the most negative mantissa yields its
  // true magnitude.
  if (d.mantissa() < 0) m = 0 - m;
  // Each step of scale drops one decimal digit: mantissa 12345 at scale 2 gives 123.
  for (int s = d.scale(); s > 0; --s) m /= 10;
  return m;
}

// The whole part of a number, held within +-LLONG_MAX so that a huge value stays out of range.
long long whole(const Decimal& d) {
  unsigned __int128 m = whole_magnitude(d);
  long long n =
      m > static_cast<unsigned __int128>(LLONG_MAX) ? LLONG_MAX : static_cast<long long>(m);
  return d.negative() ? -n : n;
}

// Two-digit years fall within the 100 years from 80 years before the current year.
int expand_year(int yy) {
  int current = date_parts(today()).year;
  int base = current - 80;
  // With base = current - 80, the result is the single year in base..base+99 whose last two digits
  // equal yy; adding 100 before the second modulo keeps the remainder non-negative when yy is
  // below base's last two digits.
  return base + (((yy - base) % 100) + 100) % 100;
}

// Fills the '#' positions of a pattern with digits, right-aligned; blanks before them.
std::string fill_pattern(std::string_view pattern, std::string_view digits, size_t positions) {
  std::string out(pattern);
  // Callers pass no more digits than positions. For pattern "(###) ###" with digits "12345",
  // positions is 6 and skip is 1, which gives "( 12) 345".
  size_t skip = positions - digits.size();  // leading positions left blank
  size_t k = 0, seen = 0;
  for (char& c : out) {
    if (c != '#') continue;
    if (seen++ < skip) {
      c = ' ';
    } else {
      c = digits[k++];
    }
  }
  return out;
}

size_t count_positions(std::string_view pattern) {
  size_t n = 0;
  for (char c : pattern) n += (c == '#');
  return n;
}

}  // namespace

Result<Picture> Picture::Parse(std::string_view text) {
  // The trimmed text is parsed, but errors quote the caller's original text; the letter after '@'
  // is matched in either case.
  std::string_view t = trim(text);
  if (t.size() < 2 || t[0] != '@') return bad_picture(text);
  Picture p;
  p.text_ = std::string(t);
  char k = lower_ascii(t[1]);
  size_t i = 2;
  // Accepts an optional trailing 'b' flag and sets blank_, which format_number uses to blank out
  // zero.
  auto take_b = [&] {
    if (i < t.size() && lower_ascii(t[i]) == 'b') {
      p.blank_ = true;
      ++i;
    }
  };
  switch (k) {
    case 's': {
      p.kind_ = PictureKind::String;
      // A width of at most 5 digits allows 1 to 99999.
      if (!read_int(t, &i, &p.width_, 5) || p.width_ < 1) return bad_picture(text);
      break;
    }
    case 'n': {
      p.kind_ = PictureKind::Number;
      bool seen_dollar = false, seen_minus = false;
      // Each of '$' and '-' may appear at most once, in either order. currency_first_ is set only
      // when a '$' is seen, and records whether it came before any '-'.
      while (i < t.size() && (t[i] == '$' || t[i] == '-')) {
        if (t[i] == '$') {
          if (seen_dollar) return bad_picture(text);
          seen_dollar = true;
          p.currency_first_ = !seen_minus;
        } else {
          if (seen_minus) return bad_picture(text);
          seen_minus = true;
        }
        ++i;
      }
      p.currency_ = seen_dollar;
      p.minus_ = seen_minus;
      // '_' or '*' is taken as the fill character directly. '0' counts as fill only when another
      // digit follows it, so "@N05" has zero fill and width 5, while "@N0" reads width 0 and is
      // rejected.
      if (i < t.size() && (t[i] == '_' || t[i] == '*')) {
        p.fill_ = t[i++];
      } else if (i + 1 < t.size() && t[i] == '0' && is_digit(t[i + 1])) {
        p.fill_ = '0';
        ++i;
      }
      if (!read_int(t, &i, &p.width_, 3) || p.width_ < 1) return bad_picture(text);
      if (i < t.size() && t[i] == '.') {
        ++i;
        // places_ is capped at 30; format_number's 48-digit buffer relies on that cap.
        if (!read_int(t, &i, &p.places_, 2) || p.places_ > 30) return bad_picture(text);
      }
      take_b();
      break;
    }
    case 'd': {
      p.kind_ = PictureKind::Date;
      int n = 0;
      if (!read_int(t, &i, &n, 2)) return bad_picture(text);
      switch (n) {
        case 1:
          // In date templates, an upper-case first letter in a run means no leading zero, "yy"
          // means a two-digit year, and an N run means the full month name.
          p.templ_ = "Mm/dd/yy";
          p.width_ = 8;
          break;
        case 2:
          p.templ_ = "Mm/dd/yyyy";
          p.width_ = 10;
          break;
        case 4:
          p.templ_ = "NNNNNNNNN Dd, yyyy";
          p.width_ = 18;
          break;
        default:
          return bad_picture(text);
      }
      take_b();
      break;
    }
    case 't': {
      p.kind_ = PictureKind::Time;
      int n = 0;
      if (!read_int(t, &i, &n, 2)) return bad_picture(text);
      switch (n) {
        case 1:
          p.templ_ = "hh:mm";
          p.width_ = 5;
          break;
        case 3:
          p.templ_ = "Hh:mmPP";
          p.width_ = 7;
          break;
        case 7:
          p.templ_ = "Hh:mm PP";
          p.width_ = 8;
          break;
        default:
          return bad_picture(text);
      }
      take_b();
      break;
    }
    case 'p':
    case 'k': {
      p.kind_ = PictureKind::Pattern;
      size_t close = std::string_view::npos;
      // The last occurrence of the kind letter, in either case, closes the template, so "@P(###)
      // ###p" gives the template "(###) ###".
      for (size_t j = i; j < t.size(); ++j) {
        if (lower_ascii(t[j]) == k) close = j;
      }
      if (close == std::string_view::npos || close == i) return bad_picture(text);
      p.templ_ = std::string(t.substr(i, close - i));
      // A pattern needs at least one '#' digit position.
      if (count_positions(p.templ_) == 0) return bad_picture(text);
      p.width_ = static_cast<int>(p.templ_.size());
      i = close + 1;
      take_b();
      break;
    }
    default:
      return bad_picture(text);
  }
  // Any characters left after the form's syntax make the whole picture invalid.
  if (i != t.size()) return bad_picture(text);
  return p;
}

namespace {
// Hashes texts and string views alike, so that a picture is found without copying its text.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};
}  // namespace

const Picture* Picture::Get(std::string_view text) {
  static std::mutex mu;
  // The map owns each Picture through a unique_ptr, so rehashing never moves a returned Picture.
  // Failed parses are stored as null so that the same bad text is not parsed again.
  static std::unordered_map<std::string, std::unique_ptr<Picture>, TextHash, std::equal_to<>> cache;
  std::lock_guard<std::mutex> lock(mu);
  // TextHash together with equal_to<> lets the lookup use the string_view directly, without
  // building a std::string.
  auto it = cache.find(text);
  if (it != cache.end()) return it->second.get();
  Result<Picture> r = Parse(text);
  std::unique_ptr<Picture> p = r.ok() ? std::make_unique<Picture>(std::move(r.value())) : nullptr;
  const Picture* out = p.get();
  cache.emplace(std::string(text), std::move(p));
  return out;
}

bool Picture::fixed_width() const {
  // Date and time output varies in length, for example with a day printed without its leading zero
  // or with a month name.
  return kind_ == PictureKind::String || kind_ == PictureKind::Number ||
         kind_ == PictureKind::Pattern;
}

std::string Picture::format(const Value& v) const {
  switch (kind_) {
    case PictureKind::String: {
      std::string s = v.text();
      // The text is padded with blanks or cut so that it is exactly width_ characters.
      s.resize(static_cast<size_t>(width_), ' ');
      return s;
    }
    case PictureKind::Number:
      return format_number(v);
    case PictureKind::Date:
      return format_date(v);
    case PictureKind::Time:
      return format_time(v);
    case PictureKind::Pattern:
      return format_pattern(v);
  }
  return std::string();
}

std::string Picture::format(const VarRef& r) const {
  // Text fields are read straight from storage without building a Value; copy stops at width_, and
  // blanks fill the rest.
  if (kind_ == PictureKind::String &&
      (r.type == FieldType::String || r.type == FieldType::CString)) {
    const char* p = static_cast<const char*>(r.ptr);
    std::string_view t =
        r.type == FieldType::String ? std::string_view(p, r.size) : cstring_view(p, r.size);
    std::string s(static_cast<size_t>(width_), ' ');
    t.copy(s.data(), s.size());
    return s;
  }
  return format(r.get());
}

std::string Picture::format_number(const Value& v) const {
  const size_t width = static_cast<size_t>(width_);
  Decimal r = v.number().Round(places_);
  if (r.is_zero() && blank_) return std::string(width, ' ');
  // The magnitude as an integer at exactly places_ decimals.
  unsigned __int128 mag = r.negative() ? static_cast<unsigned __int128>(-r.mantissa())
                                       : static_cast<unsigned __int128>(r.mantissa());
  // The magnitude is scaled up to exactly places_ decimals: 1.5 at scale 1 with places_ 2 becomes
  // 15, then 150. The multiply-divide check catches 128-bit overflow.
  for (int s = r.scale(); s < places_; ++s) {
    unsigned __int128 next = mag * 10;
    if (next / 10 != mag) return overflow();
    mag = next;
  }
  for (int s = r.scale(); s > places_; --s) mag /= 10;  // Round() leaves no such digits
  // A magnitude of zero never prints a minus sign.
  const bool neg = r.negative() && mag != 0;
  // The digits, least significant first, at least places_ + 1 of them (a leading "0."). A
  // 128-bit magnitude has at most 39 digits and places_ is at most 30.
  char digits[48];
  size_t n = 0;
  // Digits above the 64-bit range are taken in 128-bit arithmetic and the rest in 64-bit. The n ==
  // 0 test makes sure a zero magnitude still yields one '0'.
  while (mag > UINT64_MAX) {
    digits[n++] = static_cast<char>('0' + static_cast<int>(mag % 10));
    mag /= 10;
  }
  for (uint64_t m = static_cast<uint64_t>(mag); m != 0 || n == 0; m /= 10)
    digits[n++] = static_cast<char>('0' + static_cast<int>(m % 10));
  const size_t places = static_cast<size_t>(places_);
  while (n < places + 1) digits[n++] = '0';
  const size_t whole = n - places;
  // Commas are used only when there is no fill character: 7 whole digits give (7-1)/3 = 2 commas,
  // as in "1,234,567".
  const size_t commas = fill_ == 0 ? (whole - 1) / 3 : 0;  // grouped by thousands
  // For 1234567.89 at 2 places: 7 digits, plus 2 commas, plus ".89", gives 12 characters.
  const size_t number = whole + commas + (places > 0 ? places + 1 : 0);
  const size_t prefix = (currency_ ? 1 : 0) + (neg ? 1 : 0);
  // This overflow() sentinel is also what deformat_number compares against.
  if (prefix + number > width) return overflow();
  const size_t room = width - prefix - number;
  // Laid out left to right: [blanks] prefix [fill] number.
  std::string out(width, ' ');
  const bool filled = fill_ == '0' || fill_ == '*';
  // With '0' or '*' fill, the prefix goes at the far left and the fill sits between it and the
  // digits. With '_' fill or no fill, blanks pad the left; '_' only turns off commas. Width 10
  // with '$', '0' fill and the value 42 gives "$000000042".
  size_t at = filled ? 0 : room;
  if (currency_first_) {
    if (currency_) out[at++] = '$';
    if (neg) out[at++] = '-';
  } else {
    if (neg) out[at++] = '-';
    if (currency_) out[at++] = '$';
  }
  if (filled) {
    for (size_t k = 0; k < room; ++k) out[at++] = fill_;
  }
  for (size_t k = 0; k < whole; ++k) {
    const size_t left = whole - k;  // digits from here to the end of the whole part
    // A comma goes before each digit whose remaining count is a multiple of 3: for 7 whole digits,
    // before k=1 (6 left) and k=4 (3 left).
    if (k > 0 && fill_ == 0 && left % 3 == 0) out[at++] = ',';
    out[at++] = digits[n - 1 - k];
  }
  if (places > 0) {
    out[at++] = '.';
    // Fraction digits are written from most to least significant, that is from digits[places-1]
    // down to digits[0].
    for (size_t k = places; k-- > 0;) out[at++] = digits[k];
  }
  return out;
}

std::string Picture::format_date(const Value& v) const {
  // The day number is the value's whole part. Zero or a negative value prints as empty text; a day
  // beyond int32 or a year past 9999 gives the overflow text.
  long long day = whole(v.number());
  if (day <= 0) return std::string();
  if (day > INT32_MAX) return overflow();
  Ymd ymd = date_parts(static_cast<int32_t>(day));
  if (ymd.year > 9999) return overflow();
  std::string out;
  for (size_t i = 0; i < templ_.size();) {
    char c = templ_[i];
    char lc = lower_ascii(c);
    size_t j = i;
    while (j < templ_.size() && lower_ascii(templ_[j]) == lc) ++j;
    size_t len = j - i;
    bool suppress = is_upper_ascii(c);
    switch (lc) {
      case 'm':
        out += suppress ? std::to_string(ymd.month) : pad2(ymd.month);
        break;
      case 'd':
        out += suppress ? std::to_string(ymd.day) : pad2(ymd.day);
        break;
      case 'y': {
        // "yy" prints the year modulo 100; any other length of y run prints at least four digits,
        // zero-padded.
        if (len == 2) {
          out += pad2(ymd.year % 100);
        } else {
          std::string y = std::to_string(ymd.year);
          out += std::string(y.size() < 4 ? 4 - y.size() : 0, '0') + y;
        }
        break;
      }
      case 'n':
        out += kMonthNames[ymd.month - 1];
        break;
      default:
        out.append(len, c);
        break;
    }
    i = j;
  }
  return out;
}

std::string Picture::format_time(const Value& v) const {
  long long t = whole(v.number());
  // Zero or a negative value prints as empty text; values above 8640000 give the overflow text.
  if (t <= 0) return std::string();
  if (t > 8640000) return overflow();
  Hms hms = time_parts(static_cast<int32_t>(t));
  // Templates with 'P' use 12-hour clocks: hour 0 shows as 12, and hour 13 shows as 1.
  bool twelve = templ_.find('P') != std::string::npos;
  std::string out;
  for (size_t i = 0; i < templ_.size();) {
    char c = templ_[i];
    char lc = lower_ascii(c);
    size_t j = i;
    while (j < templ_.size() && lower_ascii(templ_[j]) == lc) ++j;
    bool suppress = is_upper_ascii(c);
    switch (lc) {
      case 'h': {
        int h = hms.hour;
        if (twelve) h = (h % 12 == 0) ? 12 : h % 12;
        out += suppress ? std::to_string(h) : pad2(h);
        break;
      }
      case 'm':
        out += pad2(hms.minute);
        break;
      case 'p':
        // A PP run emits "AM" or "PM" once.
        out += hms.hour < 12 ? "AM" : "PM";
        break;
      default:
        out.append(j - i, c);
        break;
    }
    i = j;
  }
  return out;
}

std::string Picture::format_pattern(const Value& v) const {
  std::string digits;
  // A text value keeps only its digits. A number uses the magnitude of its whole part, dropping
  // any sign, and zero yields no digits, which prints as all blanks.
  if (v.is_text()) {
    for (char c : v.text_ref()) {
      if (is_digit(c)) digits += c;
    }
  } else {
    unsigned __int128 n = whole_magnitude(v.number());
    if (n != 0) digits = digits_of(n);
  }
  size_t positions = count_positions(templ_);
  if (digits.empty()) return std::string(static_cast<size_t>(width_), ' ');
  // More digits than '#' positions overflow; fewer digits are right-aligned by fill_pattern.
  if (digits.size() > positions) return overflow();
  return fill_pattern(templ_, digits, positions);
}

Result<Value> Picture::deformat(std::string_view typed) const {
  switch (kind_) {
    case PictureKind::String: {
      std::string_view c = clip(typed);
      if (c.size() > static_cast<size_t>(width_)) return rejected(text_);
      return Value(std::string(c));
    }
    case PictureKind::Number:
      return deformat_number(typed);
    case PictureKind::Date:
      return deformat_date(typed);
    case PictureKind::Time:
      return deformat_time(typed);
    case PictureKind::Pattern:
      return deformat_pattern(typed);
  }
  return rejected(text_);
}

Result<Value> Picture::deformat_number(std::string_view typed) const {
  std::string_view s = trim(typed);
  // A blank entry reads as zero.
  if (s.empty()) return Value(Decimal(0));
  size_t i = 0;
  bool neg = false, dollar = false;
  while (i < s.size() && (s[i] == '-' || s[i] == '$')) {
    if (s[i] == '-') {
      if (neg) return rejected(text_);
      neg = true;
    } else {
      if (dollar) return rejected(text_);
      dollar = true;
    }
    ++i;
  }
  std::string clean = neg ? "-" : "";
  size_t int_digits = 0;
  for (; i < s.size() && s[i] != '.'; ++i) {
    if (is_digit(s[i])) {
      clean += s[i];
      ++int_digits;
    } else if (s[i] == ',' && int_digits > 0 && i + 1 < s.size() && is_digit(s[i + 1])) {
      continue;  // a grouping comma between digits
    } else {
      return rejected(text_);
    }
  }
  std::string frac;
  if (i < s.size()) {  // s[i] == '.'
    for (++i; i < s.size(); ++i) {
      if (!is_digit(s[i])) return rejected(text_);
      frac += s[i];
    }
  }
  // An entry such as "-", "$" or "." with no digits is rejected.
  if (int_digits == 0 && frac.empty()) return rejected(text_);
  while (!frac.empty() && frac.back() == '0') frac.pop_back();
  if (frac.size() > static_cast<size_t>(places_)) return rejected(text_);
  // ".5" becomes "0.5" before Decimal::Parse.
  if (int_digits == 0) clean += '0';
  if (!frac.empty()) clean += "." + frac;
  Result<Decimal> d = Decimal::Parse(clean);
  if (!d.ok()) return rejected(text_);
  // A minus sign needs a '-' in the picture; a typed '$' is accepted whatever the picture says.
  if (d->negative() && !minus_) return rejected(text_);
  Value v(*d);
  // A non-zero value whose formatted text would be the overflow text does not fit the width.
  if (!d->is_zero() && format_number(v) == overflow()) return rejected(text_);
  return v;
}

Result<Value> Picture::deformat_date(std::string_view typed) const {
  std::string_view s = trim(typed);
  if (s.empty()) return Value(Decimal(0));
  int m = 0, d = 0, y = 0;
  size_t i = 0;
  size_t year_start = 0;
  // Entries starting with a digit are read as m/d/y with one separator, '/' or '-', used both
  // times, as in "3-5-24". Otherwise a month word comes first.
  if (is_digit(s[0])) {
    if (!read_int(s, &i, &m, 2) || i >= s.size() || (s[i] != '/' && s[i] != '-')) {
      return rejected(text_);
    }
    char sep = s[i++];
    if (!read_int(s, &i, &d, 2) || i >= s.size() || s[i] != sep) return rejected(text_);
    ++i;
    year_start = i;
    if (!read_int(s, &i, &y, 4)) return rejected(text_);
  } else {
    // "March 5, 2024" / "mar 5 2024"
    std::string word;
    while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i]))) {
      word += lower_ascii(s[i++]);
    }
    if (word.size() < 3) return rejected(text_);
    for (int k = 0; k < 12; ++k) {
      std::string name = lower(kMonthNames[k]);
      // A word matches a month only as the full name or as exactly its first three letters, so
      // "sept" is rejected.
      if (word == name || (word.size() == 3 && name.compare(0, 3, word) == 0)) m = k + 1;
    }
    if (m == 0) return rejected(text_);
    while (i < s.size() && s[i] == ' ') ++i;
    if (!read_int(s, &i, &d, 2)) return rejected(text_);
    if (i < s.size() && s[i] == ',') ++i;
    while (i < s.size() && s[i] == ' ') ++i;
    year_start = i;
    if (!read_int(s, &i, &y, 4)) return rejected(text_);
  }
  if (i != s.size()) return rejected(text_);
  size_t year_len = i - year_start;
  // Only two- or four-digit years pass: two digits are expanded by expand_year, and "3/5/024" is
  // rejected.
  if (year_len == 2) {
    y = expand_year(y);
  } else if (year_len != 4) {
    return rejected(text_);
  }
  // Years before 1801 are rejected, and the day is checked against the month's length in that
  // year.
  if (y < 1801 || m < 1 || m > 12 || d < 1 || d > days_in_month(y, m)) return rejected(text_);
  return Value(Decimal(make_date(m, d, y)));
}

Result<Value> Picture::deformat_time(std::string_view typed) const {
  std::string_view s = trim(typed);
  if (s.empty()) return Value(Decimal(0));
  size_t i = 0;
  int h = 0, m = 0, sec = 0;
  if (!read_int(s, &i, &h, 2)) return rejected(text_);
  if (i < s.size() && s[i] == ':') {
    ++i;
    size_t st = i;
    // Minutes and seconds need exactly two digits each, so "9:5" is rejected and "930" fails at
    // its third digit.
    if (!read_int(s, &i, &m, 2) || i - st != 2) return rejected(text_);
    if (i < s.size() && s[i] == ':') {
      ++i;
      st = i;
      if (!read_int(s, &i, &sec, 2) || i - st != 2) return rejected(text_);
    }
  }
  while (i < s.size() && s[i] == ' ') ++i;
  int designator = 0;  // 1 AM, 2 PM
  // After optional blanks, only an 'a' or 'p', optionally followed by 'm', may end the entry.
  if (i < s.size()) {
    char c = lower_ascii(s[i++]);
    if (c == 'a') {
      designator = 1;
    } else if (c == 'p') {
      designator = 2;
    } else {
      return rejected(text_);
    }
    if (i < s.size() && lower_ascii(s[i]) == 'm') ++i;
    if (i != s.size()) return rejected(text_);
  }
  if (m > 59 || sec > 59) return rejected(text_);
  if (designator != 0) {
    if (h < 1 || h > 12) return rejected(text_);
    // With a designator the hour must be 1 to 12: 12 AM becomes 0, 12 PM becomes 12, and 1 PM
    // becomes 13.
    h = h % 12 + (designator == 2 ? 12 : 0);
  } else if (h > 23) {
    return rejected(text_);
  }
  return Value(Decimal(make_time(h, m, sec)));
}

Result<Value> Picture::deformat_pattern(std::string_view typed) const {
  std::string_view s = trim(typed);
  if (s.empty()) return Value(std::string());
  std::string digits;
  for (char c : s) {
    if (is_digit(c)) {
      digits += c;
    } else if (c == ' ' || c == '-' || c == '.' || c == '/' ||
               (c != '#' && templ_.find(c) != std::string::npos)) {
      continue;
    } else {
      return rejected(text_);
    }
  }
  size_t positions = count_positions(templ_);
  if (digits.size() != positions) return rejected(text_);
  return Value(fill_pattern(templ_, digits, positions));
}

std::string format_picture(const Value& v, std::string_view picture) {
  const Picture* p = Picture::Get(picture);
  // An unparsable picture falls back to the value's plain text, while deformat_picture reports it
  // as a bad picture.
  return p ? p->format(v) : v.text();
}

Result<Value> deformat_picture(std::string_view typed, std::string_view picture) {
  const Picture* p = Picture::Get(picture);
  if (!p) return bad_picture(picture);
  return p->deformat(typed);
}

}  // namespace tdx
