/*
 * Lays a show's files in the cache folder of a saver session and checks them there. Link and Write
 * put each file in under its member name and then note the new entry; Try checks one such file as
 * a slide, while TryList goes through the laid slide list. All of them work on the one session
 * held in TParts.
 */
#include "tools/corvessa-pak/SaverTrial.h"

#include <fstream>

#include "platform/core/Exception.h"
#include "platform/files/FileFunctions.h"
#include "platform/files/FilePaths.h"
#include "platform/files/HostPath.h"
#include "shell/SaverForm.h"
#include "tools/corvessa-pak/SaverSession.h"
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

// The order of the members matters: the session sets the folder of the drive letters before
// MadeCacheFolder creates and resolves the cache folder under it, and the checker needs the
// session. Destruction runs in reverse, so the session outlives the checker.
struct TSaverTrial::TParts {
    // No archive: the session's program has none beside it, and the cache folder starts empty.
    TSaverSession Session{fs::path(), {1024, 768}};
    fs::path Cache = MadeCacheFolder();  // host path of the cache folder
    TSlideChecker Checker{Session, {}};
};

TSaverTrial::TSaverTrial() : FParts(std::make_unique<TParts>()) {}

TSaverTrial::~TSaverTrial() = default;

bool TSaverTrial::Loads() { return true; }

void TSaverTrial::Link(const std::string& name, const fs::path& file)
{
    std::error_code error;
    // The target is made absolute because a relative one would be read from the cache folder, not
    // the working directory.
    fs::create_symlink(fs::absolute(file), FParts->Cache / name, error);
    if (error) throw Exception("Cannot create file " + (FParts->Cache / name).string() + ": " + error.message());
    NoteHostEntryCreated(FParts->Cache / name);
}

void TSaverTrial::Write(const std::string& name, const std::string& bytes)
{
    std::ofstream out(FParts->Cache / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Tested after close, which flushes, so a failed open, a short write and a late flush error
    // all end here.
    if (!out) throw Exception("Cannot create file " + (FParts->Cache / name).string());
    NoteHostEntryCreated(FParts->Cache / name);
}

fs::path TSaverTrial::HostFile(const std::string& name) const { return FParts->Cache / name; }

TSlideReport TSaverTrial::Try(const std::string& name) { return FParts->Checker.Check(CacheFolder + name); }

TCheckReport TSaverTrial::TryList(TProgressBar& bar) { return CheckUnpackedShow(FParts->Session, {}, bar); }

}  // namespace corvessa_pak
