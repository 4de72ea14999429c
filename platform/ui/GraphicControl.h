#pragma once
// A control without a window of its own, painted by its parent onto the parent's surface.
#include <memory>

#include "platform/ui/Control.h"

class TCanvas;

class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* owner);
    ~TGraphicControl() override;

    // Valid while the control paints: drawing at (0, 0) lands on the control's top-left corner.
    TCanvas* Canvas() const { return FCanvas.get(); }

    void WndProc(TMessage& message) override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

protected:
    // Draws the control on Canvas. Contract: never call it directly; the parent's paint
    // message drives it, with the canvas's origin and clipping set to the control's bounds.
    virtual void Paint() {}

private:
    std::unique_ptr<TCanvas> FCanvas;
};
