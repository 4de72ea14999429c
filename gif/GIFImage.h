#pragma once
// TGIFImage: the GIF view control, a control without a window of its own that reads GIF87a
// and GIF89a streams, decodes every frame into bitmaps and shows them on its parent.
//
// Reading (GIFReader.cpp): LoadFromFile and LoadFromStream copy the bytes into WorkStream
// and parse them into frames; every load starts with ClearFrames, and a failed load leaves
// the control cleared with the result False. Decoding one frame is TGIFFrame::ReadFrame
// with the frame decoder (FrameDecoder.h) and the BMP assembly of DIB.h.
//
// Composition (GIFComposition.cpp): the picture as shown is kept in two bitmaps of the
// picture's size, CompositeImage and CompositeMask (white = transparent). Invariant: where
// the mask is white the image is black, so the composite is drawn on any surface by an AND
// with the mask and then an XOR with the image.
//
// Painting (GIFPainting.cpp): the parent paints the control through its paint message;
// a frame change shows itself at once through Repaint, double-buffered by default.
//
// Animation (GIFAnimation.cpp): AnimationTimer's ticks step through the frames on the
// window's thread; the paint message starts the timer when the picture should play.
//
// Ownership: the control owns its frames (slots 1 to 256), both memory streams, the
// composite bitmaps and the first-frame copy, and releases them in its destructor.
// AnimationTimer is one of the control's parts, owned through the parts list as every
// part is; the destructor only silences it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "gif/GIFFrame.h"
#include "gif/GIFTypes.h"
#include "platform/graphics/Gdi.h"
#include "platform/threads/Thread.h"
#include "platform/ui/GraphicControl.h"

class TBitmap;
class TMemoryStream;
class TStream;
class TTimerEx;

namespace GIFImage {

class TGIFImage : public TGraphicControl {
public:
    explicit TGIFImage(TComponent* owner);
    ~TGIFImage() override;

    // True when the picture was loaded. A missing file returns False and changes nothing;
    // an error opening or reading the file or the source stream reaches the caller.
    bool LoadFromFile(const std::string& fileName);
    // Loads the whole stream, from its first byte whatever its position.
    bool LoadFromStream(TStream& stream);
    // Forgets the picture and repaints.
    void Clear();
    // The reset every load starts with: frames released, per-picture state back to its
    // start values, AnimationTimer disabled first.
    void ClearFrames();

    // Published properties.
    bool Animate() const { return FAnimate; }
    void SetAnimate(bool value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    bool Center() const { return FCenter; }
    void SetCenter(bool value);
    int32_t CurrentFrame() const { return FCurrentFrame; }
    void SetCurrentFrame(int32_t value);
    bool DoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool value) { FDoubleBuffered = value; }
    bool FirstImageOnly() const { return FFirstImageOnly; }
    void SetFirstImageOnly(bool value) { FFirstImageOnly = value; }
    bool Loop() const { return FLoop; }
    void SetLoop(bool value);
    bool Opaque() const { return FOpaque; }
    void SetOpaque(bool value);
    int32_t Speed() const { return FSpeed; }
    void SetSpeed(int32_t value);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool value);
    bool StretchRatio() const { return FStretchRatio; }
    void SetStretchRatio(bool value);
    bool Tile() const { return FTile; }
    void SetTile(bool value);
    bool Threaded() const;
    void SetThreaded(bool value);
    TThreadPriority ThreadPriority() const;
    void SetThreadPriority(TThreadPriority value);
    // The control's own visibility; the platform's never changes (the control keeps being
    // painted and keeps its mouse input, and only draws nothing).
    bool Visible() const { return FVisible; }
    void SetVisible(bool value) override;
    TGIFVersion Version() const { return FVersion; }

    TNotifyEvent OnChanging;
    TNotifyEvent OnChange;
    TProgressEvent OnProgress;
    TNotifyEvent OnWrapAnimation;

    // The loaded picture.
    bool Empty() const { return FEmpty; }
    bool Animated() const { return FAnimated; }
    int32_t FrameCount() const { return FFrameCount; }
    // Slot n, 1 to 256; null when it holds no frame or n is outside the slots.
    TGIFFrame* Frames(int32_t n) const;
    int32_t ImageWidth() const { return FImageWidth; }
    int32_t ImageHeight() const { return FImageHeight; }
    int32_t LoopCount() const { return FLoopCount; }
    bool HasTransparency() const { return FHasTransparency; }
    int32_t ColorBits() const { return FColorBits; }
    TGifPalette& GlobalPalette() { return FGlobalPalette; }
    int32_t Iteration() const { return FIteration; }
    bool FirstTick() const { return FFirstTick; }
    bool KeepOnProcessing() const { return FKeepOnProcessing; }
    TMemoryStream& DataStream() const { return *FDataStream; }
    TMemoryStream& WorkStream() const { return *FWorkStream; }
    TTimerEx& AnimationTimer() const { return *FAnimationTimer; }
    TBitmap* CompositeImage() const { return FCompositeImage.get(); }
    TBitmap* CompositeMask() const { return FCompositeMask.get(); }

    // A copy of frame 1's own bitmap (that image only, at its own size), made on first use
    // and kept until the next reset; null while Empty.
    TBitmap* FirstFrameBitmap();
    // Null or an empty TGIFImage clears this control; a loaded one is copied through its
    // DataStream. Anything else goes to the base class, which refuses it.
    void Assign(const TPersistent* source) override;
    // The palette of the frame shown, while there is one to show.
    HPALETTE GetPalette() const override;

