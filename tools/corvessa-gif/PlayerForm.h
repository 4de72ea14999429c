#pragma once
// The window of corvessa-gif play: one GIF control on black, playing until a key is pressed
// or the window is closed.
//
// Ownership: the form owns its GIF control (as the control's owner) and frees it with
// itself.
#include <chrono>

#include "platform/ui/Form.h"
#include "tools/corvessa-gif/PlayOptions.h"

namespace GIFImage {
class TGIFImage;
}

namespace corvessa_gif {

class TPlayerForm : public TForm {
public:
    explicit TPlayerForm(TComponent* owner);

    // Loads options.File into the control and lays out the window and the control as the
    // options ask; the form is not shown yet. False when the picture did not load.
    bool Open(const TPlayOptions& options);
    GIFImage::TGIFImage& Picture() const { return *FPicture; }

private:
    // With tracing on, every frame step writes "step FRAME MILLISECONDS" to stderr: the
    // frame that came on show and when, counted from Open.
    void TraceStep(TObject* sender);

    GIFImage::TGIFImage* FPicture;
    std::chrono::steady_clock::time_point FOpened;
};

}  // namespace corvessa_gif
