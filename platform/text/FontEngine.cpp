/*
 * Measures and draws single lines of code page text with FreeType. Each call first settles its
 * font request to a face, an em size and scaled metrics, then walks the bytes, adding up glyph
 * advances. Measuring and drawing use the same glyphs and advances, so a measured width agrees
 * with where the pen ends. Matches and opened faces are kept for the engine's life, so a repeated
 * request skips the font search.
 */
#include "platform/text/FontEngine.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <tuple>
#include <type_traits>

#include "platform/core/Exception.h"
#include "platform/text/CodePage1252.h"
#include "platform/text/CoverageBlend.h"
#include "platform/text/FontFace.h"
#include "platform/text/FontLibraries.h"
#include "platform/text/FontMatcher.h"

namespace {

struct LibraryRelease {
    void operator()(FT_Library library) const { FreeType().Done_FreeType(library); }
};
using LibraryPtr = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryRelease>;

LibraryPtr OpenLibrary()
{
    FT_Library library = nullptr;
    if (FreeType().Init_FreeType(&library) != 0) throw Exception("The font renderer cannot be started");
    return LibraryPtr(library);
}

// A font request settled to one face and one em size.
struct TResolvedFont {
    // Not owned: it points into the engine's Faces, which outlive each resolved font.
    TFontFace* Face = nullptr;
    TSynthesis Synthesis;
    int32_t Em = 0;
    TTextMetrics Metrics;

    // The glyph a byte of the code page draws.
    const TGlyphImage& Glyph(char c) const
    {
        return Face->Glyph(CodePage1252ToUnicode(static_cast<uint8_t>(c)), Em, Synthesis);
    }
};

// Pen positions are 64-bit so that text placed far off the target cannot overflow.
void BlendGlyph(const TPixelTarget& target, const TRect& area, const TGlyphImage& glyph, int64_t left, int64_t top,
                uint32_t colour)
{
    // The glyph's box is cut to the area, while coverage is still indexed from the uncut corner.
    // With left -3, width 8 and an area from 0, columns 0 to 4 are drawn from glyph columns 3 to
    // 7.
    const int64_t x0 = std::max<int64_t>(left, area.Left), x1 = std::min<int64_t>(left + glyph.Width, area.Right);
    const int64_t y0 = std::max<int64_t>(top, area.Top), y1 = std::min<int64_t>(top + glyph.Rows, area.Bottom);
    for (int64_t y = y0; y < y1; ++y) {
        const uint8_t* coverage = glyph.Coverage.data() + (y - top) * glyph.Width;
        uint32_t* row = target.Pixels + y * target.Stride;
        for (int64_t x = x0; x < x1; ++x)
            if (const uint8_t c = coverage[x - left]) BlendPixel(row[x], colour, c);
    }
}

void FillLine(const TPixelTarget& target, const TRect& area, int64_t left, int64_t right, int64_t top,
              int32_t thickness, uint32_t colour)
{
    const int64_t x0 = std::max<int64_t>(left, area.Left), x1 = std::min<int64_t>(right, area.Right);
    const int64_t y0 = std::max<int64_t>(top, area.Top), y1 = std::min<int64_t>(top + thickness, area.Bottom);
    // An empty span must stop here, since std::fill with its end before its start would run out of
    // bounds.
    if (x0 >= x1) return;
    for (int64_t y = y0; y < y1; ++y)
        std::fill(target.Pixels + y * target.Stride + x0, target.Pixels + y * target.Stride + x1, colour & 0xFFFFFF);
}

}  // namespace

struct TFontEngine::Impl {
    // Members are released bottom-up: the faces before the library that opened them.
    LibraryPtr Library = OpenLibrary();
    // Made at the first request that Matches cannot answer.
    std::unique_ptr<TFontMatcher> Matcher;
    // Keyed by file and face index, so different requests that match the same face share one
    // object.
    std::map<std::pair<std::string, int32_t>, std::unique_ptr<TFontFace>> Faces;
    // The plain pointers stay valid because Faces holds each face by unique_ptr and no entry is
    // ever removed.
    std::map<std::tuple<std::string, bool, bool>, std::pair<TFontFace*, TSynthesis>> Matches;

