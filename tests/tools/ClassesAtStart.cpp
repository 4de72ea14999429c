#include "shell/SaverClasses.h"
#include "tests/support/TestSupport.h"

namespace {
// check and render show the saver's window, as corvessa-pak registers its classes in main.
[[maybe_unused]] const bool ClassesRegistered = testing_support::RegisterClassesAtStart(Saver::RegisterClasses);
}  // namespace
