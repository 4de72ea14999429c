#include "tools/corvessa-pak/SaverSession.h"

#include <chrono>
#include <cstdlib>
#include <memory>

#include "platform/core/CommandLine.h"
#include "platform/files/HostPath.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/ui/Application.h"
#include "shell/SaverForm.h"

namespace corvessa_pak {

namespace fs = std::filesystem;

namespace {
// The headless loop fails a wait that lasts past its limit; a nested box's loop never waits
// long, but a big show may take minutes to go through.
constexpr std::chrono::hours LoopLimit{24};
}  // namespace

TSaverSession::TDrivesVariable::TDrivesVariable(const fs::path& folder)
{
    if (const char* previous = std::getenv("CORVESSA_DRIVES")) {
        FPrevious = previous;
        FHadPrevious = true;
    }
    fs::create_directories(folder);
    setenv("CORVESSA_DRIVES", folder.c_str(), 1);
}

TSaverSession::TDrivesVariable::~TDrivesVariable()
{
    if (FHadPrevious)
        setenv("CORVESSA_DRIVES", FPrevious.c_str(), 1);
    else
        unsetenv("CORVESSA_DRIVES");
}

TSaverSession::TSaverSession(const fs::path& archive, TSize screen)
    : FArchive(archive), FFolder("corvessa-pak-show-"), FDrives(FFolder.HostFolder() / "drives")
{
    const fs::path program = FFolder.HostFolder() / "corvessa";
    // No archive given is no archive beside the program: the saver's reader says so itself.
    if (fs::exists(archive)) fs::create_symlink(fs::absolute(archive), HostPath(ArchivePathFor(SystemPath(program))));
    SetProgramPath(program.string());
    auto backend = std::make_unique<THeadlessBackend>(screen);
    FBackend = backend.get();
    SetBackend(std::move(backend));
    InitApplication();
    FBackend->UseManualClock();
    FBackend->SetTimeLimit(LoopLimit);
    ResetSaverModule();
}

TSaverSession::~TSaverSession()
{
    DoneApplication();
    SetBackend(nullptr);
    ResetSaverModule();
    SetProgramPath("");
}

void TSaverSession::ProcessMessages() { Application->ProcessMessages(); }

size_t TSaverSession::BoxCount() const { return FBackend->MessageBoxes().size(); }

std::string TSaverSession::BoxSince(size_t count) const
{
    const auto& boxes = FBackend->MessageBoxes();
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
