// Reading BMP files: one function per block of the file.
#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/core/Exception.h"
#include "platform/core/LittleEndian.h"
#include "platform/core/MemoryBudget.h"
#include "platform/files/Stream.h"
#include "platform/graphics/BmpFormat.h"
#include "platform/graphics/DibRowBytes.h"

namespace {
constexpr uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_ALPHABITFIELDS = 6;

[[noreturn]] void Invalid() { throw EInvalidGraphic("Bitmap image is not valid"); }

struct THeader {
    int64_t Start = 0;      // stream position of the file's first byte
    int64_t Available = 0;  // bytes from Start to the end of the stream
    uint32_t PixelOffset = 0;
    uint32_t HeaderSize = 0;
    bool Core = false;  // 12-byte header: 3-byte colour entries, table size from the offset
    bool Os2 = false;   // 16..64-byte OS/2 header: its compression codes mean other things
    int64_t Width = 0, Height = 0;
    bool TopDown = false;
    int Planes = 0, Bits = 0;
    uint32_t Compression = BI_RGB;
    uint32_t ImageSize = 0;
    uint32_t ColorsUsed = 0;
    uint32_t Masks[4] = {};  // red, green, blue, alpha
    int64_t TablePosition = 0;  // from Start

    int64_t Rows() const { return Height; }
    int64_t Stride() const { return DibRowBytes(Width, Bits); }
    // Uncompressed pixel bytes, saturated where the product would not fit.
    int64_t PixelBytes() const
    {
        const int64_t stride = Stride();
        return Rows() > std::numeric_limits<int64_t>::max() / stride ? std::numeric_limits<int64_t>::max()
                                                                       : stride * Rows();
    }
    bool Paletted() const { return Bits <= 8; }
};

void ReadBytes(TStream& stream, void* buffer, int64_t count)
{
    if (stream.Read(buffer, static_cast<int32_t>(count)) != count) Invalid();
}

void ReadFileHeader(TStream& stream, THeader& h)
{
    uint8_t b[14];
    h.Start = stream.Position();
    h.Available = stream.Size() - h.Start;
    ReadBytes(stream, b, sizeof b);
    if (b[0] != 'B' || b[1] != 'M') Invalid();
    h.PixelOffset = LoadLE32(b + 10);  // the size and reserved fields are not trusted
}

void ReadInfoHeader(TStream& stream, THeader& h)
{
    uint8_t b[124] = {};
    ReadBytes(stream, b, 4);
    h.HeaderSize = LoadLE32(b);
    const uint32_t size = h.HeaderSize;
    const bool known = size == 12 || size == 40 || size == 52 || size == 56 || size == 108 || size == 124 ||
                       size == 16 || size == 64;
    if (!known) Invalid();
    ReadBytes(stream, b + 4, size - 4);
    h.Core = size == 12;
    h.Os2 = size == 16 || size == 64;
    if (h.Core) {
        h.Width = LoadLE16(b + 4);
        h.Height = LoadLE16(b + 6);
        h.Planes = LoadLE16(b + 8);
        h.Bits = LoadLE16(b + 10);
    } else {
        h.Width = static_cast<int32_t>(LoadLE32(b + 4));
        const auto height = static_cast<int32_t>(LoadLE32(b + 8));
        h.TopDown = height < 0;
        h.Height = std::abs(static_cast<int64_t>(height));
        h.Planes = LoadLE16(b + 12);
        h.Bits = LoadLE16(b + 14);
        h.Compression = LoadLE32(b + 16);
        h.ImageSize = LoadLE32(b + 20);
        h.ColorsUsed = LoadLE32(b + 32);
        if (size >= 52)
            for (int i = 0; i < 3; ++i) h.Masks[i] = LoadLE32(b + 40 + 4 * i);
        if (size >= 56) h.Masks[3] = LoadLE32(b + 52);
    }
    h.TablePosition = 14 + size;
}

void CheckHeader(const THeader& h)
{
    if (h.Planes != 1 || h.Width <= 0 || h.Height <= 0) Invalid();
    const int b = h.Bits;
    if (b != 1 && b != 2 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32) Invalid();
    switch (h.Compression) {
    case BI_RGB: break;
    case BI_RLE8: if (b != 8 || h.TopDown || h.Os2) Invalid(); break;
    case BI_RLE4: if (b != 4 || h.TopDown || h.Os2) Invalid(); break;
    case BI_BITFIELDS:
    case BI_ALPHABITFIELDS: if ((b != 16 && b != 32) || h.Os2) Invalid(); break;
    default: Invalid();  // JPEG and PNG payloads, OS/2 Huffman and RLE24
    }
}

// The masks of a 40-byte header follow it; larger headers carry them inside.
void ReadMasks(TStream& stream, THeader& h)
{
    const bool bitfields = h.Compression == BI_BITFIELDS || h.Compression == BI_ALPHABITFIELDS;
    if (bitfields && h.HeaderSize == 40) {
        const int count = h.Compression == BI_ALPHABITFIELDS ? 4 : 3;
        uint8_t b[16];
        ReadBytes(stream, b, 4 * count);
        for (int i = 0; i < count; ++i) h.Masks[i] = LoadLE32(b + 4 * i);
        h.TablePosition += 4 * count;
    }
    if (!bitfields) {
        if (h.Bits == 16) {
            h.Masks[0] = 0x7C00, h.Masks[1] = 0x03E0, h.Masks[2] = 0x001F;
        } else if (h.Bits == 32) {
            h.Masks[0] = 0xFF0000, h.Masks[1] = 0x00FF00, h.Masks[2] = 0x0000FF;
        }
    }
}

std::vector<uint32_t> ReadColorTable(TStream& stream, const THeader& h)
{
    if (h.PixelOffset < h.TablePosition || h.PixelOffset > h.Available) Invalid();
    if (!h.Paletted()) return {};  // a table beside true-colour pixels is only a display hint
    const int64_t room = h.PixelOffset - h.TablePosition;
    const int64_t entrySize = h.Core ? 3 : 4;
    const int64_t full = int64_t{1} << h.Bits;
    int64_t count;
    if (h.Core) {
        count = std::min(full, room / entrySize);
    } else {
        count = h.ColorsUsed ? h.ColorsUsed : full;
        if (count * entrySize > room) Invalid();
        count = std::min(count, full);
    }
    std::vector<uint8_t> raw(static_cast<size_t>(count * entrySize));
    ReadBytes(stream, raw.data(), static_cast<int64_t>(raw.size()));
    std::vector<uint32_t> table(static_cast<size_t>(count));
    for (size_t i = 0; i < table.size(); ++i) {
        const uint8_t* e = raw.data() + i * static_cast<size_t>(entrySize);
        table[i] = static_cast<uint32_t>(e[2]) << 16 | e[1] << 8 | e[0];
    }
    return table;
}

std::unique_ptr<TSurface> NewSurface(const THeader& h)
{
    const int bits = h.Bits == 1 ? 1 : h.Bits <= 8 ? 8 : 32;
    const int64_t stride = DibRowBytes(h.Width, bits);
    // A picture that could never be held is a broken header, not a lack of memory.
    if (h.Rows() >= (int64_t{1} << 31) / stride) Invalid();
    return std::make_unique<TSurface>(static_cast<int>(h.Width), static_cast<int>(h.Rows()), bits);
}

int SurfaceRow(const THeader& h, int64_t fileRow)
{
    return static_cast<int>(h.TopDown ? fileRow : h.Rows() - 1 - fileRow);
}

// One channel of a bit-field pixel, scaled to 0..255.
struct TChannel {
    uint32_t Mask = 0;
    int Shift = 0;
    uint32_t Max = 0;
    explicit TChannel(uint32_t mask) : Mask(mask), Shift(mask ? std::countr_zero(mask) : 0), Max(mask >> Shift) {}
    uint32_t operator()(uint32_t pixel) const
    {
        if (Max == 0) return 0;
        const uint64_t v = (pixel & Mask) >> Shift;
        return static_cast<uint32_t>((v * 255 + Max / 2) / Max);
    }
};

void DecodeRow(const THeader& h, const uint8_t* row, TSurface& surface, int y)
{
    const int width = static_cast<int>(h.Width);
    switch (h.Bits) {
    case 1: std::memcpy(surface.ScanLine(y), row, static_cast<size_t>(surface.Stride())); return;
    case 8: std::memcpy(surface.ScanLine(y), row, static_cast<size_t>(width)); return;
    case 2:
    case 4: {
        const int perByte = 8 / h.Bits;
        const uint8_t mask = static_cast<uint8_t>((1 << h.Bits) - 1);
        uint8_t* out = surface.ScanLine(y);
        for (int x = 0; x < width; ++x)
            out[x] = (row[x / perByte] >> ((perByte - 1 - x % perByte) * h.Bits)) & mask;
        return;
    }
    case 24: {
        uint32_t* out = surface.Pixels32(y);
        for (int x = 0; x < width; ++x)
            out[x] = static_cast<uint32_t>(row[3 * x + 2]) << 16 | row[3 * x + 1] << 8 | row[3 * x];
        return;
    }
    default: {
        const TChannel red(h.Masks[0]), green(h.Masks[1]), blue(h.Masks[2]);
        uint32_t* out = surface.Pixels32(y);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = h.Bits == 16 ? LoadLE16(row + 2 * x) : LoadLE32(row + 4 * x);
            out[x] = red(p) << 16 | green(p) << 8 | blue(p);
        }
    }
    }
}

