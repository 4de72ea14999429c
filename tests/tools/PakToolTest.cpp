// corvessa-pak as its users run it: a separate process with host paths, its output and exit
// status. Archives it writes are taken apart here with zlib alone, beside being read back.
#include <gtest/gtest.h>

#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/archive/ArchiveBuilder.h"
#include "tests/tools/PakToolRunner.h"
#include "tests/tools/ShowFixtures.h"
#include "tests/support/TestSupport.h"

using namespace archive_test;
namespace fs = std::filesystem;
using testing_support::ReadHostFile;
using testing_support::WriteHostFile;

namespace {

// GNU time measures the tool as its own child. Our own wait4 cannot: a spawned child's peak
// memory counts the memory of the process that spawned it, here the whole test program.
constexpr const char* TimeProgram = "/usr/bin/time";

// Each test gets a temporary folder and a runner built on it, writes host files there, and judges
// the tool by its status, its two streams and the files it leaves.
class PakTool : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::is_regular_file(ToolPath())) << ToolPath() << " is missing: build corvessa-pak";
    }

    Outcome Run(const std::vector<std::string>& args) { return tool.Run(args); }

    // Runs the tool under GNU time and returns its peak resident memory in KiB.
    long PeakMemoryKiB(const std::vector<std::string>& args)
    {
        const fs::path report = work.Path() / ".peak";
        std::vector<std::string> timed{"-f", "%M", "-o", report.string(), ToolPath().string()};
        // GNU time takes the first word that is not an option as the program, so the tool's path
        // must precede its arguments, or time would read --level as its own.
        timed.insert(timed.end(), args.begin(), args.end());
        const Outcome o = tool.Spawn(TimeProgram, timed);
        // An ASSERT cannot be used in a function that returns a value, so a failed run is recorded
        // here and the report is still read.
        EXPECT_EQ(o.status, 0) << o.err;
        return std::stol(ReadHostFile(report));
    }

    std::string P(const std::string& relative) const { return (work.Path() / relative).string(); }

    // Expects the tool to fail with exactly this message and to leave no archive behind.
    void ExpectRefusal(const std::vector<std::string>& args, const std::string& message)
    {
        // Both streams are compared whole, so this suits commands that fail before printing
        // anything. One that fails part-way, as test does on a damaged second member, goes through
        // Run.
        const Outcome o = Run(args);
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.err, "corvessa-pak: " + message + "\n");
        EXPECT_EQ(o.out, "");
    }

    // Must stay declared before tool: members are initialised in order of declaration, and tool is
    // built from work.Path().
    testing_support::TempDir work;
    PakToolRunner tool{work.Path()};
};

// A folder of real pictures from the corpus, with a few made-up files for the edges.
std::vector<fs::path> Pictures(const fs::path& into)
{
    // The order matters: it is both the order of create's operands and the order expected of the
    // listing. Without a corpus only the four made-up files are in it.
    std::vector<fs::path> files;
    const fs::path corpus = testing_support::CorpusDir();
    fs::create_directories(into);
    if (!corpus.empty()) {
        for (const char* sub : {"libjpeg-turbo-testimages/testimages", "bmpsuite-2.8/g", "giflib-5.2.2/pic"}) {
            // With an error code, a corpus folder that is missing gives an empty loop instead of
            // an exception.
            std::error_code ec;
            for (const auto& entry : fs::directory_iterator(corpus / sub, ec)) {
                if (!entry.is_regular_file()) continue;
                // File names must differ across the three folders in more than case: a name met
                // twice would be listed twice, and create refuses two such members.
                fs::copy_file(entry.path(), into / entry.path().filename(), fs::copy_options::overwrite_existing);
                files.push_back(into / entry.path().filename());
            }
        }
    }
    WriteHostFile(into / "empty.dat", "");
    // The list names a slide that loads: create warns of one that would halt the show.
    WriteHostFile(into / "card.bmp", tools_test::SolidBmp(8, 8, 0x336699));
    WriteHostFile(into / "list.dat", "7\r\ncard.bmp\r\n");
    WriteHostFile(into / std::string(255, 'n'), "longest name");
    files.push_back(into / "card.bmp");
    files.push_back(into / "empty.dat");
    files.push_back(into / "list.dat");
    files.push_back(into / std::string(255, 'n'));
    return files;
}

