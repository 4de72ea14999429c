#pragma once
// The application object for one run: made on entry, and gone on every way out, errors
// included.
#include "platform/ui/Application.h"

class TApplicationScope {
public:
    TApplicationScope() { InitApplication(); }
    ~TApplicationScope() { DoneApplication(); }
    TApplicationScope(const TApplicationScope&) = delete;
    TApplicationScope& operator=(const TApplicationScope&) = delete;
};
