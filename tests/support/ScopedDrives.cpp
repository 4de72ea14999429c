/*
 * Puts the drives in the object's own temporary folder by setting CORVESSA_DRIVES, then restores
 * the variable's earlier value at the end, or unsets it if there was none.
 */
#include <cstdlib>

#include "tests/support/TestSupport.h"

namespace testing_support {

ScopedDrives::ScopedDrives()
{
    if (const char* previous = std::getenv("CORVESSA_DRIVES")) {
        FPrevious = previous;
        FHadPrevious = true;
    }
    setenv("CORVESSA_DRIVES", FDir.Path().c_str(), 1);
}

ScopedDrives::~ScopedDrives()
{
    if (FHadPrevious)
        setenv("CORVESSA_DRIVES", FPrevious.c_str(), 1);
    else
        unsetenv("CORVESSA_DRIVES");
}

const std::filesystem::path& ScopedDrives::Root() const { return FDir.Path(); }

}  // namespace testing_support
