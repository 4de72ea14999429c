// OpenArchive, the file list, the query operations and CloseArchive: results, failures and
// the events around them.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>

#include "archive/ZLBArchive.h"
#include "platform/core/Exception.h"
#include "platform/files/FileStream.h"
#include "tests/archive/ArchiveBuilder.h"
#include "tests/archive/ArchiveFixture.h"

using namespace archive_test;
using ZLIBArchive::TArchiveFileEntry;
using ZLIBArchive::TZLBArchive;

namespace {

// Shared by the tests in which the file list can't be read. The text differs from the CRC
// failure's, so a match also shows that the open got past the CRC check.
constexpr const char* ListError = "Unable to read archive file list";

using Lines = std::vector<std::string>;

class OpenArchive : public ArchiveTest {
protected:
    OpenArchive() { log.Attach(archive); }
    // Returns the text of the exception that opening these bytes raises, or "no error" when
    // nothing is thrown. The bytes go to the same test.pak on every call, so a loop can feed it
    // one broken archive after another.
    std::string OpenError(const std::string& bytes)
    {
        const std::string path = Put("test.pak", bytes);
        return MessageOf([&] { archive.OpenArchive(path); });
    }
    // The closed state shows in two ways: the name reads as empty without an error, while asking
    // for the count throws.
    void ExpectClosed()
    {
        EXPECT_EQ(archive.ArchiveName(), "");
        EXPECT_EQ(MessageOf([&] { archive.FileCount(); }), "No archive is currently open");
    }
    EventLog log;  // outlives the archive, whose destructor may still report
    TZLBArchive archive{nullptr};
};

// Names run from m0 to m9 and the contents from "a" to "j". At 532 bytes a record, ten of them
// come to 5,320 bytes, which is enough to push the unpacked list past one 4,096-byte chunk.
ArchiveBuilder TenRecords()
{
    ArchiveBuilder builder;
    for (int i = 0; i < 10; ++i) builder.AddStored("m" + std::to_string(i), std::string(1, char('a' + i)));
    return builder;
}

TEST_F(OpenArchive, EmptyPathReturnsFalseAndStaysClosed)
{
    EXPECT_FALSE(archive.OpenArchive(""));
    ExpectClosed();
    // A logged progress line is the message and then the percentage, so an empty message leaves
    // two spaces before the 0.
    EXPECT_EQ(log.lines, (Lines{"progress  0"}));
}

TEST_F(OpenArchive, PlainListEvents)
{
    ArchiveBuilder builder;
    builder.AddStored("a.txt", "abc");
    const std::string path = Put("plain.pak", builder.Build());
    EXPECT_TRUE(archive.OpenArchive(path));
    EXPECT_EQ(log.lines, (Lines{"progress  0", "opened", "progress c:\\plain.pak 0"}));
    EXPECT_EQ(archive.ArchiveName(), path);
}

// Ten records are 5,320 bytes: one chunk of 4,096 (77%) and the rest (100%).
TEST_F(OpenArchive, PackedListReportsEachChunk)
{
    const std::string path = Put("packed.pak", TenRecords().Build(1));
    archive.OpenArchive(path);
    // 4,096 of 5,320 is 76.99%, so the expected 77 depends on rounding; truncation would give 76.
    EXPECT_EQ(log.lines, (Lines{"progress  0", "progress Extracting archive registry 77",
                                "progress Extracting archive registry 100", "opened",
                                "progress c:\\packed.pak 0"}));
    ASSERT_EQ(archive.FileCount(), 10);
    TArchiveFileEntry entry;
    // Record 9 starts at byte 4,788, inside the second chunk. Its name comes out right only if
    // that chunk was placed directly behind the first.
    archive.GetFileEntry(9, entry);
    EXPECT_EQ(entry.FileName.Text(), "m9");
}

TEST_F(OpenArchive, ArchiveIsStillOpenWhenOpenedFires)
{
    ArchiveBuilder builder;
    builder.AddStored("a.txt", "abc");
    const std::string path = Put("held.pak", builder.Build());
    std::string seen;
    // Replaces the log's handler for this event. The second open is tried from inside the
    // callback, because the file is held only while OpenArchive runs.
    archive.OnArchiveOpened = [&](TObject* sender) {
        EXPECT_EQ(sender, &archive);
        seen = MessageOf([&] { TFileStream other(path, fmOpenRead | fmShareDenyNone); });
    };
    archive.OpenArchive(path);
    EXPECT_EQ(seen, "Cannot open file c:\\held.pak");
    // The same open succeeds once OpenArchive has returned: the archive still counts as open, but
    // no longer keeps the file locked.
    EXPECT_EQ(MessageOf([&] { TFileStream other(path, fmOpenRead | fmShareDenyNone); }), "no error");
}

TEST_F(OpenArchive, MissingFile)
{
    EXPECT_EQ(MessageOf([&] { archive.OpenArchive("c:\\missing.pak"); }), "Archive file not found");
    ExpectClosed();
    EXPECT_EQ(log.lines, (Lines{"progress  0"}));
}

TEST_F(OpenArchive, DirectoryIsNotAnArchive)
{
    std::filesystem::create_directories(C("folder.pak"));
    EXPECT_EQ(MessageOf([&] { archive.OpenArchive("c:\\folder.pak"); }), "Archive file not found");
}

TEST_F(OpenArchive, FileHeldByAnotherOpener)
{
    const std::string path = Put("busy.pak", "");
    // The exclusive holder stays alive until the test ends. The file can be empty because the open
    // has to fail before any content matters.
    TFileStream holder(path, fmOpenRead | fmShareExclusive);
    EXPECT_EQ(MessageOf([&] { archive.OpenArchive(path); }), "Unable to open file (c:\\busy.pak)");
    ExpectClosed();
}

TEST_F(OpenArchive, CRCMismatchClosesWithoutFurtherEvents)
{
    ArchiveBuilder builder;
    builder.AddStored("a.txt", "abc");
    std::string bytes = builder.Build();
    // Changes a byte in front of the trailer and leaves the stored CRC as it was, so the two no
    // longer agree.
    bytes[1] = 'X';
    EXPECT_EQ(OpenError(bytes), "The archive file appears to be corrupted");
    ExpectClosed();
    EXPECT_EQ(log.lines, (Lines{"progress  0"}));
}

struct BrokenList {
    const char* what;
    std::string bytes;
};

// Overwrites a 32-bit field of the 36-byte trailer that ends the archive. Offsets used here are 0
// for the CRC, 4 for the record count, 12 for the packed list size and 16 for the packed flag. The
// CRC is redone last, so that a body the caller has altered gets as far as the list reader instead
// of failing as corrupted.
std::string WithTrailerField(std::string bytes, size_t field, uint32_t value)
{
    PutU32(bytes, bytes.size() - 36 + field, value);
    FixArchiveCrc(bytes);
    return bytes;
}

std::vector<BrokenList> BrokenLists()
{
    ArchiveBuilder one;
    one.AddStored("a.txt", "abc");
    const std::string packed = TenRecords().Build(1);
    const auto packedSize = GetU32(packed, packed.size() - 36 + 12);

    // A zlib stream that holds only four records, stated as ten.
    ArchiveBuilder four;
    for (int i = 0; i < 4; ++i) four.AddStored("m" + std::to_string(i), "x");
    // The stream is intact but unpacks to 4 × 532 = 2,128 bytes, where the stated count calls for
    // 5,320.
    const std::string shortList = four.Build(1, 10);

    // The list stream cut short: the archive's list region ends after half of the stream.
    std::string cut = packed;
    // Removes the tail of the stream, which sits directly before the trailer. The size field is
    // then lowered to match: an odd size of 101 loses 50 bytes and keeps 51, so the region is
    // consistent and only the zlib data is incomplete.
    cut.erase(cut.size() - 36 - packedSize / 2, packedSize / 2);
    cut = WithTrailerField(cut, 12, packedSize - packedSize / 2);

    // The plain list's bytes, declared packed: record bytes are no zlib header.
    std::string notZlib = one.Build();
    notZlib[notZlib.size() - 36 + 16] = 1;
    // 532 is the length of the single plain record, so the declared region covers exactly that
    // record.
    notZlib = WithTrailerField(notZlib, 12, 532);

    // The numbers sit at limits. A packed size equal to the whole file puts the list's start at
    // -36, since the trailer takes 36 bytes as well. 4,036,624 records of 532 bytes make
    // 2,147,483,968 bytes, the first count whose total no longer fits a signed 32-bit integer; one
    // record fewer still fits.
    return {
        {"plain list longer than the file", WithTrailerField(one.Build(), 4, 2)},
        {"plain list of INT32_MAX records", WithTrailerField(one.Build(), 4, INT32_MAX)},
        {"packed list starts before the file", WithTrailerField(packed, 12, static_cast<uint32_t>(packed.size()))},
        {"packed list of negative size", WithTrailerField(packed, 12, static_cast<uint32_t>(-1))},
        {"packed list states 2 GiB of records", WithTrailerField(packed, 4, 4036624)},
        {"packed list inflates to fewer records", shortList},
        {"packed list cut short", cut},
        {"packed list is not zlib data", notZlib},
    };
}

TEST_F(OpenArchive, UnreadableFileListFailsAndCloses)
{
    for (const BrokenList& broken : BrokenLists()) {
        // The archive object and its log are reused, so events of the previous case must go first.
        // This also checks that a failed open leaves the object fit for another try.
        log.lines.clear();
        EXPECT_EQ(OpenError(broken.bytes), ListError) << broken.what;
        ExpectClosed();
        ASSERT_FALSE(log.lines.empty());
        // Only the last event is compared, because a packed list may report chunks before it
        // fails.
        EXPECT_EQ(log.lines.back(), "progress  0") << broken.what;
        EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "opened"), 0) << broken.what;
    }
}

