// TZLBArchive::ExtractAll and the steps of one member.
#include <algorithm>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include <libdeflate.h>

#include "archive/BlockPool.h"
#include "archive/DecompressionStream.h"
#include "archive/MemberInflater.h"
#include "archive/MemberPath.h"
#include "archive/ShownText.h"
#include "archive/ZLBArchive.h"
#include "platform/core/Exception.h"
#include "platform/core/Format.h"
#include "platform/core/MemoryBudget.h"
#include "platform/core/ScopeExit.h"
#include "platform/core/TerminationRequest.h"
#include "platform/files/FileFunctions.h"
#include "platform/files/FileStream.h"

namespace ZLIBArchive {

namespace {
constexpr int32_t ChunkSize = 4096;

Exception CorruptMember(int index) { return Exception(Format("File (%d) is corrupt", {index})); }
Exception DestinationError() { return Exception("Unable to create destination path"); }

// The file layer names the target in its message, and the target holds the member's name.
// The error goes on as the same class; the original stays nested, for whoever asks why.
template <class F>
std::unique_ptr<TStream> CreateTarget(F&& create)
{
    try {
        return create();
    } catch (const EFCreateError& e) {
        const std::string shown = EscapeControls(e.Message());
        if (shown == e.Message()) throw;
        std::throw_with_nested(EFCreateError(shown));
    }
}

// Deflate data can grow the bytes it holds by an eighth at most with fixed codes, and
// stored blocks add five bytes in 65535; data that needs more input than this allows is
// left to the chunked copy.
int64_t LargestPackedSize(int64_t size) { return size + size / 4 + 4096; }

constexpr int64_t CheckedBufferBytes = 32 << 20;
// With a progress handler, as the authoring tool assigns, memory stays the same however large
// the members: larger ones than this are copied in chunks.
constexpr int64_t MostWatchedBytes = 8 << 20;

// How far extraction reads ahead of the member being written: at most this many members and
// (beyond the first) this many bytes of buffers, read again once this few are left. The
// inflater's thread needs only a few members in hand, as the writer inflates the member it
// waits for itself when the thread has not begun it; the fewer blocks are in use at once,
// the fewer pages are ever written.
constexpr size_t MostAhead = 6;
constexpr int64_t MostBytesAhead = 1 << 20;
constexpr size_t RefillAhead = 2;
// The blocks of members written go back to a pool for the members read after them. A block
// costs only the pages written in it, so the pool may keep far more than is read ahead.
constexpr size_t MostPooled = 16 << 20;

}  // namespace

// What a member may be read whole from: its data cannot reach past the next member's data or
// the file list, however the members lie; the inflater, made once for all members; and the
// members read ahead of the one being written, handed to it already.
class TZLBArchive::TWholeMembers {
public:
    TWholeMembers(const TArchiveFileEntry* entries, size_t count, const TArchiveTrailer& trailer, int64_t archiveSize)
    {
        const int64_t list = trailer.RegistryPacked != 0 ? trailer.RegistrySize
                                                         : int64_t{std::max(trailer.EntryCount, 0)} * EntrySize;
        FDataEnd = std::clamp<int64_t>(archiveSize - TrailerSize - list, 0, archiveSize);
        FArchiveSize = archiveSize;
        for (size_t i = 0; i < count; ++i) FStarts.push_back(entries[i].DataOffset);
        std::sort(FStarts.begin(), FStarts.end());
    }

    TMemberInflater& Inflater() { return FInflater; }
    TBlockPool& Blocks() { return FBlocks; }
    // Where reading the archive left it when the quick way last read it, -1 when unknown:
    // a seek costs a system call, and the members mostly lie one after the other.
    int64_t Position() const { return FPosition; }
    void SetPosition(int64_t position) { FPosition = position; }
    // Takes back the blocks of a job the inflater is done with.
    void Recycle(TInflateJob& job)
    {
        FBlocks.Give(std::move(job.Input));
        FBlocks.Give(std::move(job.Output));
    }
    // The archive is held open without sharing while its members are extracted.
    int64_t ArchiveSize() const { return FArchiveSize; }
    // The end of the bytes a member starting at offset may hold.
    int64_t End(int64_t offset) const
    {
        const auto after = std::upper_bound(FStarts.begin(), FStarts.end(), offset);
        return after == FStarts.end() ? FDataEnd : std::min<int64_t>(*after, FDataEnd);
    }

