// ExtractAll: where members land, what is reported, replace handling, refusals and failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <ostream>
#include <typeinfo>
#include <utility>

#include "archive/ZLBArchive.h"
#include "platform/core/Exception.h"
#include "platform/core/TerminationRequest.h"
#include "platform/files/FileStream.h"
#include "platform/files/HostPath.h"
#include "tests/archive/ArchiveBuilder.h"
#include "tests/archive/ArchiveFixture.h"

using namespace archive_test;
using ZLIBArchive::TZLBArchive;

namespace {

constexpr const char* DestinationError = "Unable to create destination path";
using Lines = std::vector<std::string>;

// One archive object serves a whole test, often through several calls of Open. Open resets three
// handlers only: a replace handler, the CRC setting and the path setting stay as the test last
// left them.
class ExtractAll : public ArchiveTest {
protected:
    // Opens the archive quietly, then logs what follows.
    void Open(const ArchiveBuilder& builder, uint8_t packed = 0)
    {
        // The handlers go before OpenArchive, because opening reports events as well. A handler
        // left from an earlier pass may also refer to variables that are gone by now.
        archive.OnProgress = nullptr;
        archive.OnArchiveOpened = nullptr;
        archive.OnFileExtracted = nullptr;
        archive.OpenArchive(Put("test.pak", builder.Build(packed)));
        log.lines.clear();
        // Attaching sets all three handlers again, so a test that wants none, or its own, has to
        // change them after calling Open.
        log.Attach(archive);
    }
    std::string ExtractError(const std::string& dest)
    {
        return MessageOf([&] { archive.ExtractAll(dest); });
    }
    // Has each member's report recorded with what the member's file in c:\out holds then.
    void RecordHeldSizes(Lines& sizes)
    {
        // Replaces the log's progress handler. The prefix "Extracting " is 11 characters long, so
        // the rest of the message is the member's name; the closing report names the archive
        // instead and is skipped. A missing file is shown as 99999, which none of the member sizes
        // used here reaches, so it differs from an empty file's 0.
        archive.OnProgress = [this, &sizes](const std::string& msg, int percentage) {
            if (!msg.starts_with("Extracting ")) return;
            const std::string file = "out/" + msg.substr(11);
            const auto held = Exists(file) ? std::filesystem::file_size(C(file)) : uintmax_t{99999};
            sizes.push_back(msg + " " + std::to_string(percentage) + " holds " + std::to_string(held));
        };
    }
    EventLog log;  // outlives the archive, whose destructor may still report
    TZLBArchive archive{nullptr};
};

std::string Pattern(size_t size)
{
    std::string bytes(size, '\0');
    // The i / 251 term makes the pattern drift, so equal places in different chunks differ: byte 0
    // is 0, byte 256 is 1 and byte 4096 is 16. A chunk written twice or out of order therefore
    // shows. A shorter pattern is the beginning of a longer one, which lets tests compare cut
    // files.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

TEST_F(ExtractAll, MemberOfTenThousandBytesReportsThreeChunks)
{
    for (bool stored : {true, false}) {
        ArchiveBuilder builder;
        if (stored)
            builder.AddStored("big.bin", Pattern(10000));
        else
            builder.AddDeflated("big.bin", Pattern(10000));
        Open(builder);
        archive.ExtractAll("c:\\out\\");
        // Chunks are 4096 bytes: 4096 of 10000 is 40.96%, shown as 41, 8192 is 81.92%, shown as
        // 82, and the last 1808 bytes bring 100. The closing line with the archive's name and 0
        // comes once, after the members.
        EXPECT_EQ(log.lines, (Lines{"progress Extracting big.bin 41", "progress Extracting big.bin 82",
                                    "progress Extracting big.bin 100", "extracted c:\\out\\big.bin",
                                    "progress c:\\test.pak 0"}));
        EXPECT_EQ(Read("out/big.bin"), Pattern(10000));
    }
}

// 32,768 bytes in chunks of 4,096 pass 12.5%, 37.5%, 62.5% and 87.5%.
TEST_F(ExtractAll, HalfPercentagesGoToTheEvenNeighbour)
{
    ArchiveBuilder builder;
    builder.AddDeflated("x.bin", Pattern(32768));
    Open(builder);
    archive.ExtractAll("c:\\out\\");
    Lines expected;
    // 12.5 goes down to 12 and 62.5 to 62, while 37.5 goes up to 38 and 87.5 to 88. Rounding
    // halves up would give 13 and 63 instead.
    for (int p : {12, 25, 38, 50, 62, 75, 88, 100}) expected.push_back("progress Extracting x.bin " + std::to_string(p));
    expected.push_back("extracted c:\\out\\x.bin");
    expected.push_back("progress c:\\test.pak 0");
    EXPECT_EQ(log.lines, expected);
}

TEST_F(ExtractAll, EmptyMemberHasNoChunkReport)
{
    ArchiveBuilder builder;
    // Stored is 0 and there is no stream behind the record, so this also shows that an empty
    // member is not inflated. The file is still made and reported as extracted.
    builder.AddRecord({"empty.txt", "", 0, 0, 0, 0, ""});
    Open(builder);
    archive.ExtractAll("c:\\out\\");
    EXPECT_EQ(log.lines, (Lines{"extracted c:\\out\\empty.txt", "progress c:\\test.pak 0"}));
}

struct Destination {
    const char* dest;
    bool withPath;
    const char* filePath;
    const char* written;   // relative to c:
    const char* reported;
};

TEST_F(ExtractAll, DestinationRules)
{
    // written and reported differ on purpose of the format: the event joins dest as given and the
    // member's name, without FilePath and without adding a backslash. So "c:\\out" reports
    // c:\outa.jpg although the file is out/a.jpg. The written path has its repeated backslashes
    // reduced to one.
    const Destination cases[] = {
        {"c:\\out\\", false, "\\pics\\", "out/a.jpg", "c:\\out\\a.jpg"},
        {"c:\\out", false, "", "out/a.jpg", "c:\\outa.jpg"},
        {"c:\\out\\", true, "\\pics\\", "out/pics/a.jpg", "c:\\out\\a.jpg"},
        {"c:\\out\\", true, "pics\\deep", "out/pics/deep/a.jpg", "c:\\out\\a.jpg"},
        {"c:\\\\out\\\\\\sub\\\\", false, "", "out/sub/a.jpg", "c:\\\\out\\\\\\sub\\\\a.jpg"},
        {"c:\\out\\", true, "\\\\\\x\\\\y\\\\", "out/x/y/a.jpg", "c:\\out\\a.jpg"},
    };
    for (const Destination& d : cases) {
        // This takes away test.pak too, so it has to come before Open, which writes the archive
        // anew. Without it a file from an earlier case could satisfy the read below.
        std::filesystem::remove_all(C(""));
        ArchiveBuilder builder;
        builder.AddStored("a.jpg", "picture").path = d.filePath;
        Open(builder);
        archive.SetExtractWithPath(d.withPath);
        archive.ExtractAll(d.dest);
        EXPECT_EQ(Read(d.written), "picture") << d.dest << " " << d.filePath;
        EXPECT_EQ(log.lines.at(1), std::string("extracted ") + d.reported);
    }
}

// "\\tmp\x" names the host folder /tmp/x on the current drive; the doubled backslash at the
// start must not make it a network name.
TEST_F(ExtractAll, LeadingDoubleBackslashBecomesOne)
{
    testing_support::TempDir dir;
    const std::string system = dir.SystemPath();  // z:\...
    ArchiveBuilder builder;
    builder.AddStored("a.txt", "abc");
    Open(builder);
    // SystemPath starts with a drive such as z:, which substr(2) removes. From z:\tmp\x the
    // destination becomes \\tmp\x\out\, with two backslashes in front.
    archive.ExtractAll("\\" + system.substr(2) + "\\out\\");
    EXPECT_EQ(testing_support::ReadHostFile(dir.Path() / "out" / "a.txt"), "abc");
}

TEST_F(ExtractAll, EmptyDestinationIsRefusedBeforeWriting)
{
    ArchiveBuilder builder;
    builder.AddStored("corvessa-never-written.txt", "abc");
    Open(builder);
    // All three come down to no folder at all. The refusal is raised while the first member is
    // handled, and the closing progress report still goes out before the error reaches the caller.
    for (const char* dest : {"", "\\", "\\\\"}) {
        log.lines.clear();
        EXPECT_EQ(ExtractError(dest), DestinationError) << dest;
        EXPECT_EQ(log.lines, (Lines{"progress c:\\test.pak 0"}));
    }
    // This is the place on the current drive where the member would land if an empty destination
    // were joined to its name with a backslash.
    EXPECT_FALSE(std::filesystem::exists(HostPath("\\corvessa-never-written.txt")));
}

TEST_F(ExtractAll, ExistingFileIsOverwrittenWithoutAHandler)
{
    ArchiveBuilder builder;
    builder.AddStored("a.txt", "new");
    // The old text is longer than the new one, so a file opened without being cut to zero length
    // would keep an old tail and fail the comparison.
    Put("out/a.txt", "old content that is longer");
    Open(builder);
    archive.ExtractAll("c:\\out\\");
    EXPECT_EQ(Read("out/a.txt"), "new");
}

TEST_F(ExtractAll, ReplaceHandlerDecides)
{
    ArchiveBuilder builder;
    builder.AddStored("keep.txt", "new").path = "\\sub\\";
    builder.AddStored("swap.txt", "new").path = "\\sub\\";
    builder.AddStored("fresh.txt", "new").path = "\\sub\\";
    Put("out/sub/keep.txt", "old");
    Put("out/sub/swap.txt", "old");
    Open(builder);
    archive.SetExtractWithPath(true);
    // The text " preset-true" is added if replace arrives as true. The expected lines lack it, so
    // the flag has to come in as false, and a handler that leaves it alone keeps the old file.
    archive.OnReplaceFile = [&](const std::string& name, bool& replace) {
        log.lines.push_back("replace " + name + (replace ? " preset-true" : ""));
        replace = name.ends_with("swap.txt");
    };
    archive.ExtractAll("c:\\out\\\\");
    EXPECT_EQ(Read("out/sub/keep.txt"), "old");
    EXPECT_EQ(Read("out/sub/swap.txt"), "new");
    EXPECT_EQ(Read("out/sub/fresh.txt"), "new");
    // keep.txt is declined and gets neither a progress nor an extracted line; fresh.txt has no old
    // file and so no question. The replace event names the real target with its subfolder and
    // single backslashes, while the extracted event keeps the doubled backslash of the
    // destination.
    EXPECT_EQ(log.lines, (Lines{"replace c:\\out\\sub\\keep.txt", "replace c:\\out\\sub\\swap.txt",
                                "progress Extracting swap.txt 100", "extracted c:\\out\\\\swap.txt",
                                "progress Extracting fresh.txt 100", "extracted c:\\out\\\\fresh.txt",
                                "progress c:\\test.pak 0"}));
}

TEST_F(ExtractAll, DirectoryInTheWayCountsAsNoFile)
{
    ArchiveBuilder builder;
    builder.AddStored("a.txt", "abc");
    // A folder of the member's name does not count as an existing file, so the handler is not
    // asked. Creating the file then fails, and that error comes out with its own message instead
    // of the one for corrupt members.
    std::filesystem::create_directories(C("out/a.txt"));
    Open(builder);
    bool asked = false;
    archive.OnReplaceFile = [&](const std::string&, bool&) { asked = true; };
    EXPECT_EQ(ExtractError("c:\\out\\"), "Cannot create file c:\\out\\a.txt");
    EXPECT_FALSE(asked);
    EXPECT_EQ(log.lines, (Lines{"progress c:\\test.pak 0"}));
}

TEST_F(ExtractAll, ParentComponentsAreRefused)
{
    struct Case {
        const char* name;
        const char* path;
        bool withPath;
    };
    // Names are looked at in each case, paths only where withPath is set. Both kinds of slash
    // separate components, and a ".." is refused even where the whole would stay inside the
    // destination, as in x\.. or \sub\.. here.
    const Case cases[] = {
        {"..\\evil.txt", "", false}, {"../evil.txt", "", false}, {"..", "", false},
        {"x\\..", "", false},        {"a/../../evil.txt", "", false},
        {"evil.txt", "..\\", true},  {"evil.txt", "\\sub\\..", true}, {"evil.txt", "a/../..", true},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(C(""));
        ArchiveBuilder builder;
        builder.AddStored("first.txt", "ok");
        builder.AddStored(c.name, "evil").path = c.path;
        builder.AddStored("never.txt", "x");
        Open(builder);
        archive.SetExtractWithPath(c.withPath);
        // The destination is two folders deep, so a member that climbed out by one or two levels
        // would still land on the temporary c: drive, where the checks below look for it.
        EXPECT_EQ(ExtractError("c:\\box\\in\\"), DestinationError) << c.name << " " << c.path;
        // Members are judged one at a time: the one before the refused member is already written,
        // and the one after it is not reached.
        EXPECT_EQ(Read("box/in/first.txt"), "ok");
        EXPECT_FALSE(Exists("box/evil.txt"));
        EXPECT_FALSE(Exists("evil.txt"));
        EXPECT_FALSE(Exists("box/in/never.txt"));
        EXPECT_EQ(log.lines.back(), "progress c:\\test.pak 0");
    }
}

TEST_F(ExtractAll, ParentComponentInAnIgnoredPathIsHarmless)
{
    ArchiveBuilder builder;
    // ExtractWithPath is not set here, so FilePath takes no part in the target and its ".."
    // components are not looked at.
    builder.AddStored("a.txt", "abc").path = "..\\..\\";
    Open(builder);
    archive.ExtractAll("c:\\out\\");
    EXPECT_EQ(Read("out/a.txt"), "abc");
}

TEST_F(ExtractAll, DestinationUnderAFileCannotBeCreated)
{
    ArchiveBuilder builder;
    builder.AddStored("a.txt", "abc");
    // A file stands where the destination needs a folder, so c:\plain\sub cannot be made.
    Put("plain", "a file");
    Open(builder);
    EXPECT_EQ(ExtractError("c:\\plain\\sub\\"), DestinationError);
}

// An offset of 0 in record is a placeholder: the tests replace it with the place where they put
// data. Other offsets, such as -1, are kept as they are.
struct BrokenMember {
    const char* what;
    Record record;
    std::string data;
};

std::vector<BrokenMember> BrokenMembers()
{
    const std::string z = Deflate(Pattern(6000));
    // Removes the 2-byte zlib header and the 4-byte Adler-32 at the end, six bytes in all, and
    // leaves bare deflate data.
    std::string rawDeflate = z.substr(2, z.size() - 6);
    std::string badAdler = z;
    // Only the checksum is wrong here; the stream still inflates to all 6000 bytes. The fault can
    // be seen only by a reader that goes on to the end of the stream.
    badAdler.back() = static_cast<char>(badAdler.back() ^ 1);
    return {
        {"stored data runs past the end", {"m.bin", "", 100000, 0, 0, 1, ""}, Pattern(5000)},
        {"offset before the file", {"m.bin", "", 10, -1, 0, 1, ""}, Pattern(20)},
        {"offset past the file", {"m.bin", "", 10, 1 << 30, 0, 1, ""}, Pattern(20)},
        {"stream ends before the size", {"m.bin", "", 6001, 0, 0, 0, ""}, z},
        {"raw deflate without zlib header", {"m.bin", "", 6000, 0, 0, 0, ""}, rawDeflate},
        {"not compressed at all", {"m.bin", "", 6000, 0, 0, 0, ""}, Pattern(7000)},
        {"stream with a wrong Adler-32 read to its end", {"m.bin", "", 6000, 0, 0, 0, ""}, badAdler + Pattern(100)},
    };
}

TEST_F(ExtractAll, BrokenMemberDataIsCorrupt)
{
    for (const BrokenMember& broken : BrokenMembers()) {
        std::filesystem::remove_all(C("out"));
        ArchiveBuilder builder;
        builder.AddStored("good.txt", "good");
        Record record = broken.record;
        const int32_t at = builder.AddData(broken.data);
        // good.txt takes the first bytes of the data area, so the real place is not 0 and an
        // unadjusted record would point at the wrong member's data.
        if (record.offset == 0) record.offset = at;
        builder.AddRecord(record);
        builder.AddStored("after.txt", "after");
        Open(builder);
        // The number is the zero-based index of the record: good.txt is 0 and the broken member 1.
        EXPECT_EQ(ExtractError("c:\\out\\"), "File (1) is corrupt") << broken.what;
        EXPECT_EQ(Read("out/good.txt"), "good");
        // The target is created before the member's data proves bad, and a corrupt member's file
        // is left in place. Later members are not begun, and the list of three records stays
        // loaded.
        EXPECT_TRUE(Exists("out/m.bin")) << broken.what;
        EXPECT_FALSE(Exists("out/after.txt"));
        EXPECT_EQ(log.lines.back(), "progress c:\\test.pak 0");
        EXPECT_EQ(archive.FileCount(), 3);
    }
}

TEST_F(ExtractAll, PartlyWrittenMemberStays)
{
    ArchiveBuilder builder;
    // The record claims 20000 bytes, but after the 9000 bytes of data come only a 532-byte record
    // and the 36-byte trailer. The third chunk would need bytes up to 12288 and the file ends at
    // 9568. The reports are 4096 of 20000, 20.48%, and 8192 of 20000, 40.96%.
    builder.AddStored("cut.bin", Pattern(9000)).size = 20000;
    Open(builder);
    EXPECT_EQ(ExtractError("c:\\out\\"), "File (0) is corrupt");
    // Two whole chunks came before the data ran out; nothing of the short third is kept.
    EXPECT_EQ(Read("out/cut.bin"), Pattern(8192));
    EXPECT_EQ(log.lines, (Lines{"progress Extracting cut.bin 20", "progress Extracting cut.bin 41",
                                "progress c:\\test.pak 0"}));
}

TEST_F(ExtractAll, CRCIsComparedOnlyWhenAsked)
{
    ArchiveBuilder builder;
    // Flipping one bit guarantees a value that differs from the right CRC while the content stays
    // sound.
    builder.AddStored("a.txt", "abc").crc ^= 1;
    Open(builder);
    archive.ExtractAll("c:\\out\\");
    EXPECT_EQ(Read("out/a.txt"), "abc");
    archive.SetCheckCRC(true);
    EXPECT_EQ(ExtractError("c:\\out2\\"), "File (0) is corrupt");
    // The CRC is compared after the content has been written, so the complete file is there
    // although the call failed.
    EXPECT_EQ(Read("out2/a.txt"), "abc");
    EXPECT_EQ(log.lines.back(), "progress c:\\test.pak 0");
}

TEST_F(ExtractAll, ProgressHandlerErrorMakesTheMemberCorrupt)
{
    ArchiveBuilder builder;
    builder.AddStored("a.txt", "abc");
    Open(builder);
    archive.OnProgress = [&](const std::string& msg, int p) {
        log.lines.push_back("progress " + msg + " " + std::to_string(p));
        // Only the chunk reports throw. The error arises while the member is being copied and is
        // therefore turned into the corrupt message; the closing report has another text and
        // passes.
        if (msg.starts_with("Extracting")) throw Exception("stop");
    };
    EXPECT_EQ(ExtractError("c:\\out\\"), "File (0) is corrupt");
    EXPECT_EQ(log.lines.back(), "progress c:\\test.pak 0");
}

TEST_F(ExtractAll, OtherHandlerErrorsReachTheCallerUnchanged)
{
    ArchiveBuilder builder;
    builder.AddStored("a.txt", "abc");
    builder.AddStored("b.txt", "def");
    Put("out/b.txt", "old");
    Open(builder);
    // This handler runs after a.txt is written and closed, outside the copying, so its error keeps
    // its own text. The file stays, which matters for the replace handler below.
    archive.OnFileExtracted = [](const std::string&) { throw Exception("extracted handler"); };
    EXPECT_EQ(ExtractError("c:\\out\\"), "extracted handler");
    archive.OnFileExtracted = nullptr;
    // a.txt exists from the run before, so the handler is already asked for the first member and
    // its error ends the run there.
    archive.OnReplaceFile = [](const std::string&, bool&) { throw Exception("replace handler"); };
    EXPECT_EQ(ExtractError("c:\\out\\"), "replace handler");
    archive.OnReplaceFile = nullptr;
    archive.OnProgress = [](const std::string& msg, int) {
        // The chunk reports pass and only the closing one throws. By then the members are written,
        // and with no other error under way the handler's own message comes out.
        if (msg == "c:\\test.pak") throw Exception("final report");
    };
    EXPECT_EQ(ExtractError("c:\\out\\"), "final report");
}

// The system's text is Windows-1252: its C0 controls, DEL and the five bytes it leaves
// undefined are shown escaped; its printable characters in 0x80-0x9F and above stay.
struct ShownByte {
    char byte;
    const char* shown;
};

const ShownByte ShownBytes[] = {
    {'\x00', "\\x00"}, {'\x01', "\\x01"}, {'\t', "\\x09"},   {'\n', "\\x0a"},   {'\x1b', "\\x1b"},
    {'\x1f', "\\x1f"}, {'\x7f', "\\x7f"}, {'\x81', "\\x81"}, {'\x8d', "\\x8d"}, {'\x8f', "\\x8f"},
    {'\x90', "\\x90"}, {'\x9d', "\\x9d"}, {' ', " "},          {'~', "~"},          {'\x80', "\x80"},
    {'\x9b', "\x9b"},   {'\x9f', "\x9f"},   {'\xa0', "\xa0"},   {'\xe9', "\xe9"},   {'\xff', "\xff"},
};

TEST_F(ExtractAll, EventTextsShowControlBytesOfNamesEscaped)
{
    for (const ShownByte& b : ShownBytes) {
        SCOPED_TRACE(b.shown);
        // The byte is added as a char, so '\0' becomes part of the string; as a C string it would
        // end the name.
        const std::string name = std::string("a") + b.byte + ".txt";
        const std::string shown = std::string("a") + b.shown + ".txt";
        ArchiveBuilder builder;
        builder.AddStored(name, "abc").path = "\\sub\\";
        Open(builder);
        archive.SetExtractWithPath(true);
        archive.OnReplaceFile = [&](const std::string& target, bool& replace) {
            log.lines.push_back("replace " + target);
            replace = true;
        };
        // The first run finds no file and asks nothing. The second finds the file and fires the
        // replace event, so one pass covers the escaped name in the progress, extracted and
        // replace texts.
        archive.ExtractAll("c:\\out\\");
        archive.ExtractAll("c:\\out\\");
        EXPECT_EQ(log.lines, (Lines{"progress Extracting " + shown + " 100", "extracted c:\\out\\" + shown,
                                    "progress c:\\test.pak 0", "replace c:\\out\\sub\\" + shown,
                                    "progress Extracting " + shown + " 100", "extracted c:\\out\\" + shown,
                                    "progress c:\\test.pak 0"}));
        // The host cannot hold a zero byte in a name; it ends the name there.
        if (b.byte != '\0') {
            // The name on disk keeps the raw byte; escaping applies to the texts handed to
            // handlers and not to the file itself.
            EXPECT_EQ(Read("out/sub/" + name), "abc");
        }
        archive.CloseArchive();
        std::filesystem::remove_all(C("out"));
    }
}

TEST_F(ExtractAll, MessagesThatNameAFileShowItsControlBytesEscaped)
{
    ArchiveBuilder builder;
    builder.AddStored("a\x1b[2J.txt", "abc");
    // A folder of the same name makes creating the file fail, which brings the name into an error
    // message.
    std::filesystem::create_directories(C("out/a\x1b[2J.txt"));
    Open(builder);
    try {
        archive.ExtractAll("c:\\out\\");
        ADD_FAILURE() << "no error";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), "Cannot create file c:\\out\\a\\x1b[2J.txt");
    }