TEST_F(OpenArchive, PresetDictionaryIsRefused)
{
    // Built by hand as just a packed list and a trailer, with no file data in front.
    std::string list;
    for (int i = 0; i < 2; ++i) list += RecordBytes({"a", "", 0, 0, 0, 1, ""});
    z_stream z{};
    ASSERT_EQ(deflateInit(&z, 6), Z_OK);
    const char dictionary[] = "dictionary";
    // Must come before the first deflate call. It marks the zlib header as needing a dictionary,
    // so inflate stops and asks for one instead of producing data.
    deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(dictionary), sizeof dictionary);
    std::string stream(2000, '\0');
    z.next_in = reinterpret_cast<Bytef*>(list.data());
    z.avail_in = static_cast<uInt>(list.size());
    z.next_out = reinterpret_cast<Bytef*>(stream.data());
    z.avail_out = static_cast<uInt>(stream.size());
    // A single call has to finish the stream, which the 2,000-byte buffer leaves ample room for.
    ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    stream.resize(z.total_out);
    deflateEnd(&z);
    std::string trailer(36, '\0');
    PutU32(trailer, 4, 2);
    PutU32(trailer, 12, static_cast<uint32_t>(stream.size()));
    trailer[16] = 1;
    // The CRC covers what precedes the trailer, here the stream alone.
    PutU32(trailer, 0, Crc32(stream));
    EXPECT_EQ(OpenError(stream + trailer), ListError);
}

