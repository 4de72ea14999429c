#include "archive/ZLBArchive.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <libdeflate.h>

#include "archive/DecompressionStream.h"
#include "archive/ShownText.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/Exception.h"
#include "platform/core/Format.h"
#include "platform/core/MemoryBudget.h"
#include "platform/core/Published.h"
#include "platform/core/ScopeExit.h"
#include "platform/files/FileFunctions.h"
#include "platform/files/FileStream.h"

namespace ZLIBArchive {

namespace {
constexpr int32_t ChunkSize = 4096;
// Large reads keep the system calls few next to the checksum, which folds many bytes a
// cycle with carry-less multiplication where the processor has it.
constexpr int32_t CrcBlockSize = 256 << 10;

// Raised inside the loading steps only to be turned into the file-list message.
class EFileListError : public Exception {
public:
    EFileListError() : Exception("Unable to read archive file list") {}
};
}  // namespace

const TClassInfo& TZLBArchive::StaticClassInfo()
{
    static const TClassInfo info = [] {
        TClassInfo i("TZLBArchive", &TComponent::StaticClassInfo(),
                     [](TComponent* owner) { return new TZLBArchive(owner); });
        i.Add(EnumProperty<TZLBArchive, TFileCompressionLevel>(
            "CompressionLevel", {"fcNone", "fcFastest", "fcDefault", "fcMaximum"},
            &TZLBArchive::CompressionLevel, &TZLBArchive::SetCompressionLevel, fcDefault));
        i.Add(BoolProperty<TZLBArchive>("ExtractWithPath", &TZLBArchive::ExtractWithPath,
                                        &TZLBArchive::SetExtractWithPath, false));
        i.Add(BoolProperty<TZLBArchive>("CheckCRC", &TZLBArchive::CheckCRC, &TZLBArchive::SetCheckCRC, false));
        i.Add(BoolProperty<TZLBArchive>("SavePaths", &TZLBArchive::SavePaths, &TZLBArchive::SetSavePaths, false));
        i.Add(BoolProperty<TZLBArchive>("RecursePaths", &TZLBArchive::RecursePaths,
                                        &TZLBArchive::SetRecursePaths, false));
        i.Add(EventProperty<TZLBArchive, TReplaceFileEvent>("OnReplaceFile", &TZLBArchive::OnReplaceFile));
        i.Add(EventProperty<TZLBArchive, TFileExtractedEvent>("OnFileExtracted", &TZLBArchive::OnFileExtracted));
        i.Add(EventProperty<TZLBArchive, TNotifyEvent>("OnArchiveOpened", &TZLBArchive::OnArchiveOpened));
        i.Add(EventProperty<TZLBArchive, TFileExtractedEvent>("OnStreamExtracted",
                                                              &TZLBArchive::OnStreamExtracted));
        i.Add(EventProperty<TZLBArchive, TErrorLogEvent>("OnErrorLogged", &TZLBArchive::OnErrorLogged));
        i.Add(EventProperty<TZLBArchive, TProgressEvent>("OnProgress", &TZLBArchive::OnProgress));
        return i;
    }();
    return info;
}
const TClassInfo& TZLBArchive::ClassInfo() const { return StaticClassInfo(); }

void RegisterClasses() { TZLBArchive::StaticClassInfo(); }

TZLBArchive::TZLBArchive(TComponent* owner) : TComponent(owner) {}

TZLBArchive::~TZLBArchive()
{
    if (FArchiveName.empty()) return;
    // A handler's error cannot leave a destructor; the component goes all the same.
    try {
        CloseArchive();
    } catch (...) {
    }
}

uint32_t TZLBArchive::StreamCRC(TStream& stream, int64_t ExcludeTail) const
{
    const int64_t saved = stream.Position();
    stream.SetPosition(0);
    int64_t count = stream.Size() - ExcludeTail;
    uint32_t crc = 0;
    auto buffer = std::make_unique_for_overwrite<unsigned char[]>(static_cast<size_t>(std::min<int64_t>(
        std::max<int64_t>(count, 1), CrcBlockSize)));
    while (count > 0) {
        const auto chunk = static_cast<int32_t>(std::min<int64_t>(count, CrcBlockSize));
        const int32_t n = stream.Read(buffer.get(), chunk);
        crc = libdeflate_crc32(crc, buffer.get(), static_cast<size_t>(std::max(n, 0)));
        count -= chunk;
    }
    stream.SetPosition(saved);
    return crc;
}

bool TZLBArchive::OpenArchive(const std::string& path)
{
    CloseArchive();
    if (path.empty()) return false;
    FArchiveName = path;
    std::unique_ptr<TFileStream> file;
    {
        TScopeExit undo([&] {
            file.reset();
            ClearState();
        });
        if (!FileExists(path)) throw Exception("Archive file not found");
        try {
            file = std::make_unique<TFileStream>(path, fmOpenRead | fmShareExclusive);
        } catch (const Exception&) {
            // The message stays the reader's; the host's reason stays nested, for whoever asks why.
            std::throw_with_nested(Exception(Format("Unable to open file (%s)", {EscapeControls(path)})));
        }
        LoadArchive(*file);
        undo.Dismiss();
    }
    try {
        LoadFileList(*file);
        if (OnArchiveOpened) OnArchiveOpened(this);
    } catch (...) {
        file.reset();
        CloseArchive();
        throw EFileListError();
    }
    file.reset();
    FProgressKind = TProgressKind::Idle;
    DoProgress();
    return true;
}

// Checks the archive's CRC and takes its trailer. An empty file counts as an archive whose
// trailer is all zeros (its CRC over no bytes is 0 too); a file of 1 to 35 bytes cannot hold
// a trailer, and no trailer is made up from bytes that are not there.
void TZLBArchive::LoadArchive(TStream& file)
{
    const uint32_t crc = StreamCRC(file, TrailerSize);
    const int64_t size = file.Size();
    if (size > 0 && size < TrailerSize) throw Exception("The archive file appears to be corrupted");
    FTrailer = TArchiveTrailer{};
    if (size > 0) {
        file.SetPosition(size - TrailerSize);
        file.ReadBuffer(&FTrailer, TrailerSize);
    }
    if (FTrailer.ArchiveCRC != crc) throw Exception("The archive file appears to be corrupted");
}

void TZLBArchive::LoadFileList(TStream& file)
{
    const int64_t size = file.Size();
    if (FTrailer.RegistryPacked == 0)
        LoadPlainFileList(file, size);
    else
        LoadPackedFileList(file, size);
}

// A list that would start before the file does is refused before anything is read.
void TZLBArchive::LoadPlainFileList(TStream& file, int64_t archiveSize)
{
    const int64_t count = std::max(FTrailer.EntryCount, 0);
    if (count == 0) return;
    const int64_t start = archiveSize - TrailerSize - count * EntrySize;
    if (start < 0) throw EFileListError();
    file.SetPosition(start);
    auto entries = std::make_unique_for_overwrite<TArchiveFileEntry[]>(static_cast<size_t>(count));
    // Whole entries a read, as many as a read can take.
    constexpr int64_t MostARead = INT32_MAX / EntrySize;
    for (int64_t done = 0; done < count;) {
        const int64_t n = std::min(count - done, MostARead);
        file.ReadBuffer(&entries[static_cast<size_t>(done)], static_cast<int32_t>(n * EntrySize));
        done += n;
    }
    FEntries = std::move(entries);
    FEntryCount = static_cast<size_t>(count);
}

// The compressed list must start inside the bytes before the trailer, and its plain form
// must be a length the format can state (below 2 GiB). The entries are reserved whole but
// written only as inflated bytes arrive, so a list that promises much and holds little
// costs little.
void TZLBArchive::LoadPackedFileList(TStream& file, int64_t archiveSize)
{
    const int64_t count = std::max(FTrailer.EntryCount, 0);
    const int64_t total = count * EntrySize;
    if (FTrailer.RegistrySize < 0 || FTrailer.RegistrySize > archiveSize - TrailerSize || total > INT32_MAX)
        throw EFileListError();
    if (count == 0) return;
    ReserveCheck(static_cast<uint64_t>(total), "archive file list");
    file.SetPosition(archiveSize - TrailerSize - FTrailer.RegistrySize);
    TDecompressionStream inflater(file);
    auto entries = std::make_unique_for_overwrite<TArchiveFileEntry[]>(static_cast<size_t>(count));
    char* list = reinterpret_cast<char*>(entries.get());
    int32_t held = 0;
    BeginProgress(TProgressKind::FileList, "Extracting archive registry", static_cast<int32_t>(total));
    for (int32_t remaining = static_cast<int32_t>(total); remaining > 0;) {
        const int32_t chunk = std::min(remaining, ChunkSize);
        const int32_t n = inflater.Read(list + held, chunk);
        FProgressDone += n;
        DoProgress();
        held += n;
        remaining -= chunk;
    }
    // A list that ends early leaves entries it does not hold.
    if (held < total) throw EReadError("Stream read error");
    FEntries = std::move(entries);
    FEntryCount = static_cast<size_t>(count);
}

int TZLBArchive::FileCount() const
{
    if (FArchiveName.empty()) throw Exception("No archive is currently open");
    return static_cast<int>(FEntryCount);
}

void TZLBArchive::GetFileEntry(int Index, TArchiveFileEntry& entry) const
{
    if (Index < 0 || static_cast<size_t>(Index) >= FEntryCount) throw Exception("Index out of bounds");
    entry = FEntries[static_cast<size_t>(Index)];
}

void TZLBArchive::CloseArchive()
{
    ClearState();
    DoProgress();
}

void TZLBArchive::ClearState()
{
    FEntries.reset();
    FEntryCount = 0;
    FTrailer = TArchiveTrailer{};
    FArchiveName.clear();
    FProgressKind = TProgressKind::Idle;
}

void TZLBArchive::BeginProgress(TProgressKind kind, const std::string& message, int32_t total)
{
    FProgressKind = kind;
    FProgressMessage = message;
    FProgressTotal = total;
    FProgressDone = 0;
}

void TZLBArchive::EndProgress()
{
    FProgressKind = TProgressKind::Idle;
    DoProgress();
}

void TZLBArchive::DoProgress()
{
    if (!OnProgress) return;
    if (FProgressKind == TProgressKind::Idle || FProgressTotal <= 0) {
        OnProgress(EscapeControls(FArchiveName), 0);
        return;
    }
    // Extended precision and the default rounding mode: a half goes to the even neighbour.
    const long double percentage = static_cast<long double>(FProgressDone) / FProgressTotal * 100;
    OnProgress(FProgressMessage, static_cast<int>(std::nearbyint(percentage)));
}

}  // namespace ZLIBArchive