    archive.OnProgress = nullptr;
    archive.OpenArchive(Put("bell\x07.pak", builder.Build()));
    log.lines.clear();
    log.Attach(archive);
    // Holding the archive with exclusive sharing makes further opens fail, both for extracting
    // from the archive that is already loaded and for loading it into a second object. Neither
    // failure may log an event.
    TFileStream holder("c:\\bell\x07.pak", fmOpenRead | fmShareExclusive);
    EXPECT_EQ(ExtractError("c:\\out\\"), "Unable to open file (c:\\bell\\x07.pak)");
    TZLBArchive second(nullptr);
    EXPECT_EQ(MessageOf([&] { second.OpenArchive("c:\\bell\x07.pak"); }), "Unable to open file (c:\\bell\\x07.pak)");
    EXPECT_EQ(log.lines, Lines{});
    archive.OnProgress = [&](const std::string& msg, int) { log.lines.push_back("progress " + msg); };
    archive.CloseArchive();
    archive.OpenArchive(Put("tab\t.pak", builder.Build()));
    EXPECT_EQ(log.lines.back(), "progress c:\\tab\\x09.pak");
}

// Without a progress handler the next member's data is inflated while the current one is
// written; what a handler of the current member changes must still hold for the next one.
TEST_F(ExtractAll, WhatAHandlerChangesHoldsForTheNextMemberWithoutAProgressHandler)
{
    // Change runs when a.txt has been extracted, at a time when b.txt may already have been read
    // ahead under the old settings. CheckBefore is the CRC setting at the start, and ProgressForB
    // tells whether b.txt must be reported.
    struct TChangeCase {
        const char* What;
        bool CheckBefore;
        bool SoundB;  // b.txt's CRC is right
        std::function<void(TZLBArchive&, Lines&)> Change;
        const char* Error;
        bool ProgressForB;
    };
    const auto checkOn = [](TZLBArchive& a, Lines&) { a.SetCheckCRC(true); };
    const TChangeCase cases[] = {
        {"CRC checking turned on, sound", false, true, checkOn, "no error", false},
        {"CRC checking turned on, wrong CRC", false, false, checkOn, "File (1) is corrupt", false},
        {"CRC checking turned off", true, false, [](TZLBArchive& a, Lines&) { a.SetCheckCRC(false); }, "no error",
         false},
        {"a progress handler assigned", false, true,
         [](TZLBArchive& a, Lines& lines) {
             a.OnProgress = [&lines](const std::string& msg, int) { lines.push_back("progress " + msg); };
         },
         "no error", true},
    };
    for (const TChangeCase& c : cases) {
        std::filesystem::remove_all(C("out"));
        ArchiveBuilder builder;
        builder.AddDeflated("a.txt", Pattern(3000));
        // A wrong CRC is made by flipping one bit, and the content stays sound. Turning the check
        // off must therefore let b.txt through even if its data was read ahead while checking was
        // on.
        builder.AddDeflated("b.txt", Pattern(9000)).crc ^= c.SoundB ? 0 : 1;
        builder.AddDeflated("c.txt", Pattern(5000));
        Open(builder);
        archive.OnProgress = nullptr;
        archive.SetCheckCRC(c.CheckBefore);
        Lines lines;
        archive.OnFileExtracted = [&](const std::string& name) {
            if (name == "c:\\out\\a.txt") c.Change(archive, lines);
        };
        EXPECT_EQ(MessageOf([&] { archive.ExtractAll("c:\\out\\"); }), c.Error) << c.What;
        // b.txt is complete in all cases, since a CRC failure comes after the writing. c.txt
        // exists only where b.txt did not end the run.
        EXPECT_EQ(Read("out/b.txt"), Pattern(9000)) << c.What;
        EXPECT_EQ(Exists("out/c.txt"), std::string(c.Error) == "no error") << c.What;
        EXPECT_EQ(std::find(lines.begin(), lines.end(), "progress Extracting b.txt") != lines.end(), c.ProgressForB)
            << c.What;
        archive.OnProgress = nullptr;  // it reports into lines, which this pass's end releases
    }
}

