// Forms and windowless controls: creation order, painting, mouse routing, closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Surface.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/GraphicControl.h"
#include "platform/headless/HeadlessSession.h"


namespace {

// Checks forms and windowless controls by what their event handlers write to a shared log and by
// the pixels of a screenshot. Log appends to the vector of the LogScope alive at the time and
// drops the text when there is none. TestForm and Swatch install the logging handlers, and
// TwoSwatches builds a common scene of two overlapping controls. Mouse input goes in through the
// backend, and messages have to be processed before the log is compared.
std::vector<std::string>* gLog = nullptr;
void Log(const std::string& s)
{
    if (gLog) gLog->push_back(s);
}

// Fills far beyond its bounds: the parent's clipping must keep the paint inside them.
class Swatch : public TGraphicControl {
public:
    Swatch(TComponent* owner, const std::string& name, TColor colour) : TGraphicControl(owner), FColour(colour)
    {
        SetName(name);
        OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
            Log(Name() + ".down " + std::to_string(x) + "," + std::to_string(y));
        };
        OnMouseMove = [this](TObject*, TShiftState, int x, int y) {
            Log(Name() + ".move " + std::to_string(x) + "," + std::to_string(y));
        };
        OnClick = [this](TObject*) { Log(Name() + ".click"); };
    }
protected:
    void Paint() override
    {
        Canvas()->Brush()->SetColor(FColour);
        Canvas()->FillRect(Rect(-100, -100, 1000, 1000));
    }
private:
    TColor FColour;
};

class TestForm : public TForm {
public:
    explicit TestForm(TComponent* owner) : TForm(owner)
    {
        SetBorderStyle(bsNone);
        SetColor(clBlue);
        SetBounds(0, 0, 100, 80);
        OnCreate = [](TObject*) { Log("create"); };
        OnShow = [](TObject*) { Log("show"); };
        OnMouseDown = [](TObject*, TMouseButton, TShiftState, int x, int y) {
            Log("form.down " + std::to_string(x) + "," + std::to_string(y));
        };
        OnClick = [](TObject*) { Log("form.click"); };
    }
};

// Scopes must not be nested: the destructor sets gLog to null instead of restoring an earlier log.
struct LogScope {
    std::vector<std::string> log;
    LogScope() { gLog = &log; }
    ~LogScope() { gLog = nullptr; }
};

// The 32-bit value has red above green above blue, so clRed reads as 0xFF0000 and clBlue as
// 0x0000FF.
uint32_t ScreenPixel(THeadlessSession& app, int x, int y) { return app.Backend().Screenshot()->Pixels32(y)[x]; }

}  // namespace

// Declared ahead of its definition because the constructor's handler compares this with
// gReference, whose type is a pointer to the class.
class ReferenceCheckingForm;
ReferenceCheckingForm* gReference = nullptr;

class ReferenceCheckingForm : public TestForm {
public:
    explicit ReferenceCheckingForm(TComponent* owner) : TestForm(owner)
    {
        // Replaces the handler set by TestForm, so a plain "create" is not logged as well. The
        // reference can match only if CreateForm assigns it before this event fires.
        OnCreate = [this](TObject*) { Log(gReference == this ? "create with reference" : "create without"); };
    }
};

TEST(Forms, CreateFormSetsTheReferenceBeforeTheCreationStep)
{
    THeadlessSession app;
    LogScope scope;
    Application->CreateForm(gReference);
    EXPECT_EQ(Application->MainForm(), gReference);
    // The log holds this one entry: creation alone has not fired OnShow.
    EXPECT_EQ(scope.log, (std::vector<std::string>{"create with reference"}));
    EXPECT_FALSE(gReference->Visible()) << "a form without a layout that shows it stays hidden";
    gReference->Show();
    EXPECT_EQ(scope.log.back(), "show");
    EXPECT_TRUE(IsWindowVisible(gReference->Handle()));
    gReference = nullptr;
}

// A shown form with two overlapping controls: lower at (10, 10, 30 x 20), upper above it at
// (30, 15, 20 x 20).
class TwoSwatches : public testing::Test {
protected:
    void SetUp() override
    {
        lower = AddSwatch("lower", clRed, Bounds(10, 10, 30, 20));
        upper = AddSwatch("upper", clLime, Bounds(30, 15, 20, 20));
        form.Show();
        app.ProcessMessages();
        // Drops the entries made by creating and showing the form, since the tests compare the
        // whole log. The messages processed just before have also painted the form, so a
        // screenshot can be read at once.
        scope.log.clear();
    }
    Swatch* AddSwatch(const std::string& name, TColor colour, const TRect& bounds)
    {
        // The form is the owner and releases the swatch, so the tests never delete it. SetParent
        // is a separate step that places it on the form.
        auto* swatch = new Swatch(&form, name, colour);
        swatch->SetParent(&form);
        swatch->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
        return swatch;
    }
    void Click(int x, int y)
    {
        app.Backend().MouseDown(form.Handle(), x, y);
        app.Backend().MouseUp(form.Handle(), x, y);
        app.ProcessMessages();
    }

