// Bitmap copies, pattern fills and single pixels.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/graphics/GdiObjects.h"
#include "platform/graphics/PixelConverter.h"
#include "platform/graphics/RasterOp.h"

namespace {
// Source positions [Start, End) that land on one destination position.
struct TSpan {
    int Start = 0, End = 0;
};

// One axis of a copy: destination [DestStart, DestStart + DestLength) from source
// [SourceStart, SourceStart + SourceLength), mirrored or not.
struct TAxis {
    int DestStart, DestLength, SourceStart, SourceLength;
    bool Mirror;

    bool Shrinks() const { return SourceLength > DestLength; }

    // merge: whether a shrinking axis gives every source position that meets the destination
    // position (for the merging stretch modes), or only the first.
    TSpan Map(int dest, bool merge, int sourceLimit) const
    {
        int64_t j = dest - DestStart;
        if (Mirror) j = DestLength - 1 - j;
        const int64_t start = SourceStart + j * SourceLength / DestLength;
        const int64_t end = merge && Shrinks() ? SourceStart + (j + 1) * SourceLength / DestLength : start + 1;
        return {static_cast<int>(std::clamp<int64_t>(start, 0, sourceLimit)),
                static_cast<int>(std::clamp<int64_t>(end, 0, sourceLimit))};
    }
};

// A rectangle given as a corner and a signed size, as the copy functions take it.
void Normalize(int& start, int& length, bool& mirror)
{
    if (length < 0) {
        start += length;
        length = -length;
        mirror = !mirror;
    }
}

uint32_t FormatMask(int bits) { return bits == 32 ? 0xFFFFFF : bits == 8 ? 0xFF : 1; }

// Applies the operation to columns [left, left + count) of row y of surface.
void ApplyToRow(TSurface& surface, int y, int left, int count, uint8_t rop, const uint32_t* source, uint32_t pattern,
                std::vector<uint32_t>& scratch)
{
    const int bits = surface.BitsPerPixel();
    if (bits == 32) {
        ApplyRasterOp(rop, surface.Pixels32(y) + left, source, pattern, count, 0xFFFFFF);
        return;
    }
    scratch.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) scratch[static_cast<size_t>(i)] = surface.Value(left + i, y);
    ApplyRasterOp(rop, scratch.data(), source, pattern, count, FormatMask(bits));
    for (int i = 0; i < count; ++i) surface.SetValue(left + i, y, scratch[static_cast<size_t>(i)]);
}

// Accumulates the source pixels that meet in each destination pixel of a row.
class TMerger {
public:
    TMerger(int mode, bool monochrome, size_t count) : FMode(mode), FMonochrome(monochrome)
    {
        FValues.assign(count, mode == BLACKONWHITE ? ~0u : 0u);
        if (mode == HALFTONE) FSums.assign(count * 4, 0);
    }

    void Add(size_t i, uint32_t v)
    {
        switch (FMode) {
        case BLACKONWHITE: FValues[i] &= v; break;
        case WHITEONBLACK: FValues[i] |= v; break;
        default: {
            uint64_t* sum = &FSums[i * 4];
            sum[0] += (v >> 16) & 0xFF;
            sum[1] += (v >> 8) & 0xFF;
            sum[2] += v & 0xFF;
            sum[3] += 1;
        }
        }
    }

    uint32_t Result(size_t i) const
    {
        if (FMode != HALFTONE) return FValues[i];
        const uint64_t* sum = &FSums[i * 4];
        if (sum[3] == 0) return 0;
        const auto average = [&](uint64_t s) { return static_cast<uint32_t>((2 * s + sum[3]) / (2 * sum[3])); };
        if (FMonochrome) return 2 * sum[2] >= sum[3] ? 1 : 0;
        return average(sum[0]) << 16 | average(sum[1]) << 8 | average(sum[2]);
    }

private:
    int FMode;
    bool FMonochrome;
    std::vector<uint32_t> FValues;
    std::vector<uint64_t> FSums;  // red, green, blue and count per pixel
};

// A plain copy between 32-bit surfaces: whole rows moved at once.
bool CopyRows32(TSurface& dest, const TSurface& source, const TRect& area, int dx, int dy)
{
    // Copying down within one surface must start at the bottom so no source row is
    // overwritten before it is read.
    const bool bottomUp = &dest == &source && dy < 0;
    for (int n = 0; n < area.Height(); ++n) {
        const int y = bottomUp ? area.Bottom - 1 - n : area.Top + n;
        std::memmove(dest.Pixels32(y) + area.Left, source.Pixels32(y + dy) + area.Left + dx,
                     static_cast<size_t>(area.Width()) * 4);
    }
    return true;
}

struct TCopy {
    HDC Dest;
    TAxis X, Y;
    HDC Source;  // null when the operation reads no source
    uint8_t Rop;
    const TGdiBrush* Pattern;
};

