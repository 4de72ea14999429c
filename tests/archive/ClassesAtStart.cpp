#include "archive/ZLBArchive.h"
#include "tests/support/TestSupport.h"

namespace {
// Stored layouts and the tests of the published properties find the reader by name.
[[maybe_unused]] const bool ClassesRegistered = testing_support::RegisterClassesAtStart(ZLIBArchive::RegisterClasses);
}  // namespace