    std::pair<TFontFace*, TSynthesis> FaceFor(const TFontRequest& font)
    {
        const auto key = std::make_tuple(font.Name, font.Bold, font.Italic);
        if (auto found = Matches.find(key); found != Matches.end()) return found->second;
        if (!Matcher) Matcher = std::make_unique<TFontMatcher>();
        const TFaceMatch match = Matcher->Match(font.Name, font.Bold, font.Italic);
        // If opening the face throws, the slot stays empty and nothing enters Matches, so the next
        // request tries again.
        auto& face = Faces[{match.File, match.Index}];
        if (!face) face = std::make_unique<TFontFace>(Library.get(), match.File, match.Index);
        const std::pair<TFontFace*, TSynthesis> result{face.get(), {match.SynthesiseBold, match.SynthesiseItalic}};
        Matches.emplace(key, result);
        return result;
    }

    // Height takes no part in the cached match; em size and metrics are worked out anew for each
    // call, so one face serves all sizes.
    TResolvedFont Resolve(const TFontRequest& font)
    {
        TResolvedFont resolved;
        std::tie(resolved.Face, resolved.Synthesis) = FaceFor(font);
        resolved.Em = EmSizeForHeight(resolved.Face->Design(), font.Height);
        resolved.Metrics = ScaleMetrics(resolved.Face->Design(), resolved.Em);
        return resolved;
    }
};

TFontEngine& TFontEngine::Instance()
{
    static TFontEngine engine;
    return engine;
}

TFontEngine::TFontEngine() : FImpl(std::make_unique<Impl>()) {}

// Defined here because the unique_ptr needs the complete Impl to delete it.
TFontEngine::~TFontEngine() = default;

TTextMetrics TFontEngine::Metrics(const TFontRequest& font)
{
    return FImpl->Resolve(font).Metrics;
}

TSize TFontEngine::TextExtent(const TFontRequest& font, std::string_view text)
{
    const TResolvedFont f = FImpl->Resolve(font);
    int64_t width = 0;
    for (const char c : text)
        width += f.Glyph(c).Advance;
    // The sum is kept in 64 bits and capped, so a very long text gives INT32_MAX instead of
    // wrapping to a negative width.
    return {static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX)), f.Metrics.Height};
}

// Returns how many leading characters fit; a width equal to maxWidth still fits. With advances of
// 10 and maxWidth 25, the third character brings 30, so the answer is 2.
size_t TFontEngine::TextFit(const TFontRequest& font, std::string_view text, int64_t maxWidth)
{
    const TResolvedFont f = FImpl->Resolve(font);
    int64_t width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        width += f.Glyph(text[i]).Advance;
        if (width > maxWidth) return i;
    }
    return text.size();
}

void TFontEngine::DrawText(const TFontRequest& font, std::string_view text, int32_t x, int32_t y, uint32_t colour,
                           const TPixelTarget& target, const TRect& clip)
{
    // Cutting the clip to the target is what keeps the pixel writes below in bounds; the helpers
    // check only against this area.
    const TRect area = IntersectRect(clip, Rect(0, 0, target.Width, target.Height));
    if (area.IsEmpty() || text.empty() || !target.Pixels) return;
    const TResolvedFont f = FImpl->Resolve(font);
    // y is the top of the line, not the baseline. With y 100 and ascent 12 the baseline is 112,
    // and a glyph whose Top is 9 starts at row 103.
    const int64_t baseline = static_cast<int64_t>(y) + f.Metrics.Ascent;
    int64_t pen = x;
    for (const char c : text) {
        const TGlyphImage& glyph = f.Glyph(c);
        BlendGlyph(target, area, glyph, pen + glyph.Left, baseline - glyph.Top, colour);
        pen += glyph.Advance;
    }
    const TFaceDesignMetrics& design = f.Face->Design();
    // The pen now stands at the end of the text, so the lines span the full advance width, spaces
    // included. They are drawn after the glyphs and cover them where they cross.
    if (font.Underline) {
        const TTextLine line = UnderlineLine(design, f.Em);
        FillLine(target, area, x, pen, static_cast<int64_t>(y) + line.Top, line.Thickness, colour);
    }
    if (font.StrikeOut) {
        const TTextLine line = StrikeOutLine(design, f.Em);
        FillLine(target, area, x, pen, static_cast<int64_t>(y) + line.Top, line.Thickness, colour);
    }
}

// Needs only the match, so no size is worked out, but the face is opened and cached as for
// drawing.
std::string TFontEngine::FaceFile(const TFontRequest& font)
{
    return FImpl->FaceFor(font).first->File();
}