// The destination rectangle the copy may touch: its own, inside the surface and the clip.
TRect DestArea(const TCopy& copy, const TSurface& dest)
{
    TRect area = {copy.X.DestStart, copy.Y.DestStart, copy.X.DestStart + copy.X.DestLength,
                  copy.Y.DestStart + copy.Y.DestLength};
    area = IntersectRect(area, {0, 0, dest.Width(), dest.Height()});
    if (copy.Dest->State.Clip) area = IntersectRect(area, *copy.Dest->State.Clip);
    return area;
}

// Mapping is monotonic, so the spans whose source lies outside the source surface are at
// the ends; they go, and first and last move in to the spans left.
void TrimOutside(std::vector<TSpan>& spans, int32_t& first, int32_t& last)
{
    auto empty = [](const TSpan& s) { return s.Start >= s.End; };
    while (!spans.empty() && empty(spans.back())) {
        spans.pop_back();
        --last;
    }
    const auto lead = std::find_if_not(spans.begin(), spans.end(), empty);
    first += static_cast<int32_t>(lead - spans.begin());
    spans.erase(spans.begin(), lead);
}

// Copies the source pixels of every destination row of area through the raster operation,
// one converted value per column, in an order in which no source row is overwritten before
// it is read.
class TSourceRows {
public:
    // plain: one source pixel a destination pixel, in the same order (no stretch, no mirror).
    TSourceRows(const TCopy& copy, const TSurface& source, TSurface& dest, const std::vector<TSpan>& columns,
                const std::vector<TSpan>& rows, bool merge, bool plain)
        : FCopy(copy), FSource(source), FDest(dest), FColumns(columns), FRows(rows), FMerge(merge), FPlain(plain),
          FConverter(source, copy.Source->State, dest, copy.Dest->State)
    {
    }

    void Copy(const TRect& area, std::vector<uint32_t>& scratch)
    {
        const int count = static_cast<int>(FColumns.size());
        // A plain copy into a 32-bit surface of its own converts straight into the destination
        // rows; a plain copy's columns are one run of source columns.
        const bool intoRows = FPlain && FCopy.Rop == RopTable(SRCCOPY) && FDest.BitsPerPixel() == 32 &&
                              &FDest != &FSource;
        std::vector<uint32_t> values(FColumns.size());
        std::vector<int> xs(FColumns.size());
        for (size_t c = 0; c < FColumns.size(); ++c) xs[c] = FColumns[c].Start;
        const bool bottomUp = &FDest == &FSource && FPlain && FRows.front().Start < area.Top;
        for (size_t n = 0; n < FRows.size(); ++n) {
            const size_t r = bottomUp ? FRows.size() - 1 - n : n;
            if (intoRows) {
                uint32_t* row = FDest.Pixels32(area.Top + static_cast<int>(r)) + area.Left;
                FConverter.DirectSpan(FRows[r].Start, xs.front(), count, row, FormatMask(32));
                continue;
            }
            if (!FMerge)
                ReadRow(r, xs, values);
            else
                MergeRow(r, values);
            ApplyToRow(FDest, area.Top + static_cast<int>(r), area.Left, area.Width(), FCopy.Rop, values.data(), 0,
                       scratch);
        }
    }

private:
    // One source pixel a destination pixel.
    void ReadRow(size_t r, const std::vector<int>& xs, std::vector<uint32_t>& values)
    {
        const int count = static_cast<int>(FColumns.size());
        if (FPlain)
            FConverter.DirectSpan(FRows[r].Start, xs.front(), count, values.data());
        else
            FConverter.DirectRow(FRows[r].Start, xs.data(), count, values.data());
    }

    // Each destination pixel from the block of source pixels that shrinks into it.
    void MergeRow(size_t r, std::vector<uint32_t>& values)
    {
        TMerger merger(FCopy.Dest->State.StretchMode, FConverter.DestIsMonochrome(), FColumns.size());
        for (int sy = FRows[r].Start; sy < FRows[r].End; ++sy)
            for (size_t c = 0; c < FColumns.size(); ++c)
                for (int sx = FColumns[c].Start; sx < FColumns[c].End; ++sx)
                    merger.Add(c, FConverter.Intermediate(sx, sy));
        for (size_t c = 0; c < FColumns.size(); ++c) values[c] = FConverter.Finish(merger.Result(c));
    }

    const TCopy& FCopy;
    const TSurface& FSource;
    TSurface& FDest;
    const std::vector<TSpan>& FColumns;
    const std::vector<TSpan>& FRows;
    const bool FMerge;
    const bool FPlain;
    TPixelConverter FConverter;
};

