#include <cstdlib>
#include <set>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "tests/support/TestSupport.h"

// On Windows the drive letters are the system's own: no variable moves them. The test run
// (tests/win32/run-suite.sh) runs the suites in a Wine prefix of its own and prepares a
// folder whose entry "c" leads to that prefix's drive c:, naming it in CORVESSA_TEST_DRIVES.
// The drive belongs to that prefix alone, so everything a test leaves on it beside Wine's
// own folders is removed when the next test starts and when it ends.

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

void EmptyDriveC()
{
    static const std::set<std::string> wines = {"windows", "users", "ProgramData", "Program Files",
                                                "Program Files (x86)"};
    std::error_code ec;
    std::vector<std::filesystem::path> left;
    for (const auto& entry : std::filesystem::directory_iterator(PreparedDrives() / "c", ec))
        if (!wines.contains(entry.path().filename().string())) left.push_back(entry.path());
    for (const auto& path : left) std::filesystem::remove_all(path, ec);
}

}  // namespace

ScopedDrives::ScopedDrives() { EmptyDriveC(); }

ScopedDrives::~ScopedDrives() { EmptyDriveC(); }

const std::filesystem::path& ScopedDrives::Root() const { return PreparedDrives(); }

}  // namespace testing_support
