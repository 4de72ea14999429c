/*
 * Turns one host stat result into Windows-style attribute bits and a size.
 */
#include "platform/files/FileAttributes.h"

#include <sys/stat.h>

int HostFileAttributes(const std::filesystem::path& hostPath, int64_t* size)
{
    struct stat st;
    // stat fails on a dangling link, so lstat then describes the link itself; only when both fail
    // is there no entry.
    if (::stat(hostPath.c_str(), &st) != 0 && ::lstat(hostPath.c_str(), &st) != 0) return -1;
    int attr = 0;
    if (S_ISDIR(st.st_mode))
        attr |= faDirectory;
    else if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))
        attr |= faArchive;
    else
        attr |= faSysFile;
    if ((st.st_mode & S_IWUSR) == 0) attr |= faReadOnly;
    const std::string name = hostPath.filename().string();
    if (!name.empty() && name[0] == '.' && name != "." && name != "..") attr |= faHidden;
    if (size) *size = (attr & faDirectory) ? 0 : static_cast<int64_t>(st.st_size);
    return attr;
}
