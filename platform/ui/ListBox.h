#pragma once
// A list of strings shown as lines of text; often kept hidden and used only as a list.
#include <memory>

#include "platform/core/StringList.h"
#include "platform/ui/GraphicControl.h"

class TListBox : public TGraphicControl {
public:
    explicit TListBox(TComponent* owner);
    ~TListBox() override;

    TStringList* Items() const { return FItems.get(); }
    bool Sorted() const { return FItems->Sorted(); }
    void SetSorted(bool value) { FItems->SetSorted(value); }

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

protected:
    void Paint() override;

private:
    std::unique_ptr<TStringList> FItems;
};
