#include "tools/corvessa-pak/ArchiveCreate.h"

#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <thread>

#include "archive/ZLBArchive.h"
#include "platform/core/Convert.h"
#include "platform/core/Exception.h"
#include "platform/files/FileStream.h"
#include "platform/files/HostPath.h"
#include "platform/files/MemoryStream.h"
#include "tools/corvessa-pak/ArchiveWriter.h"
#include "tools/corvessa-pak/ErrorReport.h"
#include "tools/corvessa-pak/FileIdentity.h"
#include "tools/corvessa-pak/ForeignPictures.h"
#include "tools/corvessa-pak/JobProgress.h"
#include "tools/corvessa-pak/PendingFile.h"
#include "tools/corvessa-pak/ProgressBar.h"
#include "tools/corvessa-pak/SaverTrial.h"
#include "tools/corvessa-pak/ShowFolder.h"
#include "tools/corvessa-pak/ShowPreparation.h"
#include "shell/SlideList.h"
#include "tools/corvessa-pak/SlideKinds.h"
#include "tools/corvessa-pak/SlideShuffle.h"
#include "tools/corvessa-pak/TerminalText.h"

namespace corvessa_pak {

namespace fs = std::filesystem;

namespace {

struct TInput {
    std::string HostName;  // for messages: as given, or the show's folder and the path below it
    std::string Path;      // system path of the file to read
    std::string Name;      // member name
    bool Picture = false;  // a show's picture, made ready before it is packed
    bool Convert = false;  // made into a JPEG
    std::string Shown;     // for warnings about a show's picture: its path below the show's folder
};

// What create writes: the files, and for a show the slide list it makes once the pictures
// are known to load.
struct TPackage {
    bool MakesList = false;
    uint32_t Seconds = DefaultIntervalSeconds;
    std::vector<TInput> Files;
};

void Warn(std::ostream& err, const std::string& warning)
{
    err << "corvessa-pak: warning: " << TerminalText(warning) << '\n';
}

std::vector<TInput> FilesOnTheLine(const TPakCommandLine& line)
{
    std::vector<TInput> inputs;
    for (size_t i = 1; i < line.Operands.size(); ++i) {
        const std::string& operand = line.Operands[i];
        inputs.push_back({operand, SystemPath(operand), fs::path(operand).filename().string(), false, false, operand});
    }
    return inputs;
}

TPackage ShowPackage(const TPakCommandLine& line, std::ostream& err)
{
    const fs::path dir = line.ShowDir;
    const TSlideKinds kinds;
    const TForeignFormats formats;
    TShowFolder show = ScanShowFolder(dir, kinds, {line.Recursive, &formats});
    if (!show.OwnList.empty()) {
        for (const auto& [given, option] : {std::pair{line.IntervalSeconds != 0, "--interval"},
                                            {line.Recursive, "--recursive"}, {line.Shuffle, "--shuffle"}})
            if (given)
                throw Exception(line.ShowDir + " holds its own " + show.OwnList + "; leave out " + option +
                                " to pack it as it is, or move it away");
        // A list of the folder's own names its files as they are.
        show = ScanShowFolder(dir, kinds, {});
    }
    for (const std::string& leftOut : show.LeftOut) Warn(err, "leaving out " + leftOut);
    if (show.Pictures.empty()) throw Exception(line.ShowDir + " holds no picture the saver shows");
    TPackage package;
    package.MakesList = show.OwnList.empty();
    if (line.IntervalSeconds != 0) package.Seconds = line.IntervalSeconds;
    if (!package.MakesList) {
        Warn(err, "packing " + (dir / show.OwnList).string() + " as it is; corvessa-pak check tells what the show will do");
        package.Files.push_back({(dir / show.OwnList).string(), SystemPath(dir / show.OwnList), show.OwnList, false,
                                 false, show.OwnList});
    }
    for (const TShowPicture& picture : show.Pictures)
        package.Files.push_back({(dir / picture.Shown).string(), SystemPath(picture.File), picture.Name, true,
                                 picture.Convert, picture.Shown});
    return package;
}

// Everything that can be known before writing is checked first, so that a refusal leaves
// no archive behind. Compressed sizes are known only while writing; the writer checks those.
void CheckInputs(const TPackage& package, const std::string& archive)
{
    std::vector<std::string> names;
    if (package.MakesList) names.push_back(SlideListName);
    for (const TInput& input : package.Files) names.push_back(input.Name);
    // Names first: a host name with a "\" is not even found under its system path.
    TArchiveWriter::CheckNames(names);
    // Files, not names: a link or a second name of a picture may be the archive's path.
    const TFileIdentity archiveFile = IdentityOf(HostPath(archive));
    for (const TInput& input : package.Files) {
        const TFileIdentity file = IdentityOf(HostPath(input.Path));
        if (input.Path == archive || SameFile(file, archiveFile))
            throw Exception(input.HostName + " is the archive being written");
        if (!file.Exists) throw EHostReported<Exception>("Cannot open file " + input.HostName, file.Error);
        // Opening a pipe or a device would wait for a writer, or read without end.
        if (!file.Regular) throw Exception("Cannot open file " + input.HostName + ": not a file");
    }
}

// The members' sizes in the order they are written, refused when one or the archive would
// reach 2 GiB.
std::vector<int64_t> MemberSizes(const TPakCommandLine& line, const std::string& listText,
                                 const std::vector<TInput>& files)
{
    std::vector<int64_t> sizes;
    if (!listText.empty()) sizes.push_back(static_cast<int64_t>(listText.size()));
    int64_t total = static_cast<int64_t>(listText.size());
    for (const TInput& input : files) {
        const int64_t size = TFileStream(input.Path, fmOpenRead | fmShareDenyWrite).Size();
        if (size >= TArchiveWriter::SizeLimit)
            throw Exception(input.HostName + " is 2 GiB or larger; members must be smaller");
        total += size;
        sizes.push_back(size);
    }
    const int64_t fixed = static_cast<int64_t>(sizes.size()) * ZLIBArchive::EntrySize + ZLIBArchive::TrailerSize;
    if (line.Writer.Store && total + fixed >= TArchiveWriter::SizeLimit)
        throw Exception("The archive would reach 2 GiB; archives must be smaller");
    return sizes;
}

std::string LeftOutBecause(const TSlideReport& slide)
{
    if (!slide.Message.empty()) return "the saver would halt the show on it, saying \"" + slide.Message + "\"";
    return "the saver's GIF part does not load it, and the show would show the logo alone for it";
}

// What the trial found: the files that go in, in order, each to be read where it now lies.
struct TTried {
    std::vector<TInput> Files;
    int Refused = 0;  // pictures left out, or slides that fail, for --strict
    bool WantsFit = false, WantsTurn = false;
};

// Lays every file in the trial's cache folder, each picture made ready first. With tryEach
// (a show whose list the tool writes), each picture is loaded there too, and one that fails
// is left out.
TTried LayFiles(const TPakCommandLine& line, const TPackage& package, TSaverTrial& trial, bool tryEach,
                std::ostream& err)
{
    std::vector<TPictureJob> jobs;
    for (const TInput& input : package.Files)
        if (input.Picture) jobs.push_back({HostPath(input.Path), input.Shown, input.Convert});
    TPrepareOptions options;
    options.Fit = line.Fit;
    options.Quality = line.Quality;
    options.Jobs = line.Jobs != 0 ? line.Jobs : std::max(1u, std::thread::hardware_concurrency());
    TProgressBar bar;
    TTried tried;
    TShowPreparer preparer(std::move(jobs), options);
    size_t picture = 0;
    const size_t count = package.Files.size();
    for (size_t i = 0; i < count; ++i) {
        TInput input = package.Files[i];
        if (!input.Picture) {
            trial.Link(input.Name, HostPath(input.Path));
            tried.Files.push_back(std::move(input));
            continue;
        }
        bar.Show("Preparing " + input.Name, static_cast<int>(i + 1), static_cast<int>(count),
                 static_cast<int>(i * 100 / count));
        const TPreparedPicture prepared = preparer.Take(picture++);
        if (!prepared.Failure.empty()) {
            bar.Clear();
            Warn(err, "leaving out " + input.Shown + ": " + prepared.Failure);
            ++tried.Refused;
            continue;
        }
        if (prepared.Bytes)
            trial.Write(input.Name, *prepared.Bytes);
        else
            trial.Link(input.Name, HostPath(input.Path));
        if (tryEach) {
            TSlideReport slide;
            {
                const std::lock_guard<std::mutex> lock(SaverPartsLock());
                slide = trial.Try(input.Name);
            }
            if (!slide.Problem.empty()) {
                bar.Clear();
                Warn(err, "leaving out " + input.Shown + ": " + LeftOutBecause(slide));
                ++tried.Refused;
                continue;
            }
        }
        if (!prepared.Warnings.empty()) bar.Clear();
        for (const std::string& warning : prepared.Warnings) Warn(err, warning);
        tried.WantsFit = tried.WantsFit || prepared.WantsFit;
        tried.WantsTurn = tried.WantsTurn || prepared.WantsTurn;
        if (prepared.Bytes) input.Path = SystemPath(trial.HostFile(input.Name));
        tried.Files.push_back(std::move(input));
    }
    return tried;
}

// Files that go in with a slide list among them: each slide the list names is loaded, and
// each that fails gets a warning.
void TryTheList(const TPackage& package, TSaverTrial& trial, TTried& tried, std::ostream& err)
{
    bool list = false;
    for (const TInput& input : package.Files) list = list || SameText(input.Name, SlideListName);
    // Without a slide list the saver shows nothing, whatever the archive holds.
    if (!list) return;
    TProgressBar bar;
    const TCheckReport report = trial.TryList(bar);
    std::set<std::string> told;
    for (const TSlideReport& slide : report.Slides) {
        if (slide.Problem.empty() || !told.insert(slide.Path).second) continue;
        Warn(err, slide.Name + ": " + slide.Problem + (slide.Message.empty() ? "" : ": \"" + slide.Message + "\""));
        ++tried.Refused;
    }
}

std::string ListText(const TPakCommandLine& line, const TPackage& package, const std::vector<TInput>& files)
{
    std::vector<std::string> names;
    for (const TInput& input : files) names.push_back(input.Name);
    if (line.Shuffle) {
        const uint64_t seed = line.Seed ? *line.Seed : std::random_device{}() | uint64_t{std::random_device{}()} << 32;
        std::vector<std::string> shuffled;
        for (const size_t i : ShuffledOrder(names.size(), seed)) shuffled.push_back(names[i]);
        names = std::move(shuffled);
    }
    return SlideListText(package.Seconds, names);
}

std::unique_ptr<TStream> OpenArchiveOutput(const std::string& archive)
{
    const std::filesystem::path found = HostPath(archive);
    const TFileIdentity existing = IdentityOf(found);
    if (existing.Exists && !existing.Regular) return std::make_unique<TFileStream>(archive, fmCreate);
    std::error_code error;
    const std::filesystem::path target =
        existing.Exists ? std::filesystem::canonical(found, error) : std::filesystem::absolute(found, error);
    if (error) throw EHostReported<EFCreateError>("Cannot create file " + archive, error.value());
    return TPendingFile::Beside(target, archive);
}

void WriteArchive(const TPakCommandLine& line, const std::string& archivePath, const std::string& listText,
                  const std::vector<TInput>& files)
{
    const std::vector<int64_t> sizes = MemberSizes(line, listText, files);
    TProgressBar bar;
    TJobProgress job(bar, sizes);
    size_t step = 0;
    const std::unique_ptr<TStream> out = OpenArchiveOutput(archivePath);
    TArchiveWriter writer(*out, line.Writer);
    writer.OnProgress = [&](const std::string& msg, int percentage) { job.Show(step, msg, percentage); };
    if (!listText.empty()) {
        TMemoryStream list;
        list.WriteBuffer(listText.data(), static_cast<int32_t>(listText.size()));
        writer.Add(SlideListName, list);
        ++step;
    }
    for (const TInput& input : files) {
        TFileStream source(input.Path, fmOpenRead | fmShareDenyWrite);
        writer.Add(input.Name, source);
        ++step;
    }
    writer.Finish();
    if (auto* pending = dynamic_cast<TPendingFile*>(out.get())) pending->Place();
}

}  // namespace

int CreateArchive(const TPakCommandLine& line, std::ostream& err)
{
    const std::string archivePath = SystemPath(line.Operands[0]);
    const TPackage package =
        line.ShowDir.empty() ? TPackage{false, 0, FilesOnTheLine(line)} : ShowPackage(line, err);
    CheckInputs(package, archivePath);
    TTried tried;
    {
        // The trial's folder goes as soon as the files that lie there are packed.
        TSaverTrial trial;
        if (line.Strict && !TSaverTrial::Loads())
            throw Exception("--strict needs the saver's parts to load the pictures, which this build of corvessa-pak "
                            "does not do; make the show with the Linux build");
        tried = LayFiles(line, package, trial, package.MakesList && TSaverTrial::Loads(), err);
        if (package.MakesList && tried.Files.empty()) throw Exception(line.ShowDir + " holds no picture the saver shows");
        if (!package.MakesList && TSaverTrial::Loads()) TryTheList(package, trial, tried, err);
        if (line.Strict && tried.Refused > 0)
            throw Exception(std::to_string(tried.Refused) + (tried.Refused == 1 ? " picture" : " pictures") +
                            " the saver cannot show; nothing written (--strict)");
        const std::string listText = package.MakesList ? ListText(line, package, tried.Files) : "";
        WriteArchive(line, archivePath, listText, tried.Files);
    }
    if (tried.WantsFit || tried.WantsTurn)
        Warn(err, std::string(tried.WantsFit && tried.WantsTurn ? "to make the pictures fit the screen and stand upright"
                              : tried.WantsFit                  ? "to make the pictures fit the screen"
                                                                : "to stand the pictures upright") +
                      ": " + FitCommand(line.Arguments));
    return 0;
}

}  // namespace corvessa_pak
