// Byte-level archives: what the reader accepts, how it reads each field, and what it rejects.
#include <gtest/gtest.h>

#include <cstring>

#include "archive/ZLBArchive.h"
#include "platform/core/Exception.h"
#include "tests/archive/ArchiveBuilder.h"
#include "tests/archive/ArchiveFixture.h"

using namespace archive_test;
using ZLIBArchive::TArchiveFileEntry;
using ZLIBArchive::TZLBArchive;

namespace {

constexpr const char* Corrupted = "The archive file appears to be corrupted";

// The smallest archive with one member: a.txt holding "abc", stored, with a plain file list.
std::string SmallestArchive()
{
    // 3 content bytes, a 532-byte record and a 36-byte trailer make 571. The record starts at 3
    // and the trailer at 535, so a field lies at one of these plus its own offset: FileSize at 3 +
    // 512 = 515.
    std::string bytes(571, '\0');
    bytes.replace(0, 3, "abc");      // 0-2     content
    bytes[3] = 5;                     // 3       FileName length
    bytes.replace(4, 5, "a.txt");    // 4-8     FileName characters
                                      // 259     FilePath length 0
    PutU32(bytes, 515, 3);            // 515-518 FileSize
    PutU32(bytes, 523, 0);            // 523-526 DataOffset
    PutU32(bytes, 527, Crc32("abc")); // 527-530 FileCRC
    bytes[531] = 1;                   // 531     Stored
    PutU32(bytes, 539, 1);            // 539-542 EntryCount; RegistryPacked at 551 stays 0
    // Has to come after the writes to bytes 0-534, since it covers them all. EntryCount at 539 is
    // part of the trailer and does not enter the sum.
    PutU32(bytes, 535, Crc32(bytes.substr(0, 535)));  // 535-538 ArchiveCRC over 0-534
    return bytes;
}

class ArchiveFormat : public ArchiveTest {
protected:
    // Opens bytes as c:\test.pak and extracts into c:\out\; returns the member count.
    int OpenAndExtract(const std::string& bytes)
    {
        archive.OpenArchive(Put("test.pak", bytes));
        const int count = archive.FileCount();
        archive.ExtractAll("c:\\out\\");
        return count;
    }
    TZLBArchive archive{nullptr};
};

TEST_F(ArchiveFormat, SmallestArchiveHoldsOneStoredMember)
{
    const std::string bytes = SmallestArchive();
    ASSERT_TRUE(archive.OpenArchive(Put("small.pak", bytes)));
    ASSERT_EQ(archive.FileCount(), 1);
    TArchiveFileEntry entry;
    archive.GetFileEntry(0, entry);
    EXPECT_EQ(entry.FileName.Text(), "a.txt");
    EXPECT_EQ(entry.FilePath.Text(), "");
    EXPECT_EQ(entry.FileSize, 3);
    EXPECT_EQ(entry.DataOffset, 0);
    EXPECT_EQ(entry.FileCRC, Crc32("abc"));
    EXPECT_EQ(entry.Stored, 1);
    // The record is the file's bytes 3-534, field for field.
    EXPECT_EQ(std::memcmp(&entry, bytes.data() + 3, sizeof entry), 0);
    // From here on the extracted bytes are also compared with FileCRC, so a wrong CRC field in the
    // hand-made record would fail the extraction.
    archive.SetCheckCRC(true);
    archive.ExtractAll("c:\\out\\");
    EXPECT_EQ(Read("out/a.txt"), "abc");
}

TEST_F(ArchiveFormat, EmptyFileIsAnArchiveWithoutMembers)
{
    EXPECT_EQ(OpenAndExtract(""), 0);
    EXPECT_FALSE(Exists("out"));  // directories are made per member
}

TEST_F(ArchiveFormat, NoMembersWhenEntryCountIsZeroOrNegative)
{
    // There is data but no record, so a count read as unsigned would send the reader after records
    // that do not exist: -1 would become 4294967295.
    for (int32_t count : {0, -1, INT32_MIN}) {
        ArchiveBuilder builder;
        builder.AddData("unreferenced bytes");
        EXPECT_EQ(OpenAndExtract(builder.Build(0, count)), 0) << count;
    }
}

TEST_F(ArchiveFormat, FileTooShortForATrailerIsCorrupted)
{
    // These lengths lie between the empty file, which is accepted, and 36 bytes, the shortest file
    // with room for a trailer.
    for (size_t size : {1, 2, 35}) {
        const std::string bytes(size, '\0');
        EXPECT_EQ(MessageOf([&] { archive.OpenArchive(Put("short.pak", bytes)); }), Corrupted) << size;
        EXPECT_EQ(archive.ArchiveName(), "");
    }
}

TEST_F(ArchiveFormat, UnreadTrailerBytesMayHoldAnything)
{
    ArchiveBuilder builder;
    builder.AddStored("a.txt", "abc");
    std::string bytes = builder.Build();
    const size_t trailer = bytes.size() - 36;
    // 8 and 11 lie between EntryCount at 4 and the packed size at 12; 17 and 35 come after the
    // packed byte at 16. The CRC covers nothing in the trailer, so it needs no repair.
    for (size_t i : {8, 11, 17, 35}) bytes[trailer + i] = '\x5A';
    EXPECT_EQ(OpenAndExtract(bytes), 1);
    EXPECT_EQ(Read("out/a.txt"), "abc");
}

// Every byte before the trailer is covered, the unread ones and those of unreferenced data too.
TEST_F(ArchiveFormat, ChangedByteBeforeTrailerIsCorruptedUntilTheCRCMatches)
{
    ArchiveBuilder builder;
    builder.AddData("gap");
    builder.AddStored("a.txt", "abc");
    const std::string original = builder.Build();
    // "gap" and "abc" take three bytes each, so the only record starts at 6.
    const size_t record = 6;
    // In order: unreferenced data, member content, the four bytes between the size and offset
    // fields, a byte after Stored, and the path field beyond its zero length.
    for (size_t at : {size_t{0}, size_t{4}, record + 516, record + 529, record + 300}) {
        std::string bytes = original;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x40);
        EXPECT_EQ(MessageOf([&] { archive.OpenArchive(Put("bad.pak", bytes)); }), Corrupted) << at;
        // Opening compares ArchiveCRC but not the members' own CRCs: with byte 4 flipped the
        // content no longer fits its FileCRC, and the archive still opens.
        FixArchiveCrc(bytes);
        EXPECT_TRUE(archive.OpenArchive(Put("fixed.pak", bytes))) << at;
    }
}

