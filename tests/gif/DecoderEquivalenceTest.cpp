// The row decoder takes strings straight into the rows where it can; decoding pixel by pixel
// through NextPixel, as the coder's plain definition goes, must give the same rows, masks
// and stream position on every input, sound or damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "gif/GIFImage.h"
#include "gif/LZWDecoder.h"
#include "platform/files/MemoryStream.h"
#include "tests/gif/GifStreams.h"

using namespace GIFImage;
using namespace gif_test;

namespace {

struct TShape {
    int Width, Height;
    bool Interlaced, Transparent;
    uint8_t TransparentIndex;
};

struct TResult {
    Bytes Pixels, Mask;
    int64_t Position;
    bool operator==(const TResult&) const = default;
};

TMemoryStream StreamOf(const Bytes& data)
{
    TMemoryStream s;
    if (!data.empty()) s.WriteBuffer(data.data(), static_cast<int32_t>(data.size()));
    s.SetPosition(0);
    return s;
}

TResult RowDecoder(const TShape& shape, const Bytes& data)
{
    TGIFImage image(nullptr);
    TGIFFrame frame(&image);
    frame.Width = shape.Width;
    frame.Height = shape.Height;
    frame.Interlaced = shape.Interlaced;
    frame.Transparent = shape.Transparent;
    frame.TransparentIndex = shape.TransparentIndex;
    TMemoryStream source = StreamOf(data), pixels, mask;
    DecodeImageData(frame, source, pixels, shape.Transparent ? &mask : nullptr);
    auto bytes = [](TMemoryStream& s) { return Bytes(s.Memory(), s.Memory() + s.Size()); };
    return {bytes(pixels), bytes(mask), source.Position()};
}

// One pixel a call, rows placed as the plain definition places them.
TResult PixelByPixel(const TShape& shape, const Bytes& data)
{
    TMemoryStream source = StreamOf(data);
    uint8_t size = 0;
    source.Read(&size, 1);
    const int rowBytes = (shape.Width + 3) / 4 * 4, maskRowBytes = (shape.Width + 31) / 32 * 4;
    TResult r{Bytes(static_cast<size_t>(rowBytes * shape.Height)),
              shape.Transparent ? Bytes(static_cast<size_t>(maskRowBytes * shape.Height)) : Bytes{}, 0};
    TLZWDecoder d(source, size);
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
    const int clear = 1 << minimumCodeSize;
    int width = minimumCodeSize + 1, next = clear + 2, limit = 2 * clear;
    bool first = true;
    Bytes packed;
    uint64_t bits = 0;
    int held = 0;
    auto put = [&](int code) {
        bits |= static_cast<uint64_t>(code) << held;
        held += width;
        while (held >= 8) {
            packed.push_back(static_cast<uint8_t>(bits));
            bits >>= 8;
            held -= 8;
        }
    };
    put(clear);
    for (int i = 0; i < count; ++i) {
        const int roll = static_cast<int>(random() % 1000);
        int code;
        if (roll < damage) code = static_cast<int>(random() % (1u << width));  // anything that fits
        else if (roll < 2 * damage / 3 + 8) code = clear;
        else if (roll < 700 && next > clear + 2) code = clear + 2 + static_cast<int>(random() % (next - clear - 1));
        else code = static_cast<int>(random() % clear);
        if (first && code > clear + 1 && roll >= damage) code %= clear;
        put(code);
        if (code == clear) {
            width = minimumCodeSize + 1, next = clear + 2, limit = 2 * clear, first = true;
            // Clear codes in a row, each read at the width the one before reset.
            if (random() % 3 == 0)
                for (int more = 1 + static_cast<int>(random() % 2); more > 0; --more) put(clear);
        } else if (first) {
            first = false;
        } else if (next < 4096 && ++next >= limit && limit < 4096) {
            limit *= 2;
            ++width;
        }
    }
    if (random() % 2) put(clear + 1);
    if (held > 0) packed.push_back(static_cast<uint8_t>(bits));
    return packed;
}

}  // namespace

TEST(DecoderEquivalence, RowDecoderMatchesPixelByPixelDecoding)
{
    std::mt19937 random(20261215);
    for (int trial = 0; trial < 3000; ++trial) {
        const int minimumCodeSize = trial % 10 == 9 ? 9 + static_cast<int>(random() % 3) : 2 + static_cast<int>(random() % 7);
        const TShape shape{1 + static_cast<int>(random() % 40), 1 + static_cast<int>(random() % 30), random() % 3 == 0,
                           random() % 2 == 0, static_cast<uint8_t>(random() % 8)};
        const int damage = trial % 4 == 0 ? 0 : static_cast<int>(random() % 30);
        const Bytes codes = Codes(random, minimumCodeSize, static_cast<int>(random() % 1500), damage);
        std::vector<size_t> lengths;
        if (random() % 2) lengths = {1 + random() % 4, 255, 1 + random() % 255};
        const Bytes data = Concat({Bytes{static_cast<uint8_t>(minimumCodeSize)}, SubBlocks(codes, lengths),
                                   Bytes{0x21, 0x3B}});
        const TResult fast = RowDecoder(shape, data);
        const TResult plain = PixelByPixel(shape, data);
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
    const int clear = 1 << minimumCodeSize;
    int width = minimumCodeSize + 1, next = clear + 2, limit = 2 * clear;
    bool first = true;
    Bytes packed;
    uint64_t bits = 0;
    int held = 0;
    auto put = [&](int code) {
        bits |= static_cast<uint64_t>(code) << held;
        held += width;
        while (held >= 8) {
            packed.push_back(static_cast<uint8_t>(bits));
            bits >>= 8;
            held -= 8;
        }
    };
    put(clear);
    for (int i = 0; i < count; ++i) {
        const int roll = static_cast<int>(random() % 100);
        int code;
        if (first || roll < 20) code = static_cast<int>(random() % clear);
        else if (roll < 60) code = next;
        else code = std::max(clear + 2, next - 1 - static_cast<int>(random() % 4));
        if (code >= 4096 || (code == next && next >= 4096)) code = static_cast<int>(random() % clear);
        put(code);
        if (first) first = false;
        else if (next < 4096 && ++next >= limit && limit < 4096) {
            limit *= 2;
            ++width;
        }
        if (next == 4096 && roll == 0) {
            put(clear);
            width = minimumCodeSize + 1, next = clear + 2, limit = 2 * clear, first = true;
        }
    }
    put(clear + 1);
    if (held > 0) packed.push_back(static_cast<uint8_t>(bits));
    return packed;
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
        const TShape shape{1 + static_cast<int>(random() % 90), 1 + static_cast<int>(random() % 12), random() % 4 == 0,
                           random() % 3 == 0, static_cast<uint8_t>(random() % 4)};
        const int count = static_cast<int>(random() % 400) + (trial % 50 == 0 ? 5000 : 0);
        const Bytes codes = LongStringCodes(random, minimumCodeSize, count);
        std::vector<size_t> lengths;
        if (random() % 2) lengths = {1 + random() % 9, 1 + random() % 255};
        const Bytes data = Concat({Bytes{static_cast<uint8_t>(minimumCodeSize)}, SubBlocks(codes, lengths),
                                   Bytes{0x21, 0x3B}});
        const TResult fast = RowDecoder(shape, data);
        const TResult plain = PixelByPixel(shape, data);
        ASSERT_EQ(fast.Position, plain.Position) << "trial " << trial;
        ASSERT_EQ(fast.Pixels, plain.Pixels) << "trial " << trial;
        ASSERT_EQ(fast.Mask, plain.Mask) << "trial " << trial;
    }
}
