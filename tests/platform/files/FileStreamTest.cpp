/*
 * Checks the file stream from opening to closing: which modes and host entries it accepts, what
 * errors it raises, and how reading, writing, seeking and resizing move the position. The fixture
 * maps c: to a scratch root, so content can be written and read back by host path, past the
 * stream. Where a test looks at the file afterwards, the stream sits in an inner block and is
 * closed first.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/core/Exception.h"
#include "platform/files/FileStream.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using testing_support::ReadHostFile;
using testing_support::ScopedDrives;
using testing_support::WriteHostFile;

namespace {

class FileStream : public testing::Test {
protected:
    fs::path C(const std::string& relative) const { return drives.Root() / "c" / relative; }
    ScopedDrives drives;
};

// The message of the error of class E that opening path in mode raises, or "no error".
template <class E>
std::string OpenMessage(const std::string& path, uint16_t mode)
{
    // A stream that does open is closed again at the end of the lambda.
    return testing_support::MessageOf<E>([&] { TFileStream stream(path, mode); });
}

TEST_F(FileStream, CreateMakesOrEmptiesTheFile)
{
    {
        TFileStream stream("c:\\new.bin", fmCreate);
        stream.WriteBuffer("hello", 5);
    }
    EXPECT_EQ(ReadHostFile(C("new.bin")), "hello");
    {
        // The other spelling must find new.bin and empty it; a second file would leave hello in
        // the first, which the check after the block would show.
        TFileStream stream("c:\\NEW.bin", fmCreate);
        EXPECT_EQ(stream.Size(), 0);
    }
    EXPECT_EQ(ReadHostFile(C("new.bin")), "");
}

TEST_F(FileStream, OpenFailuresNameThePathAsGiven)
{
    fs::create_directories(C("sstemp"));
    // The message carries the system path as the caller wrote it, not the host path it was turned
    // into.
    EXPECT_EQ(OpenMessage<EFOpenError>("c:\\nope.txt", fmOpenRead), "Cannot open file c:\\nope.txt");
    // POSIX lets a folder be opened for reading, so a plain open would succeed here; the stream
    // has to refuse it itself.
    EXPECT_EQ(OpenMessage<EFOpenError>("c:\\sstemp", fmOpenRead | fmShareDenyNone), "Cannot open file c:\\sstemp");
    EXPECT_EQ(OpenMessage<EFCreateError>("c:\\nodir\\x.bin", fmCreate), "Cannot create file c:\\nodir\\x.bin");
    EXPECT_EQ(OpenMessage<EFCreateError>("c:\\sstemp", fmCreate), "Cannot create file c:\\sstemp");
}

TEST_F(FileStream, ANamedPipeIsRefusedAtOnceInsteadOfWaitingForAWriter)
{
    fs::create_directories(C(""));
    ASSERT_EQ(::mkfifo(C("pipe").c_str(), 0600), 0);
    // Opening a pipe for reading normally blocks until a writer comes, so without the refusal this
    // test would hang rather than fail.
    EXPECT_EQ(OpenMessage<EFOpenError>("c:\\pipe", fmOpenRead), "Cannot open file c:\\pipe");
    EXPECT_EQ(OpenMessage<EFOpenError>("c:\\pipe", fmOpenRead | fmShareDenyNone), "Cannot open file c:\\pipe");
    EXPECT_EQ(OpenMessage<EFCreateError>("c:\\pipe", fmCreate), "Cannot create file c:\\pipe");
}

TEST_F(FileStream, ADeviceStillReadsAndWritesAsItShould)
{
    // Drive z: leads to the host's root. The refusal of pipes must not spread to character devices
    // such as this one.
    TFileStream zero("z:\\dev\\zero", fmOpenRead | fmShareDenyNone);
    // Filled with ones, so that the zeros found afterwards must come from the read.
    char buffer[4] = {1, 1, 1, 1};
    EXPECT_EQ(zero.Read(buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), std::string(4, '\0'));
}

TEST_F(FileStream, UnknownModesAreRefused)
{
    WriteHostFile(C("f"), "x");
    // The file exists and can be read, so it is the mode value alone that causes the error.
    EXPECT_THROW(TFileStream("c:\\f", 0x0003), EFOpenError);
    EXPECT_THROW(TFileStream("c:\\f", fmOpenRead | 0x0050), EFOpenError);
}

TEST_F(FileStream, ReadOnlyFilesOpenForReadingOnly)
{
    WriteHostFile(C("locked.txt"), "keep");
    ASSERT_EQ(::chmod(C("locked.txt").c_str(), 0444), 0);
    EXPECT_NO_THROW(TFileStream("c:\\locked.txt", fmOpenRead));
    EXPECT_THROW(TFileStream("c:\\locked.txt", fmOpenReadWrite), EFOpenError);
    EXPECT_THROW(TFileStream("c:\\locked.txt", fmCreate), EFCreateError);
    // The refused create must not have emptied the file on its way to failing.
    EXPECT_EQ(ReadHostFile(C("locked.txt")), "keep");
}

TEST_F(FileStream, ReadsReportShortCountsAtTheEnd)
{
    WriteHostFile(C("Ten.bin"), "0123456789");
    TFileStream stream("c:\\ten.BIN", fmOpenRead);
    char buffer[100];
    EXPECT_EQ(stream.Read(buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    // Asked for 100 with 6 bytes left, Read gives 6; at the end it gives 0 and raises nothing.
    EXPECT_EQ(stream.Read(buffer, 100), 6);
    EXPECT_EQ(std::string(buffer, 6), "456789");
    EXPECT_EQ(stream.Read(buffer, 100), 0);
    EXPECT_EQ(stream.Size(), 10);
    EXPECT_EQ(stream.Position(), 10);
}

TEST_F(FileStream, ReadBufferRaisesWhenShort)
{
    WriteHostFile(C("three"), "abc");
    TFileStream stream("c:\\three", fmOpenRead);
    char buffer[4];
    // Caught by hand because EXPECT_THROW would check the class but not the message. FAIL covers
    // the case where nothing is raised.
    try {
        stream.ReadBuffer(buffer, 4);
        FAIL() << "no error raised";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Stream read error");
    }
}

TEST_F(FileStream, AccessTheModeDoesNotGrantRaises)
{
    WriteHostFile(C("f"), "abc");
    char buffer[3];
    // Both streams are open on the file at once, each with fmShareDenyNone. A transfer the mode
    // does not allow raises an error instead of returning a count of 0.
    TFileStream reader("c:\\f", fmOpenRead | fmShareDenyNone);
    EXPECT_THROW(reader.Write("x", 1), EWriteError);
    TFileStream writer("c:\\f", fmOpenWrite | fmShareDenyNone);
    EXPECT_THROW(writer.Read(buffer, 3), EReadError);
}

TEST_F(FileStream, SeekFromEachOrigin)
{
    WriteHostFile(C("f"), "0123456789");
    TFileStream stream("c:\\f", fmOpenRead);
    // With ten bytes: 3 from the start, then 3 + 2 = 5, then 10 - 1 = 9, where the read finds the
    // character 9.
    EXPECT_EQ(stream.Seek(3, soBeginning), 3);
    EXPECT_EQ(stream.Seek(2, soCurrent), 5);
    EXPECT_EQ(stream.Seek(-1, soEnd), 9);
    char c = 0;
    EXPECT_EQ(stream.Read(&c, 1), 1);
    EXPECT_EQ(c, '9');
    // A target before the start gives -1 and raises no error.
    EXPECT_EQ(stream.Seek(-1, soBeginning), -1);
}

TEST_F(FileStream, SetSizeCutsOrExtendsAndMovesToTheEnd)
{
    TFileStream stream("c:\\f", fmCreate);
    stream.WriteBuffer("0123456789", 10);
    stream.SetSize(4);
    EXPECT_EQ(stream.Size(), 4);
    // The position was 10, past the new end, and is now 4.
    EXPECT_EQ(stream.Position(), 4);
    stream.SetSize(6);
    stream.SetPosition(0);
    char buffer[6];
    stream.ReadBuffer(buffer, 6);
    // The two bytes gained by growing from 4 to 6 read as zeros. The length is given because the
    // literal holds NULs.
    EXPECT_EQ(std::string(buffer, 6), std::string("0123\0\0", 6));
    EXPECT_THROW(stream.SetSize(-1), EWriteError);
}

TEST_F(FileStream, SizesAndPositionsPastThirtyTwoBitsAreKept)
{
    // This is 5368709123, above 2^32; cut to 32 bits it would be 1073741827. The shift needs the
    // 64-bit operand, as an int would overflow.
    constexpr int64_t far = (int64_t{5} << 30) + 3;  // a sparse file, so no room is taken
    TFileStream stream("c:\\big.bin", fmCreate);
    stream.SetSize(far);
    EXPECT_EQ(stream.Size(), far);
    EXPECT_EQ(stream.Seek(-1, soEnd), far - 1);
    stream.WriteBuffer("z", 1);
    EXPECT_EQ(stream.Position(), far);
    stream.SetPosition(far - 2);
    char buffer[4] = {1, 1, 1, 1};
    // Two bytes before the end, a request for four gives two: a zero from the unwritten part and
    // the z just written.
    EXPECT_EQ(stream.Read(buffer, 4), 2);
    EXPECT_EQ(std::string(buffer, 2), std::string("\0z", 2));
}

TEST_F(FileStream, ReadWriteKeepsTheRestOfTheFile)
{
    WriteHostFile(C("f"), "abcdef");
    {
        // Opening for reading and writing does not empty the file, so only the bytes at offsets 2
        // and 3 change.
        TFileStream stream("c:\\f", fmOpenReadWrite);
        stream.SetPosition(2);
        stream.WriteBuffer("XY", 2);
    }
    EXPECT_EQ(ReadHostFile(C("f")), "abXYef");
}

}  // namespace