    // Composition, on the composite bitmaps.
    // Composes frame CurrentFrame over what the composite holds.
    void DrawFrame();
    // Undoes frame number's drawing as its disposal asks.
    void DisposeFrame(int32_t number);
    // Where the picture lands, in the control's own coordinates.
    TRect DestRect() const;
    // Decides Stretched and the opaque style flag from the placement and the picture.
    void UpdateOpaque();
    bool Stretched() const { return FStretched; }
    // Draws the control into dc, whose origin is the control's top-left corner.
    void DrawToDC(HDC dc);
    // Shows a frame change at once, through the parent's painting of the picture's area.
    void Repaint() override;
    void WndProc(TMessage& message) override;

    // One frame step; AnimationTimer's OnTimer.
    void AnimationTick(TObject* sender);
    // How long frame number stays on screen at the present Speed, in milliseconds.
    uint32_t StepInterval(int32_t number) const;

    // The stored "Data" property: a 32-bit length, then the GIF bytes.
    void DefineProperties(TFiler& filer) override;
    // Loads the picture that a stored layout put into DataStream, after the whole layout.
    void Loaded() override;
    // Busy also while an animation step runs: releasing the control then would delete its
    // timer inside the timer's own tick.
    bool InUse() const override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

protected:
    // A bitmap destination gets a copy of FirstFrameBitmap (empty while Empty).
    void AssignTo(TPersistent* dest) const override;
    // Draws through DrawToDC; an Empty control that is not Opaque draws nothing.
    void Paint() override;
    virtual void ReadData(TStream& stream);
    virtual void WriteData(TStream& stream);
    // Parses WorkStream into frames and completes the load. WorkStream is empty afterwards
    // however it ends.
    virtual bool ParseStream();
    virtual void Changing();
    virtual void Changed();
    // Fires OnProgress; raises the silent abort when the handler clears KeepOnProcessing.
    virtual void Progress();

private:
    // What the next frame is handed to read itself.
    TFrameContext FrameContext();

    bool RunParse();
    // The block loop and its blocks (GIFReader.cpp).
    bool ReadHeader();
    void ReadScreenDescriptor();
    // What the picture will hold once loaded, summed over its frames.
    struct TPictureNeeds;
    // Raises EOutOfMemory when the picture's frames, their save areas and the composites
    // would not fit the memory budget together. The stream and the parser state are left as
    // they were.
    void CheckPictureFits();
    // False when an image could not be read. Given needs, images are measured into it
    // instead: their data is skipped, and no progress is reported.
    bool ReadBlocksUntilEnd(TPictureNeeds* needs = nullptr);
    uint8_t ReadByte();  // 0 at the end of the stream
    void SkipBytes(int32_t count);
    // Skips sub-blocks, starting from a length byte already read.
    void SkipChain(uint8_t length);
    void ReadPlainText();
    void ReadGraphicControl();
    void ReadApplication();
    enum class TFrameResult { Read, Stop, Failed };
    TFrameResult ReadImage();
    TFrameResult MeasureImage(TPictureNeeds& needs);
    void FinishParse();
    void CompleteLoad();
    // Whether the timer should run now: a picture of several frames, asked to play, with a
    // pass left to play.
    bool ShouldAnimate() const;
    // A parent whose window exists is asked to realize the picture's palette.
    void QueryParentPalette();

    bool FAnimated = false;
    bool FAnimate = false;
    bool FAutoSize = false;
    std::unique_ptr<TBitmap> FFirstFrameCache;
    bool FCenter = false;
    int32_t FCurrentFrame = 0;
    std::unique_ptr<TMemoryStream> FDataStream;
    bool FDoubleBuffered = true;
    bool FEmpty = true;
    bool FFirstImageOnly = false;
    int32_t FImageWidth = 0;
    int32_t FImageHeight = 0;
    bool FLoop = false;
    int32_t FFrameCount = 0;
    int32_t FLoopCount = 0;
    bool FOpaque = false;
    int32_t FSpeed = 100;
    bool FStretch = false;
    bool FStretchRatio = false;
    bool FTile = false;
    bool FHasTransparency = false;
    bool FVisible = true;
    TGIFVersion FVersion = gvGIF87a;
    std::unique_ptr<TBitmap> FCompositeImage;
    std::unique_ptr<TBitmap> FCompositeMask;
    int32_t FColorBits = 0;
    TGifPalette FGlobalPalette{};
    std::array<std::unique_ptr<TGIFFrame>, MaxFrames> FFrames;  // slot n is FFrames[n - 1]
    int32_t FIteration = 0;
    bool FFirstTick = false;
    std::unique_ptr<TMemoryStream> FWorkStream;
    // The rows of the frame being decoded, kept from frame to frame of one load (emptied, not
    // released) so that each frame does not map and fault in fresh memory of its own; the
    // load's end releases them.
    std::unique_ptr<TMemoryStream> FDecodingRows;
    std::unique_ptr<TMemoryStream> FDecodingMaskRows;
    bool FKeepOnProcessing = false;
    // False from the moment destruction begins: a step whose event handler released the
    // control stops there. Main thread only.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
    bool FRepainting = false;
    bool FStretched = false;
    TTimerEx* FAnimationTimer;  // a part of this control: owned by its parts list

    // Parser state: the graphic control extension waiting for the next image, and the
    // logical screen size from the screen descriptor.
    TControlExtension FControlExtension{};
    int32_t FScreenWidth = 0;
    int32_t FScreenHeight = 0;
};

// Makes TGIFImage known to the stored-layout reader by name (see Controls::RegisterClasses).
void RegisterClasses();

}  // namespace GIFImage
