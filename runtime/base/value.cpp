/*
 * Converts between raw field memory and Value, which holds text (index 0), a Decimal (index 1) or
 * a double. text, number, real and truth convert any held kind to the one asked for, and
 * compare_values picks a comparison from the kinds of both operands. VarRef reads, writes, checks,
 * clears and sizes one field at ptr. Each of its methods switches on the field's FieldType and
 * uses size, digits and places as that type needs. kTypeNames maps each FieldType to its
 * upper-case name, in both directions.
 */
#include "runtime/base/value.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "runtime/text/str.h"

namespace tdx {
namespace {

struct TypeName {
  FieldType type;
  const char* name;
};
constexpr TypeName kTypeNames[] = {{FieldType::String, "STRING"},   {FieldType::CString, "CSTRING"},
                                   {FieldType::Decimal, "DECIMAL"}, {FieldType::Real, "REAL"},
                                   {FieldType::Long, "LONG"},       {FieldType::Short, "SHORT"},
                                   {FieldType::Byte, "BYTE"},       {FieldType::Memo, "MEMO"}};

std::string real_text(double v) {
  char buf[40];
  // Gives 15 significant digits: 0.1 gives "0.1" and 1e20 gives "1e+20".
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

// An integer field's value from a Decimal: truncated toward zero, checked against [lo, hi].
Status integer_in_range(const Decimal& d, long long lo, long long hi, long long* out) {
  Decimal t = d;
  long long v = t.to_integer();
  // Checks d itself against lo - 1 and hi + 1, so a fraction within one of a bound passes. For a
  // Byte, 255.9 stores 255 and -0.5 stores 0, while 256 fails. out is written only on success.
  if (Decimal::Compare(d, Decimal(lo) - Decimal(1)) <= 0 ||
      Decimal::Compare(d, Decimal(hi) + Decimal(1)) >= 0) {
    return Status(Decimal::kOverflow, "value " + d.ToString() + " out of range " +
                                          std::to_string(lo) + ".." + std::to_string(hi));
  }
  *out = v;
  return Status();
}

}  // namespace

const char* field_type_name(FieldType t) {
  for (const auto& tn : kTypeNames) {
    if (tn.type == t) return tn.name;
  }
  // A type missing from kTypeNames gets "?".
  return "?";
}

bool parse_field_type(std::string_view name, FieldType* out) {
  // The name is clipped and upper-cased before matching, so "long" gives Long. On no match, out is
  // left untouched.
  std::string up = upper(clip(name));
  for (const auto& tn : kTypeNames) {
    if (up == tn.name) {
      *out = tn.type;
      return true;
    }
  }
  return false;
}

Decimal text_to_number(std::string_view text) {
  auto r = Decimal::Parse(text);
  // Text that does not parse gives a default Decimal instead of an error.
  return r.ok() ? r.value() : Decimal();
}

std::string Value::text() const {
  switch (v_.index()) {
    case 0:
      return std::get<0>(v_);
    case 1:
      return std::get<1>(v_).Normalized().ToString();
    default:
      return real_text(std::get<2>(v_));
  }
}

Decimal Value::number() const {
  switch (v_.index()) {
    case 0:
      return text_to_number(std::get<0>(v_));
    case 1:
      return std::get<1>(v_);
    default:
      return Decimal::FromDouble(std::get<2>(v_), 10);
  }
}

double Value::real() const {
  switch (v_.index()) {
    case 0:
      return text_to_number(std::get<0>(v_)).to_double();
    case 1:
      return std::get<1>(v_).to_double();
    default:
      return std::get<2>(v_);
  }
}

bool Value::truth() const {
  switch (v_.index()) {
    case 0:
      // Text is true when not blank, a Decimal when not zero, and a double when not 0.0.
      return !is_blank(std::get<0>(v_));
    case 1:
      return !std::get<1>(v_).is_zero();
    default:
      return std::get<2>(v_) != 0.0;
  }
}

int compare_values(const Value& a, const Value& b) {
  // Two texts compare as clipped text. If either side is a double, both compare as doubles, so a
  // NaN compares equal to anything. Otherwise both compare as Decimals, and text that does not
  // parse counts as a default Decimal.
  if (a.is_text() && b.is_text()) return compare_clipped(a.text_ref(), b.text_ref());
  if (a.is_real() || b.is_real()) {
    double x = a.real(), y = b.real();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  return Decimal::Compare(a.number(), b.number());
}

Value VarRef::get() const {
  switch (type) {
    case FieldType::String:
      // A String field reads all size bytes, padding included. memcpy is used for the numeric
      // types because ptr need not be aligned.
      return Value(std::string(static_cast<const char*>(ptr), size));
    case FieldType::CString:
      return Value(std::string(cstring_view(static_cast<const char*>(ptr), size)));
    case FieldType::Memo:
      return Value(*static_cast<const std::string*>(ptr));
    case FieldType::Decimal: {
      auto r = Decimal::Unpack(digits, places, static_cast<const unsigned char*>(ptr));
      // An unpack failure reads as a default Decimal.
      return Value(r.ok() ? r.value() : Decimal());
    }
    case FieldType::Real: {
      double d;
      std::memcpy(&d, ptr, 8);
      return Value(d);
    }
    case FieldType::Long: {
      int32_t v;
      std::memcpy(&v, ptr, 4);
      return Value(static_cast<long long>(v));
    }
    case FieldType::Short: {
      int16_t v;
      std::memcpy(&v, ptr, 2);
      return Value(static_cast<long long>(v));
    }
    case FieldType::Byte:
      return Value(static_cast<long long>(*static_cast<const uint8_t*>(ptr)));
  }
  return Value();
}

Status VarRef::set(const Value& v) const {
  switch (type) {
    case FieldType::String:
      // Non-text values are written through text(), so a Decimal is stored normalized.
      assign_padded(static_cast<char*>(ptr), size, v.is_text() ? v.text_ref() : v.text());
      return Status();
    case FieldType::CString:
      assign_cstring(static_cast<char*>(ptr), size, v.is_text() ? v.text_ref() : v.text());
      return Status();
    case FieldType::Memo: {
      std::string t = v.text();
      // A memo longer than size is cut to size characters.
      if (t.size() > size) t.resize(size);
      *static_cast<std::string*>(ptr) = std::move(t);
      return Status();
    }
    case FieldType::Decimal:
      return v.number().Pack(digits, places, static_cast<unsigned char*>(ptr));
    case FieldType::Real: {
      double d = v.real();
      std::memcpy(ptr, &d, 8);
      return Status();
    }
    case FieldType::Long: {
      long long x;
      Status s = integer_in_range(v.number(), std::numeric_limits<int32_t>::min(),
                                  std::numeric_limits<int32_t>::max(), &x);
      // On an out-of-range value the field is left unchanged and the overflow status is returned.
      if (!s.ok()) return s;
      int32_t y = static_cast<int32_t>(x);
      std::memcpy(ptr, &y, 4);
      return Status();
    }
    case FieldType::Short: {
      long long x;
      Status s = integer_in_range(v.number(), std::numeric_limits<int16_t>::min(),
                                  std::numeric_limits<int16_t>::max(), &x);
      if (!s.ok()) return s;
      int16_t y = static_cast<int16_t>(x);
      std::memcpy(ptr, &y, 2);
      return Status();
    }
    case FieldType::Byte: {
      long long x;
      Status s = integer_in_range(v.number(), 0, 255, &x);
      if (!s.ok()) return s;
      *static_cast<uint8_t*>(ptr) = static_cast<uint8_t>(x);
      return Status();
    }
  }
  return Status();
}

bool VarRef::fits(const Value& v) const {
  switch (type) {
    case FieldType::String:
      // Stricter than set. A String is measured after clipping, and a CString needs room for its
      // terminator, so size 10 holds 9 characters.
      return clip(v.text()).size() <= size;
    case FieldType::CString:
      return v.text().size() + 1 <= size;
    case FieldType::Memo:
      return v.text().size() <= size;
    case FieldType::Decimal: {
      Decimal d = v.number();
      // More decimal places than the field has fails instead of rounding.
      if (d.Normalized().scale() > places) return false;
      return d.Fit(digits, places).ok();
    }
    case FieldType::Real:
      return true;
    case FieldType::Long:
    case FieldType::Short:
    case FieldType::Byte: {
      Decimal d = v.number();
      // Any fraction fails, so 255.5 does not fit a Byte, although set would store 255.
      if (d.Normalized().scale() > 0) return false;
      long long lo =
          type == FieldType::Byte ? 0 : (type == FieldType::Short ? -32768 : -2147483648LL);
      long long hi =
          type == FieldType::Byte ? 255 : (type == FieldType::Short ? 32767 : 2147483647LL);
      long long x;
      return integer_in_range(d, lo, hi, &x).ok();
    }
  }
  return false;
}

void VarRef::clear() const {
  switch (type) {
    case FieldType::String:
      // A String is blanked with spaces; a CString and the numeric types get zero bytes.
      std::memset(ptr, ' ', size);
      break;
    case FieldType::CString:
      std::memset(ptr, 0, size);
      break;
    case FieldType::Memo:
      static_cast<std::string*>(ptr)->clear();
      break;
    case FieldType::Decimal:
      (void)Decimal().Pack(digits, places, static_cast<unsigned char*>(ptr));
      break;
    default:
      std::memset(ptr, 0, size);
      break;
  }
}

uint32_t VarRef::text_capacity() const {
  switch (type) {
    case FieldType::String:
    case FieldType::Memo:
      return size;
    case FieldType::CString:
      // The terminator takes one byte, and a zero-size CString holds nothing.
      return size > 0 ? size - 1 : 0;
    case FieldType::Decimal:
      return static_cast<uint32_t>(digits + 2);
    case FieldType::Real:
      return 20;
    case FieldType::Long:
      // Long, Short and Byte hold the widest text of their range: "-2147483648" has 11 characters,
      // "-32768" has 6 and "255" has 3.
      return 11;
    case FieldType::Short:
      return 6;
    case FieldType::Byte:
      return 3;
  }
  return 0;
}

}  // namespace tdx
