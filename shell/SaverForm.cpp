/*
 * Runs the saver window's life and decides which input ends the show. FormShow sizes the window to
 * the screen, hides the cursor, covers the other monitors and puts up the first slide. Mouse
 * movement over the window, its parts or the covers is brought into the window's coordinates and
 * judged by FormMouseMove, while keys, presses and the wheel go straight to EndShow. The module
 * variables hold the recorded mouse position and the slide position, and ShowEnded makes the
 * ending happen once.
 */
#include "shell/SaverForm.h"

#include "archive/ZLBArchive.h"
#include "gif/GIFImage.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/Published.h"
#include "platform/files/FolderLock.h"
#include "platform/ui/FileListBox.h"
#include "platform/ui/Image.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"
#include "shell/MonitorCover.h"

TSaverForm* SaverForm = nullptr;
int32_t SavedMouseX = 0;
int32_t SavedMouseY = 0;
int32_t SlideIndex = 0;
std::string ShowFolder = CacheFolder;

namespace {
bool ShowEnded = false;
}

// Clears the pointer to the form without deleting it. ShowEnded must be reset too, or EndShow
// would ignore the second show.
void ResetSaverModule()
{
    SaverForm = nullptr;
    SavedMouseX = 0;
    SavedMouseY = 0;
    SlideIndex = 0;
    ShowFolder = CacheFolder;
    ShowEnded = false;
}

const TClassInfo& TSaverForm::StaticClassInfo()
{
    // The published names are the strings by which a stored layout refers to parts and handlers,
    // so renaming one here breaks its link to the layout.
    static const TClassInfo info = [] {
        TClassInfo i("TSaverForm", &TForm::StaticClassInfo());
        i.AddField(Field("LOGO", &TSaverForm::LOGO));
        i.AddField(Field("Timer", &TSaverForm::Timer));
        i.AddField(Field("ImageJPG", &TSaverForm::ImageJPG));
        i.AddField(Field("ImageGIF", &TSaverForm::ImageGIF));
        i.AddField(Field("ZIP", &TSaverForm::ZIP));
        i.AddField(Field("Filelist", &TSaverForm::Filelist));
        i.AddField(Field("files", &TSaverForm::files));
        i.AddMethod(Method<TNotifyEvent>("FormResize", &TSaverForm::FormResize));
        i.AddMethod(Method<TMouseMoveEvent>("FormMouseMove", &TSaverForm::FormMouseMove));
        i.AddMethod(Method<TMouseEvent>("FormMouseDown", &TSaverForm::FormMouseDown));
        i.AddMethod(Method<TNotifyEvent>("FormClick", &TSaverForm::FormClick));
        i.AddMethod(Method<TNotifyEvent>("FormDblClick", &TSaverForm::FormDblClick));
        i.AddMethod(Method<TKeyEvent>("FormKeyDown", &TSaverForm::FormKeyDown));
        i.AddMethod(Method<TKeyPressEvent>("FormKeyPress", &TSaverForm::FormKeyPress));
        i.AddMethod(Method<TNotifyEvent>("TimerTimer", &TSaverForm::TimerTimer));
        i.AddMethod(Method<TNotifyEvent>("FormShow", &TSaverForm::FormShow));
        i.AddMethod(Method<TMouseEvent>("ImageGIFMouseDown", &TSaverForm::ImageGIFMouseDown));
        i.AddMethod(Method<TMouseEvent>("ImageJPGMouseDown", &TSaverForm::ImageJPGMouseDown));
        i.AddMethod(Method<TNotifyEvent>("FormCreate", &TSaverForm::FormCreate));
        i.AddMethod(Method<TMouseMoveEvent>("PartMouseMove", &TSaverForm::PartMouseMove));
        i.AddMethod(Method<TMouseWheelEvent>("FormMouseWheel", &TSaverForm::FormMouseWheel));
        return i;
    }();
    return info;
}
const TClassInfo& TSaverForm::ClassInfo() const { return StaticClassInfo(); }

TSaverForm::TSaverForm(TComponent* owner) : TForm(owner) {}
// Defined here because destroying the lock pointer needs the full TFolderLock type, which the
// header just declares.
TSaverForm::~TSaverForm() = default;

void TSaverForm::Notification(TComponent* component, bool removing)
{
    TForm::Notification(component, removing);
    if (!removing) return;
    // A handler that runs after EndShow released the parts must find none, not a dead one.
    auto forget = [component](auto*& field) {
        // Compares addresses as TComponent, so the departing part clears just the field that
        // points to it.
        if (static_cast<TComponent*>(field) == component) field = nullptr;
    };
    forget(LOGO);
    forget(Timer);
    forget(ImageJPG);
    forget(ImageGIF);
    forget(ZIP);
    forget(Filelist);
    forget(files);
}

