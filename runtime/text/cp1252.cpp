/*
 * Converts between Windows-1252 bytes and UTF-8. Bytes below 0x80 pass through unchanged, bytes
 * 0x80-0x9F map through kHigh, and bytes 0xA0-0xFF map to the code point of the same value. In the
 * other direction, the UTF-8 decoder collects code points and code_point_to_byte turns each one
 * back into a single byte. Input that cannot be decoded or represented becomes '?', so the output
 * always has at most one byte per input character.
 */
#include "runtime/text/cp1252.h"

#include <cstdint>

namespace tdx {
namespace {

// Unicode code points of the bytes 0x80-0x9F; the unassigned ones map to the C1 control of the
// same value so that every byte survives a round trip.
constexpr uint16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Writes at most three bytes, which covers every value the decoder passes in. For example, 0xE9
// becomes C3 A9: 0xC0|(0xE9>>6) and 0x80|(0xE9&0x3F).
void put_utf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

char code_point_to_byte(uint32_t cp) {
  // Code points below 0x80 and in 0xA0-0xFF map to the byte of the same value. Other code points
  // are found by a linear search of the 32 table entries.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == cp) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace

std::string cp1252_to_utf8(std::string_view in) {
  std::string out;
  // Reserving the input size is a lower bound, because every high byte grows to two or three UTF-8
  // bytes.
  out.reserve(in.size());
  for (unsigned char c : in) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0xA0) {
      put_utf8(out, kHigh[c - 0x80]);
    } else {
      put_utf8(out, c);
    }
  }
  return out;
}

std::string utf8_to_cp1252(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  size_t i = 0;
  while (i < in.size()) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    int extra;
    uint32_t cp;
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      out += '?';  // a stray continuation byte or an invalid lead byte
      ++i;
      continue;
    }
    // All continuation bytes must lie inside the input; a truncated sequence at the end fails
    // here.
    bool ok = i + static_cast<size_t>(extra) < in.size();
    for (int k = 1; ok && k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(in[i + k]);
      if ((cc & 0xC0) != 0x80)
        ok = false;
      else
        cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      // On failure only the lead byte is consumed, so the bytes after it are examined again as
      // possible new characters.
      out += '?';
      ++i;
      continue;
    }
    // Four-byte sequences decode to values above 0xFFFF, which no table entry matches, so they
    // become '?'.
    out += code_point_to_byte(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

}  // namespace tdx
