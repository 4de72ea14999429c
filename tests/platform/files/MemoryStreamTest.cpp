/*
 * Checks TMemoryStream: reading, writing and seeking at and beyond the ends of the data, the size
 * limits and their errors, copying between streams, loading and saving files, and blocks shared by
 * two streams. Most tests start from Holding, which returns a stream with known bytes and its
 * position at 0, and compare the result through Contents or Held. Contents takes a stream it may
 * change and Held a const one; the sharing tests need Held, because asking for writable memory
 * counts as a change there. TZeroStream plays sources of several gigabytes without using memory
 * for them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <tuple>

#include "platform/core/Exception.h"
#include "platform/files/FileStream.h"
#include "platform/files/MemoryStream.h"
#include "tests/support/MemoryCeiling.h"
#include "tests/support/TestSupport.h"

namespace {

std::string Contents(TMemoryStream& stream) { return std::string(stream.Memory(), static_cast<size_t>(stream.Size())); }

// WriteBuffer leaves the position behind the last byte, so it is set back to 0 for tests that read
// from the start.
TMemoryStream Holding(const std::string& bytes)
{
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.SetPosition(0);
    return stream;
}

// Typed as int64_t so that products such as 2 * GiB are computed in 64 bits; as a 32-bit int they
// would overflow.
constexpr int64_t GiB = int64_t{1} << 30;
constexpr int64_t MiB = int64_t{1} << 20;

// Says it holds size bytes, all zeros, without holding them.
class TZeroStream : public TStream {
public:
    explicit TZeroStream(int64_t size) : FSize(size) {}
    int32_t Read(void* buffer, int32_t count) override
    {
        // What is left is held between 0 and count: with size 10 and position 8 a request for 4
        // gives 2, and from position 12 the difference of -2 gives 0.
        const auto n = static_cast<int32_t>(std::clamp<int64_t>(FSize - FPosition, 0, count));
        std::memset(buffer, 0, static_cast<size_t>(n));
        FPosition += n;
        return n;
    }
    int32_t Write(const void*, int32_t) override { return 0; }
    int64_t Seek(int64_t offset, TSeekOrigin origin) override
    {
        // Takes any position, even outside the size; Read copes with those beyond the end.
        FPosition = offset + (origin == soCurrent ? FPosition : origin == soEnd ? FSize : 0);
        return FPosition;
    }
    int64_t Size() override { return FSize; }

private:
    int64_t FSize;
    int64_t FPosition = 0;
};

// What loading a source of Size bytes does under a 1 MiB budget: Message is empty when it
// loads, else the error's text; StreamError tells EStreamError from EOutOfMemory.
struct TLoadCase {
    const char* Name;
    int64_t Size;
    const char* Message;
    bool StreamError;
};

void PrintTo(const TLoadCase& c, std::ostream* os) { *os << c.Name; }

class LoadingASource : public testing::TestWithParam<TLoadCase> {};

TEST_P(LoadingASource, FailsWhenTooLargeForTheStreamOrTheBudget)
{
    const TLoadCase& c = GetParam();
    // Declared before the streams, so it is destroyed after them and the budget holds for as long
    // as they do.
    testing_support::ScopedMemoryCeiling ceiling(MiB);
    // Earlier content, which must survive a load that fails.
    TMemoryStream stream = Holding("kept");
    TZeroStream source(c.Size);
    std::string message;
    bool streamError = false;
    try {
        stream.LoadFromStream(source);
    } catch (const EStreamError& e) {
        message = e.Message();
        streamError = true;
    } catch (const EOutOfMemory& e) {
        message = e.Message();
    }
    EXPECT_EQ(message, c.Message);
    EXPECT_EQ(streamError, c.StreamError);
    if (message.empty()) {
        EXPECT_EQ(stream.Size(), c.Size);
        // Built from a length and a fill byte, since a comparison with a plain literal would stop
        // at the first zero.
        EXPECT_EQ(Contents(stream), std::string(static_cast<size_t>(c.Size), '\0'));
    } else {
        EXPECT_EQ(Contents(stream), "kept");
    }
}

// The largest size a stream takes is 2 GiB - 1, so that case fails on the budget alone.
// TwoGigabytes breaks both limits, and expecting EStreamError there shows that the stream's own
// limit is checked before memory is asked for.
INSTANTIATE_TEST_SUITE_P(
    Sizes, LoadingASource,
    testing::Values(TLoadCase{"TheWholeBudget", MiB, "", false},
                    TLoadCase{"OneByteOverTheBudget", MiB + 1, "Out of memory", false},
                    TLoadCase{"LargestStreamOverTheBudget", 2 * GiB - 1, "Out of memory", false},
                    TLoadCase{"TwoGigabytes", 2 * GiB, "Stream too large (2147483648 bytes)", true},
                    TLoadCase{"ThreeGigabytes", 3 * GiB, "Stream too large (3221225472 bytes)", true},
                    // Cut to 32 bits, this size would read as 10 bytes.
                    TLoadCase{"FourGigabytesAndTen", 4 * GiB + 10, "Stream too large (4294967306 bytes)", true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(MemoryStream, GrowingPastTheLargestStreamIsRefusedAndChangesNothing)
{
    TMemoryStream stream = Holding("abc");
    try {
        stream.SetSize(2 * GiB);
        ADD_FAILURE() << "no error raised";
    } catch (const EStreamError& e) {
        EXPECT_EQ(e.Message(), "Stream too large (2147483648 bytes)");
    }
    // Seeking this far is allowed; the write is what fails, as 2 GiB - 2 plus 2 bytes ends at 2
    // GiB, one more than the largest size.
    stream.Seek(2 * GiB - 2, soBeginning);
    EXPECT_THROW(stream.Write("xy", 2), EStreamError);
    // Position plus count does not fit in 64 bits here, so a limit check that simply added them
    // would overflow instead of refusing.
    stream.Seek(INT64_MAX, soBeginning);
    EXPECT_THROW(stream.Write("x", 1), EStreamError);
    EXPECT_EQ(Contents(stream), "abc");
}

TEST(MemoryStream, ReadsReportShortCountsAtTheEnd)
{
    TMemoryStream stream = Holding("0123456789");
    char buffer[100];
    EXPECT_EQ(stream.Read(buffer, 4), 4);
    // Four of the ten bytes are gone, so a request for 100 returns the remaining 6 and puts them
    // at the start of the buffer.
    EXPECT_EQ(stream.Read(buffer, 100), 6);
    EXPECT_EQ(std::string(buffer, 6), "456789");
    EXPECT_EQ(stream.Read(buffer, 100), 0);
}

TEST(MemoryStream, PositionsOutsideTheDataReadNothing)
{
    TMemoryStream stream = Holding("abc");
    char buffer[3] = {};
    // Seek accepts a position before the start; reading and writing there then move 0 bytes and
    // raise nothing.
    stream.Seek(-2, soBeginning);
    EXPECT_EQ(stream.Read(buffer, 3), 0);
    EXPECT_EQ(stream.Write("x", 1), 0);
    stream.Seek(10, soBeginning);
    EXPECT_EQ(stream.Read(buffer, 3), 0);
    // Seeking past the end does not grow the stream; it takes a write or SetSize to do that.
    EXPECT_EQ(stream.Size(), 3);
}

TEST(MemoryStream, WritingPastTheEndFillsTheGapWithZeros)
{
    TMemoryStream stream = Holding("ab");
    // Two past the end of a 2-byte stream is position 4, so the write makes the size 5 and bytes 2
    // and 3 become the gap.
    stream.Seek(2, soEnd);
    stream.WriteBuffer("z", 1);
    EXPECT_EQ(Contents(stream), std::string("ab\0\0z", 5));
    EXPECT_EQ(stream.Position(), 5);
}

TEST(MemoryStream, SetSizeKeepsThePositionInsideTheData)
{
    TMemoryStream stream = Holding("0123456789");
    stream.SetPosition(8);
    // Position 8 would lie outside the 4 bytes left, so it is pulled back to the new end; growing
    // to 6 further down leaves position 1 alone.
    stream.SetSize(4);
    EXPECT_EQ(stream.Position(), 4);
    EXPECT_EQ(Contents(stream), "0123");
    stream.SetPosition(1);
    stream.SetSize(6);
    EXPECT_EQ(stream.Position(), 1);
    EXPECT_EQ(Contents(stream), std::string("0123\0\0", 6));
    EXPECT_THROW(stream.SetSize(-1), EStreamError);
}

TEST(MemoryStream, ReadBufferRaisesWhenShort)
{
    TMemoryStream stream = Holding("abc");
    char buffer[4];
    try {
        // Unlike Read, which returns a short count, ReadBuffer raises unless it gets every byte
        // asked for: 4 are wanted and 3 are there.
        stream.ReadBuffer(buffer, 4);
        FAIL() << "no error raised";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Stream read error");
    }
    stream.SetPosition(0);
    EXPECT_NO_THROW(stream.ReadBuffer(buffer, 0));
}

TEST(MemoryStream, CopyFromZeroTakesTheWholeSourceFromItsStart)
{
    TMemoryStream source = Holding("0123456789");
    // A count of 0 means the whole source, so this position must be ignored and all 10 bytes
    // copied.
    source.SetPosition(7);
    TMemoryStream dest;
    EXPECT_EQ(dest.CopyFrom(source, 0), 10);
    EXPECT_EQ(Contents(dest), "0123456789");
}

TEST(MemoryStream, CopyFromACountStartsAtTheSourcesPosition)
{
    TMemoryStream source = Holding("0123456789");
    source.SetPosition(2);
    TMemoryStream dest;
    EXPECT_EQ(dest.CopyFrom(source, 5), 5);
    EXPECT_EQ(Contents(dest), "23456");
    EXPECT_EQ(source.Position(), 7);
    EXPECT_THROW(dest.CopyFrom(source, 4), EReadError);  // only 3 left
    // A negative count is an error and is not taken as "everything" the way 0 is.
    EXPECT_THROW(dest.CopyFrom(source, -1), EReadError);
}

TEST(MemoryStream, CopyFromMovesLargeStreamsInChunks)
{
    std::string big(200000, '\0');
    // Steps of 7 pass through all 256 byte values before repeating, so data shifted by anything
    // but a multiple of 256 fails the comparison.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    TMemoryStream source = Holding(big);
    TMemoryStream dest;
    EXPECT_EQ(dest.CopyFrom(source, 0), 200000);
    EXPECT_EQ(Contents(dest), big);
}

TEST(MemoryStream, ClearEmptiesAndRewinds)
{
    TMemoryStream stream = Holding("abc");
    stream.SetPosition(2);
    stream.Clear();
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(stream.Position(), 0);
}

TEST(MemoryStream, SavesToAndLoadsFromFiles)
{
    testing_support::ScopedDrives drives;
    // The length is given because the bytes contain a zero, where a plain literal would end.
    TMemoryStream stream = Holding(std::string("GIF89a\0\xff", 8));
    stream.SaveToFile("c:\\logo.gif");
    EXPECT_EQ(testing_support::ReadHostFile(drives.Root() / "c" / "logo.gif"), std::string("GIF89a\0\xff", 8));

    TMemoryStream loaded;
    // Loads through a name in another case, which the path mapping resolves to logo.gif.
    loaded.LoadFromFile("c:\\LOGO.GIF");
    EXPECT_EQ(Contents(loaded), std::string("GIF89a\0\xff", 8));
    EXPECT_EQ(loaded.Position(), 0);
    EXPECT_THROW(loaded.LoadFromFile("c:\\missing.gif"), EFOpenError);
}

TEST(MemoryStream, LoadingAFileOfThreeGigabytesFailsBeforeReadingIt)
{
    testing_support::ScopedDrives drives;
    {
        // Sparse: the file takes no room on the disk.
        TFileStream file("c:\\huge.gif", fmCreate);
        // The inner scope closes the file before it is loaded; fmCreate shares nothing, so with
        // the file still open the load would fail as busy and not for its size.
        file.SetSize(3 * GiB);
    }
    TMemoryStream loaded;
    try {
        loaded.LoadFromFile("c:\\huge.gif");
        ADD_FAILURE() << "no error raised";
    } catch (const EStreamError& e) {
        EXPECT_EQ(e.Message(), "Stream too large (3221225472 bytes)");
    }
    EXPECT_EQ(loaded.Size(), 0);
}

TEST(MemoryStream, LoadingFailsWhileAWriterHasTheFileOpen)
{
    testing_support::ScopedDrives drives;
    testing_support::WriteHostFile(drives.Root() / "c" / "list.dat", "5\r\n");
    // The writer itself denies nothing, so the refusal comes from the loading side, which does not
    // accept a file that is open for writing.
    TFileStream writer("c:\\list.dat", fmOpenWrite | fmShareDenyNone);
    TMemoryStream loaded;
    EXPECT_THROW(loaded.LoadFromFile("c:\\list.dat"), EFOpenError);
}

}  // namespace

namespace {

// Repeats a to w every 23 bytes. As 23 divides no power of two, bytes displaced by a page or a
// block of such a size do not match.
std::string Pattern(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 23);
    return bytes;
}

// Read through the const side, which never takes a block of its own.
std::string Held(const TMemoryStream& stream, size_t size) { return std::string(stream.Memory(), size); }

struct TChange {
    const char* Name;
    void (*Apply)(TMemoryStream&);
};

// The changes work for any size of at least 6 bytes, the end of the write at position 3. With 40
// bytes, WritePastTheEnd writes at 45 and leaves a size of 46, while ShrinkThenGrow ends at 4 + 4
// + 7 = 15 whatever the size was.
const TChange Changes[] = {
    {"Write", [](TMemoryStream& s) { s.SetPosition(3), s.WriteBuffer("XYZ", 3); }},
    {"WritePastTheEnd", [](TMemoryStream& s) { s.Seek(5, soEnd), s.WriteBuffer("Q", 1); }},
    {"ShrinkThenGrow", [](TMemoryStream& s) { s.SetSize(4), s.SetSize(s.Size() + 4 + 7); }},
    {"WritableMemory", [](TMemoryStream& s) { s.Memory()[1] = '#'; }},
    {"Clear", [](TMemoryStream& s) { s.Clear(); }},
};

}  // namespace

class SharedBlock : public testing::TestWithParam<std::tuple<size_t, TChange>> {};

// A stream loaded from a memory stream holds the same bytes without a copy of its own; a
// change on either side must leave the other's bytes, size and position as they were.
TEST_P(SharedBlock, AChangeOnEitherSideLeavesTheOtherAsItWas)
{
    const auto [size, change] = GetParam();
    const std::string bytes = Pattern(size);
    for (const bool changeTheCopy : {true, false}) {
        TMemoryStream source = Holding(bytes), copy;
        // A position other than 0 shows that loading takes the source from its start; afterwards
        // the source stands at its end and the copy at 0.
        source.SetPosition(2);
        copy.LoadFromStream(source);
        EXPECT_EQ(source.Position(), static_cast<int64_t>(size));
        EXPECT_EQ(copy.Position(), 0);
        ASSERT_EQ(Held(copy, size), bytes);
        TMemoryStream& changed = changeTheCopy ? copy : source;
        TMemoryStream& kept = changeTheCopy ? source : copy;
        // Taken after the load, which moved the source, so that only the effect of the change is
        // measured.
        const int64_t keptPosition = kept.Position(), changedPosition = changed.Position();
        change.Apply(changed);
        EXPECT_EQ(kept.Size(), static_cast<int64_t>(size)) << change.Name;
        EXPECT_EQ(kept.Position(), keptPosition) << change.Name;
        EXPECT_EQ(Held(kept, size), bytes) << change.Name;
        // The changed side, against the same change on a stream that never shared.
        TMemoryStream alone = Holding(bytes);
        alone.SetPosition(changedPosition);
        change.Apply(alone);
        // Must hold before the bytes are compared, because Held reads as many bytes as it is told
        // to without checking the stream's size.
        ASSERT_EQ(changed.Size(), alone.Size()) << change.Name;
        EXPECT_EQ(Held(changed, static_cast<size_t>(changed.Size())), Held(alone, static_cast<size_t>(alone.Size())))
            << change.Name;
    }
}

// Small blocks come from the allocator, large ones are mapped from the system.
INSTANTIATE_TEST_SUITE_P(Sizes, SharedBlock,
                         testing::Combine(testing::Values(size_t{40}, size_t{3} << 20), testing::ValuesIn(Changes)),
                         [](const auto& info) {
                             // The threshold only tells the two sizes, 40 bytes and 3 MiB, apart;
                             // the names come out as WriteSmall, WriteMapped and so on.
                             return std::string(std::get<1>(info.param).Name) +
                                    (std::get<0>(info.param) > 1000 ? "Mapped" : "Small");
                         });

TEST(MemoryStream, BytesRegainedAfterShrinkingReadAsZeros)
{
    for (const size_t size : {size_t{64}, size_t{1} << 20}) {
        TMemoryStream stream = Holding(Pattern(size));
        // The old pattern may still lie in the block behind the new end, so growing again has to
        // give zeros there and not the former bytes.
        stream.SetSize(8);
        stream.SetSize(static_cast<int64_t>(size));
        EXPECT_EQ(Held(stream, size), Pattern(8) + std::string(size - 8, '\0')) << size;
        // Growing in place inside the block and then past it keeps the zeros.
        stream.SetSize(8);
        // Position size lies beyond the 8 bytes held, so for 64 the write fills bytes 8 to 63 with
        // zeros and puts "!" at 64.
        stream.Seek(static_cast<int64_t>(size), soBeginning);
        stream.WriteBuffer("!", 1);
        EXPECT_EQ(Held(stream, size + 1), Pattern(8) + std::string(size - 8, '\0') + "!") << size;
    }
}
