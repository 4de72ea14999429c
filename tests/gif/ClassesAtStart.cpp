#include "gif/GIFImage.h"
#include "tests/support/TestSupport.h"

namespace {
// Stored layouts and the tests of the published properties find the control by name.
[[maybe_unused]] const bool ClassesRegistered = testing_support::RegisterClassesAtStart(GIFImage::RegisterClasses);
}  // namespace
