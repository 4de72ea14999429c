// corvessa-pak install and uninstall against a home folder of the test's own, with and
// without XScreenSaver settings of the user's.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TestSupport.h"
#include "tests/tools/CaseFolder.h"
#include "tests/tools/PakToolRunner.h"
#include "tests/tools/ShowFixtures.h"
#include "tests/tools/ToolFolderTest.h"

using archive_test::Outcome;
using testing_support::ReadHostFile;
using testing_support::WriteHostFile;
using namespace tools_test;
namespace fs = std::filesystem;

namespace {

// XScreenSaver's own list, as its app-defaults file gives it.
const std::string AppDefaults = "*mode:\t\trandom\n"
                                "*programs:\t\t\t\t\\\n"
                                "\t\t\t\tmaze --root\t\t\\n\\\n"
                                "- GL:\t\t\t\tsuperquadrics --root\t\\n\\\n"
                                "\t\t\t\tattraction --root\t\\n\n"
                                "*pointerHysteresis:\t10\n";

// Installs a small show into a home folder made for the test, checks each file and setting this
// leaves behind, and uninstalls it again. SetUp points the tool at that home, at a folder for the
// saver descriptions and at an app-defaults file through environment variables, so these must be
// set before any command runs. ExpectInstalled and ExpectUninstalled hold the checks shared by the
// tests with and without settings, and are called in that order. Each also repeats its command to
// show that a second run does no harm.
class PakInstall : public tools_test::ToolFolderTest {
protected:
    void SetUp() override
    {
        // Overriding SetUp replaces the base class's, so that one has to be called by hand.
        tools_test::ToolFolderTest::SetUp();
        fs::create_directories(Home());
        fs::create_directories(work.Path() / "config");
        WriteHostFile(work.Path() / "app-defaults", AppDefaults);
        WriteHostFile(work.Path() / "holiday.pak",
                      Archive({{"list.dat", SlideList(3, {"a.bmp"})}, {"a.bmp", SolidBmp(8, 8, 0xFF0000)}}));
        // These lead the tool away from the home folder and the XScreenSaver files of whoever runs
        // the tests.
        tool.extraEnvironment = {"HOME=" + Home().string(), "XDG_DATA_HOME=",
                                 "CORVESSA_XSCREENSAVER_CONFIG=" + (work.Path() / "config").string(),
                                 "XSCREENSAVER_APP_DEFAULTS=" + (work.Path() / "app-defaults").string()};
    }
    fs::path Home() const { return work.Path() / "home"; }
    // Below HOME this is the usual place for a user's data. SetUp does not create it, so its
    // existence shows whether a command has installed anything.
    fs::path Shows() const { return Home() / ".local" / "share" / "corvessa" / "shows"; }

    // Installs and checks what lies where, then that a second install changes nothing.
    void ExpectInstalled(const std::string& settingsBefore)
    {
        const Outcome o = Run({"install", (work.Path() / "holiday.pak").string(), "--name", "beach"});
        // A failed ASSERT leaves only this function; the calling test goes on.
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.err, "");
        const fs::path saver = Shows() / "beach";
        // The installed saver has the same bytes as the corvessa program beside the tool but bears
        // the show's name, and its archive lies next to it under that name with .pak added.
        EXPECT_EQ(ReadHostFile(saver), ReadHostFile(archive_test::ToolPath().parent_path() / "corvessa"));
        // XScreenSaver starts the saver as a command, so a copy with the right bytes but no
        // execute permission would be useless.
        EXPECT_TRUE((fs::status(saver).permissions() & fs::perms::owner_exec) != fs::perms::none);
        EXPECT_EQ(ReadHostFile(Shows() / "beach.pak"), ReadHostFile(work.Path() / "holiday.pak"));
        // The settings dialog shows the description, not an empty page.
        const std::string description = ReadHostFile(work.Path() / "config" / "beach.xml");
        EXPECT_NE(description.find("<screensaver name=\"beach\" _label=\"Corvessa: beach\">"), std::string::npos)
            << description;
        EXPECT_NE(description.find("<_description>\nThe pictures of holiday.pak"), std::string::npos) << description;
        const std::string entry = "\"Corvessa: beach\"  " + saver.string() + " /s";
        const std::string settings = ReadHostFile(Home() / ".xscreensaver");
        EXPECT_NE(settings.find(entry), std::string::npos) << settings;
        // These three are in AppDefaults and in the user's own settings of the test below, so the
        // check serves both.
        for (const char* kept : {"maze --root", "superquadrics --root", "attraction --root"})
            EXPECT_NE(settings.find(kept), std::string::npos) << "no saver is taken away: " << kept << "\n" << settings;
        if (!settingsBefore.empty()) {
            // Only the entry is added; everything else stays byte for byte.
            const size_t at = settings.find(entry);
            // Cuts out the whole line that holds the entry, from behind the line end before it to
            // behind its own. In "a\nX\nb\n" with X as the entry, at is 2, end is 4 and start is
            // 2, which leaves "a\nb\n". An entry on the very first line works too, since npos + 1
            // is 0.
            const size_t end = settings.find('\n', at) + 1;
            const size_t start = settings.rfind('\n', at) + 1;
            EXPECT_EQ(settings.substr(0, start) + settings.substr(end), settingsBefore);
        }
        EXPECT_NE(o.out.find("With xss-lock:  xss-lock -- " + saver.string() + " /s &\n"), std::string::npos) << o.out;
        // The quotes keep the path and /s together as the one argument that -locker takes.
        EXPECT_NE(o.out.find("With xautolock:  xautolock -time 10 -locker '" + saver.string() + " /s' &\n"),
                  std::string::npos)
            << o.out;

