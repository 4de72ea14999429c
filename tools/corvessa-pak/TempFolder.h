#pragma once
// A fresh folder in the system's temporary folder, removed with everything in it when the
// object goes, so that no command leaves its scratch work behind, failures and the signals
// that end the tool included (see Scratch.h).
#include <filesystem>
#include <string>

#include "tools/corvessa-pak/Scratch.h"

namespace corvessa_pak {

class TTempFolder {
public:
    // The folder's name starts with prefix.
    explicit TTempFolder(const std::string& prefix);
    ~TTempFolder();
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    const std::string& Path() const { return FPath; }  // in the system's form
    const std::filesystem::path& HostFolder() const { return FHostFolder; }

private:
    std::string FPath;
    std::filesystem::path FHostFolder;
    TScratchMark FMark;
};

}  // namespace corvessa_pak