// A handler may even open another archive: the next member is then the new list's, read from
// the file being extracted, and the data read ahead for the old list's member is not used.
TEST_F(ExtractAll, AMemberReadAheadIsNotUsedForAnotherArchivesMember)
{
    ArchiveBuilder first;
    first.AddDeflated("a.txt", Pattern(3000));
    first.AddDeflated("b.txt", Pattern(9000));
    first.AddDeflated("c.txt", Pattern(5000));
    ArchiveBuilder second;
    second.AddDeflated("a.txt", Pattern(3000));
    second.AddStored("b.txt", "short");
    const std::string other = Put("other.pak", second.Build());
    std::string outcomes[2];
    // The pass without a progress handler is the one that can read ahead; the pass with the log's
    // handler gives the result to compare with. Open has attached that handler, so it is taken
    // away afterwards.
    for (const bool watched : {false, true}) {
        std::filesystem::remove_all(C("out"));
        Open(first);
        if (!watched) archive.OnProgress = nullptr;
        archive.OnFileExtracted = [&](const std::string& name) {
            // The list changes while the loop over the members is under way, so index 1 now means
            // the 5-byte stored b.txt of the other archive instead of the 9000-byte one.
            if (name == "c:\\out\\a.txt") archive.OpenArchive(other);
        };
        const std::string error = MessageOf([&] { archive.ExtractAll("c:\\out\\"); });
        outcomes[watched] = error + " | " + Read("out/b.txt");
    }
    // The bytes of b.txt are part of the outcome, so a block read ahead for the old list would
    // show as a difference even if the length were right.
    EXPECT_EQ(outcomes[0], outcomes[1]);
    EXPECT_EQ(Read("out/b.txt").size(), 5u);
}

