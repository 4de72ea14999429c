/*
 * Does the same work through the Windows C runtime and the Win32 file calls, naming files by full
 * path instead of through a folder descriptor. The constructor creates a hidden temporary file,
 * which the stream methods then fill. Place closes it before renaming, so reading, writing and
 * seeking must be finished by then. Without a successful Place, the destructor deletes it.
 */
#include "tools/corvessa-pak/PendingFile.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "platform/core/Exception.h"
#include "platform/files/HostErrorNumber.h"
#include "tools/corvessa-pak/ErrorReport.h"

namespace corvessa_pak {

namespace {

// "corvessa-pak-" and eight hexadecimal digits, hidden by its attribute.
std::string TempName()
{
    static thread_local std::mt19937 numbers{std::random_device()()};
    char name[32];
    std::snprintf(name, sizeof name, "corvessa-pak-%08x.tmp", static_cast<unsigned>(numbers()));
    return name;
}

}  // namespace

// The folder is named by its path here: a name found in it is never a link (see
// ConfinedExtract), and a file is replaced by renaming, which never follows one.
TPendingFile::TPendingFile(std::shared_ptr<const TFileHandle>, const std::filesystem::path& hostFolder,
                           const std::string& name, const std::string& shown)
    : FHostFolder(hostFolder), FName(name), FShown(shown)
{
    // INVALID_FILE_ATTRIBUTES has all its bits set, so it must be ruled out before the read-only
    // bit is tested; otherwise each new name would look read-only.
    const DWORD existing = GetFileAttributesA((FHostFolder / FName).string().c_str());
    if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_READONLY))
        throw EFCreateError("Cannot create file " + FShown);
    for (int attempt = 0; attempt < 100 && FFile.Get() < 0; ++attempt) {
        FTempName = TempName();
        // _O_BINARY keeps the runtime from turning line feeds into CR LF, and _O_NOINHERIT keeps
        // child processes from holding the file open, which would block its renaming or deletion.
        // Without _S_IWRITE the file would become read-only.
        FFile = TFileHandle(::_open((FHostFolder / FTempName).string().c_str(),
                                    _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE));
        if (FFile.Get() < 0 && errno != EEXIST) break;
    }
    if (FFile.Get() < 0) throw EHostReported<EFCreateError>("Cannot create file " + FShown, errno);
    SetFileAttributesA((FHostFolder / FTempName).string().c_str(), FILE_ATTRIBUTE_HIDDEN);
    FMark.emplace(FHostFolder / FTempName);
}

std::unique_ptr<TPendingFile> TPendingFile::Beside(const std::filesystem::path& target, const std::string& shown)
{
    // No folder handle is needed here, so the constructor gets a null one and ignores it.
    return std::make_unique<TPendingFile>(nullptr, target.parent_path(), target.filename().string(), shown);
}

TPendingFile::~TPendingFile()
{
    // Windows removes no file that is still open.
    FFile = TFileHandle();
    if (!FPlaced) DeleteFileA((FHostFolder / FTempName).string().c_str());
}

void TPendingFile::Place()
{
    // The rename would fail while the runtime's handle is open.
    FFile = TFileHandle();
    const std::string temp = (FHostFolder / FTempName).string();
    // Clears the hidden attribute, which the file would otherwise keep under its final name.
    SetFileAttributesA(temp.c_str(), FILE_ATTRIBUTE_NORMAL);
    // Both names are in one folder, so this is a rename and copies no data. GetLastError gives a
    // Windows code, while the other errors here are errno values, hence the conversion.
    if (!MoveFileExA(temp.c_str(), (FHostFolder / FName).string().c_str(), MOVEFILE_REPLACE_EXISTING))
        throw EHostReported<EFCreateError>("Cannot create file " + FShown, HostErrorNumber(GetLastError()));
    FPlaced = true;
}

int32_t TPendingFile::Read(void* buffer, int32_t count)
{
    const int n = ::_read(FFile.Get(), buffer, static_cast<unsigned>(count));
    if (n < 0) throw EHostReported<EReadError>("Stream read error", errno);
    return n;
}

int32_t TPendingFile::Write(const void* buffer, int32_t count)
{
    const int n = ::_write(FFile.Get(), buffer, static_cast<unsigned>(count));
    if (n < 0) throw EHostReported<EWriteError>("Stream write error", errno);
    // A full disk shows as a short count rather than an error, so anything less than count raises.
    if (n != count) throw EWriteError("Stream write error");
    return n;
}

int64_t TPendingFile::Seek(int64_t offset, TSeekOrigin origin)
{
    const int whence = origin == soBeginning ? SEEK_SET : (origin == soCurrent ? SEEK_CUR : SEEK_END);
    // The 64-bit call is needed because long has 32 bits on Windows, too few for offsets of 2 GiB
    // and more.
    return ::_lseeki64(FFile.Get(), offset, whence);
}

}  // namespace corvessa_pak
