/*
 * Exercises font lookup, text measuring and drawing through the shared TFontEngine instance.
 * Drawing goes into in-memory surfaces, and the tests judge the result by which pixels changed, by
 * their colours or by comparing two renderings, so no reference images are needed. Tests that rely
 * on a particular face skip themselves when it is not installed; the others have to hold for
 * whatever face the lookup yields.
 */
#include "platform/text/FontEngine.h"

#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr const char* LiberationDir = "/usr/share/fonts/truetype/liberation2";

bool HaveLiberation()
{
    return std::filesystem::exists(std::filesystem::path(LiberationDir) / "LiberationSans-Bold.ttf");
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in: inside a
// helper it would leave only the helper and the test would carry on.
#define REQUIRE_LIBERATION() \
    if (!HaveLiberation()) GTEST_SKIP() << "fonts-liberation2 is not installed (" << LiberationDir << ")"

// A negative height asks for an em size, so -27 means an em of 27 pixels. A positive one gives the
// height of the whole cell.
TFontRequest ArialBold(int32_t height)
{
    TFontRequest font;
    font.Name = "Arial";
    font.Bold = true;
    font.Height = height;
    return font;
}

// An in-memory 32-bit surface; the stride may leave padding columns after the visible width.
struct Surface {
    int32_t Width, Height, Stride;
    std::vector<uint32_t> Pixels;
    // A stride of 0 means no padding. Pixels is sized from the Stride member, which works because
    // Stride is declared, and so initialised, before it.
    Surface(int32_t width, int32_t height, uint32_t fill, int32_t stride = 0)
        : Width(width), Height(height), Stride(stride ? stride : width),
          Pixels(static_cast<size_t>(Stride) * height, fill)
    {
    }
    // The target points into Pixels, so it is valid only while the surface lives and the vector is
    // not resized.
    TPixelTarget Target() { return {Pixels.data(), Width, Height, Stride}; }
    TRect All() const { return Rect(0, 0, Width, Height); }
    uint32_t At(int32_t x, int32_t y) const { return Pixels[static_cast<size_t>(y) * Stride + x]; }
    // The smallest rectangle holding every pixel that differs from fill (all zero if none).
    TRect Changed(uint32_t fill) const
    {
        // The scan runs to Stride and not to Width, so that stray writes into the padding show up
        // too. Right and bottom are exclusive: changed pixels at (3,2) and (7,4) give the
        // rectangle 3,2,8,5.
        TRect r;
        for (int32_t y = 0; y < Height; ++y)
            for (int32_t x = 0; x < Stride; ++x)
                if (At(x, y) != fill) r = UnionRect(r, Rect(x, y, x + 1, y + 1));
        return r;
    }
    bool operator==(const Surface& other) const { return Pixels == other.Pixels; }
};

// Shared edges count as inside. An all-zero rectangle also passes against a surface's full area,
// so tests check separately that something was drawn.
bool Inside(const TRect& inner, const TRect& outer)
{
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right && inner.Bottom <= outer.Bottom;
}

// Draws white text with its top left corner at (10, 5). Callers rely on that origin when they work
// out the text cell or turn surface rows into rows of the cell.
Surface Render(const TFontRequest& font, const std::string& text, uint32_t background = 0)
{
    Surface s(120, 50, background);
    TFontEngine::Instance().DrawText(font, text, 10, 5, 0xFFFFFF, s.Target(), s.All());
    return s;
}

struct FaceCase {
    bool Bold, Italic;
    const char* File;
};

class ArialFace : public testing::TestWithParam<FaceCase> {};

// Name is left at its default, so the test also fixes which family a fresh request stands for.
// Only the file name is compared, as the folder may differ between hosts.
TEST_P(ArialFace, ResolvesToTheMetricCompatibleLiberationFace)
{
    REQUIRE_LIBERATION();
    TFontRequest font;
    font.Bold = GetParam().Bold;
    font.Italic = GetParam().Italic;
    const std::filesystem::path file = TFontEngine::Instance().FaceFile(font);
    EXPECT_EQ(file.filename(), GetParam().File);
}

INSTANTIATE_TEST_SUITE_P(Styles, ArialFace,
                         testing::Values(FaceCase{false, false, "LiberationSans-Regular.ttf"},
                                         FaceCase{true, false, "LiberationSans-Bold.ttf"},
                                         FaceCase{false, true, "LiberationSans-Italic.ttf"},
                                         FaceCase{true, true, "LiberationSans-BoldItalic.ttf"}));

// Existence is checked first: two lookups that both gave the same useless path would otherwise
// compare equal.
TEST(FontLookup, UnknownFamilyFallsBackToTheSansFace)
{
    TFontRequest unknown, sans;
    unknown.Name = "Corvessa No Such Family";
    sans.Name = "sans-serif";
    const std::string file = TFontEngine::Instance().FaceFile(unknown);
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_EQ(file, TFontEngine::Instance().FaceFile(sans));
}

struct MetricsCase {
    int32_t Height;
    TTextMetrics Expected;
};

class ArialBoldMetrics : public testing::TestWithParam<MetricsCase> {};

// Height is ascent plus descent, and internal leading is what the cell has beyond the em: for -27,
// 25 + 6 = 31 and 31 - 27 = 4. In the row for height 0, 13 - 2 shows an em of 11.
TEST_P(ArialBoldMetrics, ScaleTheWindowsAscentAndDescent)
{
    REQUIRE_LIBERATION();
    const TTextMetrics m = TFontEngine::Instance().Metrics(ArialBold(GetParam().Height));
    const TTextMetrics& e = GetParam().Expected;
    EXPECT_EQ(m.Ascent, e.Ascent);
    EXPECT_EQ(m.Descent, e.Descent);
    EXPECT_EQ(m.Height, e.Height);
    EXPECT_EQ(m.InternalLeading, e.InternalLeading);
    EXPECT_EQ(m.AveCharWidth, e.AveCharWidth);
}

// winAscent 1854, winDescent 434 per 2048 units; the lower-case weighted average width of
// the bold face is 980 units.
INSTANTIATE_TEST_SUITE_P(Heights, ArialBoldMetrics,
                         testing::Values(MetricsCase{-27, {25, 6, 31, 4, 13}}, MetricsCase{-13, {12, 3, 15, 2, 6}},
                                         MetricsCase{16, {13, 3, 16, 2, 7}},  // em 14
                                         MetricsCase{0, {10, 3, 13, 2, 5}}));

TEST(TextExtent, IsZeroWideForNoTextAndGrowsWithEachCharacter)
{
    TFontEngine& engine = TFontEngine::Instance();
    const TFontRequest font = ArialBold(-13);
    const int32_t lineHeight = engine.Metrics(font).Height;
    // Empty text still has the height of a line, so callers can lay out blank lines from the
    // extent.
    EXPECT_EQ(engine.TextExtent(font, ""), (TSize{0, lineHeight}));
    int32_t previous = 0;
    for (const std::string text : {"C", "Co", "Cor", "Corvessa"}) {
        const TSize size = engine.TextExtent(font, text);
        EXPECT_GT(size.cx, previous) << text;
        EXPECT_EQ(size.cy, lineHeight) << text;
        previous = size.cx;
    }
}

// The sums match exactly only because each advance is rounded to whole pixels before adding.
// Rounding the total instead could be off by a pixel.
TEST(TextExtent, IsTheSumOfWholePixelAdvancesWithoutKerning)
{
    TFontEngine& engine = TFontEngine::Instance();
    const TFontRequest font = ArialBold(-27);
    // "AV" and "To" are kerned pairs in typeset text; Windows does not kern.
    for (const auto& [a, b] : {std::pair{"A", "V"}, std::pair{"T", "o"}})
        EXPECT_EQ(engine.TextExtent(font, std::string(a) + b).cx, engine.TextExtent(font, a).cx + engine.TextExtent(font, b).cx);
}

// The expected count is found the slow way, by lengthening the prefix until its extent exceeds the
// width. An exact fit counts as fitting. The widths run from -1, where nothing fits, to one past
// the full extent, where the whole text does.
TEST(TextFit, CountsTheBytesWhoseAdvancesFitTheWidth)
{
    TFontEngine& engine = TFontEngine::Instance();
    const TFontRequest font = ArialBold(-13);
    const std::string text = "Corvessa \x85";
    for (int32_t width = -1; width <= engine.TextExtent(font, text).cx + 1; ++width) {
        size_t expected = 0;
        while (expected < text.size() && engine.TextExtent(font, text.substr(0, expected + 1)).cx <= width) ++expected;
        EXPECT_EQ(engine.TextFit(font, text, width), expected) << width;
    }
    EXPECT_EQ(engine.TextFit(font, "", 100), 0u);
}

// The cell starts at the drawing origin and is as large as TextExtent says, so this ties drawing
// to measuring: ink outside the cell would be missed by callers that repaint only the measured
// area.
TEST(DrawText, ChangesPixelsOnlyInsideTheTextCell)
{
    const TFontRequest font = ArialBold(-27);
    const Surface s = Render(font, "Corvessa");
    const TSize extent = TFontEngine::Instance().TextExtent(font, "Corvessa");
    const TRect changed = s.Changed(0);
    ASSERT_FALSE(changed.IsEmpty());
    EXPECT_TRUE(Inside(changed, Bounds(10, 5, extent.cx, extent.cy)))
        << changed.Left << "," << changed.Top << "," << changed.Right << "," << changed.Bottom;
}

TEST(DrawText, ClipCutsTheTextWithoutMovingIt)
{
    const TFontRequest font = ArialBold(-27);
    const Surface whole = Render(font, "Corvessa");
    const TSize extent = TFontEngine::Instance().TextExtent(font, "Corvessa");
    // The clip ends halfway through the text, so it is likely to cut through a glyph and not only
    // fall between two.
    const TRect clip = Rect(0, 0, 10 + extent.cx / 2, 50);

    Surface cut(120, 50, 0);
    TFontEngine::Instance().DrawText(font, "Corvessa", 10, 5, 0xFFFFFF, cut.Target(), clip);

    ASSERT_GT(whole.Changed(0).Right, clip.Right) << "the text must reach past the clip for the test to mean anything";
    EXPECT_TRUE(Inside(cut.Changed(0), clip));
    // Inside has already ruled out ink beyond the clip. This loop covers the rest: what remains
    // must match the unclipped drawing pixel for pixel, which fails if clipping shifts the text.
    for (int32_t y = 0; y < 50; ++y)
        for (int32_t x = 0; x < clip.Right; ++x) ASSERT_EQ(cut.At(x, y), whole.At(x, y)) << x << "," << y;
}

TEST(DrawText, StaysInsideTheTargetWhateverTheClipAndPosition)
{
    const TFontRequest font = ArialBold(-27);
    // Padding columns beyond the width belong to the caller and must not be touched.
    Surface s(40, 20, 0, 48);
    // The clip reaches past the target on every side, so the target's own bounds are the only
    // thing left to limit drawing. The positions include values near the 32-bit limits, where
    // careless coordinate arithmetic would overflow.
    const TRect hugeClip = Rect(-1000, -1000, 1000, 1000);
    for (const TPoint at : {Point(-15, -10), Point(30, 10), Point(-2000000000, 5), Point(2000000000, 2000000000)})
        TFontEngine::Instance().DrawText(font, "WWW", at.X, at.Y, 0xFFFFFF, s.Target(), hugeClip);
    // Changed also looks at padding columns 40 to 47; a write there pushes the right edge beyond
    // 40 and the check below fails.
    const TRect changed = s.Changed(0);
    EXPECT_FALSE(changed.IsEmpty());
    EXPECT_TRUE(Inside(changed, s.All()));
}

TEST(DrawText, BlendsCoverageOverWhatIsThere)
{
    // Red text on blue: every pixel is a mix of the two, and the edges are part-covered.
    Surface s(120, 50, 0x0000FF);
    TFontEngine::Instance().DrawText(ArialBold(-27), "Corvessa", 10, 5, 0xFF0000, s.Target(), s.All());
    int partial = 0, full = 0;
    for (const uint32_t p : s.Pixels) {
        // Pixels are 0xRRGGBB. The shift leaves any top byte in r, so a value written there would
        // break the sum check as well.
        const uint32_t r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
        ASSERT_EQ(g, 0u);
        // Red gains what blue loses, so half coverage gives about 128 and 127. The tolerance of 1
        // allows for rounding each channel separately.
        ASSERT_NEAR(static_cast<int>(r + b), 255, 1);
        partial += r > 0 && r < 255;
        full += r == 255;
    }
    EXPECT_GT(partial, 0);
    EXPECT_GT(full, 0);
}

TEST(DrawText, UnderlineAndStrikeOutDrawFullWidthLines)
{
    TFontRequest font = ArialBold(-27);
    const TTextMetrics m = TFontEngine::Instance().Metrics(font);
    const int32_t width = TFontEngine::Instance().TextExtent(font, "ii").cx;
    // A row lit across the whole advance width; the text itself has gaps in every row.
    auto fullRows = [&](const Surface& s) {
        std::vector<int32_t> rows;
        for (int32_t y = 0; y < s.Height; ++y) {
            bool lit = true;
            // Only pure white counts as lit, so a row of part-covered pixels is not taken for a
            // line.
            for (int32_t x = 10; x < 10 + width; ++x) lit = lit && s.At(x, y) == 0xFFFFFF;
            // Text is drawn from row 5, and subtracting it gives rows relative to the cell,
            // comparable with the metrics: surface row 30 becomes 25.
            if (lit) rows.push_back(y - 5);
        }
        return rows;
    };
    // The control case: plain text has no full row, so a full row found later must come from the
    // underline or the strike-out.
    EXPECT_TRUE(fullRows(Render(font, "ii")).empty());

    font.Underline = true;
    const std::vector<int32_t> under = fullRows(Render(font, "ii"));
    ASSERT_FALSE(under.empty());
    // Ascent is the distance from the cell's top to the baseline, so the underline has to lie from
    // there down to the last row of the cell.
    EXPECT_GE(under.front(), m.Ascent);
    EXPECT_LT(under.back(), m.Height);

    font.Underline = false;
    font.StrikeOut = true;
    const std::vector<int32_t> strike = fullRows(Render(font, "ii"));
    ASSERT_FALSE(strike.empty());
    // The strike-out has to cross the letters: below the internal leading and above the baseline.
    EXPECT_GT(strike.front(), m.InternalLeading);
    EXPECT_LT(strike.back(), m.Ascent);
}

TEST(DrawText, CodePageBytesDrawTheirOwnGlyphsNotTheMissingGlyphBox)
{
    REQUIRE_LIBERATION();
    const TFontRequest font = ArialBold(-27);
    // 0x81 and 0x8D are undefined in the code page and have no glyph: both draw .notdef.
    const Surface missing = Render(font, "\x81");
    // Two different undefined bytes giving the same picture confirms that it is the .notdef glyph,
    // which the loop then uses as its counterexample.
    ASSERT_EQ(missing, Render(font, "\x8D"));
    for (const char* text : {"\x80", "\xE8", "\x8A", "\x99"}) {
        const Surface drawn = Render(font, text);
        // The cast by way of uint8_t makes a failure print 128 and not -128 where char is signed.
        EXPECT_FALSE(drawn.Changed(0).IsEmpty()) << static_cast<int>(static_cast<uint8_t>(*text));
        EXPECT_FALSE(drawn == missing) << static_cast<int>(static_cast<uint8_t>(*text));
    }
}

// Rows grow downwards, so a smaller Top means higher up. Equal bottoms show that the letter stays
// on the same baseline and the accent only adds ink above.
TEST(DrawText, EGraveIsTheLetterEWithAnAccentAbove)
{
    const TFontRequest font = ArialBold(-27);
    const TRect plain = Render(font, "e").Changed(0), grave = Render(font, "\xE8").Changed(0);
    EXPECT_EQ(grave.Bottom, plain.Bottom);
    EXPECT_LT(grave.Top, plain.Top);
}

// Sums the blue channel only, which measures the ink for white text on black, where the three
// channels are equal.
uint64_t TotalCoverage(const Surface& s)
{
    uint64_t sum = 0;
    for (const uint32_t p : s.Pixels) sum += p & 0xFF;
    return sum;
}

TEST(DrawText, BoldAndItalicAreSimulatedOnAFaceThatLacksThem)
{
    // Droid Sans Fallback ships a single upright regular face.
    TFontRequest regular;
    regular.Name = "Droid Sans Fallback";
    regular.Height = -27;
    const std::string file = TFontEngine::Instance().FaceFile(regular);
    if (file.find("DroidSansFallback") == std::string::npos) GTEST_SKIP() << "fonts-droid-fallback is not installed";
    TFontRequest bold = regular, italic = regular;
    bold.Bold = true;
    italic.Italic = true;
    // Both styles must resolve to the regular file; only then does a difference in the pictures
    // prove simulation and not another face.
    ASSERT_EQ(TFontEngine::Instance().FaceFile(bold), file);
    ASSERT_EQ(TFontEngine::Instance().FaceFile(italic), file);

    const Surface upright = Render(regular, "Hill");
    // Bold has to lay down over a tenth more ink, a margin that mere rounding differences would
    // not reach.
    EXPECT_GT(TotalCoverage(Render(bold, "Hill")), TotalCoverage(upright) * 11 / 10);
    // Slanting moves the tops of the stems right and leaves the feet in place.
    const Surface slanted = Render(italic, "Hill");
    EXPECT_GT(slanted.Changed(0).Right, upright.Changed(0).Right);
    EXPECT_EQ(slanted.Changed(0).Bottom, upright.Changed(0).Bottom);
}

TEST(DrawText, EmptyTextOrEmptyClipChangesNothing)
{
    TFontRequest font = ArialBold(-13);
    // Underlining is on so that a line drawn for empty text would be noticed. The second call's
    // clip has equal left and right edges, so it is empty although it has height.
    font.Underline = true;
    Surface s(60, 20, 0);
    TFontEngine::Instance().DrawText(font, "", 0, 0, 0xFFFFFF, s.Target(), s.All());
    TFontEngine::Instance().DrawText(font, "text", 0, 0, 0xFFFFFF, s.Target(), Rect(5, 5, 5, 20));
    EXPECT_TRUE(s.Changed(0).IsEmpty());
}

}  // namespace
