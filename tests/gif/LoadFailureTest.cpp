// Every way a load fails leaves the control cleared and reports False; progress reports how
// far a load got and can stop it.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "gif/GIFImage.h"
#include "platform/core/Exception.h"
#include "platform/files/MemoryStream.h"
#include "tests/gif/GifStreams.h"
#include "tests/gif/Pictures.h"

using namespace GIFImage;
using namespace gif_test;

namespace {

const Bytes Trailer{0x3B};

Bytes Good() { return Concat({Head("GIF89a", 2, 1), Image(0, 0, 2, 1, {1, 2}), Trailer}); }

// The state after a failed load: no frames, both streams emptied and no composites. Frames(1) also
// checks that a number past the count gives a null pointer.
void ExpectCleared(const TGIFImage& image)
{
    EXPECT_TRUE(image.Empty());
    EXPECT_EQ(image.FrameCount(), 0);
    EXPECT_EQ(image.Frames(1), nullptr);
    EXPECT_EQ(image.DataStream().Size(), 0);
    EXPECT_EQ(image.WorkStream().Size(), 0);
    EXPECT_EQ(image.CompositeImage(), nullptr);
    EXPECT_EQ(image.CompositeMask(), nullptr);
}

struct TFailureCase {
    const char* Name;
    Bytes Stream;
};

class LoadFailure : public testing::TestWithParam<TFailureCase> {};

}  // namespace

// The good load comes first so that there is something to clear; on a new control the checks would
// pass even if a failure left the old state alone.
TEST_P(LoadFailure, ClearsTheControlAndReturnsFalse)
{
    TGIFImage image(nullptr);
    ASSERT_TRUE(Load(image, Good()));
    EXPECT_FALSE(Load(image, GetParam().Stream));
    ExpectCleared(image);
}

// GlobalTableCut declares 4 colours with 0x81, which take 12 bytes, and supplies 11. DescriptorCut
// leaves out the tenth and last byte of the descriptor. WidthZeroAfterAGoodFrame shows that a
// frame already decoded is dropped along with the bad one. A minimum code size of 12 would start
// with 13-bit codes, past the 12 bits GIF allows, and 16 lies further out. GoogleTest accepts only
// letters, digits and underscores in the names, each used once.
INSTANTIATE_TEST_SUITE_P(
    Streams, LoadFailure,
    testing::Values(
        TFailureCase{"Empty", {}},
        TFailureCase{"NotGif", Concat({Text("GIX89a"), Bytes{1, 0, 1, 0, 0, 0, 0}, Trailer})},
        TFailureCase{"HeaderCut", Text("GIF8")},
        TFailureCase{"ScreenCut", Concat({Text("GIF89a"), Bytes{1, 0, 1}})},
        TFailureCase{"GlobalTableCut", Concat({Text("GIF89a"), Bytes{1, 0, 1, 0, 0x81, 0, 0}, Bytes(11, 0)})},
        TFailureCase{"DescriptorCut", Concat({Head("GIF89a", 1, 1), Bytes{0x2C, 0, 0, 0, 0, 1, 0, 1, 0}})},
        TFailureCase{"WidthZeroAfterAGoodFrame",
                     Concat({Head("GIF89a", 2, 1), Image(0, 0, 2, 1, {1, 2}), Image(0, 0, 0, 1, {}), Trailer})},
        TFailureCase{"HeightZero", Concat({Head("GIF89a", 2, 1), Image(0, 0, 2, 0, {}), Trailer})},
        TFailureCase{"MinimumCodeSize16",
                     Concat({Head("GIF89a", 1, 1), Bytes{0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0}, Bytes{16, 1, 0, 0}, Trailer})},
        TFailureCase{"MinimumCodeSize12",
                     Concat({Head("GIF89a", 1, 1), Bytes{0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0}, Bytes{12, 1, 0, 0}, Trailer})},
        // 65535 x 65535 rows would take more than 2^31 bytes.
        TFailureCase{"FrameTooLargeForMemory",
                     Concat({Head("GIF89a", 1, 1), Bytes{0x2C, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0},
                             LiteralImageData(8, {1}), Trailer})}),
    [](const auto& info) { return std::string(info.param.Name); });

// A file that cannot be opened fails before the present picture is touched, so unlike a bad stream
// it leaves the frame and the stored data in place.
TEST(LoadFailure, MissingFileChangesNothing)
{
    TGIFImage image(nullptr);
    ASSERT_TRUE(Load(image, Good()));
    EXPECT_FALSE(image.LoadFromFile("z:\\no\\such\\folder\\picture.gif"));
    EXPECT_FALSE(image.Empty());
    EXPECT_EQ(image.FrameCount(), 1);
    EXPECT_GT(image.DataStream().Size(), 0);
}