        // Taken between the two installs, so that the second can be held against them: it must
        // neither add the entry twice nor touch any other file.
        const FolderTree home = ReadTree(Home()), config = ReadTree(work.Path() / "config");
        const Outcome again = Run({"install", (work.Path() / "holiday.pak").string(), "--name", "beach"});
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_NE(again.out.find("Already in XScreenSaver's list"), std::string::npos) << again.out;
        EXPECT_EQ(ReadTree(Home()), home);
        EXPECT_EQ(ReadTree(work.Path() / "config"), config);
    }

    // Expects a show named beach to be installed already, so ExpectInstalled comes first.
    void ExpectUninstalled()
    {
        const Outcome o = Run({"uninstall", "beach"});
        EXPECT_EQ(o.status, 0) << o.err;
        for (const char* gone : {"beach", "beach.pak", "beach.xml"}) EXPECT_FALSE(fs::exists(Shows() / gone)) << gone;
        EXPECT_FALSE(fs::exists(work.Path() / "config" / "beach.xml"));
        EXPECT_EQ(ReadHostFile(Home() / ".xscreensaver").find("Corvessa: beach"), std::string::npos);
        // Nothing left to remove is not an error: the status stays 0 and only the message tells
        // the difference.
        const Outcome again = Run({"uninstall", "beach"});
        EXPECT_EQ(again.status, 0);
        EXPECT_EQ(again.out, "No show named beach is installed; nothing changed\n");
    }
};

TEST_F(PakInstall, AUserWithoutSettingsGetsXScreenSaversOwnListWithTheShowAdded)
{
    ExpectInstalled("");
    ExpectUninstalled();
    // Uninstalling takes out the entry but not the settings file that install made, so the savers
    // copied from XScreenSaver's own list are still in it.
    const std::string settings = ReadHostFile(Home() / ".xscreensaver");
    EXPECT_NE(settings.find("maze --root"), std::string::npos) << settings;
}

TEST_F(PakInstall, AUsersSettingsKeepEverythingElseAndComeBackAsTheyWere)
{
    // The uneven tabs and spaces, the comment line and the settings on both sides of the list are
    // there to be damaged: a tool that parsed the file and wrote it out afresh would change some
    // of them. The blank line ends the list, whose last entry still has a continuation mark.
    const std::string own = "# my settings\n"
                            "timeout:\t0:05:00\n"
                            "programs:\t\t\t\t\t\t\t\t      \\\n"
                            "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
                            "- GL:\t\t\t\tsuperquadrics --root\t\t\t    \\n\\\n"
                            "\t\t\t\tattraction --root\t\t\t    \\n\\\n"
                            "\n"
                            "lock:\t\tFalse\n";
    WriteHostFile(Home() / ".xscreensaver", own);
    // Readable by the owner alone, so the check after installing shows that rewriting the file
    // does not open it to others.
    fs::permissions(Home() / ".xscreensaver", fs::perms::owner_read | fs::perms::owner_write);
    ExpectInstalled(own);
    EXPECT_EQ(fs::status(Home() / ".xscreensaver").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    ExpectUninstalled();
    EXPECT_EQ(ReadHostFile(Home() / ".xscreensaver"), own);
}

TEST_F(PakInstall, MistakesAreRefusedAndChangeNothing)
{
    // In args only the second operand may hold "{}", which becomes the work folder. Where message
    // is not given, just the exit status is checked.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"install", "{}/holiday.pak", "--name", "../x"},
         "\"../x\" cannot name a saver: give a name of letters, digits, '.', '-' and '_', starting with a letter or "
         "a digit, with --name"},
        {{"install", "{}/missing.pak"}, "Cannot open file {}/missing.pak: not a file"},
        {{"install", "{}/app-defaults"}, ""},  // not an archive: the reader's own message
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1]);
        std::vector<std::string> args{c.args[0], InFolder(c.args[1], work.Path())};
        // The first two operands are already in args, so each case needs at least two.
        args.insert(args.end(), c.args.begin() + 2, c.args.end());
        const Outcome refused = Run(args);
        EXPECT_EQ(refused.status, 1);
        if (!c.message.empty()) {
            EXPECT_EQ(refused.err, "corvessa-pak: " + InFolder(c.message, work.Path()) + "\n");
        }
    }
    // Checked once after the loop: the cases share one home folder, so a trace left by any of them
    // would show here.
    EXPECT_FALSE(fs::exists(Shows()));
    EXPECT_FALSE(fs::exists(Home() / ".xscreensaver"));
}

}  // namespace
