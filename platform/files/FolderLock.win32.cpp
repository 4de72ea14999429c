#include "platform/files/FolderLock.h"

#include <windows.h>

#include "platform/files/FilePaths.h"

namespace {
constexpr char LockName[] = ".corvessa-lock";

HANDLE HandleOf(int bits) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(bits)); }
}  // namespace

// The hold is the lock file opened without sharing: Windows refuses every other open of it
// while the holder lives and closes it when the holder's process ends, however it ends. The
// file is hidden, so that listings of the folder's plain files never see it.
std::unique_ptr<TFolderLock> TFolderLock::TryHold(const std::string& folder)
{
    const std::string path = IncludeTrailingPathDelimiter(folder) + LockName;
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle != INVALID_HANDLE_VALUE)
        return std::unique_ptr<TFolderLock>(new TFolderLock(static_cast<int>(reinterpret_cast<intptr_t>(handle))));
    if (GetLastError() == ERROR_SHARING_VIOLATION) return nullptr;
    return std::unique_ptr<TFolderLock>(new TFolderLock(-1));
}

TFolderLock::~TFolderLock()
{
    if (FDescriptor >= 0) CloseHandle(HandleOf(FDescriptor));
}
