#include "tools/corvessa-pak/TempFolder.h"

#include <unistd.h>

#include "platform/core/Convert.h"
#include "platform/core/Exception.h"
#include "platform/files/FileFunctions.h"
#include "platform/files/HostPath.h"

namespace corvessa_pak {

namespace {

std::string MakeFolder(const std::string& prefix)
{
    const std::string base = GetTempDirectory() + prefix + IntToStr(getpid()) + "-";
    for (int n = 0; n < 1000; ++n)
        if (CreateDir(base + IntToStr(n))) return base + IntToStr(n);
    throw Exception("Cannot create a temporary folder in " + GetTempDirectory());
}

}  // namespace

TTempFolder::TTempFolder(const std::string& prefix)
    : FPath(MakeFolder(prefix)), FHostFolder(HostPath(FPath)), FMark(FHostFolder)
{
}

// Removed on the host directly: the platform's DeleteFile keeps files without a write bit,
// which a member or a link to a read-only archive may well be.
TTempFolder::~TTempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(FHostFolder, ignored);
}

}  // namespace corvessa_pak
