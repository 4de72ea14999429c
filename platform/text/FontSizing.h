#pragma once
// How a requested font height becomes an em size in pixels, and how a face's design figures
// become the pixel metrics callers lay text out with. Kept apart from FreeType so the rules
// can be checked with plain numbers.
#include <cstdint>

#include "platform/text/FontEngine.h"

// A face's figures in its design units, as its tables give them.
struct TFaceDesignMetrics {
    int32_t UnitsPerEm = 2048;
    int32_t Ascent = 0;             // above the baseline: OS/2 winAscent, else the hhea ascender
    int32_t Descent = 0;            // below the baseline, positive: OS/2 winDescent, else hhea
    int32_t AveCharWidth = 0;
    int32_t UnderlinePosition = 0;  // top edge of the underline; negative is below the baseline
    int32_t UnderlineThickness = 0;
    int32_t StrikeOutPosition = 0;  // top edge of the strike-out stroke above the baseline
    int32_t StrikeOutSize = 0;
};

// Height 0 asks for 8 points at 96 dots per inch, the size Windows' dialogs use.
constexpr int32_t DefaultEmSize = 11;
// Larger requests are drawn at this em size; beyond it glyph bitmaps stop being reasonable.
constexpr int32_t MaxEmSize = 1024;

// Negative height: the em size is its magnitude. Positive: the largest em size whose cell
// (Ascent + Descent) is no taller than the height, or 1 when even that is taller. Zero:
// DefaultEmSize. The result always lies in 1..MaxEmSize.
int32_t EmSizeForHeight(const TFaceDesignMetrics& design, int32_t height);

// Ascent and descent are each scaled and rounded up, so the unhinted outline of every glyph
// (which winAscent/winDescent bound) fits inside the cell. AveCharWidth is rounded to nearest.
TTextMetrics ScaleMetrics(const TFaceDesignMetrics& design, int32_t em);

// A horizontal line drawn with the text: its top edge counted from the top of the cell.
struct TTextLine {
    int32_t Top = 0;
    int32_t Thickness = 1;
    bool operator==(const TTextLine&) const = default;
};
// Both lines are at least one pixel thick and kept inside the cell, so they never reach into
// a neighbouring line of text.
TTextLine UnderlineLine(const TFaceDesignMetrics& design, int32_t em);
TTextLine StrikeOutLine(const TFaceDesignMetrics& design, int32_t em);
