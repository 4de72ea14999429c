#include "shell/SaverClasses.h"
#include "tests/support/TestSupport.h"

namespace {
// The saver's and the about window's layouts, as the program registers them in main.
[[maybe_unused]] const bool ClassesRegistered = testing_support::RegisterClassesAtStart(Saver::RegisterClasses);
}  // namespace
