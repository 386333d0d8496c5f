/*
 * Checks how the runtime compares Values and judges their truth, and how VarRef writes a value
 * into each kind of storage it wraps: fixed blank-padded text, terminated text, a growable string,
 * packed decimal bytes, and the integer and real types. Each VarRef factory takes a pointer plus a
 * size or shape and works on that memory in place, so the tests inspect the raw buffers after set
 * and clear. set reports failure through ok(), and a failed packed set leaves the stored bytes
 * untouched.
 */
#include "runtime/base/value.h"

#include <gtest/gtest.h>

namespace tdx {
namespace {

// Only the sign of compare_values is checked. The cases show that trailing blanks don't count in
// text, that "12.00" equals 12 when compared as numbers, and that " 7 " compares as the number 7.
TEST(Value, ComparesLikeTheRuntime) {
  struct Case {
    Value a, b;
    int want;
  } cases[] = {
      {Value("ACME  "), Value("ACME"), 0}, {Value("A"), Value("B"), -1},
      {Value(12), Value("12.00"), 0},      {Value("abc"), Value(0), 0},  // a non-number is 0
      {Value(Decimal(5)), Value(2.5), 1},  {Value(" 7 "), Value(10), -1},
  };
  for (const auto& c : cases) {
    int got = compare_values(c.a, c.b);
    EXPECT_EQ(got < 0 ? -1 : (got > 0 ? 1 : 0), c.want) << c.a.text() << " vs " << c.b.text();
  }
  // truth is false for an all-blank string and for zero, and true for any other text.
  EXPECT_TRUE(Value("x").truth());
  EXPECT_FALSE(Value("   ").truth());
  EXPECT_FALSE(Value(0).truth());
}

TEST(VarRef, StoresEveryTypeWithItsRules) {
  char s[5];
  char cs[4];
  std::string memo;
  unsigned char packed[4];
  int32_t l = 0;
  int16_t sh = 0;
  uint8_t b = 0;
  double r = 0;

  // A five-byte String keeps only the first five characters and has no terminator, so the check
  // reads exactly five bytes.
  ASSERT_TRUE(VarRef::String(s, 5).set("ABCDEFG").ok());
  EXPECT_EQ(std::string(s, 5), "ABCDE");
  // A four-byte CString holds at most three characters, because the fourth byte is the terminator.
  ASSERT_TRUE(VarRef::CString(cs, 4).set("ABCDEFG").ok());
  EXPECT_EQ(VarRef::CString(cs, 4).get().text(), "ABC");
  ASSERT_TRUE(VarRef::Memo(&memo, 3).set("ABCD").ok());
  EXPECT_EQ(memo, "ABC");

  // Packed(buf, 7, 2) is DECIMAL(7,2): seven digit nibbles plus a sign nibble make 7/2+1 = 4
  // bytes, the size of packed.
  VarRef dec = VarRef::Packed(packed, 7, 2);
  ASSERT_TRUE(dec.set("12.345").ok());
  EXPECT_EQ(dec.get().text(), "12.35");
  // 100000 needs six integer digits, but DECIMAL(7,2) has only 7 - 2 = 5.
  EXPECT_FALSE(dec.set(Value(100000)).ok());
  EXPECT_EQ(dec.get().text(), "12.35");  // unchanged after the overflow

  // A real stored into a Long is truncated toward zero, so -7.9 becomes -7 and not -8.
  ASSERT_TRUE(VarRef::Long(&l).set(Value(-7.9)).ok());
  EXPECT_EQ(l, -7);
  // 40000 is past int16_t's 32767 and -1 is below a byte's 0, so both sets fail instead of
  // wrapping. The text "255" is parsed and fits.
  EXPECT_FALSE(VarRef::Short(&sh).set(Value(40000)).ok());
  EXPECT_FALSE(VarRef::Byte(&b).set(Value(-1)).ok());
  ASSERT_TRUE(VarRef::Byte(&b).set(Value("255")).ok());
  EXPECT_EQ(b, 255);
  ASSERT_TRUE(VarRef::Real(&r).set(Value("2.5")).ok());
  EXPECT_EQ(r, 2.5);
}

// fits allows a value only if nothing would be lost. Trailing blanks past a String's width may go,
// but extra characters, extra decimals, or an integer part too wide are refused.
TEST(VarRef, FitsRefusesWhatWouldBeLost) {
  char s[3];
  unsigned char packed[4];
  int16_t sh;
  EXPECT_TRUE(VarRef::String(s, 3).fits("ABC  "));
  EXPECT_FALSE(VarRef::String(s, 3).fits("ABCD"));
  EXPECT_TRUE(VarRef::Packed(packed, 7, 2).fits("99999.99"));
  EXPECT_FALSE(VarRef::Packed(packed, 7, 2).fits("1.234"));
  EXPECT_FALSE(VarRef::Packed(packed, 7, 2).fits("100000"));
  EXPECT_FALSE(VarRef::Short(&sh).fits("1.5"));
  EXPECT_TRUE(VarRef::Short(&sh).fits("-32768"));
}

// In the packed sign nibble, C marks a non-negative value and D a negative one (see the decimal
// test's encodings). So 0x0C is a last digit of 0 with a plus sign.
TEST(VarRef, ClearBlanksAndZeroes) {
  char s[3] = {'a', 'b', 'c'};
  unsigned char packed[4] = {0x12, 0x34, 0x56, 0x7C};
  VarRef::String(s, 3).clear();
  EXPECT_EQ(std::string(s, 3), "   ");
  VarRef p = VarRef::Packed(packed, 7, 2);
  p.clear();
  EXPECT_TRUE(p.get().number().is_zero());
  EXPECT_EQ(packed[3], 0x0C);
}

}  // namespace
}  // namespace tdx