// One way of writing the archive: options go to create unchanged, what labels a failure, and
// stored picks the word expected in the listing.
struct Layout {
    const char* what;
    std::vector<std::string> options;
    bool stored;
    bool packedList;
};

TEST_F(PakTool, RoundTripKeepsEveryByte)
{
    const std::vector<fs::path> files = Pictures(work.Path() / "pics");
    // Level 0 still counts as deflated: zlib copies the bytes without shrinking them but wraps
    // them in its stream, which --store leaves out. Both spellings of --level occur here.
    const Layout layouts[] = {
        {"defaults", {}, false, true},
        {"level 0", {"--level", "0"}, false, true},
        {"level 9", {"--level=9"}, false, true},
        {"stored", {"--store"}, true, true},
        {"plain list", {"--plain-list"}, false, false},
        {"stored, plain list", {"--store", "--plain-list"}, true, false},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.what);
        std::vector<std::string> args{"create", P("pics.pak")};
        for (const fs::path& f : files) args.push_back(f.string());
        args.insert(args.end(), layout.options.begin(), layout.options.end());
        const Outcome created = Run(args);
        ASSERT_EQ(created.status, 0) << created.err;
        EXPECT_EQ(created.err, "");  // not a terminal: no progress bar

        // The list shows each member with what zlib says of its content.
        std::ostringstream expected;
        for (const fs::path& f : files) {
            const std::string content = ReadHostFile(f);
            char crc[9];
            std::snprintf(crc, sizeof crc, "%08X", Crc32(content));
            // The empty column between the two tabs is the member's path, which create leaves
            // blank.
            expected << f.filename().string() << "\t\t" << content.size() << '\t'
                     << (layout.stored ? "stored" : "deflated") << '\t' << crc << '\n';
        }
        const Outcome listed = Run({"list", P("pics.pak")});
        EXPECT_EQ(listed.status, 0);
        EXPECT_EQ(listed.out, expected.str());

        // Files from the layout before would hide a member that was not extracted. The tool makes
        // the folder anew.
        fs::remove_all(work.Path() / "out");
        const Outcome extracted = Run({"extract", P("pics.pak"), P("out"), "--check-crc"});
        ASSERT_EQ(extracted.status, 0) << extracted.err;
        size_t count = 0;
        for (const fs::path& f : files) {
            EXPECT_EQ(ReadHostFile(work.Path() / "out" / f.filename()), ReadHostFile(f)) << f;
            ++count;
        }
        EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(work.Path() / "out"), {})), count);
    }
}

// Takes a written archive apart with zlib alone: CRCs, sizes, flags, and zeros wherever the
// reader does not look.
TEST_F(PakTool, WrittenArchiveFollowsTheFormat)
{
    WriteHostFile(work.Path() / "a.txt", std::string(5000, 'a'));
    WriteHostFile(work.Path() / "b.bin", "bee");
    for (bool plain : {false, true}) {
        std::vector<std::string> args{"create", P("x.pak"), P("a.txt"), P("b.bin")};
        if (plain) args.push_back("--plain-list");
        ASSERT_EQ(Run(args).status, 0);
        const std::string archive = ReadHostFile(work.Path() / "x.pak");
        // The archive ends in 36 bytes: CRC at 0, member count at 4, packed size of the list at
        // 12, packed flag at 16. Bytes 8 to 11 and 17 to 35 are zero.
        const std::string trailer = archive.substr(archive.size() - 36);
        // The CRC covers the members and the list, but not the trailer that holds it.
        EXPECT_EQ(GetU32(trailer, 0), Crc32(archive.substr(0, archive.size() - 36)));
        EXPECT_EQ(GetU32(trailer, 4), 2u);
        EXPECT_EQ(trailer.substr(8, 4), std::string(4, '\0'));
        EXPECT_EQ(trailer.substr(17), std::string(19, '\0'));
        EXPECT_EQ(trailer[16], plain ? 0 : 1);
        std::string list;
        if (plain) {
            EXPECT_EQ(GetU32(trailer, 12), 0u);
            // A plain list is one 532-byte record a member, straight before the trailer, so 1064
            // bytes for two. The trailer gives its packed size as 0, which leaves the count to
            // tell its length.
            list = archive.substr(archive.size() - 36 - 2 * 532, 2 * 532);
        } else {
            const uint32_t size = GetU32(trailer, 12);
            const std::string packed = archive.substr(archive.size() - 36 - size, size);
            list.resize(2 * 532);
            uLongf length = static_cast<uLongf>(list.size());
            ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(list.data()), &length,
                                 reinterpret_cast<const Bytef*>(packed.data()), size), Z_OK);
            EXPECT_EQ(length, 2u * 532);
        }
        // The first member is at offset 0: nothing comes before the members' data.
        const Record expectedA{"a.txt", "", 5000, 0, Crc32(std::string(5000, 'a')), 0, ""};
        EXPECT_EQ(list.substr(0, 532), RecordBytes(expectedA));
        // b.bin follows a.txt's zlib stream, whose length the record of a.txt does not state.
        const uint32_t offsetB = GetU32(list, 532 + 520);
        std::string a(5000, '\0');
        uLongf length = 5000;
        // The stream has to end within the first offsetB bytes, or zlib would find it cut short,
        // so b.bin cannot begin inside a.txt's data.
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(a.data()), &length,
                             reinterpret_cast<const Bytef*>(archive.data()), offsetB), Z_OK);
        const Record expectedB{"b.bin", "", 3, static_cast<int32_t>(offsetB), Crc32("bee"), 0, ""};
        EXPECT_EQ(list.substr(532, 532), RecordBytes(expectedB));
    }
}