// A write that the disk refuses fails the member with the component's own message; the
// members before it stay written.
TEST_F(ExtractAll, FullDiskMakesTheMemberCorrupt)
{
    ArchiveBuilder builder;
    builder.AddStored("a.txt", "first");
    builder.AddDeflated("b.txt", "second");
    builder.AddStored("full.bin", Pattern(5000));
    std::filesystem::create_directories(C("out"));
    // Opening the target follows the link to /dev/full, where Linux accepts the open and refuses
    // writes for lack of space. The failure thus comes from writing the member and not from
    // creating it.
    std::filesystem::create_symlink("/dev/full", C("out/full.bin"));
    Open(builder);
    EXPECT_EQ(ExtractError("c:\\out\\"), "File (2) is corrupt");
    EXPECT_EQ(Read("out/a.txt"), "first");
    EXPECT_EQ(Read("out/b.txt"), "second");
}

TEST_F(ExtractAll, NeedsAnOpenArchiveThatCanBeOpened)
{
    TZLBArchive closed(nullptr);
    EventLog events;
    events.Attach(closed);
    // The check for an open archive comes before any event, so not even the closing progress
    // report is sent.
    EXPECT_EQ(MessageOf([&] { closed.ExtractAll("c:\\out\\"); }), "No archive is currently open");
    EXPECT_TRUE(events.lines.empty());

    ArchiveBuilder builder;
    builder.AddStored("a.txt", "abc");
    Open(builder);
    {
        // The archive file is opened again for each extraction. While the holder has it, and again
        // once it is deleted, that open fails before a member is begun, so no event is logged; the
        // list read earlier still gives one member.
        TFileStream holder("c:\\test.pak", fmOpenRead | fmShareExclusive);
        EXPECT_EQ(ExtractError("c:\\out\\"), "Unable to open file (c:\\test.pak)");
    }
    std::filesystem::remove(C("test.pak"));
    EXPECT_EQ(ExtractError("c:\\out\\"), "Unable to open file (c:\\test.pak)");
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(archive.FileCount(), 1);
}

