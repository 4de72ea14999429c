#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "tests/support/TestSupport.h"

// On Windows the drive letters are the system's own: no variable moves them. The test run
// (tests/win32/run-suite.sh) runs the suites in a Wine prefix of its own and prepares a
// folder whose entry "c" leads to that prefix's drive c:, naming it in CORVESSA_TEST_DRIVES.
// The drive is the prefix's, so the cache folder a test leaves is emptied when the next one
// starts.

namespace testing_support {

namespace {
const std::filesystem::path& PreparedDrives()
{
    static const std::filesystem::path folder = [] {
        const char* named = std::getenv("CORVESSA_TEST_DRIVES");
        if (!named || !*named) throw std::runtime_error("CORVESSA_TEST_DRIVES names no folder of drives");
        return std::filesystem::path(named);
    }();
    return folder;
}
}  // namespace

ScopedDrives::ScopedDrives()
{
    std::error_code ec;
    std::filesystem::remove_all(PreparedDrives() / "c" / "sstemp", ec);
}

ScopedDrives::~ScopedDrives()
{
    std::error_code ec;
    std::filesystem::remove_all(PreparedDrives() / "c" / "sstemp", ec);
}

const std::filesystem::path& ScopedDrives::Root() const { return PreparedDrives(); }

}  // namespace testing_support
