#pragma once
// TZLBArchive: opens a .pak archive (see ArchiveRecords.h), gives its file list and
// extracts every member into a directory, reporting through its events.
//
// The archive file is never held open between calls: OpenArchive and ExtractAll each open
// it without sharing and close it before they return, failures included. The component
// owns its file-list records and frees them in CloseArchive and in its destructor.
// Every failure is raised as an Exception with the text the user sees. Messages and event
// texts that quote a member's name or a file name show its control bytes escaped (see
// ShownText.h). "File (%d) is corrupt" keeps the error that caused it nested, so that a
// program can say why (a full disk) without the message changing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archive/ArchiveRecords.h"
#include "platform/core/Component.h"

class TStream;
class TStrings;

namespace ZLIBArchive {

struct TInflateJob;

enum TFileCompressionLevel : uint8_t { fcNone, fcFastest, fcDefault, fcMaximum };

// Replace comes in False; the handler sets it True to have the existing file overwritten.
using TReplaceFileEvent = std::function<void(const std::string& Filename, bool& Replace)>;
using TFileExtractedEvent = std::function<void(const std::string& filename)>;
using TErrorLogEvent = std::function<void(const std::string& Msg)>;
using TProgressEvent = std::function<void(const std::string& Msg, int Percentage)>;

class TZLBArchive : public TComponent {
public:
    explicit TZLBArchive(TComponent* owner);
    // Closes an open archive first, so OnProgress ("", 0) may fire from here.
    ~TZLBArchive() override;

    // Closes whatever is open, then opens, checks and loads the archive at path. False only
    // for an empty path.
    bool OpenArchive(const std::string& path);
    int FileCount() const;
    void GetFileEntry(int Index, TArchiveFileEntry& entry) const;
    // Writes every member into DestDir, and below it with ExtractWithPath. A request to end
    // the program (TerminationRequest.h) stops it between steps with EAbort: the members
    // written before stay whole, and the one under way is removed.
    void ExtractAll(const std::string& DestDir);
    void CloseArchive();

    // A new empty file in the system's temporary folder whose name starts with "ZLB".
    virtual std::string MakeTempFileName();
    // Appends the paths found in Dir to Files; a subdirectory's entries come before those
    // of the directory holding it (with RecursePaths), and the subdirectory itself after
    // them (with SavePaths).
    virtual void CollectFiles(const std::string& Dir, TStrings& Files);

    const std::string& ArchiveName() const { return FArchiveName; }

    TFileCompressionLevel CompressionLevel() const { return FCompressionLevel; }
    void SetCompressionLevel(TFileCompressionLevel value) { FCompressionLevel = value; }
    bool ExtractWithPath() const { return FExtractWithPath; }
    void SetExtractWithPath(bool value) { FExtractWithPath = value; }
    bool RecursePaths() const { return FRecursePaths; }
    void SetRecursePaths(bool value) { FRecursePaths = value; }
    bool SavePaths() const { return FSavePaths; }
    void SetSavePaths(bool value) { FSavePaths = value; }
    bool CheckCRC() const { return FCheckCRC; }
    void SetCheckCRC(bool value) { FCheckCRC = value; }
    // Whether OnProgress may look at a member's file when it reports: then the file holds
    // exactly the chunks reported before (the default). A handler that never does, such as a
    // progress bar, lets a member be written in one go after its reports.
    bool ProgressSeesFiles() const { return FProgressSeesFiles; }
    void SetProgressSeesFiles(bool value) { FProgressSeesFiles = value; }

    TReplaceFileEvent OnReplaceFile;
    TFileExtractedEvent OnFileExtracted;
    TFileExtractedEvent OnStreamExtracted;  // kept for stored layouts; nothing fires it
    TNotifyEvent OnArchiveOpened;
    TErrorLogEvent OnErrorLogged;           // kept for stored layouts; nothing fires it
    TProgressEvent OnProgress;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

protected:
    enum class TProgressKind { Idle, FileList, Member };

    // CRC-32 of stream from its start, leaving out its last ExcludeTail bytes; the
    // stream's position is kept.
    uint32_t StreamCRC(TStream& stream, int64_t ExcludeTail) const;
    // Reports the current step: its message and done / total as a percentage while a
    // file list or member is in progress, else ArchiveName and 0.
    void DoProgress();

    // The file a member's bytes go to: the member lands in DestDir, then path (its stored
    // path when extracting with paths, else ""), then name, which lands inside DestDir. The
    // default makes the folder with every missing parent ("Unable to create destination
    // path" when it cannot) and creates the file there, emptying one that exists, as the
    // saver does. An EFCreateError raised here reaches the caller with its message's
    // control bytes escaped. The file must be readable too: the CRC check reads it back.
    virtual std::unique_ptr<TStream> CreateMemberFile(const std::string& destDir, const std::string& path,
                                                      const std::string& name);
    // The member's bytes are all in file, and its CRC matched when asked; called before the
    // file is closed and OnFileExtracted fires. The default does nothing.
    virtual void MemberFileComplete(TStream& file);
    // A request to end stopped the member after its file was made (and closed again); the
    // default removes the file, so that no part of the member passes for the whole.
    virtual void MemberFileAbandoned(const std::string& destDir, const std::string& path, const std::string& name);
    // The folder a member with this path lands in: destDir, then path, with every run of
    // backslashes made one and one trailing backslash dropped.
    static std::string MemberDirectory(const std::string& path, const std::string& destDir);

private:
    class TWholeMembers;

    void LoadArchive(TStream& file);
    void LoadFileList(TStream& file);
    void LoadPlainFileList(TStream& file, int64_t archiveSize);
    void LoadPackedFileList(TStream& file, int64_t archiveSize);
    void ExtractMember(TStream& file, int index, const std::string& destDir, TWholeMembers* whole);
    void CopyMemberData(TStream& file, const TArchiveFileEntry& entry, int index, TStream& target);
    bool WriteWholeMember(TWholeMembers& whole, TStream& file, const TArchiveFileEntry& entry, int index,
                          TStream& target);
    std::shared_ptr<TInflateJob> ReadWholeMember(TWholeMembers& whole, TStream& file,
                                                 const TArchiveFileEntry& entry) const;
    void BeginProgress(TProgressKind kind, const std::string& message, int32_t total);
    void EndProgress();
    void ClearState();

    std::string FArchiveName;
    TArchiveTrailer FTrailer{};
    // The file list as read: written only as far as it has been read, as a list can claim
    // more entries than it holds.
    std::unique_ptr<TArchiveFileEntry[]> FEntries;
    size_t FEntryCount = 0;
    // The folder the default CreateMemberFile last made or found, during ExtractAll.
    std::string FMadeFolder;
    TFileCompressionLevel FCompressionLevel = fcDefault;
    bool FExtractWithPath = false;
    bool FRecursePaths = false;
    bool FSavePaths = false;
    bool FCheckCRC = false;
    bool FProgressSeesFiles = true;
    TProgressKind FProgressKind = TProgressKind::Idle;
    std::string FProgressMessage;
    int32_t FProgressTotal = 0;
    int32_t FProgressDone = 0;
};

// Makes TZLBArchive known to the stored-layout reader by name (see Controls::RegisterClasses).
void RegisterClasses();

}  // namespace ZLIBArchive
