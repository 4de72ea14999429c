#include "tools/corvessa-pak/SaverSession.h"

#include <chrono>
#include <memory>

#include "platform/files/CommandLine.h"
#include "platform/files/HostPath.h"
#include "shell/SaverForm.h"

namespace corvessa_pak {

namespace fs = std::filesystem;

namespace {
// The headless loop fails a wait that lasts past its limit; a nested box's loop never waits
// long, but a big show may take minutes to go through.
constexpr std::chrono::hours LoopLimit{24};
}  // namespace

TSaverSession::TDrivesFolder::TDrivesFolder(const fs::path& folder)
{
    fs::create_directories(folder);
    FPrevious = SetDrivesFolder(folder);
}

TSaverSession::TDrivesFolder::~TDrivesFolder() { SetDrivesFolder(FPrevious); }

TSaverSession::TSaverSession(const fs::path& archive, TSize screen)
    : FArchive(archive), FFolder("corvessa-pak-show-"), FDrives(FFolder.HostFolder() / "drives")
{
    const fs::path program = FFolder.HostFolder() / "corvessa";
    // No archive given is no archive beside the program: the saver's reader says so itself.
    if (fs::exists(archive)) fs::create_symlink(fs::absolute(archive), HostPath(ArchivePathFor(SystemPath(program))));
    SetProgramPath(program.string());
    FSession = std::make_unique<THeadlessSession>(screen);
    FSession->Backend().UseManualClock();
    FSession->Backend().SetTimeLimit(LoopLimit);
    ResetSaverModule();
}

TSaverSession::~TSaverSession()
{
    // The saver's forms go with the application object, before its module is reset.
    FSession.reset();
    ResetSaverModule();
    SetProgramPath("");
}

void TSaverSession::ProcessMessages() { FSession->ProcessMessages(); }

size_t TSaverSession::BoxCount() const { return FSession->Backend().MessageBoxes().size(); }

std::string TSaverSession::BoxSince(size_t count) const
{
    const auto& boxes = FSession->Backend().MessageBoxes();
    return boxes.size() > count ? boxes.back().Text : std::string();
}

std::string TSaverSession::ShownPaths(const std::string& message) const
{
    const std::string inside = ArchivePathFor(ParamStr(0));
    std::string shown = message;
    for (size_t at = shown.find(inside); at != std::string::npos; at = shown.find(inside, at + FArchive.string().size()))
        shown.replace(at, inside.size(), FArchive.string());
    return shown;
}

}  // namespace corvessa_pak
