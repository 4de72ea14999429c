#include "platform/graphics/Surface.h"

#include <algorithm>

#include "platform/core/Exception.h"
#include "platform/core/MemoryBudget.h"
#include "platform/core/ZeroPages.h"

namespace {
// From this size on, pixels are mapped from the system rather than taken from the heap.
constexpr size_t MappedBlockBytes = size_t{256} << 10;
// From this size on, in huge pages: a surface drawn only in part (a window's double buffer)
// then holds what was drawn rounded to 2 MiB, a few pages more than in 4 KiB pages.
constexpr size_t HugePageSurfaceBytes = size_t{4} << 20;

int StrideFor(int width, int bitsPerPixel)
{
    return static_cast<int>((static_cast<int64_t>(width) * bitsPerPixel + 31) / 32 * 4);
}
}  // namespace

TSurface::TSurface(int width, int height, int bitsPerPixel)
    : FWidth(width), FHeight(height), FBitsPerPixel(bitsPerPixel)
{
    if ((bitsPerPixel != 1 && bitsPerPixel != 8 && bitsPerPixel != 32) || width < 0 || height < 0)
        throw EInvalidOperation("Invalid surface format");
    const uint64_t stride = (static_cast<uint64_t>(width) * bitsPerPixel + 31) / 32 * 4;
    // A single row counts too, so the stride always fits an int.
    ReserveCheck(stride * static_cast<uint64_t>(std::max(height, 1)), "surface pixels");
    FStride = StrideFor(width, bitsPerPixel);
    FWords = static_cast<size_t>(FStride / 4) * static_cast<size_t>(height);
    const size_t bytes = std::max<size_t>(FWords, 1) * sizeof(uint32_t);
    if (bytes >= MappedBlockBytes) {
        // A picture's composite and frames are written whole as soon as they are made: in
        // 2 MiB pages that costs one fault where 512 would be taken.
        void* block = MapZeroPages(bytes, bytes >= HugePageSurfaceBytes);
        if (!block) throw EOutOfMemory("Out of memory");
        FPixels = std::unique_ptr<uint32_t[], FreeBlock>(static_cast<uint32_t*>(block), FreeBlock{bytes});
    } else {
        FPixels.reset(static_cast<uint32_t*>(std::calloc(bytes, 1)));
        if (!FPixels) throw EOutOfMemory("Out of memory");
    }
    if (bitsPerPixel == 1) {
        FColors[1] = 0xFFFFFF;
        FColorCount = 2;
    }
}

void TSurface::FreeBlock::operator()(uint32_t* p) const
{
    if (Bytes)
        UnmapZeroPages(p, Bytes);
    else
        std::free(p);
}

void TSurface::SetColors(const std::vector<uint32_t>& colors)
{
    const size_t limit = FBitsPerPixel == 32 ? 0 : size_t{1} << FBitsPerPixel;
    FColors.fill(0);
    FColorCount = static_cast<int>(std::min(colors.size(), limit));
    for (int i = 0; i < FColorCount; ++i) FColors[static_cast<size_t>(i)] = colors[static_cast<size_t>(i)] & 0xFFFFFF;
}

bool TSurface::IsMonochrome() const
{
    return FBitsPerPixel == 1 && FColorCount == 2 && FColors[0] == 0 && FColors[1] == 0xFFFFFF;
}

uint32_t TSurface::Value(int x, int y) const
{
    const uint8_t* row = ScanLine(y);
    switch (FBitsPerPixel) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 8: return row[x];
    default: return Pixels32(y)[x];
    }
}

void TSurface::SetValue(int x, int y, uint32_t value)
{
    uint8_t* row = ScanLine(y);
    switch (FBitsPerPixel) {
    case 1: {
        const auto bit = static_cast<uint8_t>(0x80 >> (x & 7));
        row[x >> 3] = (value & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit);
        break;
    }
    case 8: row[x] = static_cast<uint8_t>(value); break;
    default: Pixels32(y)[x] = value & 0xFFFFFF;
    }
}

uint32_t TSurface::PixelColor(int x, int y) const
{
    const uint32_t v = Value(x, y);
    return FBitsPerPixel == 32 ? v : FColors[v];
}

void TSurface::Fill(uint32_t value)
{
    uint32_t word = 0;
    switch (FBitsPerPixel) {
    case 1: word = (value & 1) ? 0xFFFFFFFF : 0; break;
    case 8: word = (value & 0xFF) * 0x01010101u; break;
    default: word = value & 0xFFFFFF;
    }
    // Padding bytes take the pattern too; nothing reads them.
    std::fill(FPixels.get(), FPixels.get() + FWords, word);
}

bool TSurface::SameFormat(const TSurface& other) const
{
    return FBitsPerPixel == other.FBitsPerPixel && FColorCount == other.FColorCount && FColors == other.FColors;
}

int NearestColorIndex(const TSurface& surface, uint32_t color)
{
    const int count = std::max(surface.ColorCount(), 1);
    const int r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF;
    int best = 0;
    int bestDistance = 1 << 30;
    for (int i = 0; i < count; ++i) {
        const uint32_t c = surface.Color(i);
        const int dr = static_cast<int>((c >> 16) & 0xFF) - r;
        const int dg = static_cast<int>((c >> 8) & 0xFF) - g;
        const int db = static_cast<int>(c & 0xFF) - b;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
            if (distance == 0) break;
        }
    }
    return best;
}
