#pragma once
// A line of text on its parent. With AutoSize (the default) it takes the size of its text;
// a left-justified label keeps its left edge, a right-justified one its right edge and a
// centred one its centre, so a layout can place labels by the column they stand in.
#include <string>

#include "platform/ui/GraphicControl.h"

class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* owner);

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);

    void Loaded() override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

protected:
    void Paint() override;
    void FontChanged() override;

private:
    void AdjustBounds();

    std::string FCaption;
    bool FAutoSize = true;
    TAlignment FAlignment = taLeftJustify;
    bool FTransparent = false;
};
