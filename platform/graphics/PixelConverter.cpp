/*
 * Turns source pixels into values of a destination format, doing the colour work once per table
 * entry where it can. For 1-bit and 8-bit sources the constructor fills two tables by index, and
 * the per-pixel methods then just look values up; 32-bit sources are computed pixel by pixel. Both
 * surfaces are held by reference and must outlive the converter. Their colour tables must not
 * change meanwhile, because results derived from them are kept.
 */
#include "platform/graphics/PixelConverter.h"

TPixelConverter::TPixelConverter(const TSurface& source, const TDeviceState& sourceState, const TSurface& dest,
                                 const TDeviceState& destState)
    : FSource(source), FDest(dest), FDestBits(dest.BitsPerPixel()), FSourceBk(ColorRefToPixel(sourceState.BkColor)),
      FIndexed(source.BitsPerPixel() != 32)
{
    if (!FIndexed) return;
    // 2 entries for 1 bit, 256 for 8 bits: one for each value a pixel can hold, so lookups need no
    // range check.
    const int entries = 1 << source.BitsPerPixel();
    // With identical tables the index is kept as it is. A nearest search could change it, since of
    // two entries with the same colour it returns the lower.
    const bool sameTable = source.BitsPerPixel() == 8 && FDestBits == 8 && source.SameFormat(dest);
    for (int i = 0; i < entries; ++i) {
        uint32_t value;
        // A black-and-white source takes the destination's text colour for 0 and its background
        // colour for 1. A coloured source going to 1 bit gives 1 just where its colour equals the
        // source background.
        if (source.IsMonochrome())
            value = FDestBits == 1 ? static_cast<uint32_t>(i)
                                   : ColorRefToPixel(i == 0 ? destState.TextColor : destState.BkColor);
        else if (FDestBits == 1)
            value = source.Color(i) == FSourceBk ? 1 : 0;
        else
            value = source.Color(i);
        const auto index = static_cast<size_t>(i);
        FIntermediate[index] = value;
        FDirect[index] = sameTable ? static_cast<uint32_t>(i) : Finish(value);
    }
}

uint32_t TPixelConverter::Intermediate(int x, int y) const
{
    const uint32_t value = FSource.Value(x, y);
    if (FIndexed) return FIntermediate[value];
    return FDestBits == 1 ? (value == FSourceBk ? 1 : 0) : value;
}

uint32_t TPixelConverter::Direct(int x, int y)
{
    const uint32_t value = FSource.Value(x, y);
    if (FIndexed) return FDirect[value];
    if (FDestBits == 32) return value;
    return FDestBits == 1 ? (value == FSourceBk ? 1 : 0) : Nearest(value);
}

void TPixelConverter::DirectRow(int y, const int* xs, int count, uint32_t* out)
{
    const uint8_t* row = FSource.ScanLine(y);
    switch (FSource.BitsPerPixel()) {
    case 1:
        // The leftmost pixel is the top bit of its byte: column 10 lies in byte 1 and is shifted
        // down by 7 - 2 = 5.
        for (int i = 0; i < count; ++i) out[i] = FDirect[(row[xs[i] >> 3] >> (7 - (xs[i] & 7))) & 1];
        return;
    case 8:
        for (int i = 0; i < count; ++i) out[i] = FDirect[row[xs[i]]];
        return;
    default:
        if (FDestBits == 32) {
            const uint32_t* pixels = FSource.Pixels32(y);
            for (int i = 0; i < count; ++i) out[i] = pixels[xs[i]];
            return;
        }
        for (int i = 0; i < count; ++i) out[i] = Direct(xs[i], y);
    }
}

void TPixelConverter::DirectSpan(int y, int x, int count, uint32_t* out, uint32_t mask)
{
    if (FSource.BitsPerPixel() == 8) {
        const uint8_t* values = FSource.ScanLine(y) + x;
        for (int i = 0; i < count; ++i) out[i] = FDirect[values[i]] & mask;
    } else if (FSource.BitsPerPixel() == 32 && FDestBits == 32) {
        const uint32_t* values = FSource.Pixels32(y) + x;
        for (int i = 0; i < count; ++i) out[i] = values[i] & mask;
    } else {
        // Reached for 1-bit sources and for 32-bit sources going to fewer bits.
        for (int i = 0; i < count; ++i) out[i] = Direct(x + i, y) & mask;
    }
}

uint32_t TPixelConverter::Finish(uint32_t intermediate)
{
    // Bits and 0x00RRGGBB values already are destination values; just an 8-bit destination still
    // needs an index.
    return FDestBits == 8 ? Nearest(intermediate) : intermediate;
}

uint32_t TPixelConverter::Nearest(uint32_t color)
{
    // The search walks the destination's whole colour table unless it finds an exact match, so
    // each distinct colour is searched once and remembered for the converter's lifetime.
    auto it = FNearest.find(color);
    if (it != FNearest.end()) return it->second;
    const auto index = static_cast<uint32_t>(NearestColorIndex(FDest, color));
    FNearest.emplace(color, index);
    return index;
}