// A stream that claims 100 bytes and delivers none makes the load throw EReadError instead of
// returning false. The old picture survives, so the source has to be read before anything is
// cleared.
TEST(LoadFailure, UnreadableSourceStreamReachesTheCaller)
{
    class TBrokenStream : public TStream {
    public:
        int32_t Read(void*, int32_t) override { return 0; }
        int32_t Write(const void*, int32_t) override { return 0; }
        int64_t Seek(int64_t, TSeekOrigin) override { return 0; }
        int64_t Size() override { return 100; }
    } broken;
    TGIFImage image(nullptr);
    ASSERT_TRUE(Load(image, Good()));
    EXPECT_THROW(image.LoadFromStream(broken), EReadError);
    EXPECT_FALSE(image.Empty());
}

// The size alone must cause the refusal. 3 << 30 is 3221225472, more than a signed 32-bit count
// can hold. ReadCount adds up the bytes asked for, so even one attempt to read would show.
TEST(LoadFailure, SourceTooLargeForAStreamReachesTheCallerUnread)
{
    // Says it holds 3 GiB without holding them; reading it would be the fault.
    class THugeStream : public TStream {
    public:
        int32_t Read(void*, int32_t count) override
        {
            ReadCount += count;
            return 0;
        }
        int32_t Write(const void*, int32_t) override { return 0; }
        int64_t Seek(int64_t, TSeekOrigin) override { return 0; }
        int64_t Size() override { return int64_t{3} << 30; }
        int64_t ReadCount = 0;
    } huge;
    TGIFImage image(nullptr);
    ASSERT_TRUE(Load(image, Good()));
    try {
        image.LoadFromStream(huge);
        ADD_FAILURE() << "no error raised";
    } catch (const EStreamError& e) {
        EXPECT_EQ(e.Message(), "Stream too large (3221225472 bytes)");
    }
    EXPECT_EQ(huge.ReadCount, 0);
    EXPECT_FALSE(image.Empty());
    EXPECT_EQ(image.FrameCount(), 1);
}

TEST(Progress, ReportsPositionSizeAndRoundedPercentage)
{
    struct TCall {
        int32_t Processed, ToProcess, Percentage;
        bool operator==(const TCall&) const = default;
    };
    // 13 bytes of head, a 17-byte image, the trailer: 31 bytes.
    const Bytes stream = Concat({Head("GIF89a", 1, 1), Image(0, 0, 1, 1, {0}), Trailer});
    ASSERT_EQ(stream.size(), 31u);
    std::vector<TCall> calls;
    TGIFImage image(nullptr);
    image.OnProgress = [&](TObject* sender, int32_t processed, int32_t toProcess, int32_t percentage, bool& keep) {
        EXPECT_EQ(sender, &image);
        EXPECT_TRUE(keep);
        calls.push_back({processed, toProcess, percentage});
    };
    ASSERT_TRUE(Load(image, stream));
    // At each block start, then once after the loop.
    EXPECT_EQ(calls, (std::vector<TCall>{{13, 31, 42}, {30, 31, 97}, {31, 31, 100}}));
}

// Clearing keep at the first block start ends the load there: no further report comes, not even
// the one after the loop, hence a single call.
TEST(Progress, HandlerThatStopsTheLoadLeavesTheControlEmpty)
{
    TGIFImage image(nullptr);
    int calls = 0;
    image.OnProgress = [&](TObject*, int32_t, int32_t, int32_t, bool& keep) {
        ++calls;
        keep = false;
    };
    EXPECT_FALSE(Load(image, Good()));
    EXPECT_EQ(calls, 1);
    ExpectCleared(image);
    EXPECT_TRUE(image.KeepOnProcessing());  // the reset puts it back
}

// 120000 pixels is over the 100000 above which rows report. keep turns false on the third call, in
// the middle of decoding, and the half-read frame must not remain.
TEST(Progress, StopDuringARowOfALargeFrameFailsTheLoad)
{
    const std::vector<int> values(400 * 300, 1);
    const Bytes stream = Concat({Head("GIF89a", 400, 300), Image(0, 0, 400, 300, values), Trailer});
    TGIFImage image(nullptr);
    int calls = 0;
    image.OnProgress = [&](TObject*, int32_t, int32_t, int32_t, bool& keep) { keep = ++calls < 3; };
    EXPECT_FALSE(Load(image, stream));
    EXPECT_EQ(calls, 3);  // the block start, then rows 0 and 32
    ExpectCleared(image);
}

namespace {

struct TLargeFrameCase {
    const char* Name;
    int Width, Height;
    uint8_t Flags;  // of the image descriptor: 0x40 interlaced
    int RowReports;
};

// GoogleTest finds this by argument-dependent lookup and prints the name; otherwise it would dump
// the bytes of the object, a pointer among them.
void PrintTo(const TLargeFrameCase& c, std::ostream* out) { *out << c.Name; }

class ProgressOfAFrame : public testing::TestWithParam<TLargeFrameCase> {};

}  // namespace

