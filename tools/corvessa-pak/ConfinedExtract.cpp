/*
 * Creates the files of extracted members below a destination, going down one folder at a time
 * through open directory handles. CreateMemberFile makes sure the destination is open and still
 * the one at its path, then CreateIn walks the member's folders and returns a TPendingFile to
 * write into. MemberFileComplete places that file under its final name once the content is whole.
 * The open destination is shared by successive members, and the host path is carried along beside
 * the handles for name lookups and messages.
 */
#include "tools/corvessa-pak/ConfinedExtract.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "platform/core/Exception.h"
#include "platform/files/FileFunctions.h"
#include "platform/files/FilePaths.h"
#include "platform/files/HostPath.h"
#include "tools/corvessa-pak/ConfinedPlace.h"
#include "tools/corvessa-pak/ErrorReport.h"
#include "tools/corvessa-pak/FileHandle.h"
#include "tools/corvessa-pak/PendingFile.h"

namespace corvessa_pak {

namespace fs = std::filesystem;

namespace {

// The entry of the folder at host that the saver's lookup finds for name: the name as
// written, or one that differs from it in letter case alone.
std::string FoundName(const fs::path& host, const std::string& name)
{
    return HostPath(SystemPath(host / name)).filename().string();
}

// The folder name in parent, made when it is missing, opened without following a link; host
// goes from the parent's host path to the folder's.
TFileHandle OpenFolder(const TFileHandle& parent, fs::path& host, const std::string& name, const std::string& shown)
{
    std::string found = FoundName(host, name);
    struct stat entry {};
    if (::fstatat(parent.Get(), found.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
        // A folder that someone else made since the lookup is as good as one made here, so EEXIST
        // is accepted.
        if (errno != ENOENT || (::mkdirat(parent.Get(), name.c_str(), 0777) != 0 && errno != EEXIST))
            throw DestinationError();
        found = name;
        NoteHostEntryCreated(host / found);
    } else if (S_ISLNK(entry.st_mode)) {
        throw LinkError(shown, host / found);
    }
    // O_NOFOLLOW covers an entry that became a link after it was examined above.
    TFileHandle folder(::openat(parent.Get(), found.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.Get() < 0) {
        if (errno == ELOOP) throw LinkError(shown, host / found);
        throw DestinationError();
    }
    host /= found;
    return folder;
}

// Whether host still leads to the open folder: not when it was removed, moved or replaced.
bool StillThere(const TFileHandle& folder, const fs::path& host)
{
    // The device and inode numbers together identify a folder; a new folder under the same path
    // has different ones.
    struct stat open {}, named {};
    return ::fstat(folder.Get(), &open) == 0 && ::stat(host.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

}  // namespace

void TConfinedArchive::FindDestination(const std::string& destDir)
{
    // Dropped first, so that a failure below leaves no folder behind and the next member searches
    // again.
    FDestinationFolder.reset();
    const std::string destination = ExcludeTrailingPathDelimiter(destDir);
    if (!ForceDirectories(destination)) throw DestinationError();
    FDestinationHost = HostPath(destination);
    auto folder =
        std::make_shared<const TFileHandle>(::open(FDestinationHost.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder->Get() < 0) throw DestinationError();
    FDestinationFolder = std::move(folder);
    FDestination = destDir;
}

std::unique_ptr<TStream> TConfinedArchive::CreateIn(const std::string& path, const std::string& name,
                                                    const std::string& shown)
{
    fs::path host = FDestinationHost;
    // Path "a\b" and name "c.jpg" give the parts a, b and c.jpg; the last is the file and the
    // others are folders to enter.
    std::vector<std::string> parts = PathParts(path + "\\" + name);
    if (parts.empty()) throw DestinationError();
    const std::string file = parts.back();
    parts.pop_back();
    // Holds the handle of the folder reached so far; the parent's is let go once the child is
    // open, except the destination's, which the archive keeps.
    std::shared_ptr<const TFileHandle> folder = FDestinationFolder;
    for (const std::string& part : parts)
        folder = std::make_shared<const TFileHandle>(OpenFolder(*folder, host, part, shown));
    // When a file exists in another letter case, its spelling is used, so that no second file
    // appears beside it.
    const std::string found = FoundName(host, file);
    struct stat entry {};
    if (::fstatat(folder->Get(), found.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(entry.st_mode)) throw LinkError(shown, host / found);
        if (S_ISDIR(entry.st_mode)) throw EHostReported<EFCreateError>("Cannot create file " + shown, EISDIR);
    }
    return std::make_unique<TPendingFile>(std::move(folder), host, found, shown);
}

std::unique_ptr<TStream> TConfinedArchive::CreateMemberFile(const std::string& destDir, const std::string& path,
                                                            const std::string& name)
{
    // The null test must come first, because StillThere uses the handle.
    if (!FDestinationFolder || destDir != FDestination || !StillThere(*FDestinationFolder, FDestinationHost)) FindDestination(destDir);
    return CreateIn(path, name, MemberDirectory(path, destDir) + "\\" + name);
}

// The cast relies on file being a stream that CreateIn returned.
void TConfinedArchive::MemberFileComplete(TStream& file) { static_cast<TPendingFile&>(file).Place(); }

}  // namespace corvessa_pak
