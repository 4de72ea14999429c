#pragma once
// The still-picture control: shows a TPicture at its natural size, centred or stretched.
// The picture is loaded by file extension (see TPicture); with AutoSize the control takes
// the picture's size after each load.
#include <memory>

#include "platform/ui/GraphicControl.h"

class TPicture;

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* owner);
    ~TImage() override;

    TPicture* Picture() const { return FPicture.get(); }
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    bool Center() const { return FCenter; }
    void SetCenter(bool value);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool value);

    void Loaded() override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

protected:
    void Paint() override;

private:
    void PictureChanged();
    TRect DestRect() const;

    std::unique_ptr<TPicture> FPicture;
    bool FAutoSize = false;
    bool FCenter = false;
    bool FStretch = false;
};