TEST_F(PakTool, TestReportsEachMemberAndFindsDamage)
{
    WriteHostFile(work.Path() / "one.txt", "first member");
    WriteHostFile(work.Path() / "two.txt", "second member");
    // --store matters: a deflated member carries zlib's own checksum, which could catch the damage
    // before the member's CRC is compared.
    ASSERT_EQ(Run({"create", P("t.pak"), P("one.txt"), P("two.txt"), "--store"}).status, 0);
    const Outcome good = Run({"test", P("t.pak")});
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(good.out, "ok\tone.txt\nok\ttwo.txt\n2 members intact\n");

    // Damage the second member's content and mend the archive's own CRC, so that only the
    // member's CRC can tell.
    std::string bytes = ReadHostFile(work.Path() / "t.pak");
    // Stored members lie one after another from offset 0, so 12 + 2 is byte 14, the c of "second",
    // and flipping 0x20 makes it C.
    bytes[std::string("first member").size() + 2] ^= 0x20;
    FixArchiveCrc(bytes);
    WriteHostFile(work.Path() / "t.pak", bytes);
    const Outcome bad = Run({"test", P("t.pak")});
    EXPECT_EQ(bad.status, 1);
    // The first member is reported before the second fails, and the message counts from 0, so File
    // (1) is two.txt. No closing count follows a failure.
    EXPECT_EQ(bad.out, "ok\tone.txt\n");
    EXPECT_EQ(bad.err, "corvessa-pak: File (1) is corrupt\n");
    // The plain extract does not compare CRCs unless asked.
    EXPECT_EQ(Run({"extract", P("t.pak"), P("out")}).status, 0);
    EXPECT_EQ(Run({"extract", P("t.pak"), P("out2"), "--check-crc"}).err, "corvessa-pak: File (1) is corrupt\n");
    // Nothing of the test's temporary folders is left behind.
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("corvessa-pak-test-")) << entry.path();
}

TEST_F(PakTool, ExtractWithPathsUsesTheStoredPaths)
{
    ArchiveBuilder builder;
    // AddDeflated hands back the record, whose path can still be set before Build. The backslashes
    // at both ends are stripped by --with-paths, leaving the host folder slides; without the
    // option the path is ignored.
    builder.AddDeflated("a.jpg", "picture").path = "\\slides\\";
    builder.AddStored("list.dat", "7");
    WriteHostFile(work.Path() / "paths.pak", builder.Build(1));
    ASSERT_EQ(Run({"extract", P("paths.pak"), P("flat")}).status, 0);
    EXPECT_EQ(ReadHostFile(work.Path() / "flat" / "a.jpg"), "picture");
    ASSERT_EQ(Run({"extract", "--with-paths", P("paths.pak"), P("deep")}).status, 0);
    EXPECT_EQ(ReadHostFile(work.Path() / "deep" / "slides" / "a.jpg"), "picture");
    EXPECT_EQ(ReadHostFile(work.Path() / "deep" / "list.dat"), "7");
}