TEST_F(OpenArchive, HandlerErrorsDuringTheListBecomeListErrors)
{
    const std::string path = Put("packed.pak", TenRecords().Build(1));
    archive.OnArchiveOpened = [](TObject*) { throw Exception("handler says no"); };
    EXPECT_EQ(MessageOf([&] { archive.OpenArchive(path); }), ListError);
    ExpectClosed();

    archive.OnArchiveOpened = nullptr;
    archive.OnProgress = [](const std::string& msg, int) {
        // Throws for this message only. The opening report has an empty message and lies outside
        // the list step, where an exception would reach the caller unchanged.
        if (msg == "Extracting archive registry") throw Exception("handler says no");
    };
    EXPECT_EQ(MessageOf([&] { archive.OpenArchive(path); }), ListError);
    ExpectClosed();
}

TEST_F(OpenArchive, HandlerErrorsOutsideTheListReachTheCaller)
{
    ArchiveBuilder builder;
    builder.AddStored("a.txt", "abc");
    const std::string path = Put("a.pak", builder.Build());
    archive.OnProgress = [&](const std::string& msg, int) {
        if (msg.empty()) throw Exception("first report");
    };
    EXPECT_EQ(MessageOf([&] { archive.OpenArchive(path); }), "first report");

    archive.OnProgress = [&](const std::string& msg, int) {
        if (msg == path) throw Exception("final report");
    };
    EXPECT_EQ(MessageOf([&] { archive.OpenArchive(path); }), "final report");
    // The last report comes after the open has completed, so its exception doesn't undo it: name
    // and list remain usable.
    EXPECT_EQ(archive.ArchiveName(), path);
    EXPECT_EQ(archive.FileCount(), 1);
}

