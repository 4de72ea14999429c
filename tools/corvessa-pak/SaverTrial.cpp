#include "tools/corvessa-pak/SaverTrial.h"

#include <fstream>

#include "platform/core/Exception.h"
#include "platform/files/FileFunctions.h"
#include "platform/files/FilePaths.h"
#include "platform/files/HostPath.h"
#include "shell/SaverForm.h"
#include "tools/corvessa-pak/ShowCheck.h"

namespace corvessa_pak {

namespace fs = std::filesystem;

namespace {

fs::path MadeCacheFolder()
{
    ForceDirectories(ExcludeTrailingPathDelimiter(CacheFolder));
    return HostPath(CacheFolder);
}

}  // namespace

// No archive: the session's program has none beside it, and the cache folder starts empty.
TSaverTrial::TSaverTrial() : FSession(fs::path(), {1024, 768}), FCache(MadeCacheFolder()), FChecker(FSession, {}) {}

void TSaverTrial::Link(const std::string& name, const fs::path& file)
{
    std::error_code error;
    fs::create_symlink(fs::absolute(file), FCache / name, error);
    if (error) throw Exception("Cannot create file " + (FCache / name).string() + ": " + error.message());
    NoteHostEntryCreated(FCache / name);
}

void TSaverTrial::Write(const std::string& name, const std::string& bytes)
{
    std::ofstream out(FCache / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw Exception("Cannot create file " + (FCache / name).string());
    NoteHostEntryCreated(FCache / name);
}

fs::path TSaverTrial::HostFile(const std::string& name) const { return FCache / name; }

TSlideReport TSaverTrial::Try(const std::string& name) { return FChecker.Check(CacheFolder + name); }

TCheckReport TSaverTrial::TryList(TProgressBar& bar) { return CheckUnpackedShow(FSession, {}, bar); }

}  // namespace corvessa_pak