bool RunCopy(const TCopy& copy)
{
    TSurface* dest = TargetOf(copy.Dest);
    if (!dest) return false;
    const bool usesSource = RopUsesSource(copy.Rop);
    const TSurface* source = usesSource ? TargetOf(copy.Source) : nullptr;
    if (usesSource && (!source || copy.X.SourceLength == 0 || copy.Y.SourceLength == 0)) return false;
    uint32_t pattern = 0;
    if (RopUsesPattern(copy.Rop)) {
        if (!copy.Pattern || copy.Pattern->Hollow) return true;
        pattern = ColorToValue(*dest, copy.Pattern->Color);
    }
    TRect area = DestArea(copy, *dest);
    if (area.IsEmpty()) return true;

    std::vector<uint32_t> scratch;
    if (!usesSource) {
        for (int y = area.Top; y < area.Bottom; ++y)
            ApplyToRow(*dest, y, area.Left, area.Width(), copy.Rop, nullptr, pattern, scratch);
        return true;
    }

    const bool merge = copy.Dest->State.StretchMode != COLORONCOLOR && (copy.X.Shrinks() || copy.Y.Shrinks());
    std::vector<TSpan> columns, rows;
    for (int x = area.Left; x < area.Right; ++x) columns.push_back(copy.X.Map(x, merge, source->Width()));
    for (int y = area.Top; y < area.Bottom; ++y) rows.push_back(copy.Y.Map(y, merge, source->Height()));
    TrimOutside(columns, area.Left, area.Right);
    TrimOutside(rows, area.Top, area.Bottom);
    if (columns.empty() || rows.empty()) return true;

    const bool plain = !copy.X.Mirror && !copy.Y.Mirror && copy.X.DestLength == copy.X.SourceLength &&
                       copy.Y.DestLength == copy.Y.SourceLength;
    if (plain && copy.Rop == RopTable(SRCCOPY) && dest->BitsPerPixel() == 32 && source->BitsPerPixel() == 32)
        return CopyRows32(*dest, *source, area, columns.front().Start - area.Left, rows.front().Start - area.Top);
    TSourceRows(copy, *source, *dest, columns, rows, merge, plain).Copy(area, scratch);
    return true;
}

TAxis DestAxis(int origin, int start, int length)
{
    bool mirror = false;
    Normalize(start, length, mirror);
    return {start + origin, length, 0, 0, mirror};
}

void SetSourceAxis(TAxis& axis, int origin, int start, int length)
{
    Normalize(start, length, axis.Mirror);
    axis.SourceStart = start + origin;
    axis.SourceLength = length;
}
}  // namespace

bool StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop)
{
    if (!dest || width == 0 || height == 0) return false;
    TCopy copy{dest,
               DestAxis(dest->State.ViewportOrg.X, x, width),
               DestAxis(dest->State.ViewportOrg.Y, y, height),
               nullptr,
               RopTable(rop),
               dest->State.Brush};
    if (RopUsesSource(copy.Rop)) {
        if (!src) return false;
        copy.Source = src;
        SetSourceAxis(copy.X, src->State.ViewportOrg.X, srcX, srcWidth);
        SetSourceAxis(copy.Y, src->State.ViewportOrg.Y, srcY, srcHeight);
    }
    return RunCopy(copy);
}

bool BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop)
{
    return StretchBlt(dest, x, y, width, height, src, srcX, srcY, width, height, rop);
}

bool PatBlt(HDC dest, int x, int y, int width, int height, DWORD rop)
{
    if (RopUsesSource(RopTable(rop))) return false;
    return StretchBlt(dest, x, y, width, height, nullptr, 0, 0, 0, 0, rop);
}

int FillRect(HDC dc, const TRect& rect, HBRUSH brush)
{
    if (!dc || !brush) return 0;
    if (rect.IsEmpty()) return 1;
    TCopy copy{dc,
               DestAxis(dc->State.ViewportOrg.X, rect.Left, rect.Width()),
               DestAxis(dc->State.ViewportOrg.Y, rect.Top, rect.Height()),
               nullptr,
               RopTable(PATCOPY),
               brush};
    return RunCopy(copy) ? 1 : 0;
}

namespace {
// The surface and device position of a logical point, when it may be drawn.
TSurface* PixelTarget(HDC dc, int& x, int& y)
{
    TSurface* surface = TargetOf(dc);
    if (!surface) return nullptr;
    x += dc->State.ViewportOrg.X;
    y += dc->State.ViewportOrg.Y;
    const TPoint p{x, y};
    if (!TRect{0, 0, surface->Width(), surface->Height()}.Contains(p)) return nullptr;
    if (dc->State.Clip && !dc->State.Clip->Contains(p)) return nullptr;
    return surface;
}
}  // namespace

COLORREF GetPixel(HDC dc, int x, int y)
{
    TSurface* surface = PixelTarget(dc, x, y);
    return surface ? PixelToColorRef(surface->PixelColor(x, y)) : CLR_INVALID;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color)
{
    TSurface* surface = PixelTarget(dc, x, y);
    if (!surface) return CLR_INVALID;
    surface->SetValue(x, y, ColorToValue(*surface, color));
    return PixelToColorRef(surface->PixelColor(x, y));
}
