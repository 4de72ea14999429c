#include "tools/corvessa-pak/PakCommands.h"

#include <cerrno>
#include <filesystem>
#include <memory>
#include <thread>

#include "archive/ShownText.h"
#include "archive/ZLBArchive.h"
#include "platform/core/Convert.h"
#include "platform/core/Exception.h"
#include "platform/files/FileFunctions.h"
#include "platform/files/FilePaths.h"
#include "platform/files/FileStream.h"
#include "platform/files/HostPath.h"
#include "platform/files/MemoryStream.h"
#include "tools/corvessa-pak/ArchiveWriter.h"
#include "tools/corvessa-pak/CheckReport.h"
#include "tools/corvessa-pak/ConfinedExtract.h"
#include "tools/corvessa-pak/ErrorReport.h"
#include "tools/corvessa-pak/ExtractProgress.h"
#include "tools/corvessa-pak/FileIdentity.h"
#include "tools/corvessa-pak/JobProgress.h"
#include "tools/corvessa-pak/PendingFile.h"
#include "tools/corvessa-pak/ProgressBar.h"
#include "tools/corvessa-pak/ShowCheck.h"
#include "tools/corvessa-pak/ShowFolder.h"
#include "tools/corvessa-pak/ShowPreparation.h"
#include "tools/corvessa-pak/ShowRender.h"
#include "tools/corvessa-pak/SlideKinds.h"
#include "tools/corvessa-pak/TempFolder.h"
#include "tools/corvessa-pak/TerminalText.h"

