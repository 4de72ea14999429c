#pragma once
// The saver as check and render run it: in this process, on the headless display with a
// screen of a given size and a clock that stands still, with its drive letters in a fresh
// temporary folder (so the cache folder starts empty and the user's own cache is never
// touched), and with its program path beside a link to the archive, where the saver looks
// for its show. Message boxes are answered at once and kept for the caller to read.
//
// One session at a time: the application object, the display and the program path are the
// process's own.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Types.h"
#include "platform/headless/HeadlessSession.h"
#include "tools/corvessa-pak/TempFolder.h"

namespace corvessa_pak {

class TSaverSession {
public:
    TSaverSession(const std::filesystem::path& archive, TSize screen);
    ~TSaverSession();
    TSaverSession(const TSaverSession&) = delete;
    TSaverSession& operator=(const TSaverSession&) = delete;

    THeadlessBackend& Backend() { return FSession->Backend(); }
    // Handles every message waiting now.
    void ProcessMessages();
    // The text of the last message box shown since there were count boxes, or "".
    std::string BoxSince(size_t count) const;
    size_t BoxCount() const;
    // message with the archive's place in the session, in the saver's form, given as the
    // archive the session was made for, in this system's form: the reader's messages name
    // the file it opened.
    std::string ShownPaths(const std::string& message) const;

private:
    // Sets the folder of the drive letters for the session's lifetime.
    class TDrivesFolder {
    public:
        explicit TDrivesFolder(const std::filesystem::path& folder);
        ~TDrivesFolder();
        TDrivesFolder(const TDrivesFolder&) = delete;
        TDrivesFolder& operator=(const TDrivesFolder&) = delete;

    private:
        std::filesystem::path FPrevious;
    };

    std::filesystem::path FArchive;
    TTempFolder FFolder;
    TDrivesFolder FDrives;
    std::unique_ptr<THeadlessSession> FSession;
};

}  // namespace corvessa_pak
