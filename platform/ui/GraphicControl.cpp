/*
 * Paints a windowless control by lending its canvas the device context that WM_PAINT carries in
 * WParam; other messages, and a WM_PAINT with a zero WParam, go to TControl.
 */
#include "platform/ui/GraphicControl.h"

#include "platform/core/ClassInfo.h"
#include "platform/core/ScopeExit.h"
#include "platform/graphics/Canvas.h"

const TClassInfo& TGraphicControl::StaticClassInfo()
{
    static const TClassInfo info("TGraphicControl", &TControl::StaticClassInfo());
    return info;
}
const TClassInfo& TGraphicControl::ClassInfo() const { return StaticClassInfo(); }

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner), FCanvas(std::make_unique<TCanvas>()) {}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::WndProc(TMessage& message)
{
    if (message.Msg == WM_PAINT && message.WParam) {
        // The canvas borrows the parent's DC for the duration of the paint.
        FCanvas->Font()->Assign(Font());
        FCanvas->SetHandle(reinterpret_cast<HDC>(message.WParam));
        // Runs on an exception from Paint too, so the canvas keeps no handle to a context it does
        // not own.
        TScopeExit returned([this] { FCanvas->SetHandle(nullptr); });
        Paint();
        return;
    }
    TControl::WndProc(message);
}