namespace corvessa_pak {

using ZLIBArchive::TArchiveFileEntry;
using ZLIBArchive::TZLBArchive;

namespace {

struct TInput {
    std::string HostName;  // as given, for messages
    std::string Path;      // system path
    std::string Name;      // member name
    bool Picture = false;  // a show's picture, made ready before it is packed
};

// What create writes: the files, and for a show the slide list it made first.
struct TPackage {
    std::string ListText;  // empty when the list is one of the files
    std::vector<TInput> Files;
};

std::vector<TInput> FilesOnTheLine(const TPakCommandLine& line)
{
    std::vector<TInput> inputs;
    for (size_t i = 1; i < line.Operands.size(); ++i) {
        const std::string& operand = line.Operands[i];
        inputs.push_back({operand, SystemPath(operand), std::filesystem::path(operand).filename().string()});
    }
    return inputs;
}

void Warn(std::ostream& err, const std::string& warning)
{
    err << "corvessa-pak: warning: " << TerminalText(warning) << '\n';
}

TPackage ShowPackage(const TPakCommandLine& line, std::ostream& err)
{
    const std::filesystem::path dir = line.ShowDir;
    const TSlideKinds kinds;
    const TShowFolder show = ScanShowFolder(dir, kinds);
    if (!show.OwnList.empty() && line.IntervalSeconds != 0)
        throw Exception(line.ShowDir + " holds its own " + show.OwnList +
                        "; leave out --interval to pack it as it is, or move it away");
    for (const std::string& leftOut : show.LeftOut) Warn(err, "leaving out " + leftOut);
    if (show.Pictures.empty()) throw Exception(line.ShowDir + " holds no picture the saver shows");
    TPackage package;
    auto add = [&](const std::string& name, bool picture) {
        const std::filesystem::path file = dir / name;
        package.Files.push_back({file.string(), SystemPath(file), name, picture});
    };
    if (show.OwnList.empty()) {
        const uint32_t seconds = line.IntervalSeconds != 0 ? line.IntervalSeconds : DefaultIntervalSeconds;
        package.ListText = SlideListText(seconds, show.Pictures);
    } else {
        Warn(err, "packing " + (dir / show.OwnList).string() + " as it is; corvessa-pak check tells what the show will do");
        add(show.OwnList, false);
    }
    for (const std::string& name : show.Pictures) add(name, true);
    return package;
}

// Everything that can be known before writing is checked first, so that a refusal leaves
// no archive behind. Compressed sizes are known only while writing; the writer checks those.
// Returns the members' sizes in the order they are written.
std::vector<int64_t> CheckInputs(const TPakCommandLine& line, const TPackage& package, const std::string& archive)
{
    std::vector<std::string> names;
    if (!package.ListText.empty()) names.push_back(SlideListName());
    for (const TInput& input : package.Files) names.push_back(input.Name);
    // Names first: a host name with a "\" is not even found under its system path.
    TArchiveWriter::CheckNames(names);
    std::vector<int64_t> sizes;
    if (!package.ListText.empty()) sizes.push_back(static_cast<int64_t>(package.ListText.size()));
    int64_t total = static_cast<int64_t>(package.ListText.size());
    // Files, not names: a link or a second name of a picture may be the archive's path.
    const TFileIdentity archiveFile = IdentityOf(HostPath(archive));
    for (const TInput& input : package.Files) {
        const TFileIdentity file = IdentityOf(HostPath(input.Path));
        if (input.Path == archive || SameFile(file, archiveFile))
            throw Exception(input.HostName + " is the archive being written");
        if (!file.Exists) throw EHostCaused<Exception>("Cannot open file " + input.HostName, file.Error);
        // Opening a pipe or a device would wait for a writer, or read without end.
        if (!file.Regular) throw Exception("Cannot open file " + input.HostName + ": not a file");
        const int64_t size = TFileStream(input.Path, fmOpenRead | fmShareDenyWrite).Size();
        if (size >= TArchiveWriter::SizeLimit)
            throw Exception(input.HostName + " is 2 GiB or larger; members must be smaller");
        total += size;
        sizes.push_back(size);
    }
    const int64_t fixed = static_cast<int64_t>(names.size()) * ZLIBArchive::EntrySize + ZLIBArchive::TrailerSize;
    if (line.Writer.Store && total + fixed >= TArchiveWriter::SizeLimit)
        throw Exception("The archive would reach 2 GiB; archives must be smaller");
    return sizes;
}

std::unique_ptr<TShowPreparer> StartPreparing(const TPakCommandLine& line, const TPackage& package)
{
    if (line.ShowDir.empty()) return nullptr;
    std::vector<std::filesystem::path> pictures;
    for (const TInput& input : package.Files)
        if (input.Picture) pictures.emplace_back(input.HostName);
    TPrepareOptions options;
    options.Fit = line.Fit;
    options.Quality = line.Quality;
    options.Jobs = line.Jobs != 0 ? line.Jobs : std::max(1u, std::thread::hardware_concurrency());
    return std::make_unique<TShowPreparer>(std::move(pictures), options);
}

// Where create writes the archive. A path that leads to a device or a pipe (/dev/stdout) is
// written directly: nothing there can be lost. Any other is written under a temporary name
// beside the file it leads to, which it replaces once complete (see PendingFile.h), so that
// no failure truncates or removes what was there.
std::unique_ptr<TStream> OpenArchiveOutput(const std::string& archive)
{
    const std::filesystem::path found = HostPath(archive);
    const TFileIdentity existing = IdentityOf(found);
    if (existing.Exists && !existing.Regular) return std::make_unique<TFileStream>(archive, fmCreate);
    std::error_code error;
    const std::filesystem::path target =
        existing.Exists ? std::filesystem::canonical(found, error) : std::filesystem::absolute(found, error);
    if (error) throw EHostCaused<EFCreateError>("Cannot create file " + archive, error.value());
    return TPendingFile::Beside(target, archive);
}

void Create(const TPakCommandLine& line, std::ostream& err)
{
    const std::string archivePath = SystemPath(line.Operands[0]);
    const TPackage package = line.ShowDir.empty() ? TPackage{"", FilesOnTheLine(line)} : ShowPackage(line, err);
    const std::vector<int64_t> sizes = CheckInputs(line, package, archivePath);
    TProgressBar bar;
    TJobProgress job(bar, sizes);
    size_t step = 0;
    bool wantsFit = false, wantsTurn = false;
    {
        const std::unique_ptr<TShowPreparer> preparer = StartPreparing(line, package);
        size_t picture = 0;
        const std::unique_ptr<TStream> out = OpenArchiveOutput(archivePath);
        TArchiveWriter writer(*out, line.Writer);
        writer.OnProgress = [&](const std::string& msg, int percentage) { job.Show(step, msg, percentage); };
        if (!package.ListText.empty()) {
            TMemoryStream list;
            list.WriteBuffer(package.ListText.data(), static_cast<int32_t>(package.ListText.size()));
            writer.Add(SlideListName(), list);
            ++step;
        }
        for (const TInput& input : package.Files) {
            if (input.Picture && preparer) {
                job.Show(step, "Adding " + input.Name, 0);  // preparing is part of adding
                const TPreparedPicture prepared = preparer->Take(picture++);
                if (!prepared.Warnings.empty()) bar.Clear();
                for (const std::string& warning : prepared.Warnings) Warn(err, warning);
                wantsFit = wantsFit || prepared.WantsFit;
                wantsTurn = wantsTurn || prepared.WantsTurn;
                if (prepared.Bytes) {
                    TMemoryStream made;
                    made.WriteBuffer(prepared.Bytes->data(), static_cast<int32_t>(prepared.Bytes->size()));
                    writer.Add(input.Name, made);
                    ++step;
                    continue;
                }
            }
            TFileStream source(input.Path, fmOpenRead | fmShareDenyWrite);
            writer.Add(input.Name, source);
            ++step;
        }
        writer.Finish();
        if (auto* pending = dynamic_cast<TPendingFile*>(out.get())) pending->Place();
    }
    if (wantsFit || wantsTurn) {
        bar.Clear();
        Warn(err, std::string(wantsFit && wantsTurn ? "to make the pictures fit the screen and stand upright"
                              : wantsFit           ? "to make the pictures fit the screen"
                                                   : "to stand the pictures upright") +
                      ": " + FitCommand(line.ShowDir, line.Operands[0]));
    }
}

// Opens the archive for list, extract and test, which say what it holds. Beyond what the
// reader refuses, a file of no bytes (which the reader takes for an archive without members,
// as the saver does) and a trailer stating a negative number of members are damage.
void OpenStatedArchive(TZLBArchive& archive, const std::string& operand)
{
    const std::string path = SystemPath(operand);
    archive.OpenArchive(path);
    TFileStream file(path, fmOpenRead | fmShareDenyWrite);
    const int64_t size = file.Size();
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
    archive.ExtractAll(IncludeTrailingPathDelimiter(SystemPath(line.Operands[1])));
    archive.CloseArchive();
}

void Test(const TPakCommandLine& line, std::ostream& out)
{
    TTempFolder folder("corvessa-pak-test-");
    const std::string dest = folder.Path() + "\\";
    // The component reports the destination and the name as one escaped text.
    const size_t shownDest = ZLIBArchive::EscapeControls(dest).size();
    TProgressBar bar;
    TZLBArchive archive(nullptr);
    archive.SetCheckCRC(true);
    int tested = 0;
    archive.OnFileExtracted = [&](const std::string& fileName) {
        bar.Clear();
        out << "ok\t" << TerminalText(fileName.substr(shownDest)) << '\n';
        ++tested;
    };
    // The folder starts empty, so a file there already came from an earlier member whose
    // name is the same, letter case aside.
    archive.OnReplaceFile = [&](const std::string& fileName, bool&) {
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
    const TCheckReport report = CheckShow(line.Operands[0], bar);
    if (line.Json)
        WriteCheckJson(report, out);
    else
        WriteCheckText(report, out);
    return report.Errors() > 0 ? 1 : 0;
}

void Render(const TPakCommandLine& line, std::ostream& out)
{
    TProgressBar bar;
    RenderShow(line.Operands[0], line.Screen, line.OutDir, out, bar);
}

}  // namespace

int RunPakCommand(const TPakCommandLine& line, std::ostream& out, std::ostream& err)
{
    if (line.Command == "create")
        Create(line, err);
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
    return 0;
}

}  // namespace corvessa_pak
