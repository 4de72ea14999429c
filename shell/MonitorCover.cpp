/*
 * Builds a black, borderless, stay-on-top form sized to the given bounds, setting its look and
 * place before InitializeForm runs.
 */
#include "shell/MonitorCover.h"

#include "platform/graphics/Color.h"

TMonitorCover::TMonitorCover(TComponent* owner, const TRect& bounds) : TForm(owner)
{
    SetBorderStyle(bsNone);
    SetBorderIcons(0);
    SetFormStyle(fsStayOnTop);
    SetColor(clBlack);
    SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    InitializeForm();
}
