// TZLBArchive as a component: CRC of streams, published properties, creation by class name,
// ownership, and the two file helpers.
#include <gtest/gtest.h>

#include <filesystem>

#include "archive/ZLBArchive.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/StringList.h"
#include "platform/files/FileFunctions.h"
#include "platform/files/HostPath.h"
#include "platform/files/MemoryStream.h"
#include "tests/archive/ArchiveBuilder.h"
#include "tests/archive/ArchiveFixture.h"

using namespace archive_test;
using namespace ZLIBArchive;

namespace {

// Opens the protected operations to the tests.
class TProbe : public TZLBArchive {
public:
    // A null owner leaves the probe a plain local that frees itself at the end of the test.
    TProbe() : TZLBArchive(nullptr) {}
    using TZLBArchive::StreamCRC;
};

// The stream is returned without a rewind, so a test that depends on the position sets it itself.
TMemoryStream StreamOf(const std::string& bytes)
{
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    return stream;
}

TEST(StreamCRC, KnownValues)
{
    TProbe probe;
    TMemoryStream digits = StreamOf("123456789");
    // The second argument counts the bytes at the end of the stream to leave out; 0 covers all
    // nine digits, whose CRC-32 is this well-known check value.
    EXPECT_EQ(probe.StreamCRC(digits, 0), 0xCBF43926u);
    TMemoryStream empty;
    EXPECT_EQ(probe.StreamCRC(empty, 0), 0u);
    // More left out than there is: no bytes, so 0.
    EXPECT_EQ(probe.StreamCRC(digits, 36), 0u);
}

// Streams of a few hundred kilobytes are read in several large blocks.
TEST(StreamCRC, AgreesWithZlibAcrossLargeReads)
{
    TProbe probe;
    std::string bytes;
    // The unsigned factor makes the product wrap modulo 2^32, and the shift brings higher bits
    // into the byte kept. The data is therefore irregular enough that a block skipped, repeated or
    // swapped would change the CRC.
    for (int i = 0; i < 600000; ++i) bytes += static_cast<char>((i * 2654435761u) >> 13);
    // The sizes sit one below, at and one above 262144, then at twice that and at a length that is
    // no multiple of it.
    for (size_t size : {262143, 262144, 262145, 524288, 600000}) {
        TMemoryStream stream = StreamOf(bytes.substr(0, size));
        // The tail moves the end of the covered range too: 262145 bytes with a tail of 1 cover
        // exactly 262144, and with 36 they stop short of it.
        for (int64_t tail : {0, 1, 36}) {
            EXPECT_EQ(probe.StreamCRC(stream, tail), Crc32(bytes.substr(0, size - static_cast<size_t>(tail))))
                << size << " " << tail;
        }
    }
}

TEST(StreamCRC, AgreesWithZlibAtEveryLengthAndKeepsThePosition)
{
    TProbe probe;
    std::string bytes;
    for (int i = 0; i < 25000; ++i) bytes += static_cast<char>((i * 131) ^ (i >> 7));
    // These lengths straddle 8 and 10240, and 25000 leaves a partial block after two of 10240.
    for (size_t size : {1, 7, 8, 9, 15, 10239, 10240, 10241, 25000}) {
        TMemoryStream stream = StreamOf(bytes.substr(0, size));
        // Starting halfway proves two things: the CRC still covers the stream from its first byte,
        // and the position is put back afterwards. A stream of 7 bytes starts, and must end, at 3.
        stream.SetPosition(static_cast<int64_t>(size / 2));
        for (int64_t tail : {0, 3}) {
            // The comparison keeps the unsigned subtraction from wrapping. With size 1 and tail 3
            // the result would be huge and substr would return all 25000 bytes, where an empty
            // range is expected.
            const size_t covered = size > static_cast<size_t>(tail) ? size - tail : 0;
            EXPECT_EQ(probe.StreamCRC(stream, tail), Crc32(bytes.substr(0, covered))) << size << " " << tail;
            EXPECT_EQ(stream.Position(), static_cast<int64_t>(size / 2));
        }
    }
}

TEST(ZLBArchiveComponent, StartsClosedWithItsDefaults)
{
    TZLBArchive archive(nullptr);
    EXPECT_EQ(archive.ArchiveName(), "");
    EXPECT_EQ(archive.CompressionLevel(), fcDefault);
    EXPECT_FALSE(archive.ExtractWithPath());
    EXPECT_FALSE(archive.CheckCRC());
    EXPECT_FALSE(archive.SavePaths());
    EXPECT_FALSE(archive.RecursePaths());
    // A property may have no Stored predicate, so the pointer is tested before the call.
    for (const TPropInfo* p : archive.ClassInfo().Properties())
        EXPECT_FALSE(p->Stored && p->Stored(archive)) << p->Name << " is stored at its default";
}

TEST(ZLBArchiveComponent, PublishedInTheirOrder)
{
    std::vector<std::string> names;
    for (const TPropInfo* p : TZLBArchive::StaticClassInfo().Properties())
        if (p->Name != "Name" && p->Name != "Tag") names.push_back(p->Name);
    // Comparing whole vectors checks order and number as well as names, so a property added,
    // dropped or moved fails here.
    EXPECT_EQ(names, (std::vector<std::string>{"CompressionLevel", "ExtractWithPath", "CheckCRC", "SavePaths",
                                               "RecursePaths", "OnReplaceFile", "OnFileExtracted",
                                               "OnArchiveOpened", "OnStreamExtracted", "OnErrorLogged",
                                               "OnProgress"}));
}

TEST(ZLBArchiveComponent, StoredLayoutCanCreateAndSetIt)
{
    TComponent owner(nullptr);
    const TClassInfo* info = TClassInfo::Find("TZLBArchive");
    ASSERT_NE(info, nullptr);
    // The lookup by name must give the very same object as the static accessor, not an equal copy.
    ASSERT_EQ(info, &TZLBArchive::StaticClassInfo());
    // The owner passed to Create releases the archive, so the test must not delete it.
    auto* archive = dynamic_cast<TZLBArchive*>(info->Create(&owner));
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->Owner(), &owner);
    // Both the enumeration and the boolean are set from identifiers, as text would name them, and
    // the typed getters below show that they were converted.
    info->FindProperty("CompressionLevel")->Set(*archive, TLayoutValue::OfIdent("fcFastest"), &owner);
    info->FindProperty("CheckCRC")->Set(*archive, TLayoutValue::OfIdent("True"), &owner);
    EXPECT_EQ(archive->CompressionLevel(), fcFastest);
    EXPECT_TRUE(archive->CheckCRC());
    const TPropInfo* level = info->FindProperty("CompressionLevel");
    // The counterpart of the defaults test: once the level differs from fcDefault it counts as
    // stored, and Get returns the identifier that was set.
    EXPECT_TRUE(level->Stored(*archive));
    EXPECT_EQ(level->Get(*archive), TLayoutValue::OfIdent("fcFastest"));
}