void TSaverForm::FormShow(TObject*)
{
    // Forgets any earlier position, so the first movement after showing is recorded and does not
    // end the show.
    SavedMouseX = 0;
    SavedMouseY = 0;
    SetTop(0);
    SetLeft(0);
    SetWidth(GetSystemMetrics(SM_CXSCREEN));
    SetHeight(GetSystemMetrics(SM_CYSCREEN));
    ShowCursor(false);
    // Comes after the window is placed, because the cover offsets are taken from its Left and Top;
    // the first slide needs the final width and height as well.
    CoverOtherMonitors();
    ShowFirstSlide();
}

void TSaverForm::CoverOtherMonitors()
{
    const std::vector<TRect> monitors = MonitorBounds();
    // Starts at 1 because entry 0 is taken as the primary monitor, which this window covers
    // itself. With one monitor or none, no cover is made.
    for (size_t i = 1; i < monitors.size(); ++i) {
        // Owned like the slides, so EndShow releases the covers with them.
        auto* cover = new TMonitorCover(this, monitors[i]);
        // Movement on a cover is shifted into this window's coordinates, so one recorded position
        // serves all screens. With the window at 0 and a cover at left 1920, x 10 on the cover
        // counts as 1930.
        const TPoint offset = Point(cover->Left() - Left(), cover->Top() - Top());
        cover->OnMouseMove = [this, offset](TObject* sender, TShiftState shift, int x, int y) {
            FormMouseMove(sender, shift, x + offset.X, y + offset.Y);
        };
        cover->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseDown(s, b, sh, x, y); };
        cover->OnClick = [this](TObject* s) { FormClick(s); };
        cover->OnDblClick = [this](TObject* s) { FormDblClick(s); };
        cover->OnKeyDown = [this](TObject* s, uint16_t& key, TShiftState sh) { FormKeyDown(s, key, sh); };
        cover->OnKeyPress = [this](TObject* s, char& key) { FormKeyPress(s, key); };
        cover->OnMouseWheel = [this](TObject* s, TShiftState sh, int delta, TPoint pos, bool& handled) {
            FormMouseWheel(s, sh, delta, pos, handled);
        };
        cover->Show();
    }
}

// The first position is recorded, the same position again clears the record, and a different one
// ends the show. For example, (300, 200) is recorded and a repeat clears it; a following (301,
// 200) is then recorded anew, and just a further, different position ends the show.
void TSaverForm::FormMouseMove(TObject*, TShiftState, int X, int Y)
{
    if (SavedMouseX == 0 && SavedMouseY == 0) {
        SavedMouseX = X;
        SavedMouseY = Y;
    } else if (X == SavedMouseX && Y == SavedMouseY) {
        SavedMouseX = 0;
        SavedMouseY = 0;
    } else {
        EndShow();
    }
}

void TSaverForm::PartMouseMove(TObject* Sender, TShiftState Shift, int X, int Y)
{
    // Sender must be a control placed directly on the window, since its Left and Top are added
    // once. A part at left 100 reporting x 5 gives 105, the same as movement over the bare window.
    const auto* part = static_cast<const TControl*>(Sender);
    FormMouseMove(Sender, Shift, X + part->Left(), Y + part->Top());
}

void TSaverForm::FormMouseWheel(TObject*, TShiftState, int, TPoint, bool& Handled)
{
    Handled = true;
    EndShow();
}

void TSaverForm::FormMouseDown(TObject*, TMouseButton, TShiftState, int, int) { EndShow(); }
void TSaverForm::FormClick(TObject*) { EndShow(); }
void TSaverForm::FormDblClick(TObject*) { EndShow(); }
void TSaverForm::FormKeyDown(TObject*, uint16_t&, TShiftState) { EndShow(); }
void TSaverForm::FormKeyPress(TObject*, char&) { EndShow(); }

void EndShow()
{
    // Without a form it returns before setting the flag, so a later call can still end a show.
    if (ShowEnded || !SaverForm) return;
    // Set before the steps below, so input or notifications they set off cannot start a second
    // ending.
    ShowEnded = true;
    ShowCursor(true);
    // Destroying the parts sends removal notices to Notification, which nulls the part fields
    // before the form closes.
    SaverForm->DestroyComponents();
    SaverForm->Close();
}
