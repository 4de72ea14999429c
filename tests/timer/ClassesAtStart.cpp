#include "timer/TimerEx.h"
#include "tests/support/TestSupport.h"

namespace {
// The settings tests read layouts that create the timer by name.
[[maybe_unused]] const bool ClassesRegistered = testing_support::RegisterClassesAtStart(TimerEx::RegisterClasses);
}  // namespace
