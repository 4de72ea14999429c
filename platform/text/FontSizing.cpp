/*
 * Converts a requested height to an em size and scales a face's design units to pixels at that
 * size. The em from EmSizeForHeight feeds ScaleMetrics and the two line functions, which place
 * their strokes in the cell ScaleMetrics gives. No state is kept, and UnitsPerEm must be positive
 * because it is the divisor throughout.
 */
#include "platform/text/FontSizing.h"

#include <algorithm>
#include <cmath>

namespace {

int32_t ScaleUp(int32_t units, int32_t em, int32_t unitsPerEm)
{
    if (units <= 0) return 0;
    return static_cast<int32_t>((static_cast<int64_t>(units) * em + unitsPerEm - 1) / unitsPerEm);
}

int32_t ScaleNearest(int32_t units, int32_t em, int32_t unitsPerEm)
{
    return static_cast<int32_t>(std::lround(static_cast<double>(units) * em / unitsPerEm));
}

int32_t CellHeight(const TFaceDesignMetrics& design, int32_t em)
{
    return ScaleUp(design.Ascent, em, design.UnitsPerEm) + ScaleUp(design.Descent, em, design.UnitsPerEm);
}

TTextLine PlaceLine(const TFaceDesignMetrics& design, int32_t em, int32_t position, int32_t thickness)
{
    const TTextMetrics m = ScaleMetrics(design, em);
    TTextLine line;
    line.Thickness = std::clamp(ScaleNearest(thickness, em, design.UnitsPerEm), 1, std::max(1, m.Height));
    line.Top = m.Ascent - ScaleNearest(position, em, design.UnitsPerEm);
    line.Top = std::clamp(line.Top, 0, std::max(0, m.Height - line.Thickness));
    return line;
}

}  // namespace

int32_t EmSizeForHeight(const TFaceDesignMetrics& design, int32_t height)
{
    if (height == 0) return DefaultEmSize;
    // Negated in 64 bits, since the magnitude of INT32_MIN does not fit in 32.
    if (height < 0) return static_cast<int32_t>(std::min<int64_t>(-static_cast<int64_t>(height), MaxEmSize));
    // The cell grows with the em size, so the largest em that still fits is found by halving.
    int32_t fits = 1, tooBig = MaxEmSize + 1;
    if (CellHeight(design, MaxEmSize) <= height) return MaxEmSize;
    // With 2048 units per em, ascent 1854 and descent 434, em 14 gives a cell of 13 + 3 = 16 and
    // em 15 one of 14 + 4 = 18, so heights 16 and 17 both yield 14.
    while (tooBig - fits > 1) {
        const int32_t mid = fits + (tooBig - fits) / 2;
        (CellHeight(design, mid) <= height ? fits : tooBig) = mid;
    }
    return fits;
}

TTextMetrics ScaleMetrics(const TFaceDesignMetrics& design, int32_t em)
{
    TTextMetrics m;
    m.Ascent = ScaleUp(design.Ascent, em, design.UnitsPerEm);
    m.Descent = ScaleUp(design.Descent, em, design.UnitsPerEm);
    m.Height = m.Ascent + m.Descent;
    // Negative when the face's ascent and descent together are smaller than its em.
    m.InternalLeading = m.Height - em;
    m.AveCharWidth = std::max(1, ScaleNearest(design.AveCharWidth, em, design.UnitsPerEm));
    return m;
}

TTextLine UnderlineLine(const TFaceDesignMetrics& design, int32_t em)
{
    return PlaceLine(design, em, design.UnderlinePosition, design.UnderlineThickness);
}

TTextLine StrikeOutLine(const TFaceDesignMetrics& design, int32_t em)
{
    return PlaceLine(design, em, design.StrikeOutPosition, design.StrikeOutSize);
}
