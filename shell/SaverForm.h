#pragma once
// The saver window: black, borderless, above every other window, covering the screen with
// the cursor hidden while the show runs. A key, a mouse press or a real movement of the
// mouse ends the show and with it the program.
//
// The slideshow it shows (Slideshow.cpp): at creation it empties the cache folder, unpacks
// the archive lying beside the program into it and reads the slide list; when shown it
// puts slide 0 up and places the logo; each tick of Timer shows the next slide. GIF slides
// go to ImageGIF, every other picture to ImageJPG.
//
// Ownership: the window owns its parts (made by its stored layout) and releases them when
// it goes, or earlier in EndShow. The part fields are links that the window clears when a
// part goes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Form.h"
#include "shell/SlideList.h"

class TFolderLock;
class TImage;
class TListBox;
class TFileListBox;
class TTimer;
namespace GIFImage {
class TGIFImage;
}
namespace ZLIBArchive {
class TZLBArchive;
}

class TSaverForm : public TForm {
public:
    explicit TSaverForm(TComponent* owner);
    ~TSaverForm() override;

    GIFImage::TGIFImage* LOGO = nullptr;
    TTimer* Timer = nullptr;
    TImage* ImageJPG = nullptr;
    GIFImage::TGIFImage* ImageGIF = nullptr;
    ZLIBArchive::TZLBArchive* ZIP = nullptr;
    TListBox* Filelist = nullptr;
    TFileListBox* files = nullptr;

    void FormResize(TObject* Sender);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormClick(TObject* Sender);
    void FormDblClick(TObject* Sender);
    void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void FormKeyPress(TObject* Sender, char& Key);
    void TimerTimer(TObject* Sender);
    void FormShow(TObject* Sender);
    void ImageGIFMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ImageJPGMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormCreate(TObject* Sender);
    // Movement over a part of the window (the logo, a slide) goes to the mouse-move rule
    // as movement over the window would: a slide may cover the whole screen.
    void PartMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    // A turn of the wheel ends the show like a press.
    void FormMouseWheel(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled);

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

protected:
    void Notification(TComponent* component, bool removing) override;

private:
    // The slide steps of the show step: slide 0, the logo's place, the slides centred.
    void ShowFirstSlide();
    void ShowSlide(int index);
    // Centres ImageGIF, then ImageJPG, each by its own size, lifted by lift pixels.
    void CentreSlides(int lift);
    // Black windows over the monitors beside the primary one, whose input ends the show too.
    void CoverOtherMonitors();
    // The folder this copy unpacks into and shows from: the cache folder, or, while another
    // copy holds it, a hidden folder of this copy's own inside it (see ShowFolder).
    std::string ClaimShowFolder();
    void EmptyCacheFolder();
    // False when the archive could not be unpacked; the window has then closed itself.
    bool UnpackArchive();
    void ExtractArchive(const std::string& archive);

    std::unique_ptr<TFolderLock> FShowFolderLock;  // held for as long as the window lives
};

// Module state, one copy per program.
extern TSaverForm* SaverForm;
// The mouse position recorded by the mouse-move rule; both 0 means none is recorded.
extern int32_t SavedMouseX;
extern int32_t SavedMouseY;
// Index in Filelist of the next slide to show.
extern int32_t SlideIndex;

// The archive's extension.
extern const char* const ArchiveExtension;
// Where this copy of the saver unpacks and shows its show: CacheFolder when it runs alone
// (or first); while other copies hold that, "c:\sstemp\.copy-N\" for the first N from 2 that
// no running copy holds. Each copy empties only the folder it holds.
extern std::string ShowFolder;

// True for a path whose extension is ".GIF" in any letter case.
bool IsGifSlide(const std::string& path);
// The program's own path with its extension (if its name has one) replaced by ".pak".
std::string ArchivePathFor(const std::string& programPath);

// Ends the show: shows the cursor again, releases the window's parts and closes it. Acts
// once; later calls (the character after a key-down, the click after a press) do nothing.
void EndShow();
// Makes the module state as it is when the program starts (for a second show in one process).
void ResetSaverModule();