class ArchiveOwnership : public ArchiveTest {};

TEST_F(ArchiveOwnership, OwnerReleasesAnOpenArchive)
{
    ArchiveBuilder builder;
    builder.AddStored("a.txt", "abc");
    const std::string path = Put("a.pak", builder.Build());
    // Declared outside the block because the handler still writes to it while the owner is being
    // destroyed.
    std::vector<std::string> events;
    {
        TComponent owner(nullptr);
        auto* archive = new TZLBArchive(&owner);
        archive->OpenArchive(path);
        // Set after OpenArchive, so nothing reported while opening is recorded. The single "|0",
        // an empty message with progress 0, comes from the release at the end of the block.
        archive->OnProgress = [&](const std::string& msg, int p) { events.push_back(msg + "|" + std::to_string(p)); };
    }
    EXPECT_EQ(events, (std::vector<std::string>{"|0"}));
}

TEST_F(ArchiveOwnership, MakeTempFileNameCreatesAnEmptyZLBFile)
{
    TZLBArchive archive(nullptr);
    const std::string first = archive.MakeTempFileName();
    // The second call is made while the first file still exists, so the names have to differ.
    const std::string second = archive.MakeTempFileName();
    EXPECT_NE(first, second);
    for (const std::string& name : {first, second}) {
        const std::filesystem::path host = HostPath(name);
        EXPECT_TRUE(host.filename().string().starts_with("ZLB")) << name;
        EXPECT_EQ(host.parent_path(), HostPath(GetTempDirectory()));
        EXPECT_TRUE(std::filesystem::is_regular_file(host));
        EXPECT_EQ(std::filesystem::file_size(host), 0u);
        // The files are real ones in the temporary directory, and the test removes them itself.
        std::filesystem::remove(host);
    }
}

