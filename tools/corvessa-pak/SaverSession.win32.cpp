#include "tools/corvessa-pak/SaverSession.h"

#include "platform/core/Exception.h"

// check and render run the saver on a cache folder of their own. On Linux the drive
// letters lead wherever CORVESSA_DRIVES says; on Windows "c:\sstemp\" is the real folder,
// the one the installed saver shows from, so the Windows build has no session to offer and
// says so before anything is touched.

namespace corvessa_pak {

TSaverSession::TDrivesVariable::TDrivesVariable(const std::filesystem::path&) {}

TSaverSession::TDrivesVariable::~TDrivesVariable() = default;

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
