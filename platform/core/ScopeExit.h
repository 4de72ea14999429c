#pragma once
#include <utility>

// Runs its action when the scope is left, whichever way: at the end, by return or by an
// exception. Dismiss() keeps the action from running, for clean-ups that belong only to a
// failure (a half-built object undone before its constructor throws). The action must not
// throw: it runs from a destructor.
template <typename Action>
class TScopeExit {
public:
    explicit TScopeExit(Action action) : FAction(std::move(action)) {}
    ~TScopeExit()
    {
        if (FArmed) FAction();
    }
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;

    void Dismiss() { FArmed = false; }

private:
    Action FAction;
    bool FArmed = true;
};