TEST_F(PakTool, ComponentMessagesReachTheUser)
{
    ArchiveBuilder builder;
    builder.AddStored("a.txt", "abc");
    std::string bytes = builder.Build();
    // The archive's CRC is not mended after this change, so even list, which prints no content,
    // refuses the archive.
    bytes[0] = 'X';
    WriteHostFile(work.Path() / "bad.pak", bytes);
    ArchiveBuilder escaping;
    // Read as a path, this name leads one folder up from dest, to up.txt in the work folder, which
    // is where the test looks at the end.
    escaping.AddStored("..\\up.txt", "abc");
    WriteHostFile(work.Path() / "up.pak", escaping.Build());
    ExpectRefusal({"list", P("bad.pak")}, "The archive file appears to be corrupted");
    ExpectRefusal({"list", P("missing.pak")}, "Archive file not found");
    ExpectRefusal({"extract", P("up.pak"), P("dest")}, "Unable to create destination path");
    EXPECT_FALSE(fs::exists(work.Path() / "up.txt"));
}

// Terminals obey control characters: C0, DEL, and C1 both as raw bytes (8-bit terminals) and
// as UTF-8 pairs. Well-formed UTF-8 of host names and lone high bytes stay.
TEST_F(PakTool, OutputShowsControlCharactersEscaped)
{
    // shown is the start of the expected list line: escaped name, tab, escaped path. Tabs inside a
    // name are escaped, so the first real tab ends the name, and the lines expected of test are
    // cut there.
    struct Shown {
        std::string name, path, shown;
    };
    // 0x9c and 0x82 lie in the C1 range but stay inside well-formed UTF-8, while c2 9b encodes a
    // C1 character itself and is escaped. A lone 0xe9 is above that range and stays. The literal
    // is split after \x9c because the hex escape would otherwise swallow the letters b and e.
    const Shown members[] = {
        {"esc\x1b[31m.txt", "\\bell\x07\\", "esc\\x1b[31m.txt\t\\bell\\x07\\"},
        {"tab\tnew\nline", "", "tab\\x09new\\x0aline\t"},
        {"del\x7f", "", "del\\x7f\t"},
        {"csi\xc2\x9b.txt", "", "csi\\xc2\\x9b.txt\t"},
        {"raw\x9b\x80.txt", "", "raw\\x9b\\x80.txt\t"},
        {"\xc3\x9c" "ber \xe2\x82\xac.txt", "", "\xc3\x9c" "ber \xe2\x82\xac.txt\t"},
        {"caf\xe9.txt", "", "caf\xe9.txt\t"},
    };
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08X", Crc32("x"));
    ArchiveBuilder builder;
    std::string listed, tested;
    for (const Shown& m : members) {
        builder.AddStored(m.name, "x").path = m.path;
        listed += m.shown + "\t1\tstored\t" + crc + "\n";
        tested += "ok\t" + m.shown.substr(0, m.shown.find('\t')) + "\n";
    }
    WriteHostFile(work.Path() / "odd.pak", builder.Build());
    EXPECT_EQ(Run({"list", P("odd.pak")}).out, listed);
    // The 7 is the number of entries in members and has to change with it.
    EXPECT_EQ(Run({"test", P("odd.pak")}).out, tested + "7 members intact\n");

    // A folder where the first member's file should go makes extraction fail, which shows that
    // paths in error messages are escaped too.
    fs::create_directories(work.Path() / "out" / "esc\x1b[31m.txt");
    const Outcome blocked = Run({"extract", P("odd.pak"), P("out")});
    EXPECT_EQ(blocked.err,
              "corvessa-pak: Cannot create file " + P("out/esc\\x1b[31m.txt") + ": is a directory\n");

    WriteHostFile(work.Path() / "a" / "dup\x1b.jpg", "1");
    WriteHostFile(work.Path() / "b" / "dup\x1b.jpg", "2");
    ExpectRefusal({"create", P("x.pak"), P("a/dup\x1b.jpg"), P("b/dup\x1b.jpg")}, "Two members named dup\\x1b.jpg");
}

