/*
 * Opens a font face, reads its design figures once and turns code points into cached coverage
 * bitmaps. Glyph looks in the cache first; on a miss Render selects the size, loads the outline,
 * alters it for synthesis and rasterises it. FreeType keeps the selected size and the loaded glyph
 * inside the face, so calls on one object share that state and must not overlap.
 */
#include "platform/text/FontFace.h"

#include <cstdlib>

#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H

#include "platform/core/Exception.h"
#include "platform/text/FontLibraries.h"

namespace {

// Rendered glyphs are dropped all together past this size; text on screen needs far less.
constexpr size_t GlyphCacheLimit = 32u << 20;

// The average that OS/2 tables before version 3 store in xAvgCharWidth: lower-case letters
// and the space weighted by their frequency in English text, per thousand. The original
// system's faces carry this figure; newer tables (Liberation's among them) average all
// glyphs instead, which comes out about a third wider.
constexpr struct {
    char Letter;
    int32_t Weight;
} AverageWidthWeights[] = {
    {'a', 64}, {'b', 14}, {'c', 27}, {'d', 35}, {'e', 100}, {'f', 20}, {'g', 14}, {'h', 42}, {'i', 63},
    {'j', 3},  {'k', 6},  {'l', 35}, {'m', 20}, {'n', 56},  {'o', 56}, {'p', 17}, {'q', 4},  {'r', 49},
    {'s', 56}, {'t', 71}, {'u', 31}, {'v', 10}, {'w', 18},  {'x', 3},  {'y', 18}, {'z', 2},  {' ', 166},
};

// Works in design units, so no pixel size has to be selected first. A letter that cannot be
// measured leaves both sums: with only 'a' at 1000 units and 'b' at 1200 the result is (64 * 1000
// + 14 * 1200) / 78 = 1035. 0 means no letter was measured.
int32_t WeightedAverageWidth(FT_Face face)
{
    int64_t sum = 0, weights = 0;
    for (const auto& w : AverageWidthWeights) {
        const FT_UInt index = FreeType().Get_Char_Index(face, static_cast<FT_ULong>(w.Letter));
        FT_Fixed advance = 0;
        if (index == 0 || FreeType().Get_Advance(face, index, FT_LOAD_NO_SCALE, &advance) != 0) continue;
        sum += static_cast<int64_t>(advance) * w.Weight;
        weights += w.Weight;
    }
    return weights ? static_cast<int32_t>(sum / weights) : 0;
}

void ReadVerticalMetrics(FT_Face face, const TT_OS2* os2, TFaceDesignMetrics& design)
{
    // With the table absent or both figures zero, FreeType's own are used; its descender is
    // normally negative below the baseline, so -434 becomes 434.
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        design.Ascent = os2->usWinAscent;
        design.Descent = os2->usWinDescent;
    } else {
        design.Ascent = face->ascender;
        design.Descent = -face->descender;
    }
}

void ReadWidthMetrics(FT_Face face, const TT_OS2* os2, TFaceDesignMetrics& design)
{
    if (os2 && os2->version < 3 && os2->xAvgCharWidth > 0) {
        design.AveCharWidth = os2->xAvgCharWidth;
        return;
    }
    design.AveCharWidth = WeightedAverageWidth(face);
    // A face without these letters takes the table's figure whatever its version, or else half an
    // em.
    if (design.AveCharWidth == 0) design.AveCharWidth = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : design.UnitsPerEm / 2;
}

void ReadLineMetrics(FT_Face face, const TT_OS2* os2, TFaceDesignMetrics& design)
{
    // FreeType moves the underline position to the stroke's centre; the post table holds its
    // top edge, which is what the original system draws from.
    const auto* post = static_cast<const TT_Postscript*>(FreeType().Get_Sfnt_Table(face, FT_SFNT_POST));
    design.UnderlineThickness = face->underline_thickness > 0 ? face->underline_thickness : design.UnitsPerEm / 20;
    // Without a post table the top edge is worked back from the centre: -150 with a stroke of 100
    // gives -100.
    design.UnderlinePosition = post ? post->underlinePosition : face->underline_position + design.UnderlineThickness / 2;
    if (os2 && os2->yStrikeoutSize > 0) {
        design.StrikeOutPosition = os2->yStrikeoutPosition;
        design.StrikeOutSize = os2->yStrikeoutSize;
    } else {
        // The substitute stroke is centred a quarter em up: 2048 units per em and a thickness of
        // 102 put its top edge at 512 + 51 = 563.
        design.StrikeOutPosition = design.UnitsPerEm / 4 + design.UnderlineThickness / 2;
        design.StrikeOutSize = design.UnderlineThickness;
    }
}

