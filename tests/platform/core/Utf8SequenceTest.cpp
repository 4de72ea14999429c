// A character of two to four bytes is taken whole when it is well-formed UTF-8, and not at
// all otherwise.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Utf8Sequence.h"

namespace {

// One row of the table; name becomes the test's suffix, so it has to be unique and made of
// letters, digits or underscores.
struct TSequenceCase {
    const char* name;
    std::string text;
    size_t length;     // 0: not a character
    char32_t point;    // when it is one
};

class Utf8Sequence : public testing::TestWithParam<TSequenceCase> {};

TEST_P(Utf8Sequence, TakesWellFormedCharactersOnly)
{
    // Seeded with a question mark so that a refusal can be told from a write: when the length is
    // 0, the last check expects this value to be still there.
    char32_t point = U'?';
    EXPECT_EQ(Utf8SequenceLength(GetParam().text, 0, point), GetParam().length);
    EXPECT_EQ(point, GetParam().length > 0 ? GetParam().point : U'?');
}

// The trailing z in twoBytes shows that the length stops at the character's end. The refused rows
// each break one rule: C0 AF and E0 80 AF would both decode to 0x2F, which fits in one byte; ED A0
// 80 would be the surrogate D800; F4 90 80 80 would be 0x110000, one past lastPoint.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Sequence,
    testing::Values(TSequenceCase{"twoBytes", "\xC3\xA9z", 2, U'\u00E9'},
                    TSequenceCase{"threeBytes", "\xE2\x82\xAC", 3, U'\u20AC'},
                    TSequenceCase{"fourBytes", "\xF0\x9F\x98\x80", 4, U'\U0001F600'},
                    TSequenceCase{"lastPoint", "\xF4\x8F\xBF\xBF", 4, U'\U0010FFFF'},
                    TSequenceCase{"ascii", "a", 0, 0},
                    TSequenceCase{"loneContinuation", "\x80", 0, 0},
                    TSequenceCase{"overlongTwo", "\xC0\xAF", 0, 0},
                    TSequenceCase{"overlongThree", "\xE0\x80\xAF", 0, 0},
                    TSequenceCase{"surrogate", "\xED\xA0\x80", 0, 0},
                    TSequenceCase{"pastUnicode", "\xF4\x90\x80\x80", 0, 0},
                    TSequenceCase{"cutShort", "\xE2\x82", 0, 0},
                    TSequenceCase{"badContinuation", "\xE2\x28\xA1", 0, 0}),
    [](const testing::TestParamInfo<TSequenceCase>& info) { return std::string(info.param.name); });

TEST(Utf8SequenceAt, ReadsFromThePlaceGiven)
{
    char32_t point = 0;
    // The result is the character's own length, 2, not the end offset, 4.
    EXPECT_EQ(Utf8SequenceLength("ab\xC3\xA9", 2, point), 2u);
    EXPECT_EQ(point, U'\u00E9');
}

}  // namespace