// Besides the reports at each block start and after the loop, a frame of more than 100000
// pixels reports as its rows are decoded.
TEST_P(ProgressOfAFrame, AddsReportsWhileALargeFrameIsDecoded)
{
    const TLargeFrameCase& c = GetParam();
    const std::vector<int> values(static_cast<size_t>(c.Width) * c.Height, 1);
    const Bytes stream =
        Concat({Head("GIF89a", c.Width, c.Height), Image(0, 0, c.Width, c.Height, values, c.Flags), Trailer});
    TGIFImage image(nullptr);
    int reports = 0;
    image.OnProgress = [&](TObject*, int32_t, int32_t, int32_t, bool&) { ++reports; };
    ASSERT_TRUE(Load(image, stream));
    // Three calls come from the start of the image, the start of the trailer and the end of the
    // loop.
    EXPECT_EQ(reports, 3 + c.RowReports);
}

// The limit is exclusive: 400 x 250 makes exactly 100000 pixels and adds nothing. 320 rows bring 5
// reports at a width of 320, one per 64 rows, and 10 at a width of 321, one per 32. Interlacing
// does not change the count.
INSTANTIATE_TEST_SUITE_P(Frames, ProgressOfAFrame,
                         testing::Values(TLargeFrameCase{"Plain320By320", 320, 320, 0x00, 5},
                                         TLargeFrameCase{"Plain321By320", 321, 320, 0x00, 10},
                                         TLargeFrameCase{"Interlaced320By320", 320, 320, 0x40, 5},
                                         TLargeFrameCase{"Exactly100000Pixels", 400, 250, 0x00, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The zero width fails the frame, and 5 more bytes follow it in a stream of 34. The closing report
// still gives 34, not the place where the bad descriptor was met.
TEST(Progress, FailedFrameReportsTheStreamAtItsEnd)
{
    const Bytes stream = Concat({Head("GIF89a", 1, 1), Image(0, 0, 0, 1, {}), Bytes(5, 0)});
    std::vector<int32_t> positions;
    TGIFImage image(nullptr);
    image.OnProgress = [&](TObject*, int32_t processed, int32_t, int32_t, bool&) { positions.push_back(processed); };
    EXPECT_FALSE(Load(image, stream));
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions.back(), static_cast<int32_t>(stream.size()));
}

struct TEventFailureCase {
    const char* Name;
    int Which;  // 0 OnProgress, 1 OnChanging, 2 OnChange
};

class EventFailure : public testing::TestWithParam<TEventFailureCase> {};

// An exception from a handler does not reach the caller, unlike one from the source stream: the
// load returns false and clears the control, even when OnChange raised it.
TEST_P(EventFailure, ExceptionFromAnEventFailsTheLoad)
{
    TGIFImage image(nullptr);
    auto raise = [](TObject*) { throw EInvalidOperation("handler failed"); };
    switch (GetParam().Which) {
    case 0: image.OnProgress = [](TObject*, int32_t, int32_t, int32_t, bool&) { throw EConvertError("bad"); }; break;
    case 1: image.OnChanging = raise; break;
    default: image.OnChange = raise; break;
    }
    EXPECT_FALSE(Load(image, Good()));
    ExpectCleared(image);
}

INSTANTIATE_TEST_SUITE_P(Events, EventFailure,
                         testing::Values(TEventFailureCase{"OnProgress", 0}, TEventFailureCase{"OnChanging", 1},
                                         TEventFailureCase{"OnChange", 2}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Cuts one stream at each length from 0 to one byte short of the whole. It is built to put cuts
// inside many kinds of block: a graphic control, a comment, a plain text extension, a local table,
// one-byte sub-blocks and an interlaced image. Which cuts still load is left open; the result only
// has to agree with the state.
TEST(LoadFailure, StreamEndingAnywhereLoadsOrFailsCleanly)
{
    const Bytes full = Concat({Head("GIF89a", 3, 2), LoopBlock(2),
                               Control(0x05, 3, 1), Bytes{0x21, 0xFE, 2, 'h', 'i', 0},
                               Bytes{0x21, 0x01, 12}, Bytes(12, 1), Bytes{2, 'a', 'b', 0},
                               Bytes{0x2C, 0, 0, 0, 0, 3, 0, 2, 0, 0x80}, Bytes(6, 7),  // local table of 2
                               LiteralImageData(1, {1, 0, 1, 0, 1, 1}, {1}), Image(1, 0, 2, 2, {1, 2, 3, 4}, 0x40),
                               Trailer});
    // One control serves all the lengths, so each load also has to cope with what the one before
    // it left.
    TGIFImage image(nullptr);
    ASSERT_TRUE(Load(image, full));
    ASSERT_EQ(image.FrameCount(), 2);
    for (size_t length = 0; length < full.size(); ++length) {
        const bool loaded = Load(image, Bytes(full.begin(), full.begin() + static_cast<long>(length)));
        EXPECT_EQ(loaded, !image.Empty()) << length;
        EXPECT_EQ(image.WorkStream().Size(), 0) << length;
        if (!loaded) ExpectCleared(image);
    }
}