TEST_F(OpenArchive, SecondOpenClosesTheFirstEvenWhenItFails)
{
    ArchiveBuilder builder;
    builder.AddStored("a.txt", "abc");
    archive.OpenArchive(Put("first.pak", builder.Build()));
    log.lines.clear();
    EXPECT_EQ(MessageOf([&] { archive.OpenArchive("c:\\missing.pak"); }), "Archive file not found");
    // Closing the first archive and starting the second open give one report between them, and the
    // failure adds none.
    EXPECT_EQ(log.lines, (Lines{"progress  0"}));
    ExpectClosed();
}

TEST_F(OpenArchive, EntryIndexMustBeInRange)
{
    TArchiveFileEntry entry;
    // With nothing open even index 0 is out of bounds; the error is the index one, not the "No
    // archive" message that FileCount gives.
    for (int index : {-1, 0, 1}) EXPECT_EQ(MessageOf([&] { archive.GetFileEntry(index, entry); }), "Index out of bounds");
    archive.OpenArchive(Put("ten.pak", TenRecords().Build()));
    for (int index : {-1, 10}) EXPECT_EQ(MessageOf([&] { archive.GetFileEntry(index, entry); }), "Index out of bounds");
    EXPECT_EQ(MessageOf([&] { archive.GetFileEntry(0, entry); }), "no error");
}

TEST_F(OpenArchive, CloseReportsEvenWhenNothingIsOpen)
{
    archive.CloseArchive();
    archive.OpenArchive(Put("ten.pak", TenRecords().Build()));
    archive.CloseArchive();
    EXPECT_EQ(log.lines.back(), "progress  0");
    ExpectClosed();
    EXPECT_EQ(log.lines.front(), "progress  0");
}

TEST_F(OpenArchive, DestructorClosesAnOpenArchive)
{
    EventLog events;
    {
        TZLBArchive open(nullptr);
        open.OpenArchive(Put("ten.pak", TenRecords().Build()));
        // Attached after the open, so that the log holds only what the destructor reports.
        events.Attach(open);
    }
    EXPECT_EQ(events.lines, (Lines{"progress  0"}));
    {
        TZLBArchive closed(nullptr);
        events.Attach(closed);
    }
    // Still one line: destroying an archive that was not opened reports nothing, unlike an
    // explicit CloseArchive.
    EXPECT_EQ(events.lines.size(), 1u);
}

}  // namespace
