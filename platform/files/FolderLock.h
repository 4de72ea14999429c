#pragma once
// A folder held by one process at a time. A copy of the saver holds the folder it unpacks
// into and shows from for as long as it runs, so that a copy started beside it (one per
// monitor, or a settings preview) can tell that the files there are in use and leave them
// alone. The hold is an advisory lock on a hidden file in the folder; it ends with its
// holder, however the holder's process ends, so a copy that crashed never blocks the next.
#include <memory>
#include <string>

class TFolderLock {
public:
    // Holds folder (a system path) for this process; null when another process holds it.
    // A folder where no lock file can be made (missing, read-only) is held by nobody, so
    // the caller gets a hold that guards nothing and meets the folder's own failure later.
    static std::unique_ptr<TFolderLock> TryHold(const std::string& folder);
    ~TFolderLock();
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;

    // False for the hold of a folder where no lock could be made.
    bool Guards() const { return FDescriptor >= 0; }

private:
    explicit TFolderLock(int descriptor) : FDescriptor(descriptor) {}
    int FDescriptor;
};