class CollectFiles : public ArchiveTest {
protected:
    // The files are created out of alphabetical order, so the sorted lists expected below cannot
    // come from creation order.
    CollectFiles()
    {
        Put("tree/b.txt", "");
        Put("tree/a.txt", "");
        Put("tree/sub/c.txt", "");
        Put("tree/sub/deeper/d.txt", "");
        Put("tree/.hidden", "");
    }
    std::vector<std::string> Collect(bool recurse, bool savePaths, const std::string& dir = "c:\\tree\\")
    {
        TZLBArchive archive(nullptr);
        archive.SetRecursePaths(recurse);
        archive.SetSavePaths(savePaths);
        TStringList files;
        // An entry already in the list shows that CollectFiles appends and does not clear it
        // first.
        files.Add("kept");
        archive.CollectFiles(dir, files);
        std::vector<std::string> out;
        for (int i = 0; i < files.Count(); ++i) out.push_back(files[i]);
        return out;
    }
};

TEST_F(CollectFiles, FilesOnly)
{
    // The dot sorts before the letters, so .hidden comes first. With both switches off, sub leaves
    // no trace.
    EXPECT_EQ(Collect(false, false),
              (std::vector<std::string>{"kept", "c:\\tree\\.hidden", "c:\\tree\\a.txt", "c:\\tree\\b.txt"}));
}

TEST_F(CollectFiles, SubdirectoryEntriesComeFirst)
{
    // In each directory the contents of its subdirectories come first, then its own files, then
    // the names of those subdirectories. So d.txt precedes c.txt, "deeper" follows c.txt, and
    // "sub" closes the list. The directory is passed without its final backslash and the paths
    // come out the same.
    EXPECT_EQ(Collect(true, true, "c:\\tree"),
              (std::vector<std::string>{"kept", "c:\\tree\\sub\\deeper\\d.txt", "c:\\tree\\sub\\c.txt",
                                        "c:\\tree\\sub\\deeper", "c:\\tree\\.hidden", "c:\\tree\\a.txt",
                                        "c:\\tree\\b.txt", "c:\\tree\\sub"}));
    EXPECT_EQ(Collect(true, false),
              (std::vector<std::string>{"kept", "c:\\tree\\sub\\deeper\\d.txt", "c:\\tree\\sub\\c.txt",
                                        "c:\\tree\\.hidden", "c:\\tree\\a.txt", "c:\\tree\\b.txt"}));
    // Without recursion, sub is named after the files but not entered, so neither c.txt nor deeper
    // appears.
    EXPECT_EQ(Collect(false, true), (std::vector<std::string>{"kept", "c:\\tree\\.hidden", "c:\\tree\\a.txt",
                                                              "c:\\tree\\b.txt", "c:\\tree\\sub"}));
}

TEST_F(CollectFiles, MissingDirectoryAddsNothing)
{
    // A missing directory is no error: the call returns and the earlier entry survives.
    EXPECT_EQ(Collect(true, true, "c:\\nowhere\\"), (std::vector<std::string>{"kept"}));
}

}  // namespace