TEST_F(ArchiveFormat, NameIsCutAtItsLengthByte)
{
    ArchiveBuilder builder;
    // The field then reads "abcdefjunk" under a length byte of 3, so a reader that ignored the
    // length would make a different file name.
    builder.AddStored("abc", "content").nameTail = "defjunk";
    EXPECT_EQ(OpenAndExtract(builder.Build()), 1);
    EXPECT_EQ(Read("out/abc"), "content");
    EXPECT_FALSE(Exists("out/abcdef"));
}

TEST_F(ArchiveFormat, AnyNonzeroStoredByteMeansRawContent)
{
    for (uint8_t stored : {1, 2, 255}) {
        ArchiveBuilder builder;
        builder.AddStored("raw.bin", "not a zlib stream", stored);
        OpenAndExtract(builder.Build());
        EXPECT_EQ(Read("out/raw.bin"), "not a zlib stream") << int{stored};
    }
}

TEST_F(ArchiveFormat, AnyNonzeroRegistryPackedByteMeansCompressedList)
{
    for (uint8_t packed : {1, 2, 255}) {
        ArchiveBuilder builder;
        builder.AddDeflated("a.txt", "packed list member");
        EXPECT_EQ(OpenAndExtract(builder.Build(packed)), 1) << int{packed};
        EXPECT_EQ(Read("out/a.txt"), "packed list member");
    }
}

TEST_F(ArchiveFormat, MemberIsCutAtItsFileSize)
{
    ArchiveBuilder builder;
    // The size is lowered after the CRC was taken over all 10004 bytes, so the CRC no longer fits
    // the cut member. CRC checking is not turned on here.
    builder.AddDeflated("a.txt", std::string(10000, 'x') + "tail").size = 10000;
    builder.AddStored("b.txt", "abcdef").size = 2;
    OpenAndExtract(builder.Build());
    EXPECT_EQ(Read("out/a.txt"), std::string(10000, 'x'));
    EXPECT_EQ(Read("out/b.txt"), "ab");
}

TEST_F(ArchiveFormat, RecordsMayShareTheirData)
{
    ArchiveBuilder builder;
    const Record& first = builder.AddDeflated("one.txt", "shared content");
    // The copy is made before AddRecord, because adding a record may move the vector's storage and
    // leave first dangling. With the offset copied, both records point at one stream.
    Record second = first;
    second.name = "two.txt";
    builder.AddRecord(second);
    OpenAndExtract(builder.Build());
    EXPECT_EQ(Read("out/one.txt"), "shared content");
    EXPECT_EQ(Read("out/two.txt"), "shared content");
}

TEST_F(ArchiveFormat, EmptyMemberIgnoresItsDataOffset)
{
    for (int32_t offset : {0, -7, 999999}) {
        for (int32_t size : {0, -1}) {
            ArchiveBuilder builder;
            // Stored is 0 and the data area is empty, so an attempt to inflate this member would
            // fail. The file has to be made without reading anything.
            builder.AddRecord({"empty.txt", "", size, offset, 0, 0, ""});
            // The CRC-32 of no bytes is 0, which is what the record states, so the check passes
            // for both sizes.
            archive.SetCheckCRC(true);
            EXPECT_EQ(OpenAndExtract(builder.Build()), 1);
            EXPECT_TRUE(Exists("out/empty.txt"));
            EXPECT_EQ(Read("out/empty.txt"), "") << offset << " " << size;
        }
    }
}

TEST_F(ArchiveFormat, MembersNeedNotFollowRecordOrder)
{
    ArchiveBuilder builder;
    // The data of record 1 lies behind that of record 2, so the reader has to go by DataOffset and
    // cannot read straight on from member to member.
    const int32_t second = builder.AddData(Deflate("second"));
    const int32_t first = builder.AddData("first");
    builder.AddRecord({"1.txt", "", 5, first, Crc32("first"), 1, ""});
    builder.AddRecord({"2.txt", "", 6, second, Crc32("second"), 0, ""});
    archive.SetCheckCRC(true);
    OpenAndExtract(builder.Build(1));
    EXPECT_EQ(Read("out/1.txt"), "first");
    EXPECT_EQ(Read("out/2.txt"), "second");
}

}  // namespace
