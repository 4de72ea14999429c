/*
 * Draws a list of strings as rows from the top, without scrolling or selection. The string list
 * holds the data and the sorted state; its change event invalidates the control, so edits through
 * Items reach the screen by way of Paint.
 */
#include "platform/ui/ListBox.h"

#include "platform/core/ClassInfo.h"
#include "platform/core/Published.h"
#include "platform/graphics/Canvas.h"

const TClassInfo& TListBox::StaticClassInfo()
{
    static const TClassInfo info = [] {
        TClassInfo i("TListBox", &TGraphicControl::StaticClassInfo(), [](TComponent* owner) { return new TListBox(owner); });
        i.Add(ObjectProperty<TListBox, TStringList>("Items", &TListBox::Items));
        i.Add(BoolProperty<TListBox>("Sorted", &TListBox::Sorted, &TListBox::SetSorted, false));
        i.Add(BoolProperty<TControl>("Visible", &TControl::Visible, &TControl::SetVisible, true));
        return i;
    }();
    return info;
}
const TClassInfo& TListBox::ClassInfo() const { return StaticClassInfo(); }

TListBox::TListBox(TComponent* owner) : TGraphicControl(owner), FItems(std::make_unique<TStringList>())
{
    SetColor(clWindow);
    SetBounds(0, 0, 121, 97);
    FItems->OnChange = [this](TObject*) { Invalidate(); };
}

TListBox::~TListBox() = default;

void TListBox::Paint()
{
    TCanvas& canvas = *Canvas();
    canvas.Brush()->SetColor(Color());
    canvas.FillRect(ClientRect());
    // One height serves for the rows. At 16 pixels a row and a control height of 97, the last
    // possible row starts at 96.
    const int lineHeight = canvas.TextHeight("Wg");
    for (int i = 0, y = 0; i < FItems->Count() && y < Height(); ++i, y += lineHeight)
        canvas.TextOut(2, y, FItems->Strings(i));
}
