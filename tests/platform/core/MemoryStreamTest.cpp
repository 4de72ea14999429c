/*
 * Checks TMemoryStream's position and size rules, its copying between streams and its transfer to
 * and from files. Most tests start from Holding, which fills a stream and rewinds it, and then
 * compare the bytes through Contents. Read and Write report how much they moved, whereas
 * ReadBuffer and CopyFrom raise EReadError when the source runs short. The file tests work on
 * drives set up by ScopedDrives, which must exist before a path such as c:\logo.gif is used.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Exception.h"
#include "platform/FileStream.h"
#include "platform/MemoryStream.h"
#include "tests/support/TestSupport.h"

namespace {

// The size is passed along because the data may contain zero bytes, at which a plain C string
// would end.
std::string Contents(TMemoryStream& stream) { return std::string(stream.Memory(), static_cast<size_t>(stream.Size())); }

TMemoryStream Holding(const std::string& bytes)
{
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    // Writing leaves the position behind the last byte, so without this the first Read would
    // return 0.
    stream.SetPosition(0);
    return stream;
}

TEST(MemoryStream, ReadsReportShortCountsAtTheEnd)
{
    TMemoryStream stream = Holding("0123456789");
    char buffer[100];
    EXPECT_EQ(stream.Read(buffer, 4), 4);
    EXPECT_EQ(stream.Read(buffer, 100), 6);
    EXPECT_EQ(std::string(buffer, 6), "456789");
    EXPECT_EQ(stream.Read(buffer, 100), 0);
}

TEST(MemoryStream, PositionsOutsideTheDataReadNothing)
{
    TMemoryStream stream = Holding("abc");
    char buffer[3] = {};
    // Seeking before the start is accepted; it is the read and the write that then move nothing.
    stream.Seek(-2, soBeginning);
    EXPECT_EQ(stream.Read(buffer, 3), 0);
    EXPECT_EQ(stream.Write("x", 1), 0);
    stream.Seek(10, soBeginning);
    EXPECT_EQ(stream.Read(buffer, 3), 0);
    EXPECT_EQ(stream.Size(), 3);
}

TEST(MemoryStream, WritingPastTheEndFillsTheGapWithZeros)
{
    TMemoryStream stream = Holding("ab");
    // Two past the end of "ab" is position 4, so one written byte makes the size 5 and leaves
    // bytes 2 and 3 to be zeroed.
    stream.Seek(2, soEnd);
    stream.WriteBuffer("z", 1);
    EXPECT_EQ(Contents(stream), std::string("ab\0\0z", 5));
    EXPECT_EQ(stream.Position(), 5);
}

TEST(MemoryStream, SetSizeKeepsThePositionInsideTheData)
{
    TMemoryStream stream = Holding("0123456789");
    stream.SetPosition(8);
    // Position 8 would lie beyond the new size, so it is pulled back to 4. Position 1 further down
    // is still inside and stays.
    stream.SetSize(4);
    EXPECT_EQ(stream.Position(), 4);
    EXPECT_EQ(Contents(stream), "0123");
    stream.SetPosition(1);
    // Growing again must give zeros, not the "45" that stood there before the stream was cut.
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
        stream.ReadBuffer(buffer, 4);
        FAIL() << "no error raised";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Stream read error");
    }
    stream.SetPosition(0);
    // A count of zero can't come up short, so it does not raise.
    EXPECT_NO_THROW(stream.ReadBuffer(buffer, 0));
}

TEST(MemoryStream, CopyFromZeroTakesTheWholeSourceFromItsStart)
{
    TMemoryStream source = Holding("0123456789");
    source.SetPosition(7);
    TMemoryStream dest;
    // A count of 0 means the whole source: the position 7 set above is disregarded and all 10
    // bytes arrive.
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
    // The copy advances the source from 2 by 5, which leaves 3 bytes for the next call.
    EXPECT_EQ(source.Position(), 7);
    EXPECT_THROW(dest.CopyFrom(source, 4), EReadError);  // only 3 left
    EXPECT_THROW(dest.CopyFrom(source, -1), EReadError);
}

TEST(MemoryStream, CopyFromMovesLargeStreamsInChunks)
{
    std::string big(200000, '\0');
    // As 7 is odd, all 256 byte values occur before the pattern repeats, so a loss or shift of
    // fewer than 256 bytes shows up.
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
    TMemoryStream stream = Holding(std::string("GIF89a\0\xff", 8));
    stream.SaveToFile("c:\\logo.gif");
    // Drive c: is the directory c below Root(), so the saved file can be read back without going
    // through the stream code.
    EXPECT_EQ(testing_support::ReadHostFile(drives.Root() / "c" / "logo.gif"), std::string("GIF89a\0\xff", 8));

    TMemoryStream loaded;
    // The name is in capitals although the file was saved in lower case, so opening must disregard
    // case.
    loaded.LoadFromFile("c:\\LOGO.GIF");
    EXPECT_EQ(Contents(loaded), std::string("GIF89a\0\xff", 8));
    EXPECT_EQ(loaded.Position(), 0);
    EXPECT_THROW(loaded.LoadFromFile("c:\\missing.gif"), EFOpenError);
}

TEST(MemoryStream, LoadingFailsWhileAWriterHasTheFileOpen)
{
    testing_support::ScopedDrives drives;
    testing_support::WriteHostFile(drives.Root() / "c" / "list.dat", "5\r\n");
    // The writer itself denies nothing, so the refusal has to come from the way LoadFromFile opens
    // the file.
    TFileStream writer("c:\\list.dat", fmOpenWrite | fmShareDenyNone);
    TMemoryStream loaded;
    EXPECT_THROW(loaded.LoadFromFile("c:\\list.dat"), EFOpenError);
}

}  // namespace