TEST_F(PakTool, WriteFailuresAddTheSystemsReason)
{
    ArchiveBuilder builder;
    builder.AddStored("a.txt", "first");
    // Deflated, 10000 equal bytes take little room in the archive, but the extracted file outgrows
    // the limit set on the child, while the five bytes of a.txt fit.
    builder.AddDeflated("big.bin", std::string(10000, 'b'));
    builder.AddStored("full.bin", "third");
    WriteHostFile(work.Path() / "w.pak", builder.Build(1));

    // A member that fails leaves nothing under its name; those before it are whole.
    const Outcome limited = tool.RunLimited({"extract", P("w.pak"), P("limited")}, LimitFileSizeTo6000);
    EXPECT_EQ(limited.status, 1);
    EXPECT_EQ(limited.err, "corvessa-pak: File (1) is corrupt: file too large\n");
    EXPECT_EQ(ReadHostFile(work.Path() / "limited" / "a.txt"), "first");
    EXPECT_FALSE(fs::exists(work.Path() / "limited" / "big.bin"));

    // Writes to /dev/full fail for lack of space, and the link puts that device where create
    // writes its archive.
    fs::create_symlink("/dev/full", work.Path() / "new.pak");
    ExpectRefusal({"create", P("new.pak"), P("w.pak")}, "Stream write error: no space left on device");

    fs::create_directories(work.Path() / "ro");
    // Without write permission the folder can be entered but no file made in it. A privileged
    // process would pass over that, so the child first gives up the override.
    fs::permissions(work.Path() / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    const Outcome readOnly = tool.RunLimited({"extract", P("w.pak"), P("ro")}, WithoutOverridingPermissions);
    // 125 means the child could not give it up. This part stands last, so the checks above have
    // already run when the test is skipped.
    if (readOnly.status == 125) GTEST_SKIP() << "cannot take the permission override from a privileged child";
    EXPECT_EQ(readOnly.status, 1);
    EXPECT_EQ(readOnly.err, "corvessa-pak: Cannot create file " + P("ro/a.txt") + ": permission denied\n");
}

TEST_F(PakTool, CreateRefusesWhatTheFormatCannotHold)
{
    WriteHostFile(work.Path() / "a" / "same.jpg", "1");
    WriteHostFile(work.Path() / "b" / "same.jpg", "2");
    // Differs from b/same.jpg in case alone, which needs a case-sensitive host file system. The
    // tool compares names without regard to case, and its message spells the later one.
    WriteHostFile(work.Path() / "b" / "SAME.JPG", "3");
    WriteHostFile(work.Path() / "back\\slash.jpg", "4");
    fs::create_directories(work.Path() / "folder");
    ExpectRefusal({"create", P("x.pak"), P("a/same.jpg"), P("b/same.jpg")}, "Two members named same.jpg");
    ExpectRefusal({"create", P("x.pak"), P("a/same.jpg"), P("b/SAME.JPG")}, "Two members named SAME.JPG");
    ExpectRefusal({"create", P("x.pak"), P("back\\slash.jpg")}, "Member name contains a backslash: back\\slash.jpg");
    ExpectRefusal({"create", P("x.pak"), P("missing.jpg")},
                  "Cannot open file " + P("missing.jpg") + ": no such file or directory");
    ExpectRefusal({"create", P("x.pak"), P("folder")}, "Cannot open file " + P("folder") + ": not a file");
    ExpectRefusal({"create", P("x.pak"), P("x.pak")}, P("x.pak") + " is the archive being written");
    EXPECT_FALSE(fs::exists(work.Path() / "x.pak"));
}

// Sparse files: their size costs no disk, and the refusal comes before any byte is read.
TEST_F(PakTool, CreateRefusesTwoGiB)
{
    const fs::path big = work.Path() / "big.bin", half = work.Path() / "half.bin";
    std::ofstream(big).close();
    // 2^31 is 2147483648, one more than a signed 32-bit offset can state. The shift is done in 64
    // bits because an int would overflow.
    fs::resize_file(big, int64_t{1} << 31);
    std::ofstream(half).close();
    // Each is allowed alone, but two come to 2147483650 bytes, two past the limit. --store keeps
    // the total equal to the sizes; deflated, the zeros would shrink far below it.
    fs::resize_file(half, (int64_t{1} << 30) + 1);
    ExpectRefusal({"create", P("x.pak"), big.string()}, big.string() + " is 2 GiB or larger; members must be smaller");
    // Given twice, the file breaks both rules, and the duplicate name has to be the one reported.
    // The copy under another name below leaves only the size to refuse.
    ExpectRefusal({"create", P("x.pak"), half.string(), P("half.bin"), "--store"},
                  "Two members named half.bin");
    fs::copy_file(half, work.Path() / "other.bin");
    ExpectRefusal({"create", P("x.pak"), half.string(), P("other.bin"), "--store"},
                  "The archive would reach 2 GiB; archives must be smaller");
    EXPECT_FALSE(fs::exists(work.Path() / "x.pak"));
}

TEST_F(PakTool, MemoryDoesNotGrowWithTheMembers)
{
    if (access(TimeProgram, X_OK) != 0) GTEST_SKIP() << "needs GNU time (Debian package time)";
    // An address-sanitized tool would otherwise keep every freed chunk buffer in quarantine.
    tool.extraEnvironment.push_back("ASAN_OPTIONS=quarantine_size_mb=0");
    // Set beside the same commands on a member of 1 MiB, so that what the program needs
    // whatever its input (its libraries, a sanitizer's own tables) does not count.
    auto peaks = [&](const std::string& name, uintmax_t size) {
        const fs::path member = work.Path() / name;
        std::ofstream(member).close();
        fs::resize_file(member, size);
        const long created = PeakMemoryKiB({"create", P(name + ".pak"), member.string(), "--level", "1"});
        const long extracted = PeakMemoryKiB({"extract", P(name + ".pak"), P(name + "-out")});
        // A tool that stopped early would also use little memory, so the extracted size is checked
        // as well.
        EXPECT_EQ(fs::file_size(work.Path() / (name + "-out") / name), size);
        return std::pair{created, extracted};
    };
    const auto [smallCreate, smallExtract] = peaks("small.bin", 1 << 20);
    const auto [bigCreate, bigExtract] = peaks("zeros.bin", 128 << 20);
    // The peaks are in KiB, so 16 << 10 allows 16 MiB of growth, while the members differ by 127
    // MiB. Holding even a sixth of the big member in memory would exceed it.
    EXPECT_LT(bigCreate - smallCreate, 16 << 10);
    EXPECT_LT(bigExtract - smallExtract, 16 << 10);
}

// The archives and files named here do not exist, yet the messages speak of the command line: a
// mistake there is reported ahead of a missing file.
TEST_F(PakTool, CommandLineMistakes)
{
    const std::string see = " (see corvessa-pak --help)";
    ExpectRefusal({}, "no command given" + see);
    ExpectRefusal({"frob"}, "unknown command frob" + see);
    ExpectRefusal({"create", P("x.pak")}, "wrong number of operands for create" + see);
    ExpectRefusal({"list", "a", "b"}, "wrong number of operands for list" + see);
    ExpectRefusal({"extract", P("x.pak")}, "wrong number of operands for extract" + see);
    ExpectRefusal({"create", P("x.pak"), "f", "--level", "10"}, "--level needs a number from 0 to 9" + see);
    ExpectRefusal({"create", P("x.pak"), "f", "--level"}, "--level needs a number from 0 to 9" + see);
    ExpectRefusal({"create", P("x.pak"), "f", "--store", "--level=3"}, "--store and --level exclude each other" + see);
    ExpectRefusal({"list", P("x.pak"), "--store"}, "--store does not apply to list" + see);
    ExpectRefusal({"test", P("x.pak"), "--bogus"}, "unknown option --bogus" + see);
}

TEST_F(PakTool, HelpExplainsEveryCommand)
{
    for (const char* flag : {"--help", "-h"}) {
        const Outcome o = Run({flag});
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.err, "");
        for (const char* command : {"create ARCHIVE FILE...", "list ARCHIVE", "extract ARCHIVE DIR", "test ARCHIVE",
                                    "--level", "--store", "--plain-list", "--with-paths", "--check-crc"})
            EXPECT_NE(o.out.find(command), std::string::npos) << command;
    }
    // Help wins over the missing operand, which would otherwise be a mistake with status 1.
    EXPECT_EQ(Run({"list", "--help"}).status, 0);
}

TEST_F(PakTool, OperandsAfterDoubleDashAreNotOptions)
{
    WriteHostFile(work.Path() / "--store", "a file with an odd name");
    ASSERT_EQ(Run({"create", P("odd.pak"), "--", P("--store")}).status, 0);
    // Seven characters and the tab: only the last part of the path becomes the member's name.
    EXPECT_EQ(Run({"list", P("odd.pak")}).out.substr(0, 8), "--store\t");
}

}  // namespace
