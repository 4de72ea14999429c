// The row decoder takes strings straight into the rows where it can; decoding pixel by pixel
// through NextPixel, as the coder's plain definition goes, must give the same rows, masks
// and stream position on every input, sound or damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "gif/FrameShape.h"
#include "gif/StreamBytes.h"
#include "gif/lzw/LzwDecoder.h"
#include "platform/files/MemoryStream.h"
#include "tests/gif/DecodedRows.h"
#include "tests/gif/GifStreams.h"
#include "tests/gif/LzwCodeWriter.h"

using namespace GIFImage;
using namespace gif_test;

namespace {

TMemoryStream StreamOf(const Bytes& data)
{
    TMemoryStream s;
    if (!data.empty()) s.WriteBuffer(data.data(), static_cast<int32_t>(data.size()));
    s.SetPosition(0);
    return s;
}

// One pixel a call, rows placed as the plain definition places them.
TDecodedRows PixelByPixel(const TFrameShape& shape, const Bytes& data)
{
    TMemoryStream source = StreamOf(data);
    uint8_t size = 0;
    source.Read(&size, 1);
    const int rowBytes = (shape.Width + 3) / 4 * 4, maskRowBytes = (shape.Width + 31) / 32 * 4;
    TDecodedRows r{Bytes(static_cast<size_t>(rowBytes * shape.Height)),
                   shape.Transparent ? Bytes(static_cast<size_t>(maskRowBytes * shape.Height)) : Bytes{}, 0};
    TStreamBytes bytes(source);
    lzw::TLzwDecoder d(bytes, size);
    int32_t value = d.FirstPixel();
    if (value >= 0) d.Consume(1);
    int x = 0, y = 0, pass = 0;
    bool complete = false;
    const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
    while (value >= 0) {
        const int row = shape.Height - 1 - y;
        r.Pixels[static_cast<size_t>(row * rowBytes + x)] = static_cast<uint8_t>(value);
        if (shape.Transparent && value == shape.TransparentIndex)
            r.Mask[static_cast<size_t>(row * maskRowBytes + x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
        if (++x == shape.Width) {
            x = 0;
            if (!shape.Interlaced) {
                complete = ++y >= shape.Height;
            } else {
                y += step[pass];
                while (y >= shape.Height && !complete) {
                    if (++pass > 3) complete = true;
                    else y = start[pass];
                }
            }
            if (complete) break;
        }
        value = d.NextPixel();
    }
    if (complete)
        while (d.NextPixel() >= 0) {
        }
    r.Position = source.Position();
    return r;
}

// Codes as an encoder would choose them, tracking the widths the decoder will read them at,
// mixed with clear codes (some in runs), codes past the table's end and early end codes as asked.
Bytes Codes(std::mt19937& random, int minimumCodeSize, int count, int damage)
{
    TLzwCodeWriter writer(minimumCodeSize);
    const int clear = writer.Clear();
    writer.Put(clear);
    for (int i = 0; i < count; ++i) {
        const int roll = static_cast<int>(random() % 1000);
        const int next = writer.Next();
        int code;
        if (roll < damage) code = static_cast<int>(random() % (1u << writer.Width()));  // anything that fits
        else if (roll < 2 * damage / 3 + 8) code = clear;
        else if (roll < 700 && next > clear + 2) code = clear + 2 + static_cast<int>(random() % (next - clear - 1));
        else code = static_cast<int>(random() % clear);
        if (writer.First() && code > clear + 1 && roll >= damage) code %= clear;
        writer.Put(code);
        // Clear codes in a row, each read at the width the one before reset.
        if (code == clear && random() % 3 == 0)
            for (int more = 1 + static_cast<int>(random() % 2); more > 0; --more) writer.Put(clear);
    }
    if (random() % 2) writer.Put(writer.End());
    return writer.Packed();
}

}  // namespace

TEST(DecoderEquivalence, RowDecoderMatchesPixelByPixelDecoding)
{
    std::mt19937 random(20261215);
    for (int trial = 0; trial < 3000; ++trial) {
        const int minimumCodeSize = trial % 10 == 9 ? 9 + static_cast<int>(random() % 3) : 2 + static_cast<int>(random() % 7);
        const TFrameShape shape{1 + static_cast<int>(random() % 40), 1 + static_cast<int>(random() % 30),
                                random() % 3 == 0, random() % 2 == 0, static_cast<uint8_t>(random() % 8)};
        const int damage = trial % 4 == 0 ? 0 : static_cast<int>(random() % 30);
        const Bytes codes = Codes(random, minimumCodeSize, static_cast<int>(random() % 1500), damage);
        std::vector<size_t> lengths;
        if (random() % 2) lengths = {1 + random() % 4, 255, 1 + random() % 255};
        const Bytes data = Concat({ImageData(minimumCodeSize, codes, lengths), Bytes{0x21, 0x3B}});
        const TDecodedRows fast = DecodeRows(shape, data);
        const TDecodedRows plain = PixelByPixel(shape, data);
        ASSERT_EQ(fast.Position, plain.Position) << "trial " << trial;
        ASSERT_EQ(fast.Pixels, plain.Pixels) << "trial " << trial;
        ASSERT_EQ(fast.Mask, plain.Mask) << "trial " << trial;
    }
}

namespace {

// Codes that make long strings: runs of repeats (each the previous string plus its first
// index) and codes of the longest entries made so far, between literals, so that strings of
// every length end at every distance from a row's end and from the data's sub-block ends.
Bytes LongStringCodes(std::mt19937& random, int minimumCodeSize, int count)
{
    TLzwCodeWriter writer(minimumCodeSize);
    const int clear = writer.Clear();
    writer.Put(clear);
    for (int i = 0; i < count; ++i) {
        const int roll = static_cast<int>(random() % 100);
        const int next = writer.Next();
        int code;
        if (writer.First() || roll < 20) code = static_cast<int>(random() % clear);
        else if (roll < 60) code = next;
        else code = std::max(clear + 2, next - 1 - static_cast<int>(random() % 4));
        if (code >= 4096 || (code == next && next >= 4096)) code = static_cast<int>(random() % clear);
        writer.Put(code);
        if (writer.Next() == 4096 && roll == 0) writer.Put(clear);
    }
    writer.Put(writer.End());
    return writer.Packed();
}

}  // namespace

// The row decoder stores long strings eight indices at a time wherever the row has room for
// the whole store; such stores next to a row's end, a row's padding, the rows already
// written and the end of the frame must leave the same rows as pixel-by-pixel decoding.
TEST(DecoderEquivalence, LongStringsMatchPixelByPixelDecodingAtEveryRowEnd)
{
    std::mt19937 random(8);
    for (int trial = 0; trial < 1500; ++trial) {
        const int minimumCodeSize = 1 + static_cast<int>(random() % 8);
        const TFrameShape shape{1 + static_cast<int>(random() % 90), 1 + static_cast<int>(random() % 12),
                                random() % 4 == 0, random() % 3 == 0, static_cast<uint8_t>(random() % 4)};
        const int count = static_cast<int>(random() % 400) + (trial % 50 == 0 ? 5000 : 0);
        const Bytes codes = LongStringCodes(random, minimumCodeSize, count);
        std::vector<size_t> lengths;
        if (random() % 2) lengths = {1 + random() % 9, 1 + random() % 255};
        const Bytes data = Concat({ImageData(minimumCodeSize, codes, lengths), Bytes{0x21, 0x3B}});
        const TDecodedRows fast = DecodeRows(shape, data);
        const TDecodedRows plain = PixelByPixel(shape, data);
        ASSERT_EQ(fast.Position, plain.Position) << "trial " << trial;
        ASSERT_EQ(fast.Pixels, plain.Pixels) << "trial " << trial;
        ASSERT_EQ(fast.Mask, plain.Mask) << "trial " << trial;
    }
}
