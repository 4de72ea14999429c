// The about window as its stored layout builds it.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/Surface.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "shell/FrmInfo.h"
#include "platform/headless/HeadlessSession.h"


// The expected place works out to (203, 213): 800 - 393 = 407 halves to 203 in integer division,
// and 600 - 174 = 426 halves to 213. The client area and the outer bounds are compared with the
// same 393 x 174, so the tool frame adds no margin around the client area here.
TEST(AboutWindow, FixedToolWindowCentredOnTheScreen)
{
    THeadlessSession app;
    Application->CreateForm(FrmInfo);
    Application->ShowMainForm = true;
    FrmInfo->Show();
    HWND w = FrmInfo->Handle();
    EXPECT_EQ(GetClientRect(w), Rect(0, 0, 393, 174));
    EXPECT_EQ(GetWindowBounds(w), Bounds((800 - 393) / 2, (600 - 174) / 2, 393, 174)) << "the stored place is replaced";
    EXPECT_EQ(w->Params.Frame, TWindowFrame::Tool) << "close box only; no resizing, minimising or maximising";
    EXPECT_EQ(w->Params.Caption, "Informazioni su...");
    // FrmInfo is a global that outlives this test's session, so it is cleared to keep the next
    // test from starting with a pointer to this form.
    FrmInfo = nullptr;
}

TEST(AboutWindow, PictureIsTheStored8BitBitmapAtItsNaturalSize)
{
    THeadlessSession app;
    Application->CreateForm(FrmInfo);
    ASSERT_NE(FrmInfo->Image1, nullptr);
    TGraphic* graphic = FrmInfo->Image1->Picture()->Graphic();
    // The cast gives null both for an empty picture and for a graphic of another kind, and the
    // assertion then stops the test before the bitmap is read.
    auto* bitmap = dynamic_cast<TBitmap*>(graphic);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), 200);
    EXPECT_EQ(bitmap->Height(), 172);
    EXPECT_EQ(bitmap->PixelFormat(), pf8bit);
    // The picture spans columns 4 to 203 and rows -1 to 170. Its right edge, 4 + 200 = 204, is the
    // left limit that the label test sets for the text.
    EXPECT_EQ(FrmInfo->Image1->BoundsRect(), Bounds(4, -1, 200, 172));
    FrmInfo = nullptr;
}

TEST(AboutWindow, SixLinesInWhiteBoldArialCentredOnOneColumn)
{
    THeadlessSession app;
    Application->CreateForm(FrmInfo);
    TLabel* labels[] = {FrmInfo->Label1, FrmInfo->Label2, FrmInfo->Label3,
                        FrmInfo->Label4, FrmInfo->Label5, FrmInfo->Label6};
    // Starting from 0 also requires the first label not to begin above the client area.
    int previousBottom = 0;
    for (int i = 0; i < 6; ++i) {
        TLabel* label = labels[i];
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->Caption().empty()) << "label " << i + 1;
        // Dividing by 2.0 keeps the half pixel. An odd width can hit 296.5 exactly, while an even
        // width gives a whole number such as 296 or 297, which is why half a pixel of tolerance is
        // allowed.
        const double centre = label->Left() + label->Width() / 2.0;
        EXPECT_LE(std::abs(centre - 296.5), 0.5) << "label " << i + 1 << ": " << label->Caption();
        EXPECT_GE(label->Left(), 204) << "right of the picture";
        EXPECT_LE(label->Left() + label->Width(), 393) << "inside the window";
        EXPECT_GE(label->Top(), previousBottom) << "one below the other";
        previousBottom = label->Top() + label->Height();
        EXPECT_EQ(label->Font()->Name(), "Arial");
        EXPECT_EQ(label->Font()->Style(), fsBold);
        EXPECT_EQ(label->Font()->Color(), clWhite);
        EXPECT_EQ(label->Font()->Height(), i == 0 ? -27 : -13);
    }
    FrmInfo = nullptr;
}

TEST(AboutWindow, DrawsTextOnBlackBesideThePicture)
{
    THeadlessSession app;
    Application->CreateForm(FrmInfo);
    FrmInfo->Show();
    // Pending window messages are handled before the screenshot, so that painting still in the
    // queue is on the screen when the pixels are read.
    app.ProcessMessages();
    auto screen = app.Backend().Screenshot();
    const TRect b = GetWindowBounds(FrmInfo->Handle());
    // Somewhere in the heading's box there is white text; the gap between columns is black.
    const TRect heading = FrmInfo->Label1->BoundsRect();
    int white = 0;
    // The label's box is in window coordinates and the screenshot in screen coordinates, so the
    // window's top left corner is added to each pixel. Blended glyph edges do not count, as the
    // comparison takes pure white alone.
    for (int y = heading.Top; y < heading.Bottom; ++y)
        for (int x = heading.Left; x < heading.Right; ++x)
            if (screen->Pixels32(b.Top + y)[b.Left + x] == 0xFFFFFFu) ++white;
    EXPECT_GT(white, 50);
    // Column 205 lies just right of the picture's last column, 203, and row 170 is the picture's
    // last row, so the point is beside the picture and not below it.
    EXPECT_EQ(screen->Pixels32(b.Top + 170)[b.Left + 205], 0u);
    FrmInfo = nullptr;
}
