#pragma once
// One opened FreeType face and the glyphs rendered from it.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/text/FontSizing.h"

// A glyph as grayscale coverage (0 = untouched, 255 = fully covered), Width bytes per row.
struct TGlyphImage {
    int32_t Advance = 0;  // whole pixels the pen moves on
    int32_t Left = 0;     // from the pen position to the first column
    int32_t Top = 0;      // from the baseline up to the first row
    int32_t Width = 0;
    int32_t Rows = 0;
    std::vector<uint8_t> Coverage;
};

// Bold and italic drawn by altering the outline, for faces that lack them.
struct TSynthesis {
    bool Bold = false;
    bool Italic = false;
};

class TFontFace {
public:
    // Opens the face; raises Exception when the file cannot be read as a scalable face.
    TFontFace(FT_Library library, const std::string& file, int32_t index);
    ~TFontFace();
    TFontFace(const TFontFace&) = delete;
    TFontFace& operator=(const TFontFace&) = delete;

    const std::string& File() const { return FFile; }
    const TFaceDesignMetrics& Design() const { return FDesign; }

    // The hinted glyph for a code point at an em size; a code point the face lacks gives its
    // .notdef glyph. The reference stays valid until the next call.
    const TGlyphImage& Glyph(char32_t codePoint, int32_t em, TSynthesis synthesis);
private:
    TGlyphImage Render(uint32_t glyphIndex, int32_t em, TSynthesis synthesis);
    void SelectSize(int32_t em);

    std::string FFile;
    FT_Face FFace = nullptr;  // owned
    int32_t FSelectedEm = 0;
    TFaceDesignMetrics FDesign;
    std::unordered_map<uint64_t, TGlyphImage> FGlyphs;
    size_t FGlyphBytes = 0;
};