TEST_F(ExtractAll, TargetIsClosedWhenExtractedFires)
{
    ArchiveBuilder builder;
    builder.AddStored("a.txt", "abc");
    Open(builder);
    // The starting text tells a handler that never ran apart from one that ran and met no error,
    // for which MessageOf gives "no error".
    std::string seen = "not fired";
    archive.OnFileExtracted = [&](const std::string&) {
        // Opening for reading and writing with exclusive sharing would fail if the extraction
        // still held the target.
        seen = MessageOf([&] { TFileStream target("c:\\out\\a.txt", fmOpenReadWrite | fmShareExclusive); });
    };
    archive.ExtractAll("c:\\out\\");
    EXPECT_EQ(seen, "no error");
}

}  // namespace

namespace {

// What an extraction leaves: its error (with the nested cause's class and message), the
// extracted-events and every file's bytes.
struct Outcome {
    std::string error, cause;
    Lines extracted;
    std::vector<std::pair<std::string, std::string>> files;
    // Compares all members, so two runs are equal only if errors, causes, the order of events and
    // the full contents of the files agree.
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    out << o.error << " / " << o.cause << " /";
    // Prints the length of each file instead of its bytes, which keeps a failure message readable
    // for members of 70000 bytes. Equal lengths in the output do not mean equal content.
    for (const auto& [name, bytes] : o.files) out << ' ' << name << ':' << bytes.size();
    return out;
}

// The member kinds an archive can hold, sound or not, each between two sound members. The
// stream of "runs into the next member" is longer than the room before the next member's
// data, and "small window" says in its header that its distances stay within 256 bytes.
std::vector<BrokenMember> AnyMembers()
{
    std::vector<BrokenMember> members = BrokenMembers();
    const std::string text = Pattern(70000);
    const std::string z = Deflate(text, 9);
    std::string smallWindow = z;
    // The low half of the first byte still says deflate, while the high half, 0, states a window
    // of 256 bytes. The deflate data behind the header is unchanged.
    smallWindow[0] = 0x08;
    smallWindow[1] = 0x1D;  // 0x081D is a multiple of 31, as the header's check asks
    std::string badAdler = Deflate(text);
    badAdler.back() = static_cast<char>(badAdler.back() ^ 1);
    const int32_t size = static_cast<int32_t>(text.size());
    const uint32_t crc = Crc32(text);
    members.push_back({"sound deflated", {"m.bin", "", size, 0, crc, 0, ""}, z});
    members.push_back({"sound stored", {"m.bin", "", size, 0, crc, 1, ""}, text});
    members.push_back({"deflated, size one short", {"m.bin", "", size - 1, 0, crc, 0, ""}, z});
    members.push_back({"deflated, size one long", {"m.bin", "", size + 1, 0, crc, 0, ""}, z});
    members.push_back({"deflated, wrong CRC", {"m.bin", "", size, 0, crc ^ 1, 0, ""}, z});
    members.push_back({"stored, wrong CRC", {"m.bin", "", size, 0, crc ^ 1, 1, ""}, text});
    members.push_back({"wrong Adler-32 at the end", {"m.bin", "", size, 0, crc, 0, ""}, badAdler});
    // Half a stream stands where a whole one is expected, so inflating runs on into whatever data
    // follows it in the archive.
    members.push_back({"runs into the next member", {"m.bin", "", size, 0, crc, 0, ""}, z.substr(0, z.size() / 2)});
    members.push_back({"small window", {"m.bin", "", size, 0, crc, 0, ""}, smallWindow});
    // 0xBB has the bit set that asks for a preset dictionary, and 0x78BB is still a multiple of
    // 31. The header is thus well formed, but no dictionary is at hand to inflate with.
    members.push_back({"dictionary asked for", {"m.bin", "", size, 0, crc, 0, ""}, "\x78\xBB" + z.substr(2)});
    return members;
}

}  // namespace

