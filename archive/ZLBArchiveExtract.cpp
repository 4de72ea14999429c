// TZLBArchive::ExtractAll and the steps of one member.
#include <algorithm>
#include <exception>
#include <memory>

#include "archive/DecompressionStream.h"
#include "archive/MemberName.h"
#include "archive/ShownText.h"
#include "archive/ZLBArchive.h"
#include "platform/Exception.h"
#include "platform/FileFunctions.h"
#include "platform/FileStream.h"
#include "platform/Format.h"

namespace ZLIBArchive {

namespace {
constexpr int32_t ChunkSize = 4096;

Exception CorruptMember(int index) { return Exception(Format("File (%d) is corrupt", {index})); }
Exception DestinationError() { return Exception("Unable to create destination path"); }

// The file layer names the target in its message, and the target holds the member's name.
// The error goes on as the same class; the original stays nested, for whoever asks why.
std::unique_ptr<TFileStream> CreateTarget(const std::string& target)
{
    try {
        return std::make_unique<TFileStream>(target, fmCreate);
    } catch (const EFCreateError& e) {
        const std::string shown = EscapeControls(e.Message());
        if (shown == e.Message()) throw;
        std::throw_with_nested(EFCreateError(shown));
    }
}

}  // namespace

void TZLBArchive::ExtractAll(const std::string& DestDir)
{
    if (FArchiveName.empty()) throw Exception("No archive is currently open");
    std::unique_ptr<TFileStream> file;
    try {
        file = std::make_unique<TFileStream>(FArchiveName, fmOpenRead | fmShareExclusive);
    } catch (const Exception&) {
        throw Exception(Format("Unable to open file (%s)", {EscapeControls(FArchiveName)}));
    }
    try {
        const int count = FileCount();
        for (int i = 0; i < count; ++i) ExtractMember(*file, i, DestDir);
    } catch (...) {
        file.reset();
        EndProgress();
        throw;
    }
    file.reset();
    EndProgress();
}

// DestDir, then FilePath when extracting with paths, with every run of backslashes made
// one and one trailing backslash dropped.
std::string TZLBArchive::MemberDirectory(const TArchiveFileEntry& entry, const std::string& destDir) const
{
    const std::string joined = FExtractWithPath ? destDir + entry.FilePath.Text() : destDir;
    std::string dir;
    for (char c : joined)
        if (c != '\\' || dir.empty() || dir.back() != '\\') dir += c;
    if (!dir.empty() && dir.back() == '\\') dir.pop_back();
    return dir;
}

void TZLBArchive::ExtractMember(TStream& file, int index, const std::string& destDir)
{
    TArchiveFileEntry entry;
    GetFileEntry(index, entry);
    const std::string name = entry.FileName.Text();
    if (!MemberLandsInside(destDir, FExtractWithPath ? entry.FilePath.Text() : std::string(), name))
        throw DestinationError();
    // An empty destination would put the member wherever the current folder happens to be.
    const std::string dir = MemberDirectory(entry, destDir);
    if (dir.empty()) throw DestinationError();
    // ForceDirectories answers whether the directory exists afterwards.
    if (!ForceDirectories(dir)) throw DestinationError();

    const std::string target = dir + "\\" + name;
    bool replace = true;
    // Asking the file system only when a handler could be told saves a case-insensitive
    // search of the folder for every new member.
    if (OnReplaceFile && FileExists(target)) {
        replace = false;
        OnReplaceFile(EscapeControls(target), replace);
    }
    if (!replace) return;
    {
        const std::unique_ptr<TFileStream> out = CreateTarget(target);
        CopyMemberData(file, entry, index, *out);
        if (FCheckCRC && StreamCRC(*out, 0) != entry.FileCRC) throw CorruptMember(index);
    }
    if (OnFileExtracted) OnFileExtracted(EscapeControls(destDir + name));
}

// Every request must come back whole: a member whose data ends early, or whose DataOffset
// lies outside the archive, is corrupt rather than quietly cut short. An empty member reads
// nothing, so its DataOffset does not matter. The cause of a failed step stays nested in
// "File (%d) is corrupt": the message is the same for every cause, and a tool can still
// tell a full disk from damaged data.
void TZLBArchive::CopyMemberData(TStream& file, const TArchiveFileEntry& entry, int index, TStream& target)
{
    std::unique_ptr<TDecompressionStream> inflater;
    if (entry.FileSize > 0) {
        try {
            if (entry.DataOffset < 0 || entry.DataOffset >= file.Size()) throw CorruptMember(index);
            file.SetPosition(entry.DataOffset);
            if (entry.Stored == 0) inflater = std::make_unique<TDecompressionStream>(file);
        } catch (...) {
            std::throw_with_nested(CorruptMember(index));
        }
    }
    TStream& source = inflater ? static_cast<TStream&>(*inflater) : file;
    BeginProgress(TProgressKind::Member, "Extracting " + EscapeControls(entry.FileName.Text()), entry.FileSize);
    for (int32_t remaining = entry.FileSize; remaining > 0;) {
        const int32_t chunk = std::min(remaining, ChunkSize);
        try {
            auto buffer = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(chunk));
            const int32_t n = source.Read(buffer.get(), chunk);
            if (n != chunk) throw CorruptMember(index);
            FProgressDone += n;
            DoProgress();
            target.WriteBuffer(buffer.get(), n);
        } catch (...) {
            std::throw_with_nested(CorruptMember(index));
        }
        remaining -= chunk;
    }
}

}  // namespace ZLIBArchive
