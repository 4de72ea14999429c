/*
 * Runs a component's timer on a message-only window: SetTimer is armed for that window, WM_TIMER
 * reaches the lambda set in the constructor, and Timer calls the handler. The property setters and
 * Loaded meet in UpdateTimer, the one place that arms it.
 */
#include "platform/ui/Timer.h"

#include "platform/core/ClassInfo.h"
#include "platform/core/Exception.h"
#include "platform/core/Published.h"
#include "platform/ui/Application.h"

const TClassInfo& TTimer::StaticClassInfo()
{
    static const TClassInfo info = [] {
        TClassInfo i("TTimer", &TComponent::StaticClassInfo(), [](TComponent* owner) { return new TTimer(owner); });
        i.Add(BoolProperty<TTimer>("Enabled", &TTimer::Enabled, &TTimer::SetEnabled, true));
        i.Add(IntProperty<TTimer, uint32_t>("Interval", &TTimer::Interval, &TTimer::SetInterval, 1000));
        i.Add(EventProperty<TTimer, TNotifyEvent>("OnTimer", &TTimer::OnTimer, &TTimer::SetOnTimer));
        return i;
    }();
    return info;
}
const TClassInfo& TTimer::ClassInfo() const { return StaticClassInfo(); }

TTimer::TTimer(TComponent* owner) : TComponent(owner)
{
    // The lambda holds this, so the window must go before the object does; the destructor sees to
    // that.
    FWindow = AllocateHWnd([this](TMessage& m) {
        if (m.Msg != WM_TIMER) return;
        ++FTicking;
        try {
            Timer();
        } catch (...) {
            // Both ways out lower the count, or InUse would stay true for good after a failing
            // handler.
            --FTicking;
            Application->HandleException(this);
            return;
        }
        --FTicking;
    });
}

TTimer::~TTimer()
{
    FEnabled = false;
    if (FWindow) {
        KillTimer(FWindow, 1);
        DeallocateHWnd(FWindow);
    }
}

// A layout binds OnTimer straight to the member; arm once everything is set.
void TTimer::Loaded()
{
    TComponent::Loaded();
    UpdateTimer();
}

void TTimer::SetEnabled(bool value)
{
    if (value == FEnabled) return;
    FEnabled = value;
    UpdateTimer();
}

void TTimer::SetInterval(uint32_t value)
{
    // Setting the same interval again leaves the running countdown alone.
    if (value == FInterval) return;
    FInterval = value;
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent handler)
{
    FOnTimer = std::move(handler);
    UpdateTimer();
}

void TTimer::UpdateTimer()
{
    // Disarm first, so that an interval of 0, a false Enabled or an empty handler leaves no timer
    // running.
    KillTimer(FWindow, 1);
    if (FInterval != 0 && FEnabled && FOnTimer)
        if (SetTimer(FWindow, 1, FInterval) == 0) throw EOutOfResources("Not enough timers available");
}

void TTimer::Timer()
{
    if (FEnabled && FOnTimer) FOnTimer(this);
}
