#pragma once
// A file written under a temporary name in its folder and given its own name only once it is
// whole, so that no failure, and no signal that ends the tool, leaves part of it under that
// name or changes what was there before. Until then the folder holds one more hidden file,
// which goes with the object unless it was placed.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/files/Stream.h"
#include "tools/corvessa-pak/FileHandle.h"
#include "tools/corvessa-pak/Scratch.h"

namespace corvessa_pak {

class TPendingFile : public TStream {
public:
    // folder: an open folder (the object shares it; none on Windows, where the folder is
    // named by its path), whose host path is hostFolder; name: the file's own name there;
    // shown: the file as messages name it.
    // An existing regular file of that name passes its read, write and run permissions on,
    // and one without its owner's write bit is refused, as the platform's file streams
    // refuse it. Raises EFCreateError "Cannot create file <shown>", with the host's reason
    // where it has one.
    TPendingFile(std::shared_ptr<const TFileHandle> folder, const std::filesystem::path& hostFolder,
                 const std::string& name, const std::string& shown);
    // The file target (a host path) by a temporary name in target's folder.
    static std::unique_ptr<TPendingFile> Beside(const std::filesystem::path& target, const std::string& shown);
    ~TPendingFile() override;
    TPendingFile(const TPendingFile&) = delete;
    TPendingFile& operator=(const TPendingFile&) = delete;

    // Gives the file its name, in place of whatever entry but a folder has it: a link itself
    // is replaced, never what it leads to. Raises EFCreateError as the constructor does.
    void Place();

    // As the platform's file streams: Read and Write move what they can and raise
    // EReadError / EWriteError with the host's reason when the host fails.
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;

private:
    std::shared_ptr<const TFileHandle> FFolder;
    std::filesystem::path FHostFolder;
    std::string FName, FShown, FTempName;
    TFileHandle FFile;
    bool FPlaced = false;
    std::optional<TScratchMark> FMark;
};

}  // namespace corvessa_pak
