#include "fuzz/support/FuzzSupport.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/files/MemoryStream.h"
#include "platform/headless/HeadlessSession.h"
#include "platform/ui/Window.h"

namespace fuzz {

namespace {

// THeadlessBackend records every box for the tests that read them; a run of millions of
// inputs must not pile them up.
class TAnsweringBackend : public THeadlessBackend {
public:
    void MessageBoxShown(HWND box, const std::string&, const std::string&, uint32_t) override
    {
        PostMessage(box, CM_MESSAGEBOX_ANSWER, static_cast<WPARAM>(IDOK), 0);
    }
};

std::filesystem::path MakeScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "corvessa-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder in " + pattern);
    return pattern;
}

void RemoveScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(ScratchFolder(), ignored);
}

}  // namespace

void StartHeadlessApplication()
{
    // Lives as long as the process: the fuzzing engine ends it with exit(), with inputs
    // possibly still under way, and the application is not taken down beneath them.
    static THeadlessSession* const session = [] {
        auto* made = new THeadlessSession(std::make_unique<TAnsweringBackend>());
        made->Backend().SetTimeLimit(std::chrono::hours(24 * 365));
        return made;
    }();
    (void)session;
}

const std::filesystem::path& ScratchFolder()
{
    static const std::filesystem::path folder = MakeScratchFolder();
    // Registered after the path is made, so it runs before the path is destroyed.
    static const bool removedAtExit = std::atexit(RemoveScratchFolder) == 0;
    (void)removedAtExit;
    return folder;
}

void ReportCaught(const std::exception& error)
{
    static const bool verbose = std::getenv("CORVESSA_FUZZ_VERBOSE") != nullptr;
    if (verbose) std::fprintf(stderr, "caught: %s\n", error.what());
}

void FillStream(TMemoryStream& stream, const uint8_t* data, size_t size)
{
    if (size > 0) stream.WriteBuffer(data, static_cast<int32_t>(size));
    stream.SetPosition(0);
}

}  // namespace fuzz
