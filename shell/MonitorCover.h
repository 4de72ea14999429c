#pragma once
// A black window over one monitor beside the primary, where the show itself runs: a screen
// saver hides every screen. It shows nothing; its owner binds its input events to the
// rules that end the show.
#include "platform/core/Types.h"
#include "platform/ui/Form.h"

class TMonitorCover : public TForm {
public:
    // Made hidden at bounds (screen coordinates); Show puts it up, above other windows.
    TMonitorCover(TComponent* owner, const TRect& bounds);
};
