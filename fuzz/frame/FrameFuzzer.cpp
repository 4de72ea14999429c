// Frame decoding on its own, without a control. Each input is a frame's shape followed by its
// image data (the minimum code size byte, then the sub-blocks):
//
//   byte 0, bit 0 of byte 1   width - 1 (1 to 512)
//   byte 2                    height - 1 (1 to 256)
//   byte 3                    bit 0 interlaced, bit 1 transparent
//   byte 4                    transparent index
//   bytes 5...                the image data
//
// The data is decoded twice: by DecodeImageData, which takes strings straight into the rows
// through DecodeRun where it can, and one pixel at a time through TLzwDecoder::NextPixel,
// placing rows as the interlace passes order them. Both must give the same rows, the same mask
// and leave the source at the same place, on sound and damaged data alike.
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <vector>

#include "fuzz/support/FuzzSupport.h"
#include "gif/FrameDecoder.h"
#include "gif/FrameShape.h"
#include "gif/StreamBytes.h"
#include "gif/lzw/LzwDecoder.h"
#include "platform/files/MemoryStream.h"

using namespace GIFImage;

namespace {

constexpr size_t ShapeBytes = 5;

struct TDecoded {
    std::vector<uint8_t> Pixels, Mask;
    int64_t Position = 0;
};

std::vector<uint8_t> Contents(TMemoryStream& stream)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(stream.Memory());
    return std::vector<uint8_t>(bytes, bytes + stream.Size());
}

TDecoded ByRows(const TFrameShape& shape, const uint8_t* data, size_t size)
{
    TMemoryStream source, pixels, mask;
    fuzz::FillStream(source, data, size);
    DecodeImageData(shape, source, pixels, shape.Transparent ? &mask : nullptr);
    return {Contents(pixels), Contents(mask), source.Position()};
}

TDecoded ByPixels(const TFrameShape& shape, const uint8_t* data, size_t size)
{
    TMemoryStream source;
    fuzz::FillStream(source, data, size);
    TDecoded out;
    uint8_t minimumCodeSize = 0;
    source.Read(&minimumCodeSize, 1);
    if (minimumCodeSize > 11) {
        out.Position = source.Position();
        return out;
    }
    const int64_t rowBytes = (shape.Width + 3) / 4 * 4, maskRowBytes = (shape.Width + 31) / 32 * 4;
    out.Pixels.assign(static_cast<size_t>(rowBytes * shape.Height), 0);
    if (shape.Transparent) out.Mask.assign(static_cast<size_t>(maskRowBytes * shape.Height), 0);

    TStreamBytes bytes(source);
    lzw::TLzwDecoder decoder(bytes, minimumCodeSize);
    int32_t value = decoder.FirstPixel();
    if (value >= 0) decoder.Consume(1);
    static constexpr int32_t passStart[4] = {0, 4, 2, 1}, passStep[4] = {8, 8, 4, 2};
    int32_t x = 0, y = 0, pass = 0;
    bool complete = false;
    while (value >= 0 && !complete) {
        const int64_t row = shape.Height - 1 - y;
        out.Pixels[static_cast<size_t>(row * rowBytes + x)] = static_cast<uint8_t>(value);
        if (shape.Transparent && value == shape.TransparentIndex)
            out.Mask[static_cast<size_t>(row * maskRowBytes + x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
        if (++x == shape.Width) {
            x = 0;
            if (!shape.Interlaced) {
                complete = ++y >= shape.Height;
            } else {
                y += passStep[pass];
                while (y >= shape.Height && !complete) {
                    if (++pass > 3) complete = true;
                    else y = passStart[pass];
                }
            }
        }
        if (!complete) value = decoder.NextPixel();
    }
    if (complete)
        while (decoder.NextPixel() >= 0) {
        }
    out.Position = source.Position();
    return out;
}

void Differ(const char* what)
{
    std::fprintf(stderr, "row decoder and pixel decoder differ: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < ShapeBytes) return -1;
    const TFrameShape shape{1 + (data[0] | (data[1] & 1) << 8), 1 + data[2], (data[3] & 1) != 0,
                            (data[3] & 2) != 0, data[4]};
    const TDecoded rows = ByRows(shape, data + ShapeBytes, size - ShapeBytes);
    const TDecoded pixels = ByPixels(shape, data + ShapeBytes, size - ShapeBytes);
    if (rows.Position != pixels.Position) Differ("where the source is left");
    if (rows.Pixels != pixels.Pixels) Differ("pixel rows");
    if (rows.Mask != pixels.Mask) Differ("mask rows");
    return 0;
}
