// Reading icon files: the directory, the choice of image, and the BMP-style images (PNG ones
// go to libpng).
#include <algorithm>
#include <cstring>

#include "platform/core/Exception.h"
#include "platform/core/LittleEndian.h"
#include "platform/files/Stream.h"
#include "platform/graphics/DibRowBytes.h"
#include "platform/graphics/GraphicBytes.h"
#include "platform/graphics/IcoFormat.h"
#include "platform/graphics/PngDecoder.h"

namespace {
constexpr uint64_t HeaderBytes = 6;
constexpr uint64_t EntryBytes = 16;
constexpr uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Since this never returns, callers can use the values they have tested straight after the call,
// as CheckHeader does with count.
[[noreturn]] void Invalid(const std::string& reason)
{
    throw EInvalidGraphic("Icon image is not valid (" + reason + ")");
}

// PNG stores its numbers high byte first, unlike the rest of the file: 00 00 01 00 is 256. The
// first byte is cast before the shift because a value of 128 or more moved up 24 bits would not
// fit a signed int.
uint32_t BigU32(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// The image count of a valid header.
int CheckHeader(const uint8_t* header)
{
    // Reads six bytes without a length of its own, so callers must have tested for HeaderBytes
    // first.
    if (LoadLE16(header) != 0 || LoadLE16(header + 2) != 1) Invalid("not an icon file");
    const int count = LoadLE16(header + 4);
    if (count == 0) Invalid("the file holds no images");
    return count;
}

// The file holds both fields as u32. Keeping them in 64 bits means Offset + Size cannot wrap, so a
// huge pair fails the bounds test instead of passing as a small sum.
struct TEntry {
    uint64_t Offset;
    uint64_t Size;
};

TEntry EntryAt(const uint8_t* directory, int index)
{
    // The index is not tested here: the caller must hold the whole directory. Index 2 starts 32
    // bytes in, with its size at byte 40 and its offset at byte 44.
    const uint8_t* p = directory + EntryBytes * static_cast<uint64_t>(index);
    return {LoadLE32(p + 12), LoadLE32(p + 8)};
}

std::string ImageName(int index) { return "image " + std::to_string(index + 1); }

// What an image's own header says about it.
struct TShape {
    bool Png = false;
    uint64_t Width = 0, Height = 0;
    int Bits = 0;
    // BMP-style images only:
    uint64_t TableOffset = 0;  // = the info header's size
    uint32_t Colors = 0;
    uint64_t XorOffset = 0, XorStride = 0;
    uint64_t MaskOffset = 0, MaskStride = 0;
    bool HasMask = false;  // the whole AND mask lies inside the image's bytes
    // Examine reports trouble here instead of raising, so that DecodeIcon can pass over one bad
    // image and still show another.
    std::string Problem;   // why the image cannot be shown; empty when it can
};

TShape ExaminePng(const uint8_t* p, uint64_t size)
{
    TShape shape;
    shape.Png = true;
    // The last byte read below is p[25], hence 26. The chunk name sits at 12, after the 8-byte
    // signature and the 4-byte chunk length.
    if (size < 26 || std::memcmp(p + 12, "IHDR", 4) != 0) {
        shape.Problem = "has a damaged PNG header";
        return shape;
    }
    shape.Width = BigU32(p + 16);
    shape.Height = BigU32(p + 20);
    const int depth = p[24];
    // Bits is channels times depth, so that Better can rank PNG images against BMP-style ones:
    // 8-bit red, green, blue and alpha count as 32. A palette image counts the bits of its index.
    switch (p[25]) {  // colour type: the channels a pixel has
    case 0: shape.Bits = depth; break;
    case 2: shape.Bits = 3 * depth; break;
    case 3: shape.Bits = depth; break;
    case 4: shape.Bits = 2 * depth; break;
    case 6: shape.Bits = 4 * depth; break;
    default: shape.Problem = "has a damaged PNG header";
    }
    if (shape.Width == 0 || shape.Height == 0) shape.Problem = "has a damaged PNG header";
    return shape;
}

TShape ExamineDib(const uint8_t* p, uint64_t size)
{
    TShape shape;
    // The size is tested first, as the next test already reads four bytes. Forty bytes cover each
    // field read below, and a header longer than the image would put the colour table outside it.
    if (size < 40 || LoadLE32(p) < 40 || LoadLE32(p) > size) {
        shape.Problem = "has a bad header";
        return shape;
    }
    const auto width = static_cast<int32_t>(LoadLE32(p + 4));
    const auto doubledHeight = static_cast<int32_t>(LoadLE32(p + 8));
    const int bits = LoadLE16(p + 14);
    const uint32_t compression = LoadLE32(p + 16);
    const uint32_t colorsUsed = LoadLE32(p + 32);
    // A doubled height of 1 would halve to no rows, and negative heights are refused too. From
    // here on the width is at least 1, so neither stride can be zero when fits divides by it.
    if (width <= 0 || doubledHeight < 2) {
        shape.Problem = "has a bad header";
        return shape;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        shape.Problem = "has " + std::to_string(bits) + " bits per pixel";
        return shape;
    }
    if (compression != 0) {
        shape.Problem = "is compressed";
        return shape;
    }
    shape.Width = static_cast<uint64_t>(width);
    shape.Height = static_cast<uint64_t>(doubledHeight / 2);
    shape.Bits = bits;
    shape.TableOffset = LoadLE32(p);
    // A count of 0 means a full table at 8 bits or fewer: 16 entries at 4 bits. Above 8 bits it
    // means no table, but a stated count still takes up room and moves the pixels back.
    shape.Colors = colorsUsed != 0 ? colorsUsed : bits <= 8 ? 1u << bits : 0;
    // DecodeDib copies Colors entries into a fixed array of 256 with no test of its own, so this
    // limit must not exceed that array.
    if (shape.Colors > 256) {
        shape.Problem = "has a bad header";
        return shape;
    }
    // A 32 by 32 image of 4 bits with a 40-byte header has 16 colours, so its pixels start at 40 +
    // 64 = 104. Rows of 16 bytes take 512, the mask starts at 616, and its rows of 4 bytes end at
    // 744.
    shape.XorOffset = shape.TableOffset + 4 * uint64_t{shape.Colors};
    shape.XorStride = static_cast<uint64_t>(DibRowBytes(shape.Width, bits));
    shape.MaskStride = static_cast<uint64_t>(DibRowBytes(shape.Width, 1));
    // Strides are below 2^34 and the image's bytes below 2^32, so comparing by division
    // keeps every product in range.
    const auto fits = [&](uint64_t offset, uint64_t stride) {
        // The offset is tested first because size - offset is unsigned and would wrap. With size
        // 744, offset 616 and stride 4 there is room for 32 rows.
        return offset <= size && shape.Height <= (size - offset) / stride;
    };
    if (!fits(shape.XorOffset, shape.XorStride)) {
        shape.Problem = "is cut short";
        return shape;
    }
    shape.MaskOffset = shape.XorOffset + shape.XorStride * shape.Height;
    shape.HasMask = fits(shape.MaskOffset, shape.MaskStride);
    // Below 32 bits the mask is the only transparency there is; a 32-bit image usually has
    // alpha and may come without it.
    if (bits < 32 && !shape.HasMask) shape.Problem = "is cut short";
    return shape;
}

TShape Examine(const uint8_t* p, uint64_t size)
{
    // Anything shorter than the signature goes on to ExamineDib, which refuses it for being under
    // 40 bytes.
    if (size >= sizeof PngSignature && std::memcmp(p, PngSignature, sizeof PngSignature) == 0)
        return ExaminePng(p, size);
    return ExamineDib(p, size);
}

bool Better(const TShape& candidate, const TShape& best)
{
    // Area comes before depth: 48 by 48 at 8 bits beats 32 by 32 at 32 bits. Both comparisons are
    // strict, so a full tie keeps the earlier image.
    const uint64_t area = candidate.Width * candidate.Height, bestArea = best.Width * best.Height;
    if (area != bestArea) return area > bestArea;
    return candidate.Bits > best.Bits;
}

// An alpha plane that is opaque everywhere shows nothing of the background.
void DropOpaqueAlpha(std::vector<uint8_t>& alpha)
{
    if (std::all_of(alpha.begin(), alpha.end(), [](uint8_t a) { return a == 255; })) alpha.clear();
}

// Nothing is bounds-checked here. The shape must come from ExamineDib for these same bytes, with
// Problem empty.
TIconImage DecodeDib(const uint8_t* p, const TShape& shape)
{
    const int width = static_cast<int>(shape.Width), height = static_cast<int>(shape.Height);
    TIconImage icon;
    icon.Image = std::make_unique<TSurface>(width, height, 32);
    uint32_t table[256] = {};
    // Entries become 0x00RRGGBB: the bytes 00 80 FF 00 give 0xFF8000. Entries past Colors stay 0,
    // so a pixel index beyond a short table draws black.
    for (uint32_t i = 0; i < shape.Colors; ++i) {
        const uint8_t* entry = p + shape.TableOffset + 4 * i;
        table[i] = static_cast<uint32_t>(entry[2]) << 16 | entry[1] << 8 | entry[0];
    }
    std::vector<uint8_t> alpha(shape.Bits == 32 ? static_cast<size_t>(width) * height : 0);
    for (int row = 0; row < height; ++row) {
        const uint8_t* in = p + shape.XorOffset + shape.XorStride * static_cast<uint64_t>(row);
        // The first stored row is the bottom one. Pixels and alpha both go to y, which keeps the
        // two planes aligned, top row first.
        const int y = height - 1 - row;
        uint32_t* out = icon.Image->Pixels32(y);
        for (int x = 0; x < width; ++x) {
            switch (shape.Bits) {
            // The leftmost pixel is in the highest bit: x = 10 reads byte 1 shifted right by 5.
            case 1: out[x] = table[(in[x >> 3] >> (7 - (x & 7))) & 1]; break;
            // Even pixels are in the high half of the byte: x = 2 is the high half of byte 1, x =
            // 3 the low half.
            case 4: out[x] = table[(in[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF]; break;
            case 8: out[x] = table[in[x]]; break;
            case 24: out[x] = static_cast<uint32_t>(in[3 * x + 2]) << 16 | in[3 * x + 1] << 8 | in[3 * x]; break;
            default:
                out[x] = static_cast<uint32_t>(in[4 * x + 2]) << 16 | in[4 * x + 1] << 8 | in[4 * x];
                alpha[static_cast<size_t>(y) * width + x] = in[4 * x + 3];
            }
        }
    }
    // Below 32 bits the vector is empty, so this is false and the mask is used. A single non-zero
    // value makes the alpha apply and the mask be ignored, even if DropOpaqueAlpha then clears a
    // plane that is all 255.
    const bool hasAlpha = std::any_of(alpha.begin(), alpha.end(), [](uint8_t a) { return a != 0; });
    if (hasAlpha) {
        icon.Alpha = std::move(alpha);
        DropOpaqueAlpha(icon.Alpha);
        return icon;
    }
    // Only 32-bit images can get here without a mask, as ExamineDib refuses the others. They are
    // drawn opaque.
    if (!shape.HasMask) return icon;
    // The AND mask's rows are laid out as a 1-bit surface's rows are.
    icon.Mask = std::make_unique<TSurface>(width, height, 1);
    for (int row = 0; row < height; ++row)
        std::memcpy(icon.Mask->ScanLine(height - 1 - row), p + shape.MaskOffset + shape.MaskStride * row,
                    static_cast<size_t>(shape.MaskStride));
    return icon;
}
}  // namespace

std::string ReadIconFile(TStream& stream)
{
    // Offsets in the directory count from the start of the icon, which may lie in the middle of
    // the stream, so the limit is what remains from the current position.
    const int64_t available = stream.Size() - stream.Position();
    if (available < static_cast<int64_t>(HeaderBytes)) Invalid("the file is too short");
    std::string file = ReadBytes(stream, HeaderBytes);
    const int count = CheckHeader(reinterpret_cast<const uint8_t*>(file.data()));
    const uint64_t directoryEnd = HeaderBytes + EntryBytes * static_cast<uint64_t>(count);
    if (static_cast<uint64_t>(available) < directoryEnd) Invalid("the file is too short");
    file += ReadBytes(stream, static_cast<int64_t>(directoryEnd - HeaderBytes));
    // This points into file's buffer, which appending may move. The loop must therefore finish
    // before the last ReadBytes is added.
    const auto* directory = reinterpret_cast<const uint8_t*>(file.data()) + HeaderBytes;
    uint64_t end = directoryEnd;
    for (int i = 0; i < count; ++i) {
        const TEntry entry = EntryAt(directory, i);
        if (entry.Offset + entry.Size > static_cast<uint64_t>(available))
            Invalid(ImageName(i) + " lies outside the file");
        // Images may come in any order or overlap, so the furthest end counts. One image of 744
        // bytes at offset 22 gives end 766, and 744 bytes are still to be read.
        end = std::max(end, entry.Offset + entry.Size);
    }
    file += ReadBytes(stream, static_cast<int64_t>(end - directoryEnd));
    return file;
}

TIconImage DecodeIcon(const std::string& file)
{
    const auto* data = reinterpret_cast<const uint8_t*>(file.data());
    if (file.size() < HeaderBytes) Invalid("the file is too short");
    const int count = CheckHeader(data);
    if (file.size() < HeaderBytes + EntryBytes * static_cast<uint64_t>(count)) Invalid("the file is too short");

    int best = -1;
    TShape bestShape;
    std::string firstProblem;
    for (int i = 0; i < count; ++i) {
        const TEntry entry = EntryAt(data + HeaderBytes, i);
        // A bad entry fails the whole icon, whereas an image with a bad header is only skipped.
        if (entry.Offset + entry.Size > file.size()) Invalid(ImageName(i) + " lies outside the file");
        TShape shape = Examine(data + entry.Offset, entry.Size);
        if (!shape.Problem.empty()) {
            if (firstProblem.empty()) firstProblem = ImageName(i) + " " + shape.Problem;
            continue;
        }
        if (best < 0 || Better(shape, bestShape)) {
            best = i;
            bestShape = std::move(shape);
        }
    }
    // The count is at least 1, so with no usable image firstProblem has been set.
    if (best < 0) Invalid(firstProblem);

    const TEntry entry = EntryAt(data + HeaderBytes, best);
    if (!bestShape.Png) return DecodeDib(data + entry.Offset, bestShape);
    TPngImage png = DecodePng(data + entry.Offset, entry.Size);
    TIconImage icon;
    icon.Image = std::move(png.Image);
    icon.Alpha = std::move(png.Alpha);
    DropOpaqueAlpha(icon.Alpha);
    return icon;
}
