#pragma once
// Modal message boxes: a window of our own above every other, with a nested message loop
// that keeps serving timers, paints and hand-overs from worker threads while the other
// windows take no input.
#include <string>

#include "platform/ui/Messages.h"

int RunMessageBox(const std::string& text, const std::string& caption, UINT flags);
