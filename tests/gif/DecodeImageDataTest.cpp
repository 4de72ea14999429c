// Frame decoding on hand-built image data, looking at the rows it writes, where it leaves the
// source stream and when it reports progress.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "gif/FrameDecoder.h"
#include "gif/StreamBytes.h"
#include "gif/lzw/LzwDecoder.h"
#include "platform/files/MemoryStream.h"
#include "tests/gif/DecodedRows.h"
#include "tests/gif/GifStreams.h"

using namespace GIFImage;
using namespace gif_test;

namespace {

// Minimum code size 2: clear code 4, end code 5, first free entry 6, codes of 3 bits until
// entry 7 is made, then 4.
constexpr int Clear2 = 4, End2 = 5;

}  // namespace

TEST(DecodeImageData, WritesBottomUpRowsPaddedToFourBytes)
{
    const Bytes data = ImageData(2, PackCodes({{Clear2, 3},
                                               {1, 3}, {2, 3}, {3, 3},  // row 0: 1 2 3 (entries 6, 7 made)
                                               {0, 4}, {1, 4}, {2, 4},  // row 1: 0 1 2
                                               {End2, 4}}));
    const TDecodedRows d = DecodeRows({3, 2}, data);
    EXPECT_EQ(d.Pixels, (Bytes{0, 1, 2, 0,     // buffer row 0 = image row 1
                               1, 2, 3, 0}));  // buffer row 1 = image row 0, decoded first
    EXPECT_EQ(d.Position, static_cast<int64_t>(data.size()));
}

struct TInterlaceCase {
    int Height;
    std::vector<int> RowOrder;  // image rows in the order the data fills them
};

class InterlacedRows : public testing::TestWithParam<TInterlaceCase> {};

