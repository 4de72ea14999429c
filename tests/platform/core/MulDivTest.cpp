#include <gtest/gtest.h>

#include <cstdint>

#include "platform/core/MulDiv.h"

namespace {

struct TMulDivCase {
    int64_t Number, Numerator, Denominator;
    int32_t Result;
};

class MulDivCases : public testing::TestWithParam<TMulDivCase> {};

TEST_P(MulDivCases, RoundsHalvesAwayFromZeroAndRefusesWhatCannotBe)
{
    const TMulDivCase& c = GetParam();
    EXPECT_EQ(MulDiv(c.Number, c.Numerator, c.Denominator), c.Result)
        << c.Number << " * " << c.Numerator << " / " << c.Denominator;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MulDivCases,
    testing::Values(TMulDivCase{-11, 72, 96, -8},        // -8.25: a font's points from its height
                    TMulDivCase{8, 96, 72, 11},          // 10.67
                    TMulDivCase{3, 1, 2, 2},             // 1.5 goes up
                    TMulDivCase{-3, 1, 2, -2},           // -1.5 goes down
                    TMulDivCase{3, 1, -2, -2},           // a negative denominator counts as a sign
                    TMulDivCase{-3, -1, -2, -2},
                    TMulDivCase{100, 1, 3, 33},          // a third of the way through a load
                    TMulDivCase{100, 2, 3, 67},
                    TMulDivCase{100, 0, 0, -1},          // nothing to divide by: an empty stream
                    TMulDivCase{0x7FFFFFFF, 2, 1, -1},   // past 32 bits
                    TMulDivCase{0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF}));  // the product stays whole

}  // namespace
