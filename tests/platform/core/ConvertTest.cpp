/*
 * Exercises the conversions between text and numbers, along with trimming, case mapping and text
 * comparison. Integer parsing is table-driven: the rows of two tables, accepted and refused texts,
 * run through one parameterized body that calls TryStrToInt. That function reports a refusal as an
 * empty optional, while StrToInt raises EConvertError for the same kind of text. The remaining
 * tests use bytes above 127 to pin down which functions know Windows-1252 letters and which leave
 * everything but ASCII alone.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <optional>

#include "platform/core/Convert.h"
#include "platform/core/Exception.h"

namespace {

struct IntCase {
    const char* text;
    // Empty means the text must be refused, which keeps a refusal apart from a parsed 0.
    std::optional<int32_t> value;
};

void PrintTo(const IntCase& p, std::ostream* os) { *os << '\'' << p.text << '\''; }

class StrToIntForms : public testing::TestWithParam<IntCase> {};

TEST_P(StrToIntForms, AcceptsExactlyTheDecimalAndHexForms)
{
    EXPECT_EQ(TryStrToInt(GetParam().text), GetParam().value) << "text: '" << GetParam().text << "'";
}

// Hex digits fill a 32-bit pattern, so $FFFFFFFF is -1, although decimal 2147483648 is refused.
// Leading zeros do not count against the width: $0000000012345678 has 16 digits and still fits.
INSTANTIATE_TEST_SUITE_P(Valid, StrToIntForms, testing::Values(
    IntCase{"0", 0}, IntCase{"5", 5}, IntCase{"+3", 3}, IntCase{"-12", -12}, IntCase{"007", 7},
    IntCase{"-0", 0}, IntCase{"2147483647", 2147483647}, IntCase{"-2147483648", INT32_MIN},
    IntCase{"$A", 10}, IntCase{"0x10", 16}, IntCase{"0X10", 16}, IntCase{"x1f", 31}, IntCase{"X1F", 31},
    IntCase{"$FFFFFFFF", -1}, IntCase{"$80000000", INT32_MIN}, IntCase{"$0000000012345678", 0x12345678},
    IntCase{"0x00000000ffffffff", -1}));

// A sign may precede decimal digits but not a hex prefix, and $123456789 needs more than 32 bits.
INSTANTIATE_TEST_SUITE_P(Invalid, StrToIntForms, testing::Values(
    IntCase{"", std::nullopt}, IntCase{" ", std::nullopt}, IntCase{" 5", std::nullopt}, IntCase{"5 ", std::nullopt},
    IntCase{"1 2", std::nullopt}, IntCase{"3s", std::nullopt}, IntCase{"3.5", std::nullopt},
    IntCase{"+", std::nullopt}, IntCase{"-", std::nullopt}, IntCase{"--1", std::nullopt},
    IntCase{"2147483648", std::nullopt}, IntCase{"-2147483649", std::nullopt},
    IntCase{"99999999999999999999", std::nullopt}, IntCase{"$", std::nullopt}, IntCase{"0x", std::nullopt},
    IntCase{"$123456789", std::nullopt}, IntCase{"-$A", std::nullopt}, IntCase{"+0x1", std::nullopt},
    IntCase{"$-A", std::nullopt}, IntCase{"$G", std::nullopt}, IntCase{"$ A", std::nullopt},
    IntCase{"0b101", std::nullopt}, IntCase{"1e3", std::nullopt}));

TEST(Convert, StrToIntRaisesWithTheTextInQuotes)
{
    EXPECT_EQ(StrToInt("$7fffffff"), 2147483647);
    try {
        StrToInt("3s");
        FAIL() << "no error raised";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'3s' is not a valid integer value");
    }
}

TEST(Convert, TrimRemovesOnlyBytesBelow33)
{
    EXPECT_EQ(Trim(" \t12 \r\n"), "12");
    // The explicit length is needed because the literal starts with a zero byte; without it the
    // string would be empty.
    EXPECT_EQ(Trim(std::string("\0 x \0", 5)), "x");
    EXPECT_EQ(Trim("\x01\x1f "), "");
    EXPECT_EQ(Trim(""), "");
    // The literal is split so that the 5 is not read as another digit of the hex escape.
    EXPECT_EQ(Trim("\x7f" "5\x7f"), "\x7f" "5\x7f");
    // Byte 0xA0 is 160, so it stays only if bytes are compared as unsigned; as a signed char it
    // would be negative and fall below 33.
    EXPECT_EQ(Trim("\xa0x\xa0"), "\xa0x\xa0");
    EXPECT_EQ(Trim(" a b "), "a b");
}

TEST(Convert, NumbersToText)
{
    EXPECT_EQ(IntToStr(-2147483648LL), "-2147483648");
    EXPECT_EQ(IntToStr(1LL << 40), "1099511627776");
    // The second argument is a minimum number of digits: 255 is padded to four, while DEADBEEF is
    // not cut to two.
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    EXPECT_EQ(IntToHex(0, 0), "0");
    EXPECT_EQ(IntToHex(0xDEADBEEF, 2), "DEADBEEF");
}

TEST(Convert, CaseMappingTouchesAsciiLettersOnly)
{
    EXPECT_EQ(UpperCase("a.gif\xe9"), "A.GIF\xe9");
    EXPECT_EQ(LowerCase("A.GIF\xc9"), "a.gif\xc9");
    EXPECT_TRUE(SameText("List.DAT", "list.dat"));
    EXPECT_FALSE(SameText("\xe9", "\xc9"));
    EXPECT_FALSE(SameText("ab", "abc"));
}

TEST(Convert, AnsiCompareTextFoldsWindows1252Letters)
{
    EXPECT_EQ(AnsiCompareText("abc", "ABC"), 0);
    EXPECT_LT(AnsiCompareText("a", "B"), 0);      // letters before case, unlike plain bytes
    EXPECT_LT(AnsiCompareText("ab", "abc"), 0);
    EXPECT_GT(AnsiCompareText("b", "A"), 0);
    EXPECT_TRUE(AnsiSameText("\xe9t\xe9", "\xc9T\xc9"));  // été
    // These pairs do not have the usual distance of 0x20: 0x9a and 0x8a are 0x10 apart, 0xff and
    // 0x9f are 0x60 apart.
    EXPECT_TRUE(AnsiSameText("\x9a\x9c\x9e\xff", "\x8a\x8c\x8e\x9f"));
    // The two bytes are exactly 0x20 apart, so folding the whole range by that distance would
    // wrongly make them equal.
    EXPECT_FALSE(AnsiSameText("\xd7", "\xf7"));  // × and ÷ are not a letter pair
    EXPECT_GT(AnsiCompareText("\xe9", "z"), 0);
}

}  // namespace