TEST_P(InterlacedRows, AreFilledPassByPass)
{
    const TInterlaceCase& c = GetParam();
    std::vector<int> values;  // the k-th decoded row holds the value k + 1
    for (int k = 0; k < c.Height; ++k) values.push_back(k + 1);
    const TDecodedRows d = DecodeRows({1, c.Height, true}, LiteralImageData(4, values));
    ASSERT_EQ(d.Pixels.size(), static_cast<size_t>(4 * c.Height));
    for (int k = 0; k < c.Height; ++k) {
        const int row = c.RowOrder[static_cast<size_t>(k)];
        EXPECT_EQ(d.Pixels[static_cast<size_t>(4 * (c.Height - 1 - row))], k + 1) << "image row " << row;
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, InterlacedRows,
                         testing::Values(TInterlaceCase{10, {0, 8, 4, 2, 6, 1, 3, 5, 7, 9}},
                                         TInterlaceCase{3, {0, 2, 1}},
                                         TInterlaceCase{1, {0}},
                                         TInterlaceCase{5, {0, 4, 2, 1, 3}}),
                         [](const auto& info) { return "Height" + std::to_string(info.param.Height); });

TEST(DecodeImageData, SetsTheMaskBitOfColumnEightInTheSecondByte)
{
    // 9 x 1, index 5 transparent at column 8 only.
    const TDecodedRows d = DecodeRows({9, 1, false, true, 5}, LiteralImageData(8, {0, 1, 2, 3, 4, 6, 7, 8, 5}));
    EXPECT_EQ(d.Mask, (Bytes{0x00, 0x80, 0x00, 0x00}));
    EXPECT_EQ(d.Pixels, (Bytes{0, 1, 2, 3, 4, 6, 7, 8, 5, 0, 0, 0}));
}

TEST(DecodeImageData, MatchesTheTransparentIndexByTheWholeValue)
{
    // Minimum code size 9: the literal 261 is stored as 5 but is not index 5.
    const TDecodedRows d = DecodeRows({2, 1, false, true, 5}, LiteralImageData(9, {261, 5}));
    EXPECT_EQ(d.Pixels, (Bytes{5, 5, 0, 0}));
    EXPECT_EQ(d.Mask, (Bytes{0x40, 0, 0, 0}));
}

TEST(DecodeImageData, TakesTheEndCodeAfterAClearAsThePixelValue)
{
    // Minimum code size 8: clear 256, end 257; the end code becomes one pixel of index 1.
    const Bytes data = ImageData(8, PackCodes({{256, 9}, {257, 9}}));
    const TDecodedRows d = DecodeRows({3, 2}, data);
    EXPECT_EQ(d.Pixels, (Bytes{0, 0, 0, 0,  //
                               1, 0, 0, 0}));
    EXPECT_EQ(d.Position, static_cast<int64_t>(data.size()));
}

struct TClearRunCase {
    const char* Name;
    std::vector<std::pair<int, int>> Codes;  // {code, width}
    Bytes Indices;                           // one row, as many pixels as there are
};

void PrintTo(const TClearRunCase& c, std::ostream* out) { *out << c.Name; }

class ClearCodesInARow : public testing::TestWithParam<TClearRunCase> {};

// Every clear code resets the coder, so a run of them reads as one: the codes after it are
// narrow again and entry 6 is made afresh. A clear taken as a pixel would write index 4,
// past the four colours of a minimum code size of 2.
TEST_P(ClearCodesInARow, ResetTheCoderOnceAndWriteNoIndexPastTheTable)
{
    const TClearRunCase& c = GetParam();
    const Bytes data = Concat({ImageData(2, PackCodes(c.Codes)), Bytes{0x3B}});
    const int width = static_cast<int>(c.Indices.size());
    const TDecodedRows d = DecodeRows({width, 1}, data);
    const Bytes row(d.Pixels.begin(), d.Pixels.begin() + width);
    EXPECT_EQ(row, c.Indices);
    EXPECT_EQ(d.Position, static_cast<int64_t>(data.size() - 1));

    // One index a call through NextPixel, the coder's plain definition, agrees.
    TMemoryStream source;
    source.WriteBuffer(data.data() + 1, static_cast<int32_t>(data.size() - 1));
    source.SetPosition(0);
    TStreamBytes bytes(source);
    lzw::TLzwDecoder decoder(bytes, 2);
    std::vector<int32_t> plain{decoder.FirstPixel()};
    if (plain[0] >= 0) decoder.Consume(1);
    while (plain.size() < c.Indices.size()) plain.push_back(decoder.NextPixel());
    EXPECT_EQ(plain, std::vector<int32_t>(c.Indices.begin(), c.Indices.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ClearCodesInARow,
    testing::Values(
        // 1 2, then 6 = "1 2" makes entry 7 and widens the codes to 4 bits.
        TClearRunCase{"TwoAtTheStart", {{Clear2, 3}, {Clear2, 3}, {1, 3}, {2, 3}, {6, 3}, {End2, 4}}, {1, 2, 1, 2}},
        TClearRunCase{"ThreeAtTheStart",
                      {{Clear2, 3}, {Clear2, 3}, {Clear2, 3}, {1, 3}, {2, 3}, {6, 3}, {End2, 4}},
                      {1, 2, 1, 2}},
        // 1 2 3 makes entries 6 ("1 2") and 7 and widens the codes; after the clears, 0 then
        // 6 is the new entry 6, "0 0", made as it is read, then read again.
        TClearRunCase{"TwoInTheMiddle",
                      {{Clear2, 3}, {1, 3}, {2, 3}, {3, 3}, {Clear2, 4}, {Clear2, 3},  //
                       {0, 3}, {6, 3}, {6, 3}, {End2, 4}},
                      {1, 2, 3, 0, 0, 0, 0, 0}},
        TClearRunCase{"ThreeInTheMiddle",
                      {{Clear2, 3}, {1, 3}, {2, 3}, {3, 3}, {Clear2, 4}, {Clear2, 3}, {Clear2, 3},  //
                       {0, 3}, {6, 3}, {6, 3}, {End2, 4}},
                      {1, 2, 3, 0, 0, 0, 0, 0}},
        // The last row is full when the clear comes: the data ends at its terminator.
        TClearRunCase{"ClearRightBeforeTheEndCode",
                      {{Clear2, 3}, {1, 3}, {2, 3}, {3, 3}, {Clear2, 4}, {End2, 3}},
                      {1, 2, 3}},
        TClearRunCase{"TwoClearsRightBeforeTheEndCode",
                      {{Clear2, 3}, {1, 3}, {2, 3}, {3, 3}, {Clear2, 4}, {Clear2, 3}, {End2, 3}},
                      {1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(DecodeImageData, DecodesNextCodeAsThePreviousStringPlusItsFirstIndex)
{
    // 1, then entry 6 before it exists: "1 1"; then entry 7 the same way: "1 1 1".
    const Bytes data = ImageData(2, PackCodes({{Clear2, 3}, {1, 3}, {6, 3}, {7, 3}, {End2, 4}}));
    EXPECT_EQ(DecodeRows({6, 1}, data).Pixels, (Bytes{1, 1, 1, 1, 1, 1, 0, 0}));
}

TEST(DecodeImageData, TakesACodePastNextCodeAsNextCode)
{
    const Bytes next = ImageData(2, PackCodes({{Clear2, 3}, {1, 3}, {6, 3}, {2, 3}, {End2, 4}}));
    const Bytes beyond = ImageData(2, PackCodes({{Clear2, 3}, {1, 3}, {7, 3}, {2, 3}, {End2, 4}}));
    EXPECT_EQ(DecodeRows({4, 1}, next).Pixels, (Bytes{1, 1, 1, 2}));
    EXPECT_EQ(DecodeRows({4, 1}, beyond).Pixels, (Bytes{1, 1, 1, 2}));
}

TEST(DecodeImageData, DamagedCodesAfterAClearFindTheEntriesMadeBeforeItEmpty)
{
    // Entries 6 ("1 2") and 7 ("2 3") are made, then cleared. After the clear, 7 lies past
    // NextCode (taken as "1 1", making entry 6); the second 7 is NextCode, whose previous
    // string is the old 7: an empty entry, so "0 0" and the first index "1".
    const Bytes data = ImageData(2, PackCodes({{Clear2, 3}, {1, 3}, {2, 3}, {3, 3}, {Clear2, 4},  //
                                               {1, 3}, {7, 3}, {7, 3}, {End2, 4}}));
    EXPECT_EQ(DecodeRows({9, 1}, data).Pixels, (Bytes{1, 2, 3, 1, 1, 1, 0, 0, 1, 0, 0, 0}));
}

TEST(DecodeImageData, DropsCodesAfterTheLastRowAndStopsAfterTheTerminator)
{
    const Bytes data = Concat({LiteralImageData(8, {7, 8, 9, 10, 11}, {2}), Bytes{0x3B}});
    const TDecodedRows d = DecodeRows({2, 1}, data);
    EXPECT_EQ(d.Pixels, (Bytes{7, 8, 0, 0}));
    EXPECT_EQ(d.Position, static_cast<int64_t>(data.size() - 1));  // at the trailer
}

TEST(DecodeImageData, DataEndingBeforeTheLastRowLeavesZeros)
{
    // With an end code, and without one (the terminator ends the data).
    const Bytes withEnd = Concat({LiteralImageData(8, {7, 8, 9}), Bytes{0x3B}});
    const Bytes withoutEnd = Concat({ImageData(8, PackCodes({{256, 9}, {7, 9}, {8, 9}, {9, 9}})), Bytes{0x3B}});
    for (const Bytes& data : {withEnd, withoutEnd}) {
        const TDecodedRows d = DecodeRows({3, 2}, data);
        EXPECT_EQ(d.Pixels, (Bytes{0, 0, 0, 0, 7, 8, 9, 0}));
        EXPECT_EQ(d.Position, static_cast<int64_t>(data.size() - 1));
    }
}

TEST(DecodeImageData, DeliversACodeThatSpansThreeSubBlocks)
{
    // Minimum code size 10, 11-bit codes: the sixth code (bits 55 to 65) starts in the last
    // bit of byte 6 and ends in byte 8, so a one-byte sub-block holding byte 7 lies inside it.
    const std::vector<int> values = {10, 20, 30, 40, 50, 60, 70, 80};
    const Bytes split = LiteralImageData(10, values, {7, 1, 255});
    const Bytes whole = LiteralImageData(10, values);
    const TDecodedRows d = DecodeRows({8, 1}, split);
    EXPECT_EQ(d.Pixels, DecodeRows({8, 1}, whole).Pixels);
    EXPECT_EQ(d.Pixels, (Bytes{10, 20, 30, 40, 50, 60, 70, 80}));
    EXPECT_EQ(d.Position, static_cast<int64_t>(split.size()));
}

TEST(DecodeImageData, EndsTheImageWhenAPrefixChainRunsInACircle)
{
    // 7 before any entry exists (a raw pixel), then 6 = NextCode makes entry 6 with prefix 7,
    // then 1 makes entry 7 with prefix 6: the chain of 6 never reaches a literal.
    const Bytes data = Concat({ImageData(2,
                                         PackCodes({{Clear2, 3}, {7, 3}, {6, 3}, {1, 3},  // 7 | 0 0 7 | 1
                                                    {6, 4}, {2, 4}, {End2, 4}}),
                                         {1}),
                               Bytes{0x3B}});
    const TDecodedRows d = DecodeRows({8, 1}, data);
    EXPECT_EQ(d.Pixels, (Bytes{7, 0, 0, 7, 1, 0, 0, 0}));
    EXPECT_EQ(d.Position, static_cast<int64_t>(data.size() - 1));
}

struct TCodeSizeCase {
    uint8_t Size;
    bool Decodes;
};

class MinimumCodeSize : public testing::TestWithParam<TCodeSizeCase> {};

TEST_P(MinimumCodeSize, AboveElevenWritesNoRows)
{
    const Bytes data = ImageData(GetParam().Size, Bytes{0, 0, 0, 0});
    const TDecodedRows d = DecodeRows({2, 2}, data);
    EXPECT_EQ(d.Pixels.size(), GetParam().Decodes ? 8u : 0u);
    if (!GetParam().Decodes) {
        EXPECT_EQ(d.Position, 1);  // nothing past the size byte is read
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, MinimumCodeSize,
                         testing::Values(TCodeSizeCase{0, true}, TCodeSizeCase{2, true}, TCodeSizeCase{11, true},
                                         TCodeSizeCase{12, false}, TCodeSizeCase{15, false},
                                         TCodeSizeCase{16, false}, TCodeSizeCase{255, false}),
                         [](const auto& info) { return "Size" + std::to_string(info.param.Size); });

TEST(DecodeImageData, StreamEndingInsideTheDataKeepsWhatCameAndStops)
{
    const Bytes full = LiteralImageData(8, {1, 2, 3, 4, 5, 6});
    for (size_t length = 0; length < full.size(); ++length) {
        const Bytes cut(full.begin(), full.begin() + static_cast<long>(length));
        const TDecodedRows d = DecodeRows({3, 2}, cut);
        EXPECT_EQ(d.Pixels.size(), 8u) << length;
        EXPECT_EQ(d.Position, static_cast<int64_t>(length)) << length;
    }
}

struct TProgressCase {
    const char* Name;
    int Width, Height;
    bool Interlaced;
    std::vector<int32_t> Rows;  // the image rows finished at each call, in order
};

void PrintTo(const TProgressCase& c, std::ostream* out) { *out << c.Name; }

class RowProgress : public testing::TestWithParam<TProgressCase> {};

// Every pixel is written non-zero, so at each call the highest image row whose last pixel is
// written is the row just finished (the rows that report all lie in the first interlace pass,
// which goes downwards).
TEST_P(RowProgress, IsCalledAsEachStepRowOfALargeFrameIsFinished)
{
    const TProgressCase& c = GetParam();
    const TFrameShape shape{c.Width, c.Height, c.Interlaced};
    const Bytes data = LiteralImageData(8, std::vector<int>(static_cast<size_t>(c.Width) * c.Height, 3));
    TMemoryStream source, pixels;
    source.WriteBuffer(data.data(), static_cast<int32_t>(data.size()));
    source.SetPosition(0);
    std::vector<int32_t> finished;
    DecodeImageData(shape, source, pixels, nullptr, [&] {
        const auto* rows = reinterpret_cast<const uint8_t*>(pixels.Memory());
        int32_t highest = -1;
        for (int32_t y = 0; y < c.Height; ++y)
            if (rows[(c.Height - 1 - y) * shape.RowBytes() + c.Width - 1] != 0) highest = y;
        finished.push_back(highest);
    });
    EXPECT_EQ(finished, c.Rows);
    EXPECT_EQ(pixels.Memory()[0], 3);  // the decode went on to the last row
}

INSTANTIATE_TEST_SUITE_P(
    Frames, RowProgress,
    testing::Values(
        // 320 x 320 = 102400 pixels, over the 100000 that turn row progress on.
        TProgressCase{"EverySixtyFourthRow", 320, 320, false, {0, 64, 128, 192, 256}},
        TProgressCase{"EveryThirtySecondRowWhenWiderThan320", 321, 320, false,
                      {0, 32, 64, 96, 128, 160, 192, 224, 256, 288}},
        TProgressCase{"InterlacedInItsFirstPass", 320, 320, true, {0, 64, 128, 192, 256}},
        TProgressCase{"NoneAtExactly100000Pixels", 400, 250, false, {}},
        TProgressCase{"NoneForASmallFrame", 64, 64, false, {}}),
    [](const auto& info) { return std::string(info.param.Name); });