// Without a progress handler whole members are read, inflated and written in one go; every
// member, sound or broken, must still come out as the chunked copy that a handler sees
// makes it: the same files, bytes, events and failures.
TEST_F(ExtractAll, WithoutAProgressHandlerMembersComeOutAsWithOne)
{
    for (const BrokenMember& member : AnyMembers()) {
        for (const bool checkCrc : {false, true}) {
            Outcome outcomes[2];
            // The flag doubles as an index: outcome 0 is the run without a progress handler and
            // outcome 1 the chunked run it is compared with.
            for (const bool watched : {false, true}) {
                std::filesystem::remove_all(C("out"));
                ArchiveBuilder builder;
                builder.AddDeflated("good.txt", Pattern(3000));
                Record record = member.record;
                const int32_t at = builder.AddData(member.data);
                if (record.offset == 0) record.offset = at;
                // For this kind the record of after.txt goes before that of m.bin, so after.txt is
                // extracted first. Its data still lies directly behind the half stream, because
                // m.bin's data was added above.
                if (std::string(member.what) == "runs into the next member")
                    builder.AddDeflated("after.txt", Pattern(5000));
                builder.AddRecord(record);
                if (std::string(member.what) != "runs into the next member")
                    builder.AddDeflated("after.txt", Pattern(5000));
                Open(builder);
                archive.SetCheckCRC(checkCrc);
                Outcome& o = outcomes[watched];
                if (!watched) archive.OnProgress = nullptr;
                archive.OnFileExtracted = [&](const std::string& name) { o.extracted.push_back(name); };
                try {
                    archive.ExtractAll("c:\\out\\");
                } catch (const Exception& e) {
                    o.error = e.Message();
                    try {
                        std::rethrow_if_nested(e);
                    } catch (const Exception& cause) {
                        // The nested cause is recorded with its class, so a run that fails with
                        // the same outer message for a different reason counts as a difference.
                        o.cause = std::string(typeid(cause).name()) + ": " + cause.Message();
                    } catch (...) {
                        o.cause = "other";
                    }
                }
                // A file that was never made is noted as "(none)", which keeps it apart from one
                // that was made and left empty.
                for (const char* name : {"good.txt", "m.bin", "after.txt"})
                    o.files.emplace_back(name, Exists(std::string("out/") + name) ? Read(std::string("out/") + name)
                                                                                 : "(none)");
            }
            EXPECT_EQ(outcomes[0], outcomes[1]) << member.what << (checkCrc ? ", CRC checked" : "");
        }
    }
}

