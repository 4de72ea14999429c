/*
 * Creates the files of extracted members on Windows, where folders are reached by path instead of
 * by open handles. CreateMemberFile finds the destination again if it changed or is no longer a
 * folder, and CreateIn then enters the member's folders one by one, checking each before going on.
 * The member is written through a TPendingFile, which MemberFileComplete places under its final
 * name when it is whole.
 */
#include "tools/corvessa-pak/ConfinedExtract.h"

#include <windows.h>

#include <cerrno>
#include <filesystem>

#include "platform/core/Exception.h"
#include "platform/files/FileFunctions.h"
#include "platform/files/FilePaths.h"
#include "platform/files/HostPath.h"
#include "tools/corvessa-pak/ConfinedPlace.h"
#include "tools/corvessa-pak/ErrorReport.h"
#include "tools/corvessa-pak/PendingFile.h"

namespace corvessa_pak {

namespace fs = std::filesystem;

namespace {

// A symbolic link or a junction: anything through which a name would lead elsewhere.
bool IsLink(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

// The value for a missing entry has every bit set, so it must be ruled out before the folder bit
// is tested.
bool IsFolder(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The folder name in host, made when it is missing, never passed through when it is a link;
// host goes from the parent's path to the folder's. The file system finds names letter case
// aside by itself.
void EnterFolder(fs::path& host, const std::string& name, const std::string& shown)
{
    const fs::path folder = host / name;
    const DWORD attributes = GetFileAttributesA(folder.string().c_str());
    // Missing entries come first for the same reason: their attributes would otherwise pass for a
    // link.
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // A folder that appeared since the lookup is accepted like one made here.
        if (!CreateDirectoryA(folder.string().c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            throw DestinationError();
    } else if (IsLink(attributes)) {
        throw LinkError(shown, folder);
    } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        throw DestinationError();
    }
    // Moves on only after the checks, so host never names a folder that was refused.
    host = folder;
}

}  // namespace

void TConfinedArchive::FindDestination(const std::string& destDir)
{
    // Empty means no destination is known; it is set again only when everything below succeeded.
    FDestination.clear();
    const std::string destination = ExcludeTrailingPathDelimiter(destDir);
    if (!ForceDirectories(destination)) throw DestinationError();
    FDestinationHost = HostPath(destination);
    FDestination = destDir;
}

std::unique_ptr<TStream> TConfinedArchive::CreateIn(const std::string& path, const std::string& name,
                                                    const std::string& shown)
{
    fs::path host = FDestinationHost;
    std::vector<std::string> parts = PathParts(path + "\\" + name);
    if (parts.empty()) throw DestinationError();
    const std::string file = parts.back();
    parts.pop_back();
    for (const std::string& part : parts) EnterFolder(host, part, shown);
    // These are the attributes of the entry itself, so a link shows as a link and not as its
    // target. A missing entry is the usual case and no error.
    const DWORD attributes = GetFileAttributesA((host / file).string().c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (IsLink(attributes)) throw LinkError(shown, host / file);
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) throw EHostReported<EFCreateError>("Cannot create file " + shown, EISDIR);
    }
    // No folder handle is passed, as places are named by path here.
    return std::make_unique<TPendingFile>(nullptr, host, file, shown);
}

std::unique_ptr<TStream> TConfinedArchive::CreateMemberFile(const std::string& destDir, const std::string& path,
                                                            const std::string& name)
{
    const bool known = !FDestination.empty() && destDir == FDestination;
    if (!known || !IsFolder(GetFileAttributesA(FDestinationHost.string().c_str()))) FindDestination(destDir);
    return CreateIn(path, name, MemberDirectory(path, destDir) + "\\" + name);
}

// The cast relies on file being a stream that CreateIn returned.
void TConfinedArchive::MemberFileComplete(TStream& file) { static_cast<TPendingFile&>(file).Place(); }

}  // namespace corvessa_pak
