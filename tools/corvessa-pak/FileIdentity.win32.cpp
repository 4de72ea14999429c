/*
 * Opens the path and takes the volume serial number and file index of the open handle as the
 * identity. Backup semantics let a folder be opened like a file, so that a folder comes back as
 * existing but not regular.
 */
#include "tools/corvessa-pak/FileIdentity.h"

#include <windows.h>

#include "platform/files/HostErrorNumber.h"

namespace corvessa_pak {

TFileIdentity IdentityOf(const std::filesystem::path& host)
{
    TFileIdentity identity;
    // Opened for no access at all: only to ask which file it is, whoever holds it.
    const HANDLE file = CreateFileW(host.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        identity.Error = HostErrorNumber(GetLastError());
        return identity;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    const DWORD type = GetFileType(file);
    CloseHandle(file);
    if (!known) {
        identity.Error = HostErrorNumber(GetLastError());
        return identity;
    }
    identity.Exists = true;
    identity.Regular = type == FILE_TYPE_DISK && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    identity.Volume = info.dwVolumeSerialNumber;
    // Widened before the shift so that the high half is not lost: high 1 and low 2 give
    // 0x100000002.
    identity.Index = (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    return identity;
}

}  // namespace corvessa_pak