uint64_t GlyphKey(uint32_t glyphIndex, int32_t em, TSynthesis synthesis)
{
    // Bit 0 is bold, bit 1 italic, bits 2 to 23 the em size, and the glyph index lies above. Glyph
    // 36 at em 11 in bold is (36 << 24) + 44 + 1.
    return (static_cast<uint64_t>(glyphIndex) << 24) | (static_cast<uint64_t>(em) << 2) | (synthesis.Bold ? 1u : 0u) |
           (synthesis.Italic ? 2u : 0u);
}

void CopyCoverage(const FT_Bitmap& bitmap, TGlyphImage& image)
{
    image.Width = static_cast<int32_t>(bitmap.width);
    image.Rows = static_cast<int32_t>(bitmap.rows);
    image.Coverage.resize(static_cast<size_t>(image.Width) * image.Rows);
    // Stored rows may be padded, so they are found by pitch but packed at Width.
    const int32_t pitch = std::abs(bitmap.pitch);
    for (int32_t row = 0; row < image.Rows; ++row) {
        // A negative pitch stores the rows bottom-up.
        const int32_t stored = bitmap.pitch >= 0 ? row : image.Rows - 1 - row;
        const uint8_t* from = bitmap.buffer + static_cast<ptrdiff_t>(stored) * pitch;
        std::copy(from, from + image.Width, image.Coverage.begin() + static_cast<ptrdiff_t>(row) * image.Width);
    }
}

}  // namespace

TFontFace::TFontFace(FT_Library library, const std::string& file, int32_t index) : FFile(file)
{
    if (FreeType().New_Face(library, file.c_str(), index, &FFace) != 0) {
        FFace = nullptr;
        throw Exception("The font file \"" + file + "\" cannot be read");
    }
    if (!FT_IS_SCALABLE(FFace) || FFace->units_per_EM == 0) {
        // The destructor does not run when the constructor throws, so the face is released here.
        FreeType().Done_Face(FFace);
        throw Exception("The font file \"" + file + "\" holds no scalable face");
    }
    const auto* os2 = static_cast<const TT_OS2*>(FreeType().Get_Sfnt_Table(FFace, FT_SFNT_OS2));
    FDesign.UnitsPerEm = FFace->units_per_EM;
    ReadVerticalMetrics(FFace, os2, FDesign);
    ReadWidthMetrics(FFace, os2, FDesign);
    ReadLineMetrics(FFace, os2, FDesign);
}

TFontFace::~TFontFace()
{
    // FT_Done_FreeType frees its library's faces too, so this object must be destroyed before the
    // library.
    FreeType().Done_Face(FFace);
}

const TGlyphImage& TFontFace::Glyph(char32_t codePoint, int32_t em, TSynthesis synthesis)
{
    const uint32_t glyphIndex = FreeType().Get_Char_Index(FFace, codePoint);
    const uint64_t key = GlyphKey(glyphIndex, em, synthesis);
    if (auto found = FGlyphs.find(key); found != FGlyphs.end()) return found->second;
    // Rendering comes before any clearing, so an exception leaves the cache intact. The limit is
    // tested before the new glyph is counted, so the total can pass it by one glyph.
    TGlyphImage image = Render(glyphIndex, em, synthesis);
    if (FGlyphBytes > GlyphCacheLimit) {
        FGlyphs.clear();
        FGlyphBytes = 0;
    }
    FGlyphBytes += image.Coverage.size() + sizeof(TGlyphImage);
    return FGlyphs.emplace(key, std::move(image)).first->second;
}

void TFontFace::SelectSize(int32_t em)
{
    if (em == FSelectedEm) return;
    if (FreeType().Set_Pixel_Sizes(FFace, 0, static_cast<FT_UInt>(em)) != 0)
        throw Exception("The font \"" + FFile + "\" cannot be drawn at " + std::to_string(em) + " pixels");
    // Recorded only after success, so a size that failed is tried again at the next call.
    FSelectedEm = em;
}

TGlyphImage TFontFace::Render(uint32_t glyphIndex, int32_t em, TSynthesis synthesis)
{
    SelectSize(em);
    TGlyphImage image;
    // Outlines only: embedded bitmaps would bypass the coverage rendering and the synthesis.
    if (FreeType().Load_Glyph(FFace, glyphIndex, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) != 0) return image;
    // The slot belongs to the face and the next load overwrites it, hence the copy into image.
    // Synthesis must precede both the advance, which emboldening can widen, and the rendering.
    // Advances are in 64ths of a pixel: 480 (7.5 pixels) rounds to 8.
    FT_GlyphSlot slot = FFace->glyph;
    if (synthesis.Italic) FreeType().GlyphSlot_Oblique(slot);
    if (synthesis.Bold) FreeType().GlyphSlot_Embolden(slot);
    // The original system sets each glyph at a whole-pixel pen position.
    image.Advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
    // On failure the image has no coverage but keeps its advance, so the text after it stays in
    // place.
    if (FreeType().Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0 || slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return image;
    image.Left = slot->bitmap_left;
    image.Top = slot->bitmap_top;
    CopyCoverage(slot->bitmap, image);
    return image;
}