    // The order of these members matters: they are destroyed in reverse, so the form goes while
    // its log and the session still exist.
    THeadlessSession app;
    LogScope scope;
    TestForm form{nullptr};
    Swatch* lower = nullptr;
    Swatch* upper = nullptr;
};

TEST_F(TwoSwatches, FormPaintsItsColourThenEachControlClippedToItsBoundsInZOrder)
{
    // The lower control covers x 10 to 40 and y 10 to 30, the upper x 30 to 50 and y 15 to 35.
    // Point (35, 20) lies in both, (45, 12) is right of the lower and above the upper, and (55,
    // 20) is right of both.
    EXPECT_EQ(ScreenPixel(app, 5, 5), 0x0000FFu) << "the form's colour";
    EXPECT_EQ(ScreenPixel(app, 15, 15), 0xFF0000u) << "lower control";
    EXPECT_EQ(ScreenPixel(app, 35, 20), 0x00FF00u) << "upper control drawn over the lower";
    EXPECT_EQ(ScreenPixel(app, 45, 12), 0x0000FFu) << "lower control's paint stays inside its bounds";
    EXPECT_EQ(ScreenPixel(app, 55, 20), 0x0000FFu) << "upper control's paint stays inside its bounds";
}

TEST_F(TwoSwatches, MouseGoesToTheTopmostVisibleControlInItsOwnCoordinates)
{
    // The upper control starts at (30, 15), so (35, 20) becomes 5,5 there. Once it is hidden, the
    // same point reaches the lower one at (10, 10) as 25,10. Point (90, 70) hits neither and goes
    // to the form.
    Click(35, 20);
    Click(12, 12);
    upper->Hide();
    Click(35, 20);
    Click(90, 70);
    EXPECT_EQ(scope.log, (std::vector<std::string>{"upper.down 5,5", "upper.click", "lower.down 2,2", "lower.click",
                                                   "lower.down 25,10", "lower.click", "form.down 90,70",
                                                   "form.click"}));
}

TEST_F(TwoSwatches, AControlThatTookAPressKeepsTheMouseUntilRelease)
{
    HWND w = form.Handle();
    app.Backend().MouseDown(w, 15, 15);
    // Outside the control but still sent to it: 60 - 10 and 50 - 10 give 50,40.
    app.Backend().MouseMove(w, 60, 50);
    app.Backend().MouseUp(w, 60, 50);  // released outside: no click
    // After the release the mouse is over the bare form, which has no move handler, so nothing is
    // logged. A press still held would add "lower.move 51,40".
    app.Backend().MouseMove(w, 61, 50);
    app.ProcessMessages();
    EXPECT_EQ(scope.log, (std::vector<std::string>{"lower.down 5,5", "lower.move 50,40"}));
}

TEST(Forms, ScreenCentredFormAndMaximisedForm)
{
    THeadlessSession app;
    TestForm centred(nullptr);
    // Centring replaces the given 192 and 103 but keeps the size: (800 - 393) / 2 is 203 rounded
    // down, and (600 - 174) / 2 is 213.
    centred.SetPosition(poScreenCenter);
    centred.SetBounds(192, 103, 393, 174);
    centred.Show();
    EXPECT_EQ(GetWindowBounds(centred.Handle()), Bounds(203, 213, 393, 174));

    TestForm maximised(nullptr);
    maximised.SetWindowState(wsMaximized);
    maximised.Show();
    EXPECT_EQ(GetWindowBounds(maximised.Handle()), Rect(0, 0, 800, 600));
}

TEST(Forms, ClosingTheMainFormEndsTheMessageLoop)
{
    THeadlessSession app;
    TestForm* form = nullptr;
    Application->CreateForm(form);
    form->OnClick = [&](TObject*) { form->Close(); };
    form->Show();
    app.ProcessMessages();
    // The click is made before Run and not processed here, so the loop itself has to serve it and
    // then end through Close.
    app.Backend().Click(form->Handle(), 5, 5);
    app.Backend().SetTimeLimit(std::chrono::seconds(10));
    Application->Run();
    EXPECT_TRUE(Application->Terminated());
}

TEST(Forms, APartReleasedInsideItsOwnEventLivesUntilTheEventReturns)
{
    THeadlessSession app;
    LogScope scope;
    TestForm form(nullptr);
    auto* swatch = new Swatch(&form, "swatch", clRed);
    swatch->SetParent(&form);
    swatch->SetBounds(10, 10, 20, 20);
    bool stillThere = false;
    swatch->OnMouseDown = [&](TObject* sender, TMouseButton, TShiftState, int, int) {
        // Releases the swatch from inside its own handler. The sender has to outlive this call,
        // because its name is read next and control still returns through it.
        form.DestroyComponents();
        // The sender is still a valid object here, though no longer the form's part.
        stillThere = static_cast<TComponent*>(sender)->Name() == "swatch" && form.ComponentCount() == 0;
    };
    form.Show();
    app.ProcessMessages();
    app.Backend().MouseDown(form.Handle(), 15, 15);
    app.ProcessMessages();
    EXPECT_TRUE(stillThere);
    EXPECT_EQ(form.ControlCount(), 0);
}
