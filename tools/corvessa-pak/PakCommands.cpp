#include "tools/corvessa-pak/PakCommands.h"

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "archive/ShownText.h"
#include "archive/ZLBArchive.h"
#include "platform/Convert.h"
#include "platform/Exception.h"
#include "platform/FileFunctions.h"
#include "platform/FilePaths.h"
#include "platform/FileStream.h"
#include "platform/HostPath.h"
#include "tools/corvessa-pak/ArchiveWriter.h"
#include "tools/corvessa-pak/ProgressBar.h"
#include "tools/corvessa-pak/TerminalText.h"

namespace corvessa_pak {

using ZLIBArchive::TArchiveFileEntry;
using ZLIBArchive::TZLBArchive;

namespace {

// Deletes the file it names unless Keep was called: a failed create leaves no half archive.
class TPartialFile {
public:
    explicit TPartialFile(std::string path) : FPath(std::move(path)) {}
    ~TPartialFile()
    {
        if (!FKept) DeleteFile(FPath);
    }
    TPartialFile(const TPartialFile&) = delete;
    TPartialFile& operator=(const TPartialFile&) = delete;
    void Keep() { FKept = true; }

private:
    std::string FPath;
    bool FKept = false;
};

// A fresh folder in the system's temporary folder, removed with its content at the end.
class TTempFolder {
public:
    TTempFolder()
    {
        const std::string base = GetTempDirectory() + "corvessa-pak-test-" + IntToStr(getpid()) + "-";
        for (int n = 0; n < 1000 && FPath.empty(); ++n)
            if (CreateDir(base + IntToStr(n))) FPath = base + IntToStr(n);
        if (FPath.empty()) throw Exception("Cannot create a temporary folder in " + GetTempDirectory());
    }
    ~TTempFolder() { Remove(FPath); }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;
    const std::string& Path() const { return FPath; }

private:
    static void Remove(const std::string& dir)
    {
        TSearchRec rec;
        for (bool found = FindFirst(dir + "\\*.*", faAnyFile, rec); found; found = FindNext(rec)) {
            if (rec.Name == "." || rec.Name == "..") continue;
            const std::string path = dir + "\\" + rec.Name;
            if (rec.Attr & faDirectory)
                Remove(path);
            else
                DeleteFile(path);
        }
        FindClose(rec);
        RemoveDir(dir);
    }
    std::string FPath;
};

struct TInput {
    std::string HostName;  // as given, for messages
    std::string Path;      // system path
    std::string Name;      // member name
};

// Everything that can be known before writing is checked first, so that a refusal leaves
// no archive behind. Compressed sizes are known only while writing; the writer checks those.
std::vector<TInput> CheckInputs(const TPakCommandLine& line, const std::string& archive)
{
    const std::vector<std::string>& operands = line.Operands;
    std::vector<TInput> inputs;
    std::vector<std::string> names;
    for (size_t i = 1; i < operands.size(); ++i) {
        inputs.push_back({operands[i], SystemPath(operands[i]), std::filesystem::path(operands[i]).filename().string()});
        names.push_back(inputs.back().Name);
    }
    // Names first: a host name with a "\" is not even found under its system path.
    TArchiveWriter::CheckNames(names);
    int64_t total = 0;
    for (const TInput& input : inputs) {
        if (input.Path == archive) throw Exception(input.HostName + " is the archive being written");
        if (!FileExists(input.Path)) throw Exception("Cannot open file " + input.HostName);
        const int64_t size = TFileStream(input.Path, fmOpenRead | fmShareDenyWrite).Size();
        if (size >= TArchiveWriter::SizeLimit)
            throw Exception(input.HostName + " is 2 GiB or larger; members must be smaller");
        total += size;
    }
    const int64_t fixed = static_cast<int64_t>(inputs.size()) * ZLIBArchive::EntrySize + ZLIBArchive::TrailerSize;
    if (line.Writer.Store && total + fixed >= TArchiveWriter::SizeLimit)
        throw Exception("The archive would reach 2 GiB; archives must be smaller");
    return inputs;
}

void Create(const TPakCommandLine& line)
{
    const std::string archivePath = SystemPath(line.Operands[0]);
    const std::vector<TInput> inputs = CheckInputs(line, archivePath);
    TProgressBar bar;
    TPartialFile partial(archivePath);
    {
        TFileStream out(archivePath, fmCreate);
        TArchiveWriter writer(out, line.Writer);
        writer.OnProgress = [&](const std::string& msg, int percentage) { bar.Show(msg, percentage); };
        for (const TInput& input : inputs) {
            TFileStream source(input.Path, fmOpenRead | fmShareDenyWrite);
            writer.Add(input.Name, source);
        }
        writer.Finish();
    }
    partial.Keep();
}

void List(const TPakCommandLine& line, std::ostream& out)
{
    TZLBArchive archive(nullptr);
    archive.OpenArchive(SystemPath(line.Operands[0]));
    TArchiveFileEntry entry;
    for (int i = 0; i < archive.FileCount(); ++i) {
        archive.GetFileEntry(i, entry);
        out << TerminalText(entry.FileName.Text()) << '\t' << TerminalText(entry.FilePath.Text()) << '\t'
            << entry.FileSize << '\t' << (entry.Stored ? "stored" : "deflated") << '\t' << IntToHex(entry.FileCRC, 8)
            << '\n';
    }
    archive.CloseArchive();
}

void ShowExtractProgress(TZLBArchive& archive, TProgressBar& bar)
{
    archive.OnProgress = [&bar](const std::string& msg, int percentage) {
        if (msg.starts_with("Extracting "))
            bar.Show(msg, percentage);
        else
            bar.Clear();
    };
}

void Extract(const TPakCommandLine& line)
{
    TProgressBar bar;
    TZLBArchive archive(nullptr);
    ShowExtractProgress(archive, bar);
    archive.SetExtractWithPath(line.WithPaths);
    archive.SetCheckCRC(line.CheckCRC);
    archive.OpenArchive(SystemPath(line.Operands[0]));
    archive.ExtractAll(IncludeTrailingPathDelimiter(SystemPath(line.Operands[1])));
    archive.CloseArchive();
}

void Test(const TPakCommandLine& line, std::ostream& out)
{
    TTempFolder folder;
    const std::string dest = folder.Path() + "\\";
    // The component reports the destination and the name as one escaped text.
    const size_t shownDest = ZLIBArchive::EscapeControls(dest).size();
    TProgressBar bar;
    TZLBArchive archive(nullptr);
    ShowExtractProgress(archive, bar);
    archive.SetCheckCRC(true);
    int tested = 0;
    archive.OnFileExtracted = [&](const std::string& fileName) {
        bar.Clear();
        out << "ok\t" << TerminalText(fileName.substr(shownDest)) << '\n';
        ++tested;
    };
    archive.OpenArchive(SystemPath(line.Operands[0]));
    archive.ExtractAll(dest);
    archive.CloseArchive();
    out << tested << (tested == 1 ? " member" : " members") << " intact\n";
}

}  // namespace

void RunPakCommand(const TPakCommandLine& line, std::ostream& out)
{
    if (line.Command == "create")
        Create(line);
    else if (line.Command == "list")
        List(line, out);
    else if (line.Command == "extract")
        Extract(line);
    else if (line.Command == "test")
        Test(line, out);
}

}  // namespace corvessa_pak
