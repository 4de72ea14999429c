#include "platform/files/HostPath.h"
#include "tests/support/TestSupport.h"

namespace testing_support {

ScopedDrives::ScopedDrives() : FPrevious(SetDrivesFolder(FDir.Path())) {}

ScopedDrives::~ScopedDrives() { SetDrivesFolder(FPrevious); }

const std::filesystem::path& ScopedDrives::Root() const { return FDir.Path(); }

}  // namespace testing_support
