#include "platform/ui/MessageBoxForm.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/text/FontEngine.h"
#include "platform/ui/Application.h"
#include "platform/ui/Backend.h"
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

// The box, with a window manager's title bar above it, stays on the screen: room of this
// height is kept above it and, as it is centred, below it.
constexpr int CaptionHeight = 24;
// As desktop systems do, a box is at most four fifths of the screen's width wide.
constexpr int MaxWidthPercent = 80;
constexpr char Ellipsis = '\x85';  // "…" in the Windows-1252 code page

// Lays a text out in lines no wider than a width: a line ends at each CR LF, CR or LF, at
// the last space that fits, or inside a word longer than a line. A text with more lines than
// the box holds is cut, its last line shown ending in "…". The text is measured only as far
// as the lines shown reach, so a text of any length costs what the box shows (beside finding
// where the paragraphs shown end).
class TTextWrap {
public:
    TTextWrap(const TFontRequest& font, int width, size_t maxLines)
        : FFont(font), FWidth(width), FMaxLines(std::max<size_t>(maxLines, 1))
    {
    }

    std::vector<std::string> Lines(std::string_view text)
    {
        std::vector<std::string> lines;
        std::string_view lastRest;  // the last line laid out and the rest of its paragraph
        size_t pos = 0;
        for (;;) {
            const size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
            const std::string_view paragraph = text.substr(pos, end - pos);
            size_t from = 0;
            do {
                if (lines.size() == FMaxLines) {
                    lines.back() = Shortened(lastRest);
                    return lines;
                }
                lastRest = paragraph.substr(from);
                const auto [length, next] = Break(lastRest);
                lines.emplace_back(lastRest.substr(0, length));
                from += next;
            } while (from < paragraph.size());
            if (end == text.size()) return lines;
            pos = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        }
    }

private:
    // The length of the line that rest starts with, and where the next line starts in rest.
    std::pair<size_t, size_t> Break(std::string_view rest) const
    {
        const size_t fit = TFontEngine::Instance().TextFit(FFont, rest, FWidth);
        if (fit == rest.size()) return {fit, fit};
        // A space ends the line, even the one that does not fit itself; spaces at a break
        // are shown on neither line.
        const size_t space = rest.find_last_of(' ', fit);
        const size_t length = space == std::string_view::npos ? 0 : TrimmedLength(rest.substr(0, space));
        if (length == 0) {
            const size_t cut = std::max<size_t>(fit, 1);  // a line holds one character at least
            return {cut, cut};
        }
        const size_t next = rest.find_first_not_of(' ', space);
        return {length, std::min(next, rest.size())};
    }

    // The last line shown, running on in its paragraph as far as fits with "…" after it.
    std::string Shortened(std::string_view rest) const
    {
        TFontEngine& engine = TFontEngine::Instance();
        const int room = FWidth - engine.TextExtent(FFont, std::string_view(&Ellipsis, 1)).cx;
        const size_t fit = engine.TextFit(FFont, rest, std::max(room, 0));
        return std::string(rest.substr(0, TrimmedLength(rest.substr(0, fit)))) + Ellipsis;
    }

    static size_t TrimmedLength(std::string_view line)
    {
        const size_t last = line.find_last_not_of(' ');
        return last == std::string_view::npos ? 0 : last + 1;
    }

    TFontRequest FFont;
    int FWidth;
    size_t FMaxLines;
};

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
    const TSize screen = Backend().ScreenSize();
    const int maxWidth = screen.cx * MaxWidthPercent / 100 - textLeft - Margin;
    const int maxHeight = screen.cy - 2 * CaptionHeight - (3 * Margin + ButtonHeight);
    TTextWrap wrap(Font()->Request(), std::max(maxWidth, 1), static_cast<size_t>(std::max(maxHeight / lineHeight, 1)));
    const auto lines = wrap.Lines(text);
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
