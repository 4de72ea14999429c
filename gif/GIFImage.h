#pragma once
// TGIFImage: the GIF view control, a control without a window of its own that reads GIF87a
// and GIF89a streams, decodes every frame into bitmaps and shows them on its parent.
//
// Reading (GIFReader.cpp): LoadFromFile and LoadFromStream copy the bytes into WorkStream
// and parse them into frames; every load starts with ClearFrames, and a failed load leaves
// the control cleared with the result False. Decoding one frame is TGIFFrame::ReadFrame
// with the LZW decoder (LZWDecoder.h) and the BMP assembly of DIB.h.
//
// Composition and painting (DrawFrame, DisposeFrame, UpdateOpaque, DestRect, DrawToDC,
// Paint, Repaint, the paint message, the palette answer) and the frame steps of animation
// (AnimationTick, the timer-driving parts of the Animate, Loop and Speed setters) are not
// part of this class yet. Where a load or a setter reaches one of them, the code says so
// at that place.
//
// Ownership: the control owns its frames (slots 1 to 256), both memory streams, the
// composite bitmaps, the first-frame copy and AnimationTimer, and releases them in its
// destructor.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "gif/GIFFrame.h"
#include "gif/GIFTypes.h"
#include "platform/Thread.h"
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
    // Forgets the picture.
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
    TGIFPalette& GlobalPalette() { return FGlobalPalette; }
    int32_t Iteration() const { return FIteration; }
    bool FirstTick() const { return FFirstTick; }
    bool KeepOnProcessing() const { return FKeepOnProcessing; }
    TMemoryStream& DataStream() const { return *FDataStream; }
    TMemoryStream& WorkStream() const { return *FWorkStream; }
    TTimerEx& AnimationTimer() const { return *FAnimationTimer; }
    TBitmap* CompositeImage() const { return FCompositeImage.get(); }
    TBitmap* CompositeMask() const { return FCompositeMask.get(); }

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
    friend class TGIFFrame;
    friend void DecodeImageData(TGIFFrame& frame, TStream& source, TMemoryStream& pixels, TMemoryStream* mask);

    bool RunParse();
    // The block loop and its blocks (GIFReader.cpp).
    bool ReadHeader();
    void ReadScreenDescriptor();
    // False when an image could not be read.
    bool ReadBlocksUntilEnd();
    uint8_t ReadByte();  // 0 at the end of the stream
    void SkipBytes(int32_t count);
    // Skips sub-blocks, starting from a length byte already read.
    void SkipChain(uint8_t length);
    void ReadPlainText();
    void ReadGraphicControl();
    void ReadApplication();
    enum class TFrameResult { Read, Stop, Failed };
    TFrameResult ReadImage();
    void FinishParse();
    void CompleteLoad();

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
    TGIFPalette FGlobalPalette{};
    std::array<std::unique_ptr<TGIFFrame>, MaxFrames> FFrames;  // slot n is FFrames[n - 1]
    int32_t FIteration = 0;
    bool FFirstTick = false;
    std::unique_ptr<TMemoryStream> FWorkStream;
    bool FKeepOnProcessing = false;
    std::unique_ptr<TTimerEx> FAnimationTimer;  // created with this control as its owner

    // Parser state: the graphic control extension waiting for the next image, and the
    // logical screen size from the screen descriptor.
    TControlExtension FControlExtension{};
    int32_t FScreenWidth = 0;
    int32_t FScreenHeight = 0;
};

}  // namespace GIFImage