    // Reads the members from first on that are not read yet, through read (null for one
    // that cannot take the quick way), up to MostAhead of them and MostBytesAhead of buffers,
    // and hands them to the inflater together: its thread then wakes once for the lot rather
    // than once a member. Nothing is read while more than RefillAhead are still waiting.
    void ReadAhead(int first, int count, const std::function<std::shared_ptr<TInflateJob>(int)>& read)
    {
        FNextToRead = std::max(FNextToRead, first);
        if (FAhead.size() > RefillAhead) return;
        std::vector<std::shared_ptr<TInflateJob>> jobs;
        int64_t bytes = 0;
        for (const TAhead& ahead : FAhead) bytes += static_cast<int64_t>(ahead.Job->InputBytes) + ahead.Job->Size;
        while (FAhead.size() < MostAhead && bytes < MostBytesAhead && FNextToRead < count) {
            const int index = FNextToRead++;
            std::shared_ptr<TInflateJob> job = read(index);
            if (!job) continue;
            bytes += static_cast<int64_t>(job->InputBytes) + job->Size;
            FAhead.push_back({index, job});
            jobs.push_back(std::move(job));
        }
        FInflater.Submit(std::move(jobs));
    }

    // The job read ahead for member index, when it was made for the entry as it is now; jobs
    // of members before it, and one made for another entry, are dropped.
    std::shared_ptr<TInflateJob> TakeAhead(int index, const TArchiveFileEntry& entry)
    {
        while (!FAhead.empty() && FAhead.front().Index < index) FAhead.pop_front();
        if (FAhead.empty() || FAhead.front().Index != index) return nullptr;
        std::shared_ptr<TInflateJob> job = std::move(FAhead.front().Job);
        FAhead.pop_front();
        if (job->DataOffset != entry.DataOffset || job->Size != entry.FileSize || job->Stored != (entry.Stored != 0))
            return nullptr;
        return job;
    }

private:
    TBlockPool FBlocks{MostPooled};
    TMemberInflater FInflater;
    std::vector<int64_t> FStarts;
    int64_t FDataEnd = 0;
    int64_t FArchiveSize = 0;
    int64_t FPosition = -1;
    // The members read ahead and handed to the inflater, in member order, and where reading
    // ahead goes on from: every member before it has been read ahead or taken its turn.
    struct TAhead {
        int Index;
        std::shared_ptr<TInflateJob> Job;
    };
    std::deque<TAhead> FAhead;
    int FNextToRead = 0;
};

void TZLBArchive::ExtractAll(const std::string& DestDir)
{
    if (FArchiveName.empty()) throw Exception("No archive is currently open");
    std::unique_ptr<TFileStream> file;
    try {
        file = std::make_unique<TFileStream>(FArchiveName, fmOpenRead | fmShareExclusive);
    } catch (const Exception&) {
        // The message stays the reader's; the host's reason stays nested, for whoever asks why.
        std::throw_with_nested(Exception(Format("Unable to open file (%s)", {EscapeControls(FArchiveName)})));
    }
    try {
        const int count = FileCount();
        std::unique_ptr<TWholeMembers> whole;
        if (count > 0) {
            whole = std::make_unique<TWholeMembers>(FEntries.get(), FEntryCount, FTrailer, file->Size());
            if (!whole->Inflater().Ready()) whole.reset();
        }
        FMadeFolder.clear();
        for (int i = 0; i < count; ++i) {
            AbortOnTerminationRequest();
            ExtractMember(*file, i, DestDir, whole.get());
        }
    } catch (...) {
        file.reset();
        EndProgress();
        throw;
    }
    file.reset();
    EndProgress();
}

std::string TZLBArchive::MemberDirectory(const std::string& path, const std::string& destDir)
{
    const std::string joined = destDir + path;
    std::string dir;
    for (char c : joined)
        if (c != '\\' || dir.empty() || dir.back() != '\\') dir += c;
    if (!dir.empty() && dir.back() == '\\') dir.pop_back();
    return dir;
}

void TZLBArchive::ExtractMember(TStream& file, int index, const std::string& destDir, TWholeMembers* whole)
{
    TArchiveFileEntry entry;
    GetFileEntry(index, entry);
    const std::string name = entry.FileName.Text();
    const std::string path = FExtractWithPath ? entry.FilePath.Text() : std::string();
    if (!MemberLandsInside(destDir, path, name)) throw DestinationError();
    // An empty destination would put the member wherever the current folder happens to be.
    const std::string dir = MemberDirectory(path, destDir);
    if (dir.empty()) throw DestinationError();

    const std::string target = dir + "\\" + name;
    bool replace = true;
    // Asking the file system only when a handler could be told saves a case-insensitive
    // search of the folder for every new member.
    if (OnReplaceFile && FileExists(target)) {
        replace = false;
        OnReplaceFile(EscapeControls(target), replace);
    }
    if (!replace) return;
    try {
        const std::unique_ptr<TStream> out = CreateTarget([&] { return CreateMemberFile(destDir, path, name); });
        if (!whole || !WriteWholeMember(*whole, file, entry, index, *out)) {
            if (whole) whole->SetPosition(-1);
            CopyMemberData(file, entry, index, *out);
            if (FCheckCRC && StreamCRC(*out, 0) != entry.FileCRC) throw CorruptMember(index);
        }
        MemberFileComplete(*out);
    } catch (const EAbort&) {
        // Given up for a request to end: the members before stay whole, and no part of this
        // one is left to pass for the whole.
        MemberFileAbandoned(destDir, path, name);
        throw;
    }
    if (OnFileExtracted) OnFileExtracted(EscapeControls(destDir + name));
}

std::unique_ptr<TStream> TZLBArchive::CreateMemberFile(const std::string& destDir, const std::string& path,
                                                       const std::string& name)
{
    const std::string dir = MemberDirectory(path, destDir);
    const std::string target = dir + "\\" + name;
    // The last member's folder is taken to be there still unless the file cannot be made in
    // it; then the folder is forced as it would have been, and the file made again.
    if (dir == FMadeFolder) {
        try {
            return std::make_unique<TFileStream>(target, fmCreate);
        } catch (const EFCreateError&) {
            FMadeFolder.clear();
        }
    }
    // ForceDirectories answers whether the directory exists afterwards.
    if (!ForceDirectories(dir)) throw DestinationError();
    FMadeFolder = dir;
    return std::make_unique<TFileStream>(target, fmCreate);
}

void TZLBArchive::MemberFileComplete(TStream&) {}

void TZLBArchive::MemberFileAbandoned(const std::string& destDir, const std::string& path, const std::string& name)
{
    DeleteFile(MemberDirectory(path, destDir) + "\\" + name);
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
        AbortOnTerminationRequest();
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

// The quick way: one read of the member's data and one call to inflate it, and one write
// when no progress handler is assigned or the handler never sees the files. Otherwise the
// member is written in the chunks of the chunked copy, each after its report, so that the
// handler sees the same reports with the same part of the file written. Either way a request
// to end is heard between the same steps. It
// answers false before writing a byte whenever the data is not a sound zlib stream of
// exactly FileSize bytes (with a 32 KiB window, as zlib's reader takes it) within its place,
// or its buffers cannot be had; the chunked copy then decides, with its own results and
// failures. The members after it are read ahead and inflated meanwhile; what was read ahead
// for a member is used only if that member, when its turn comes, still takes this way with
// the same entry.
bool TZLBArchive::WriteWholeMember(TWholeMembers& whole, TStream& file, const TArchiveFileEntry& entry, int index,
                                   TStream& target)
{
    std::shared_ptr<TInflateJob> job = whole.TakeAhead(index, entry);
    if (!job) {
        job = ReadWholeMember(whole, file, entry);
        if (!job) return false;
        whole.Inflater().Submit({job});
    }
    whole.ReadAhead(index + 1, static_cast<int>(FEntryCount), [&](int next) {
        return ReadWholeMember(whole, file, FEntries[static_cast<size_t>(next)]);
    });
    whole.Inflater().Wait(*job);
    // The blocks serve the members after this one however it ends.
    const TScopeExit recycle([&] { whole.Recycle(*job); });
    AbortOnTerminationRequest();
    if (!job->Sound) return false;
    BeginProgress(TProgressKind::Member, "Extracting " + EscapeControls(entry.FileName.Text()), entry.FileSize);
    const unsigned char* content = job->Content();
    if (OnProgress) {
        for (int32_t done = 0; done < entry.FileSize;) {
            const int32_t chunk = std::min(entry.FileSize - done, ChunkSize);
            AbortOnTerminationRequest();
            try {
                FProgressDone += chunk;
                DoProgress();
                if (FProgressSeesFiles) target.WriteBuffer(content + done, chunk);
            } catch (...) {
                std::throw_with_nested(CorruptMember(index));
            }
            done += chunk;
        }
        if (!FProgressSeesFiles) {
            try {
                target.WriteBuffer(content, entry.FileSize);
            } catch (...) {
                std::throw_with_nested(CorruptMember(index));
            }
        }
    } else {
        try {
            target.WriteBuffer(content, entry.FileSize);
        } catch (...) {
            std::throw_with_nested(CorruptMember(index));
        }
        FProgressDone = entry.FileSize;
    }
    if (FCheckCRC) {
        const uint32_t crc =
            job->CrcDone ? job->Crc : libdeflate_crc32(0, content, static_cast<size_t>(entry.FileSize));
        if (crc != entry.FileCRC) throw CorruptMember(index);
    }
    return true;
}

// A member's data read whole for the inflater, or nothing when the member cannot take the
// quick way: no data, data outside the archive, too much data for a watched extraction,
// buffers that cannot be had, a read that fails or comes short, or data without a plain
// zlib header.
std::shared_ptr<TInflateJob> TZLBArchive::ReadWholeMember(TWholeMembers& whole, TStream& file,
                                                          const TArchiveFileEntry& entry) const
{
    const int64_t size = entry.FileSize;
    if (size <= 0 || entry.DataOffset < 0 || entry.DataOffset >= whole.ArchiveSize()) return nullptr;
    if (OnProgress && size > MostWatchedBytes) return nullptr;
    const bool stored = entry.Stored != 0;
    const int64_t packed =
        stored ? size : std::min(whole.End(entry.DataOffset) - entry.DataOffset, LargestPackedSize(size));
    if (packed <= 0 || packed > INT32_MAX) return nullptr;
    std::shared_ptr<TInflateJob> job;
    try {
        // Asking the machine costs a read of its memory figures, worth it only where a
        // damaged size could ask for more than it has.
        const int64_t buffers = packed + (stored ? 0 : size);
        if (buffers > CheckedBufferBytes) ReserveCheck(static_cast<uint64_t>(buffers), "archive member");
        job = std::make_shared<TInflateJob>();
        job->Input = whole.Blocks().Take(static_cast<size_t>(packed));
        if (!stored) job->Output = whole.Blocks().Take(static_cast<size_t>(size));
    } catch (const EOutOfMemory&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // A job that does not go to the inflater gives its blocks back at once.
    TScopeExit giveBack([&] { whole.Recycle(*job); });
    int32_t read = 0;
    try {
        const bool there = whole.Position() == entry.DataOffset;
        whole.SetPosition(-1);
        if (!there) file.SetPosition(entry.DataOffset);
        read = file.Read(job->Input.get(), static_cast<int32_t>(packed));
        whole.SetPosition(entry.DataOffset + read);
    } catch (const Exception&) {
        return nullptr;
    }
    const unsigned char* input = job->Input.get();
    if (stored ? read != size : read < 2 || input[0] != 0x78 || (input[1] & 0x20) != 0) return nullptr;
    giveBack.Dismiss();
    job->DataOffset = entry.DataOffset;
    job->Size = entry.FileSize;
    job->Stored = stored;
    job->WantCrc = FCheckCRC;
    job->InputBytes = static_cast<size_t>(read);
    return job;
}

}  // namespace ZLIBArchive
