/*
 * Writes a file under a temporary name and renames it over the real one at the end, on POSIX
 * systems. The constructor opens the temporary file, Read, Write and Seek work on its descriptor,
 * and Place or the destructor settles its fate. Creating, renaming and removing go through the
 * open folder descriptor, so they still reach the same folder if its path changes meanwhile.
 * FPlaced decides whether the destructor removes the temporary file.
 */
#include "tools/corvessa-pak/PendingFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <utility>

#include "platform/core/Exception.h"
#include "platform/files/HostPath.h"
#include "tools/corvessa-pak/ErrorReport.h"

namespace corvessa_pak {

namespace {

// ".corvessa-pak-" and eight hexadecimal digits: hidden, and short enough beside any name.
std::string TempName()
{
    static thread_local std::mt19937 numbers{std::random_device()()};
    char name[32];
    // At most 14 characters, 8 digits and the final null, 23 of the 32 bytes.
    std::snprintf(name, sizeof name, ".corvessa-pak-%08x", static_cast<unsigned>(numbers()));
    return name;
}

}  // namespace

TPendingFile::TPendingFile(std::shared_ptr<const TFileHandle> folder, const std::filesystem::path& hostFolder,
                           const std::string& name, const std::string& shown)
    : FFolder(std::move(folder)), FHostFolder(hostFolder), FName(name), FShown(shown)
{
    auto fail = [&](int error) { throw EHostReported<EFCreateError>("Cannot create file " + FShown, error); };
    struct stat existing {};
    // A link under that name is looked at itself, not followed, so it counts as no regular file
    // and passes on no permissions. A failed fstatat is treated the same way.
    const bool replaces =
        ::fstatat(FFolder->Get(), FName.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(existing.st_mode);
    if (replaces && (existing.st_mode & S_IWUSR) == 0) throw EFCreateError("Cannot create file " + FShown);
    for (int attempt = 0; attempt < 100 && FFile.Get() < 0; ++attempt) {
        FTempName = TempName();
        // O_EXCL makes the open fail with EEXIST if the name is taken, so a file already there is
        // never opened or emptied.
        FFile = TFileHandle(
            ::openat(FFolder->Get(), FTempName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        // Only a taken name is worth another try with new digits; other errors would come back
        // each time.
        if (FFile.Get() < 0 && errno != EEXIST) break;
    }
    if (FFile.Get() < 0) fail(errno);
    // Marked only now that the file is ours: a name that collided belongs to some other file.
    FMark.emplace(FHostFolder / FTempName);
    // The umask narrowed the 0666 given to openat, but fchmod ignores it: a file that had 0664 has
    // it again even under umask 077. The mask drops the set-user-ID, set-group-ID and sticky bits.
    if (replaces) ::fchmod(FFile.Get(), existing.st_mode & 0777);
}

std::unique_ptr<TPendingFile> TPendingFile::Beside(const std::filesystem::path& target, const std::string& shown)
{
    // The target needs a folder part: a bare "a.pak" has an empty parent path, which open refuses.
    auto folder =
        std::make_shared<const TFileHandle>(::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder->Get() < 0) throw EHostReported<EFCreateError>("Cannot create file " + shown, errno);
    return std::make_unique<TPendingFile>(std::move(folder), target.parent_path(), target.filename().string(), shown);
}

TPendingFile::~TPendingFile()
{
    // Also runs after a Place that raised, as FPlaced is set only once the rename succeeded.
    if (!FPlaced) ::unlinkat(FFolder->Get(), FTempName.c_str(), 0);
}

void TPendingFile::Place()
{
    if (::renameat(FFolder->Get(), FTempName.c_str(), FFolder->Get(), FName.c_str()) != 0)
        throw EHostReported<EFCreateError>("Cannot create file " + FShown, errno);
    FPlaced = true;
    NoteHostEntryCreated(FHostFolder / FName);
}

int32_t TPendingFile::Read(void* buffer, int32_t count)
{
    int32_t done = 0;
    // read may return less than asked, so it is repeated until count is met or the file ends:
    // asked for 100 bytes with 30 left, it returns 30.
    while (done < count) {
        const ssize_t n = ::read(FFile.Get(), static_cast<char*>(buffer) + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw EHostReported<EReadError>("Stream read error", errno);
        if (n == 0) break;
        done += static_cast<int32_t>(n);
    }
    return done;
}

int32_t TPendingFile::Write(const void* buffer, int32_t count)
{
    int32_t done = 0;
    while (done < count) {
        const ssize_t n =
            ::write(FFile.Get(), static_cast<const char*>(buffer) + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw EHostReported<EWriteError>("Stream write error", errno);
        // Without this, a write that takes nothing and reports no error would loop for ever.
        if (n == 0) throw EWriteError("Stream write error");
        done += static_cast<int32_t>(n);
    }
    return done;
}

int64_t TPendingFile::Seek(int64_t offset, TSeekOrigin origin)
{
    const int whence = origin == soBeginning ? SEEK_SET : (origin == soCurrent ? SEEK_CUR : SEEK_END);
    // A failed seek raises nothing and returns -1.
    return ::lseek(FFile.Get(), static_cast<off_t>(offset), whence);
}

}  // namespace corvessa_pak