// Many members are read ahead in batches, and a large one alone: every kind of member, in an
// archive long enough for several batches, must come out as the chunked copy makes it, up
// to the damaged member where both stop.
TEST_F(ExtractAll, AnArchiveOfManyMembersComesOutAsWithAProgressHandler)
{
    // The outer loop goes through the names, so kinds follows the order written here and not the
    // order in AnyMembers. The index used further down depends on that.
    std::vector<BrokenMember> kinds;
    for (const char* what : {"sound deflated", "sound stored", "small window", "deflated, wrong CRC",
                             "wrong Adler-32 at the end", "stream ends before the size"})
        for (const BrokenMember& member : AnyMembers())
            if (std::string(member.what) == what) kinds.push_back(member);
    // Each name has to match exactly one member. A renamed kind would otherwise shorten the list
    // and shift the indexes without notice.
    ASSERT_EQ(kinds.size(), 6u);
    for (const bool checkCrc : {false, true}) {
        Outcome outcomes[2];
        for (const bool watched : {false, true}) {
            std::filesystem::remove_all(C("out"));
            ArchiveBuilder builder;
            std::vector<std::string> names;
            for (int i = 0; i < 40; ++i) {
                const std::string name = "m" + std::to_string(i) + ".bin";
                names.push_back(name);
                if (i == 20) {
                    // 9 MiB of content, against 5200 bytes at most for the members before it and
                    // those after it up to index 33. Level 1 is zlib's fastest.
                    builder.AddDeflated(name, Pattern(9 << 20), 1);
                } else if (i % 3 == 0) {
                    builder.AddStored(name, Pattern(1000 + static_cast<size_t>(i)));
                } else if (i < 34) {
                    builder.AddDeflated(name, Pattern(2000 + 100 * static_cast<size_t>(i)));
                } else {
                    // The sound kinds come out whole; the first broken one ends the extraction.
                    const BrokenMember& kind = kinds[static_cast<size_t>(i - 34)];
                    Record record = kind.record;
                    record.name = name;
                    // Each record gets the place of its own data here, since the kinds carry a
                    // placeholder offset.
                    record.offset = builder.AddData(kind.data);
                    builder.AddRecord(record);
                }
            }
            Open(builder);
            archive.SetCheckCRC(checkCrc);
            Outcome& o = outcomes[watched];
            if (!watched) archive.OnProgress = nullptr;
            archive.OnFileExtracted = [&](const std::string& name) { o.extracted.push_back(name); };
            o.error = MessageOf([&] { archive.ExtractAll("c:\\out\\"); });
            for (const std::string& name : names)
                o.files.emplace_back(name, Exists("out/" + name) ? Read("out/" + name) : "(none)");
        }
        EXPECT_EQ(outcomes[0], outcomes[1]) << (checkCrc ? "CRC checked" : "");
        // m37 has a wrong CRC. With checking on it ends the run after m0 to m36, which makes 37
        // extracted events. With checking off it passes as the 38th, and the wrong Adler-32 of m38
        // ends the run.
        EXPECT_EQ(outcomes[0].extracted.size(), checkCrc ? 37u : 38u);
    }
}

// A progress handler sees each chunk reported before it is written, as the chunked copy
// writes it: at every report the member's file holds the chunks before it.
TEST_F(ExtractAll, EachProgressReportComesBeforeItsChunkIsWritten)
{
    for (const bool stored : {false, true}) {
        std::filesystem::remove_all(C("out"));
        ArchiveBuilder builder;
        if (stored)
            builder.AddStored("a.bin", Pattern(10000));
        else
            builder.AddDeflated("a.bin", Pattern(10000));
        builder.AddDeflated("b.bin", Pattern(5000));
        Open(builder);
        Lines sizes;
        RecordHeldSizes(sizes);
        archive.ExtractAll("c:\\out\\");
        // The size held trails the report by one chunk: at 82% of a.bin two chunks are counted but
        // only 4096 bytes are in the file. For b.bin, 4096 of 5000 bytes is 81.92%, shown as 82.
        EXPECT_EQ(sizes, (Lines{"Extracting a.bin 41 holds 0", "Extracting a.bin 82 holds 4096",
                                "Extracting a.bin 100 holds 8192", "Extracting b.bin 82 holds 0",
                                "Extracting b.bin 100 holds 4096"}))
            << (stored ? "stored" : "deflated");
        EXPECT_EQ(Read("out/a.bin"), Pattern(10000));
        EXPECT_EQ(Read("out/b.bin"), Pattern(5000));
    }
}

