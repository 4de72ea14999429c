/*
 * Carries out a parsed command: RunPakCommand picks the function by the command's name and turns
 * its result into the exit status. list, extract and test open the archive through
 * OpenStatedArchive, which refuses more than the reader does, while the other commands hand their
 * operands on to helpers. Nothing here catches exceptions, so a failure passes to the caller, and
 * a status of 1 without one can come only from create or check.
 */
#include "tools/corvessa-pak/PakCommands.h"

#include <filesystem>
#include <memory>

#include "archive/ShownText.h"
#include "archive/ZLBArchive.h"
#include "platform/core/Convert.h"
#include "platform/core/Exception.h"
#include "platform/files/FileFunctions.h"
#include "platform/files/FilePaths.h"
#include "platform/files/FileStream.h"
#include "platform/files/HostPath.h"
#include "tools/corvessa-pak/ArchiveCreate.h"
#include "tools/corvessa-pak/CheckReport.h"
#include "tools/corvessa-pak/ConfinedExtract.h"
#include "tools/corvessa-pak/ErrorReport.h"
#include "tools/corvessa-pak/ExtractProgress.h"
#include "tools/corvessa-pak/ProgressBar.h"
#include "tools/corvessa-pak/ShowCheck.h"
#include "tools/corvessa-pak/ShowInstall.h"
#include "tools/corvessa-pak/ShowRender.h"
#include "tools/corvessa-pak/TempFolder.h"
#include "tools/corvessa-pak/TerminalText.h"

namespace corvessa_pak {

using ZLIBArchive::TArchiveFileEntry;
using ZLIBArchive::TZLBArchive;

namespace {

// Opens the archive for list, extract and test, which say what it holds. Beyond what the
// reader refuses, a file of no bytes (which the reader takes for an archive without members,
// as the saver does) and a trailer stating a negative number of members are damage.
void OpenStatedArchive(TZLBArchive& archive, const std::string& operand)
{
    const std::string path = SystemPath(operand);
    // The reader opens the file first, so its own refusals come before the extra tests, which read
    // the file through a second stream.
    archive.OpenArchive(path);
    TFileStream file(path, fmOpenRead | fmShareDenyWrite);
    const int64_t size = file.Size();
    // Zeroed, so for a file too short to hold a trailer the count stays 0 and only the test for an
    // empty file can refuse it.
    ZLIBArchive::TArchiveTrailer trailer{};
    if (size >= ZLIBArchive::TrailerSize) {
        file.SetPosition(size - ZLIBArchive::TrailerSize);
        file.ReadBuffer(&trailer, ZLIBArchive::TrailerSize);
    }
    if (size == 0 || trailer.EntryCount < 0) {
        archive.CloseArchive();
        throw Exception("The archive file appears to be corrupted");
    }
}

void List(const TPakCommandLine& line, std::ostream& out)
{
    TZLBArchive archive(nullptr);
    OpenStatedArchive(archive, line.Operands[0]);
    TArchiveFileEntry entry;
    for (int i = 0; i < archive.FileCount(); ++i) {
        archive.GetFileEntry(i, entry);
        // The 8 pads the checksum with zeros to a fixed width: 0x1234 shows as 00001234.
        out << TerminalText(entry.FileName.Text()) << '\t' << TerminalText(entry.FilePath.Text()) << '\t'
            << entry.FileSize << '\t' << (entry.Stored ? "stored" : "deflated") << '\t' << IntToHex(entry.FileCRC, 8)
            << '\n';
    }
    archive.CloseArchive();
}

void Extract(const TPakCommandLine& line)
{
    TProgressBar bar;
    TConfinedArchive archive;
    archive.SetExtractWithPath(line.WithPaths);
    archive.SetCheckCRC(line.CheckCRC);
    OpenStatedArchive(archive, line.Operands[0]);
    ShowExtractProgress(archive, bar);
    // The destination has to end in a delimiter, as member names are put after it.
    archive.ExtractAll(IncludeTrailingPathDelimiter(SystemPath(line.Operands[1])));
    archive.CloseArchive();
}

void Test(const TPakCommandLine& line, std::ostream& out)
{
    // Declared first and so destroyed last, after the archive, also when an exception ends the
    // test.
    TTempFolder folder("corvessa-pak-test-");
    const std::string dest = folder.Path() + "\\";
    // The component reports the destination and the name as one escaped text.
    const size_t shownDest = ZLIBArchive::EscapeControls(dest).size();
    TProgressBar bar;
    TZLBArchive archive(nullptr);
    archive.SetCheckCRC(true);
    int tested = 0;
    archive.OnFileExtracted = [&](const std::string& fileName) {
        // Takes the bar away first, so the result does not land on the same terminal line.
        bar.Clear();
        out << "ok\t" << TerminalText(fileName.substr(shownDest)) << '\n';
        ++tested;
    };
    // The folder starts empty, so a file there already came from an earlier member whose
    // name is the same, letter case aside.
    archive.OnReplaceFile = [&](const std::string& fileName, bool&) {
        // Throwing ends the extraction at the first clash, so the closing count is not printed.
        throw Exception("Two members named " + fileName.substr(shownDest) +
                        ": the later would overwrite the earlier in the saver's cache");
    };
    OpenStatedArchive(archive, line.Operands[0]);
    ShowExtractProgress(archive, bar);
    archive.ExtractAll(dest);
    archive.CloseArchive();
    out << tested << (tested == 1 ? " member" : " members") << " intact\n";
}

int Check(const TPakCommandLine& line, std::ostream& out)
{
    TProgressBar bar;
    std::vector<TSize> screens(CommonScreens.begin(), CommonScreens.end());
    // A given screen replaces the common ones instead of joining them.
    if (line.Screen.cx != 0) screens = {line.Screen};
    const TCheckReport report = CheckShow(line.Operands[0], bar, screens);
    if (line.Json)
        WriteCheckJson(report, out);
    else
        WriteCheckText(report, out);
    // Warnings alone leave the status at 0, in both report formats.
    return report.Errors() > 0 ? 1 : 0;
}

// Returns no status, and RunPakCommand answers 0 after it, so a failed render has to leave as an
// exception.
void Render(const TPakCommandLine& line, std::ostream& out)
{
    TProgressBar bar;
    RenderShow(line.Operands[0], line.Screen, line.OutDir, out, bar);
}

}  // namespace

// Expects a line from ParsePakCommandLine: the operands are read by index without a test, relying
// on the count checked there.
int RunPakCommand(const TPakCommandLine& line, std::ostream& out, std::ostream& err)
{
    if (line.Command == "create")
        return CreateArchive(line, err);
    else if (line.Command == "list")
        List(line, out);
    else if (line.Command == "extract")
        Extract(line);
    else if (line.Command == "test")
        Test(line, out);
    else if (line.Command == "check")
        return Check(line, out);
    else if (line.Command == "render")
        Render(line, out);
    else if (line.Command == "install")
        InstallShow(line.Operands[0], line.Name, out);
    else if (line.Command == "uninstall")
        UninstallShow(line.Operands[0], out);
    // A command that no branch names, help among them, also ends here, with nothing printed.
    return 0;
}

}  // namespace corvessa_pak
