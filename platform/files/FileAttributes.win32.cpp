/*
 * Gets an entry's attributes and size from a single system query.
 */
#include "platform/files/FileAttributes.h"

#include <windows.h>

// The system's own attributes; their bits are the ones faReadOnly ... faArchive name.
int HostFileAttributes(const std::filesystem::path& hostPath, int64_t* size)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(hostPath.string().c_str(), GetFileExInfoStandard, &data)) return -1;
    // Bits outside faAnyFile are dropped, so callers see only the flags the header names.
    const int attr = static_cast<int>(data.dwFileAttributes) & faAnyFile;
    // The size comes in two 32-bit halves: high 1 and low 5 make 4294967301.
    if (size)
        *size = (attr & faDirectory) ? 0
                                     : static_cast<int64_t>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) |
                                                            data.nFileSizeLow);
    return attr;
}
