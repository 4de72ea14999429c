// The LZW codec by itself, on image data written code by code: each case decodes one index a
// call through NextPixel and again as a row writer does, through DecodeRun, and both ways must
// give the case's indices and end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gif/lzw/ByteSource.h"
#include "gif/lzw/LzwDecoder.h"
#include "tests/gif/GifStreams.h"
#include "tests/gif/LzwCodeWriter.h"

using gif_test::Bytes;
using gif_test::TLzwCodeWriter;
using lzw::TLzwDecoder;

namespace {

class TBytes : public lzw::TByteSource {
public:
    explicit TBytes(const Bytes& bytes) : FBytes(bytes) {}
    int32_t Read(uint8_t* place, int32_t count) override
    {
        const size_t n = std::min(FBytes.size() - FTaken, static_cast<size_t>(count));
        std::memcpy(place, FBytes.data() + FTaken, n);
        FTaken += n;
        return static_cast<int32_t>(n);
    }

private:
    const Bytes& FBytes;
    size_t FTaken = 0;
};

struct TDecoded {
    std::vector<int32_t> Indices;
    int32_t End = 0;  // EndOfImage or EndOfData
    int32_t NextCode = 0;
    int32_t CodeWidth = 0;
};

TDecoded ByPixels(const Bytes& subBlocks, int minimumCodeSize)
{
    TBytes source(subBlocks);
    TLzwDecoder decoder(source, minimumCodeSize);
    TDecoded out;
    int32_t value = decoder.FirstPixel();
    if (value >= 0) decoder.Consume(1);
    for (; value >= 0; value = decoder.NextPixel()) out.Indices.push_back(value);
    out.End = value;
    out.NextCode = decoder.NextCode();
    out.CodeWidth = decoder.CodeWidth();
    return out;
}

TDecoded ByRuns(const Bytes& subBlocks, int minimumCodeSize, int32_t room)
{
    TBytes source(subBlocks);
    TLzwDecoder decoder(source, minimumCodeSize);
    Bytes written(static_cast<size_t>(room), 0);
    int32_t filled = 0;
    TDecoded out;
    out.End = decoder.FirstPixel();
    while (out.End >= 0 && filled < room) {
        if (decoder.PendingCount() > 0) {
            const int32_t n = std::min(decoder.PendingCount(), room - filled);
            for (int32_t i = 0; i < n; ++i) written[static_cast<size_t>(filled + i)] = static_cast<uint8_t>(decoder.Pending()[i]);
            decoder.Consume(n);
            filled += n;
            continue;
        }
        int32_t held;
        filled += decoder.DecodeRun(written.data() + filled, room - filled, held);
        if (held == TLzwDecoder::NoCode) continue;
        out.End = held < 0 ? held : decoder.Expand(held);
    }
    out.Indices.assign(written.begin(), written.begin() + filled);
    out.NextCode = decoder.NextCode();
    out.CodeWidth = decoder.CodeWidth();
    return out;
}

struct TCodecCase {
    const char* Name;
    int MinimumCodeSize;
    std::function<void(TLzwCodeWriter&)> Codes;
    std::vector<size_t> SubBlockLengths;  // empty: 255 each
    std::vector<int32_t> Indices;
    int32_t End;
    int32_t NextCode;
    int32_t CodeWidth;
};

void PrintTo(const TCodecCase& c, std::ostream* os) { *os << c.Name; }

std::vector<int32_t> Repeated(int32_t index, size_t count) { return std::vector<int32_t>(count, index); }

std::vector<int32_t> Joined(std::initializer_list<std::vector<int32_t>> parts)
{
    std::vector<int32_t> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

class Codec : public testing::TestWithParam<TCodecCase> {};

TEST_P(Codec, DecodesToTheIndicesAndEndItWasWrittenFor)
{
    const TCodecCase& c = GetParam();
    TLzwCodeWriter writer(c.MinimumCodeSize);
    c.Codes(writer);
    const Bytes data = gif_test::SubBlocks(writer.Packed(), c.SubBlockLengths);

    const TDecoded plain = ByPixels(data, c.MinimumCodeSize);
    EXPECT_EQ(plain.Indices, c.Indices);
    EXPECT_EQ(plain.End, c.End);
    EXPECT_EQ(plain.NextCode, c.NextCode);
    EXPECT_EQ(plain.CodeWidth, c.CodeWidth);

    // As a row writer takes them: in a room of exactly the indices, and in one with space to
    // spare, where the end is reached before the room is full.
    for (const int32_t spare : {0, 64}) {
        const auto room = static_cast<int32_t>(c.Indices.size()) + spare;
        const TDecoded runs = ByRuns(data, c.MinimumCodeSize, room);
        EXPECT_EQ(runs.Indices, c.Indices) << "room " << room;
        if (spare > 0) {
            EXPECT_EQ(runs.End, c.End) << "room " << room;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Codec,
    testing::Values(
        // Clear codes of 8 bits, so that no bits are left over to read as a code.
        TCodecCase{"ClearOnly", 7,
                   [](TLzwCodeWriter& w) {
                       for (int i = 0; i < 3; ++i) w.Put(w.Clear());
                   },
                   {}, {}, TLzwDecoder::EndOfData, 130, 8},
        // The code after a clear starts the image as it is, even the end code.
        TCodecCase{"AnEndCodeRightAfterAClearIsAnIndex", 2,
                   [](TLzwCodeWriter& w) {
                       w.Put(w.Clear());
                       w.Put(w.End());
                   },
                   {}, {5}, TLzwDecoder::EndOfData, 6, 3},
        // 4090 ones make the entries 6 to 4094 ("1 1" each); the 3 after them makes the last
        // entry, 4095 = "1 3". A full table takes no more entries and keeps 12-bit codes, so
        // 4095 still reads "1 3" after the 2 that would have made entry 4096.
        TCodecCase{"TableFull", 2,
                   [](TLzwCodeWriter& w) {
                       w.Put(w.Clear());
                       for (int i = 0; i < 4090; ++i) w.Put(1);
                       w.Put(3);
                       w.Put(4095);
                       w.Put(2);
                       w.Put(4095);
                       w.Put(w.End());
                   },
                   {}, Joined({Repeated(1, 4090), {3, 1, 3, 2, 1, 3}}), TLzwDecoder::EndOfImage, 4096, 12},
        // The terminator comes before the end code, at a byte's end: what was decoded stands.
        // 1 2 makes entry 6 = "1 2"; 6 makes 7 = "2 1" and widens the codes to 4 bits; 7 then
        // makes 8 = "1 2 2".
        TCodecCase{"EarlyEnd", 2,
                   [](TLzwCodeWriter& w) {
                       w.Put(w.Clear());
                       w.Put(1);
                       w.Put(2);
                       w.Put(6);
                       w.Put(7);
                   },
                   {}, {1, 2, 1, 2, 2, 1}, TLzwDecoder::EndOfData, 9, 4},
        // 11-bit codes in one-byte sub-blocks: the code for 200 takes bits 22 to 32, one bit
        // from each end of three sub-blocks and the middle one whole.
        TCodecCase{"ACodeAcrossThreeSubBlocks", 10,
                   [](TLzwCodeWriter& w) {
                       w.Put(w.Clear());
                       w.Put(5);
                       w.Put(200);
                       w.Put(w.End());
                   },
                   {1}, {5, 200}, TLzwDecoder::EndOfImage, 1027, 11},
        // With 4-bit codes, 1 2 makes entry 10 = "1 2"; 13 lies past the next entry (11): it
        // reads as that entry would, the last string and its own first index, "2 2", and makes
        // entry 11 so that the next 11 reads the same.
        TCodecCase{"ACodePastTheTable", 3,
                   [](TLzwCodeWriter& w) {
                       w.Put(w.Clear());
                       w.Put(1);
                       w.Put(2);
                       w.Put(13);
                       w.Put(11);
                       w.Put(w.End());
                   },
                   {}, {1, 2, 2, 2, 2, 2}, TLzwDecoder::EndOfImage, 13, 4}),
    [](const testing::TestParamInfo<TCodecCase>& info) { return std::string(info.param.Name); });

}  // namespace
