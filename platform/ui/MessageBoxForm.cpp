#include "platform/ui/MessageBoxForm.h"

#include <algorithm>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/text/FontEngine.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"

namespace {

constexpr int Margin = 12;
constexpr int IconSize = 32;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 23;
constexpr int ButtonGap = 6;

const char* ButtonCaption(int id)
{
    switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDYES: return "Yes";
    case IDNO: return "No";
    default: return "";
    }
}

// The stop sign of an error box: a red disc with a white cross.
class TMessageIcon : public TGraphicControl {
public:
    TMessageIcon(TComponent* owner, UINT icon) : TGraphicControl(owner), FIcon(icon) { SetBounds(0, 0, IconSize, IconSize); }

protected:
    void Paint() override
    {
        TCanvas& c = *Canvas();
        const COLORREF disc = FIcon == MB_ICONHAND ? RGB(0xD0, 0x21, 0x1F)
                              : FIcon == MB_ICONEXCLAMATION ? RGB(0xF2, 0xC0, 0x1E)
                                                            : RGB(0x1F, 0x5F, 0xC8);
        const double r = IconSize / 2.0;
        for (int y = 0; y < IconSize; ++y)
            for (int x = 0; x < IconSize; ++x) {
                const double dx = x + 0.5 - r, dy = y + 0.5 - r;
                if (dx * dx + dy * dy <= (r - 0.5) * (r - 0.5)) c.SetPixel(x, y, static_cast<TColor>(disc));
            }
        if (FIcon == MB_ICONHAND) {
            for (int i = 9; i < IconSize - 9; ++i)
                for (int t = -1; t <= 1; ++t) {
                    c.SetPixel(i + t, i, clWhite);
                    c.SetPixel(IconSize - 1 - i + t, i, clWhite);
                }
        } else {
            const char* mark = FIcon == MB_ICONEXCLAMATION ? "!" : FIcon == MB_ICONQUESTION ? "?" : "i";
            c.Font()->SetName("Arial");
            c.Font()->SetHeight(-22);
            c.Font()->SetStyle(fsBold);
            c.Font()->SetColor(clWhite);
            c.Brush()->SetStyle(bsClear);
            c.TextOut((IconSize - c.TextWidth(mark)) / 2, (IconSize - c.TextHeight(mark)) / 2, mark);
        }
    }

private:
    UINT FIcon;
};

class TMessageButton : public TGraphicControl {
public:
    TMessageButton(TMessageBoxForm* box, int id) : TGraphicControl(box), FBox(box), FId(id)
    {
        SetBounds(0, 0, ButtonWidth, ButtonHeight);
        SetParentFont(true);
    }

protected:
    void Click() override { FBox->SetAnswer(FId); }
    void Paint() override
    {
        TCanvas& c = *Canvas();
        c.Brush()->SetStyle(bsSolid);
        c.Brush()->SetColor(static_cast<TColor>(RGB(0x70, 0x70, 0x70)));
        c.FillRect(ClientRect());
        c.Brush()->SetColor(static_cast<TColor>(RGB(0xE1, 0xE1, 0xE1)));
        c.FillRect(Rect(1, 1, Width() - 1, Height() - 1));
        c.Brush()->SetStyle(bsClear);
        const char* text = ButtonCaption(FId);
        c.TextOut((Width() - c.TextWidth(text)) / 2, (Height() - c.TextHeight(text)) / 2, text);
    }

private:
    TMessageBoxForm* FBox;
    int FId;
};

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else if (text[i] == '\n') {
            lines.emplace_back();
        } else {
            lines.back() += text[i];
        }
    }
    return lines;
}

}  // namespace

TMessageBoxForm::TMessageBoxForm(const std::string& text, const std::string& caption, UINT flags) : TForm(nullptr)
{
    SetCaption(caption);
    SetBorderStyle(bsDialog);
    SetFormStyle(fsStayOnTop);
    SetPosition(poScreenCenter);
    SetColor(static_cast<TColor>(RGB(0xF0, 0xF0, 0xF0)));
    Font()->SetName("Arial");
    Font()->SetHeight(-12);
    Font()->SetColor(clBlack);
    switch (flags & 0x0F) {
    case MB_OKCANCEL: FButtons = {IDOK, IDCANCEL}; break;
    case MB_YESNO: FButtons = {IDYES, IDNO}; break;
    default: FButtons = {IDOK}; break;
    }
    Build(text, flags);
}

void TMessageBoxForm::Build(const std::string& text, UINT flags)
{
    const UINT icon = flags & 0xF0;
    int textLeft = Margin;
    if (icon) {
        auto* image = new TMessageIcon(this, icon);
        image->SetParent(this);
        image->SetBounds(Margin, Margin, IconSize, IconSize);
        textLeft += IconSize + Margin;
    }
    int y = Margin, textRight = textLeft;
    const int lineHeight = TFontEngine::Instance().Metrics(Font()->Request()).Height;
    const auto lines = Lines(text);
    if (icon && static_cast<int>(lines.size()) * lineHeight < IconSize)
        y += (IconSize - static_cast<int>(lines.size()) * lineHeight) / 2;
    for (const std::string& line : lines) {
        auto* label = new TLabel(this);
        label->SetParent(this);
        label->SetLeft(textLeft);
        label->SetTop(y);
        label->SetCaption(line);
        textRight = std::max(textRight, label->Left() + label->Width());
        y += lineHeight;
    }
    const int contentBottom = std::max(y, icon ? Margin + IconSize : y);
    const int buttonsWidth = static_cast<int>(FButtons.size()) * (ButtonWidth + ButtonGap) - ButtonGap;
    const int width = std::max({textRight + Margin, buttonsWidth + 2 * Margin, 180});
    int x = (width - buttonsWidth) / 2;
    const int buttonTop = contentBottom + Margin;
    for (int id : FButtons) {
        auto* button = new TMessageButton(this, id);
        button->SetParent(this);
        button->SetBounds(x, buttonTop, ButtonWidth, ButtonHeight);
        x += ButtonWidth + ButtonGap;
    }
    SetBounds(Left(), Top(), width, buttonTop + ButtonHeight + Margin);
}

int TMessageBoxForm::CancelAnswer() const
{
    if (std::find(FButtons.begin(), FButtons.end(), IDCANCEL) != FButtons.end()) return IDCANCEL;
    if (std::find(FButtons.begin(), FButtons.end(), IDNO) != FButtons.end()) return IDNO;
    return IDOK;
}

void TMessageBoxForm::SetAnswer(int answer)
{
    if (FAnswer == 0) FAnswer = answer;
}

void TMessageBoxForm::KeyDown(uint16_t& key, TShiftState shift)
{
    if (key == VK_RETURN || key == VK_SPACE) SetAnswer(FButtons.front());
    if (key == VK_ESCAPE) SetAnswer(CancelAnswer());
    TForm::KeyDown(key, shift);
}

void TMessageBoxForm::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_CLOSE:
        SetAnswer(CancelAnswer());
        return;
    case CM_MESSAGEBOX_ANSWER:
        SetAnswer(static_cast<int>(message.WParam));
        return;
    default:
        TForm::WndProc(message);
    }
}