// A handler that never looks at the files gets the same reports, and each member is written
// after them in one go.
TEST_F(ExtractAll, AHandlerThatSeesNoFilesHasMembersWrittenAfterTheirReports)
{
    ArchiveBuilder builder;
    builder.AddStored("a.bin", Pattern(10000));
    builder.AddDeflated("b.bin", Pattern(5000));
    Open(builder);
    // The handler in this test does look at the files, against what this setting promises, and
    // that is how the difference in the writing shows.
    archive.SetProgressSeesFiles(false);
    Lines sizes;
    RecordHeldSizes(sizes);
    archive.ExtractAll("c:\\out\\");
    // 0 and not 99999 means that each file already exists, still empty, when its reports go out.
    // The percentages are the same as in the chunked run.
    EXPECT_EQ(sizes, (Lines{"Extracting a.bin 41 holds 0", "Extracting a.bin 82 holds 0",
                            "Extracting a.bin 100 holds 0", "Extracting b.bin 82 holds 0",
                            "Extracting b.bin 100 holds 0"}));
    EXPECT_EQ(Read("out/a.bin"), Pattern(10000));
    EXPECT_EQ(Read("out/b.bin"), Pattern(5000));
}

// Members that share a folder are written into it one after another; a folder taken away
// between them is made again for the next, as it would be for the first.
TEST_F(ExtractAll, AFolderTakenAwayBetweenMembersIsMadeAgain)
{
    ArchiveBuilder builder;
    builder.AddDeflated("a.bin", Pattern(3000)).path = "\\sub\\";
    builder.AddDeflated("b.bin", Pattern(4000)).path = "\\sub\\";
    builder.AddStored("c.bin", Pattern(500)).path = "\\sub\\";
    Open(builder);
    archive.SetExtractWithPath(true);
    archive.OnFileExtracted = [&](const std::string& name) {
        // The first removal takes only sub, the second also its parent, so c.bin needs both
        // folders made again. A folder remembered as made for an earlier member may not be relied
        // on.
        if (name.ends_with("a.bin")) std::filesystem::remove_all(C("out/sub"));
        if (name.ends_with("b.bin")) std::filesystem::remove_all(C("out"));
    };
    // a.bin and b.bin were each written and then removed with their folder by the handler, so only
    // c.bin is left at the end.
    archive.ExtractAll("c:\\out\\");
    EXPECT_FALSE(Exists("out/sub/a.bin"));
    EXPECT_FALSE(Exists("out/sub/b.bin"));
    EXPECT_EQ(Read("out/sub/c.bin"), Pattern(500));
    // The folder in the way of the next member is a file now: as for a first member, the
    // destination cannot be made.
    archive.OnFileExtracted = [&](const std::string& name) {
        if (!name.ends_with("a.bin")) return;
        std::filesystem::remove_all(C("out/sub"));
        // Once a.bin is out, a file named sub takes the place of the folder, so b.bin fails on its
        // destination before its own file is made.
        Put("out/sub", "a file where the folder was");
    };
    EXPECT_EQ(ExtractError("c:\\out\\"), DestinationError);
    EXPECT_FALSE(Exists("out/sub/b.bin"));
}

// A request to end the program (a signal) comes while members are written: the ones before
// stay whole, the one under way is removed, none after it is begun, and EAbort goes out.
struct TStopCase {
    const char* Name;
    bool WatchProgress;  // a progress handler makes the members go out chunk by chunk
    int StopDuring;      // the member whose writing sees the request
};

class ExtractAllStops : public ExtractAll, public testing::WithParamInterface<TStopCase> {
protected:
    // The request is noted outside the archive and outlasts the test, so leaving it set would end
    // extractions in the tests that run after this one.
    void TearDown() override { ClearTerminationRequest(); }
};

TEST_P(ExtractAllStops, AtARequestToEndLeavingTheMembersBeforeWholeAndNoPartOfTheOneUnderWay)
{
    ArchiveBuilder builder;
    // Each member is 20000 bytes or slightly more, which is five chunks, and each differs in
    // length, so a mix-up between members would show in the comparison.
    for (int i = 0; i < 4; ++i) builder.AddDeflated("m" + std::to_string(i) + ".bin", Pattern(20000 + i));
    Open(builder);
    const int stopDuring = GetParam().StopDuring;
    int extracted = 0;
    archive.OnFileExtracted = [&](const std::string&) {
        // The request comes just as the member before the one it stops has been written.
        if (++extracted == stopDuring) NoteTerminationRequest(SIGTERM);
    };
    int chunks = 0;
    if (GetParam().WatchProgress) {
        archive.OnProgress = [&](const std::string& msg, int) {
            // The count rises only for the chosen member's own reports. At the second report its
            // first chunk of 4096 bytes is already in the file, so there is a part on disk that
            // has to be removed.
            if (msg == "Extracting m" + std::to_string(stopDuring) + ".bin" && ++chunks == 2) NoteTerminationRequest(SIGINT);
        };
    }
    // EAbort has to come out as it is; the corrupt message that other failures during a member's
    // copying get would hide that the stop was asked for.
    EXPECT_THROW(archive.ExtractAll("c:\\out\\"), EAbort);
    for (int i = 0; i < stopDuring; ++i) EXPECT_EQ(Read("out/m" + std::to_string(i) + ".bin"), Pattern(20000 + i)) << i;
    // Starts at the interrupted member itself: unlike a corrupt member, whose partial file stays,
    // a stopped one leaves nothing behind.
    for (int i = stopDuring; i < 4; ++i) EXPECT_FALSE(Exists("out/m" + std::to_string(i) + ".bin")) << i;
}

// Name becomes the last part of each test's name, so googletest needs it to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Ways, ExtractAllStops,
                         testing::Values(TStopCase{"WholeMembers", false, 2}, TStopCase{"ChunkByChunk", true, 1},
                                         TStopCase{"TheFirstMember", true, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });
