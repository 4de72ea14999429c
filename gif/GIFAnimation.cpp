// TGIFImage's animation: one frame step per tick of AnimationTimer, each frame shown for
// its own delay scaled by Speed, for the passes the file asks for or for ever.
//
// While playing, CurrentFrame is the frame the next step draws; the one on screen is the
// frame before it (the last frame when CurrentFrame is 1). Right after a load frame 1 is
// both on screen and current, which FirstTick records: the first step only starts frame
// 1's delay.
#include <algorithm>

#include "gif/GIFImage.h"
#include "timer/TimerEx.h"

namespace GIFImage {

uint32_t TGIFImage::StepInterval(int32_t number) const
{
    const TGIFFrame* frame = Frames(number);
    const int64_t delay = std::max<int64_t>(frame ? frame->Delay : 0, 50);
    return static_cast<uint32_t>(std::max<int64_t>(delay * 100 / FSpeed, 1));
}

bool TGIFImage::ShouldAnimate() const
{
    return FAnimated && FAnimate && !FEmpty && (FLoop || FLoopCount == 0 || FIteration <= FLoopCount);
}

void TGIFImage::AnimationTick(TObject*)
{
    if (FEmpty || !FAnimate) return;
    if (FCurrentFrame > FFrameCount || FCurrentFrame < 1) FCurrentFrame = 1;
    // The events may release this control; the step then ends where it stands.
    const std::shared_ptr<bool> alive = FAlive;
    Changing();
    if (!*alive) return;
    if (FFirstTick) {
        FFirstTick = false;
    } else {
        const int32_t previous = FCurrentFrame - 1 < 1 ? FFrameCount : FCurrentFrame - 1;
        DisposeFrame(previous);
        DrawFrame();
        Repaint();
    }
    FAnimationTimer->SetInterval(StepInterval(FCurrentFrame));
    ++FCurrentFrame;
    const bool wrapped = FCurrentFrame > FFrameCount;
    if (!FLoop && FLoopCount > 0 && wrapped) {
        // The last pass stops with its last frame on screen; a step after it takes
        // CurrentFrame back to 1.
        ++FIteration;
        FAnimationTimer->SetEnabled(FIteration <= FLoopCount);
    } else if (wrapped) {
        FCurrentFrame = 1;
    }
    Changed();
    if (*alive && wrapped && OnWrapAnimation) {
        const TNotifyEvent handler = OnWrapAnimation;
        handler(this);
    }
}

void TGIFImage::SetAnimate(bool value)
{
    if (value == FAnimate) return;
    FAnimate = value;
    FIteration = 1;
    if (value && FFrameCount > 1) FAnimationTimer->SetInterval(StepInterval(FCurrentFrame));
    FAnimationTimer->SetEnabled(value && FAnimated && !FEmpty);
    if (!value && FCurrentFrame > 1) {
        // Back to frame 1 without the change events: only the last shown frame is disposed.
        DisposeFrame(FCurrentFrame - 1);
        FCurrentFrame = 1;
        DrawFrame();
        Invalidate();
    }
}

void TGIFImage::SetLoop(bool value)
{
    if (value == FLoop) return;
    FLoop = value;
    if (!value) return;
    const bool playEnded = FFrameCount > 0 && FLoopCount > 0 && FIteration > FLoopCount;
    if (!playEnded) return;
    FCurrentFrame = 1;
    FIteration = 1;
    if (FAnimate && FFrameCount > 1) FAnimationTimer->SetInterval(StepInterval(1));
    FAnimationTimer->SetEnabled(FAnimate && FAnimated);
}

void TGIFImage::SetSpeed(int32_t value)
{
    if (value == FSpeed) return;
    FSpeed = std::max(value, 1);
    // The next step comes at once and sets the first interval at the new speed.
    if (FFrameCount > 1 && FAnimate) FAnimationTimer->SetInterval(1);
}

}  // namespace GIFImage
