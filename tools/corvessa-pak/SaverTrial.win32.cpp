#include "tools/corvessa-pak/SaverTrial.h"

#include <fstream>

#include "platform/core/Exception.h"
#include "tools/corvessa-pak/TempFolder.h"

// The saver's parts would load the pictures from the real c:\sstemp\, emptying it first, so
// this build only lays the pictures it made in a folder of its own, where they are packed
// from; the files as they are are packed from where they lie.

namespace corvessa_pak {

namespace fs = std::filesystem;

struct TSaverTrial::TParts {
    TTempFolder Folder{"corvessa-pak-create-"};
};

TSaverTrial::TSaverTrial() : FParts(std::make_unique<TParts>()) {}

TSaverTrial::~TSaverTrial() = default;

bool TSaverTrial::Loads() { return false; }

void TSaverTrial::Link(const std::string&, const fs::path&) {}

void TSaverTrial::Write(const std::string& name, const std::string& bytes)
{
    std::ofstream out(HostFile(name), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw Exception("Cannot create file " + HostFile(name).string());
}

fs::path TSaverTrial::HostFile(const std::string& name) const { return FParts->Folder.HostFolder() / name; }

TSlideReport TSaverTrial::Try(const std::string&)
{
    throw Exception("the Windows build of corvessa-pak does not load pictures with the saver's parts");
}

TCheckReport TSaverTrial::TryList(TProgressBar&)
{
    throw Exception("the Windows build of corvessa-pak does not load pictures with the saver's parts");
}

}  // namespace corvessa_pak