bool Compressed(const THeader& h) { return h.Compression == BI_RLE8 || h.Compression == BI_RLE4; }

// Rows shorter than the header promises (the image size, or rows x stride when
// uncompressed) make the file invalid; checked before anything is reserved.
void CheckPixelData(const THeader& h)
{
    const int64_t room = h.Available - h.PixelOffset;
    if (h.ImageSize > room) Invalid();
    if (!Compressed(h) && h.PixelBytes() > room) Invalid();
}

void ReadUncompressed(TStream& stream, const THeader& h, TSurface& surface)
{
    const int64_t stride = h.Stride();
    ReserveCheck(static_cast<uint64_t>(stride), "bitmap row");
    std::vector<uint8_t> row(static_cast<size_t>(stride));
    for (int64_t r = 0; r < h.Rows(); ++r) {
        ReadBytes(stream, row.data(), stride);
        DecodeRow(h, row.data(), surface, SurfaceRow(h, r));
    }
}

// Run-length data, 8 or 4 bits a pixel. Pairs (count, value) repeat a value; a count of 0
// escapes: 0 ends the line, 1 ends the picture, 2 moves right and up by the next two bytes,
// n >= 3 starts n literal pixels padded to a 16-bit boundary. Pixels the data skips keep
// index 0; pixels placed outside the picture are dropped.
void DecodeRle(const std::vector<uint8_t>& data, int bits, TSurface& surface)
{
    const int64_t width = surface.Width(), height = surface.Height();
    int64_t x = 0, y = 0;  // y counts rows from the bottom
    auto put = [&](uint8_t index) {
        if (x < width && y < height) surface.ScanLine(static_cast<int>(height - 1 - y))[x] = index;
        ++x;
    };
    auto nibble = [bits](uint8_t value, int64_t k) -> uint8_t {
        if (bits == 8) return value;
        return (k % 2 == 0) ? value >> 4 : value & 0x0F;
    };
    const size_t n = data.size();
    size_t i = 0;
    while (i + 1 < n && y < height) {
        const uint8_t count = data[i], value = data[i + 1];
        i += 2;
        if (count > 0) {
            for (int64_t k = 0; k < count; ++k) put(nibble(value, k));
            continue;
        }
        if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            if (i + 1 >= n) break;
            x += data[i];
            y += data[i + 1];
            i += 2;
        } else {
            const size_t bytes = bits == 8 ? value : (value + 1u) / 2;
            for (int64_t k = 0; k < value && i + static_cast<size_t>(bits == 8 ? k : k / 2) < n; ++k)
                put(nibble(data[i + static_cast<size_t>(bits == 8 ? k : k / 2)], k));
            i += bytes + (bytes & 1);
        }
    }
}

void ReadCompressed(TStream& stream, const THeader& h, TSurface& surface)
{
    const int64_t size = h.ImageSize ? h.ImageSize : h.Available - h.PixelOffset;
    ReserveCheck(static_cast<uint64_t>(size), "compressed bitmap");
    std::vector<uint8_t> data(static_cast<size_t>(size));
    ReadBytes(stream, data.data(), size);
    DecodeRle(data, h.Bits, surface);
}
}  // namespace

TBmpImage ReadBmp(TStream& stream)
{
    THeader h;
    ReadFileHeader(stream, h);
    ReadInfoHeader(stream, h);
    CheckHeader(h);
    ReadMasks(stream, h);
    const std::vector<uint32_t> table = ReadColorTable(stream, h);
    CheckPixelData(h);
    TBmpImage image;
    image.Surface = NewSurface(h);
    image.Indexed = h.Paletted();
    if (h.Paletted()) image.Surface->SetColors(table);
    stream.SetPosition(h.Start + h.PixelOffset);
    if (Compressed(h))
        ReadCompressed(stream, h, *image.Surface);
    else
        ReadUncompressed(stream, h, *image.Surface);
    return image;
}
