#pragma once
// TTimer: a window-system timer as a component. Its ticks arrive through the message loop
// on a hidden window of its own. Every change of Enabled, Interval or OnTimer re-arms it, so
// the next tick comes one full interval after the change.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/ui/Window.h"

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    uint32_t Interval() const { return FInterval; }
    void SetInterval(uint32_t value);
    const TNotifyEvent& OnTimer() const { return FOnTimer; }
    void SetOnTimer(TNotifyEvent handler);

    bool InUse() const override { return FTicking > 0; }
    void Loaded() override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

protected:
    virtual void Timer();

private:
    // Raises EOutOfResources "Not enough timers available" when the window system refuses.
    void UpdateTimer();

    bool FEnabled = true;
    uint32_t FInterval = 1000;
    TNotifyEvent FOnTimer;
    HWND FWindow = nullptr;
    int FTicking = 0;
};
