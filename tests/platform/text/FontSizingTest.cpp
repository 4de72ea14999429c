/*
 * Checks the arithmetic that turns a face's design units into pixel metrics, a requested height
 * into an em size, and the face's line positions into underline and strike-out. The input is a
 * fixed set of figures, so no font needs to be installed and the expected numbers can be worked
 * out by hand.
 */
#include "platform/text/FontSizing.h"

#include <climits>

#include <gtest/gtest.h>

namespace {

// Liberation Sans Bold's figures; its ascent, descent and weighted average width are Arial's.
TFaceDesignMetrics ArialLike()
{
    TFaceDesignMetrics d;
    d.UnitsPerEm = 2048;
    d.Ascent = 1854;
    d.Descent = 434;
    d.AveCharWidth = 980;
    // Positions are measured from the baseline and are negative below it. At an em of 27, 530 * 27
    // / 2048 = 6.99 puts the strike-out about 7 pixels above the baseline.
    d.UnderlinePosition = -2;
    d.UnderlineThickness = 215;
    d.StrikeOutPosition = 530;
    d.StrikeOutSize = 102;
    return d;
}

struct MetricsCase {
    int32_t Em;
    int32_t Ascent, Descent, InternalLeading, AveCharWidth;
};

class ScaledMetrics : public testing::TestWithParam<MetricsCase> {};

// The em of 1 shows the lower limits: 0.91 and 0.21 round up to 1 each, and the average width,
// 0.48, comes out as 1 and not 0. The cell is then 2 high, with 2 - 1 = 1 of internal leading.
TEST_P(ScaledMetrics, RoundsAscentAndDescentUp)
{
    const MetricsCase c = GetParam();
    const TTextMetrics m = ScaleMetrics(ArialLike(), c.Em);
    EXPECT_EQ(m.Ascent, c.Ascent);
    EXPECT_EQ(m.Descent, c.Descent);
    EXPECT_EQ(m.Height, c.Ascent + c.Descent);
    EXPECT_EQ(m.InternalLeading, c.InternalLeading);
    EXPECT_EQ(m.AveCharWidth, c.AveCharWidth);
}

// 1854 * 27 / 2048 = 24.44 and 434 * 27 / 2048 = 5.72; 980 * 27 / 2048 = 12.9.
INSTANTIATE_TEST_SUITE_P(EmSizes, ScaledMetrics,
                         testing::Values(MetricsCase{27, 25, 6, 4, 13}, MetricsCase{13, 12, 3, 2, 6},
                                         MetricsCase{11, 10, 3, 2, 5}, MetricsCase{1, 1, 1, 1, 1}));

struct HeightCase {
    int32_t Height;
    int32_t Em;
};

class HeightToEm : public testing::TestWithParam<HeightCase> {};

// Zero selects the default size. INT_MIN has no positive counterpart in 32 bits, so it cannot
// simply be negated; it must end at MaxEmSize like INT_MAX.
TEST_P(HeightToEm, FollowsTheSignOfTheHeight)
{
    EXPECT_EQ(EmSizeForHeight(ArialLike(), GetParam().Height), GetParam().Em);
}

INSTANTIATE_TEST_SUITE_P(
    Heights, HeightToEm,
    testing::Values(HeightCase{-27, 27}, HeightCase{-13, 13}, HeightCase{0, DefaultEmSize},
                    HeightCase{15, 13},  // em 13 has a 15-pixel cell
                    HeightCase{16, 14},  // em 14: 13 + 3
                    HeightCase{31, 27},  // em 28 would need 32
                    HeightCase{32, 28},
                    HeightCase{1, 1},  // no em fits; the smallest is used
                    HeightCase{INT_MIN, MaxEmSize}, HeightCase{INT_MAX, MaxEmSize}));

TEST(HeightToEmRule, ChosenCellNeverExceedsThePositiveHeightAndTheNextOneWould)
{
    const TFaceDesignMetrics d = ArialLike();
    // Starts at 2 because the smallest em already needs a cell of 1 + 1 = 2 pixels; at height 1
    // the first expectation could not hold.
    for (int32_t height = 2; height < 200; ++height) {
        const int32_t em = EmSizeForHeight(d, height);
        EXPECT_LE(ScaleMetrics(d, em).Height, height) << height;
        EXPECT_GT(ScaleMetrics(d, em + 1).Height, height) << height;
    }
}

TEST(TextLines, UnderlineSitsBelowTheBaselineAndStrikeOutAboveIt)
{
    const TFaceDesignMetrics d = ArialLike();
    for (int32_t em : {8, 13, 27, 64}) {
        const TTextMetrics m = ScaleMetrics(d, em);
        const TTextLine under = UnderlineLine(d, em), strike = StrikeOutLine(d, em);
        // Top counts down from the top of the cell, so a value of at least Ascent is on or below
        // the baseline.
        EXPECT_GE(under.Top, m.Ascent) << em;
        EXPECT_LE(under.Top + under.Thickness, m.Height) << em;
        EXPECT_LT(strike.Top + strike.Thickness, m.Ascent) << em;
        EXPECT_GE(strike.Thickness, 1) << em;
    }
    // At 27 pixels the top edge rounds onto the baseline; 215 * 27 / 2048 = 2.83 thick.
    EXPECT_EQ(UnderlineLine(d, 27), (TTextLine{25, 3}));
}

TEST(TextLines, StayInsideTheCellWhenTheFaceAsksForMore)
{
    TFaceDesignMetrics d = ArialLike();
    d.UnderlinePosition = -2048;  // a full em below the baseline
    d.UnderlineThickness = 4096;
    const TTextMetrics m = ScaleMetrics(d, 10);
    const TTextLine line = UnderlineLine(d, 10);
    EXPECT_GE(line.Top, 0);
    EXPECT_LE(line.Top + line.Thickness, m.Height);
}

}  // namespace
