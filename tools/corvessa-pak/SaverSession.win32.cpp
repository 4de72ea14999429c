#include "tools/corvessa-pak/SaverSession.h"

#include "platform/core/Exception.h"

// check and render run the saver on a cache folder of their own. On Linux the drive
// letters lead wherever the session sets them; on Windows "c:\sstemp\" is the real folder,
// the one the installed saver shows from, so the Windows build has no session to offer and
// says so before anything is touched.

namespace corvessa_pak {

TSaverSession::TDrivesFolder::TDrivesFolder(const std::filesystem::path&) {}

TSaverSession::TDrivesFolder::~TDrivesFolder() = default;

TSaverSession::TSaverSession(const std::filesystem::path&, TSize) : FFolder("corvessa-pak-show-"), FDrives({})
{
    throw Exception("check and render are not in the Windows build: the saver's cache folder there is the real "
                    "c:\\sstemp\\, which they would empty; run them with the Linux build");
}

TSaverSession::~TSaverSession() = default;

void TSaverSession::ProcessMessages() {}

size_t TSaverSession::BoxCount() const { return 0; }

std::string TSaverSession::BoxSince(size_t) const { return {}; }

std::string TSaverSession::ShownPaths(const std::string& message) const { return message; }

}  // namespace corvessa_pak
