// What the saver window shows: the unpacking at creation, the first slide when shown, the
// next one at each tick, and the presses on the slides.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "archive/ZLBArchive.h"
#include "gif/GIFImage.h"
#include "platform/files/CommandLine.h"
#include "platform/core/Convert.h"
#include "platform/core/Exception.h"
#include "platform/core/TerminationRequest.h"
#include "platform/files/FileFunctions.h"
#include "platform/files/FilePaths.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/FileListBox.h"
#include "platform/ui/Image.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Timer.h"
#include "platform/files/FolderLock.h"
#include "platform/files/HostReason.h"
#include "shell/SaverForm.h"
#include "shell/ShowDiagnostics.h"
#include "shell/SlideList.h"
#include "shell/SlidePlacement.h"

const char* const ArchiveExtension = ".pak";

bool IsGifSlide(const std::string& path) { return UpperCase(ExtractFileExt(path)) == ".GIF"; }

std::string ArchivePathFor(const std::string& programPath) { return ChangeFileExt(programPath, ArchiveExtension); }

void TSaverForm::FormCreate(TObject*)
{
    ForceDirectories(ExcludeTrailingPathDelimiter(CacheFolder));
    // A link in the cache folder's place would have the show empty and fill whatever folder
    // it leads to (a user's pictures, say): it counts as a folder that cannot be made.
    if (FileIsSymLink(ExcludeTrailingPathDelimiter(CacheFolder))) throw EInOutError(PathNotFoundText);
    ShowFolder = ClaimShowFolder();
    // Raises when the folder is missing or cannot be entered: the standard error box shows
    // it, and the window opens with the logo alone.
    files->SetDirectory(ShowFolder);
    EmptyCacheFolder();
    if (!UnpackArchive()) return;
    Filelist->Items()->Clear();
    const std::string list = ShowFolder + SlideListName;
    if (!FileExists(list)) SayNoSlideList(list);
    LoadSlideList(*Timer, *Filelist->Items(), ShowFolder);
}

std::string TSaverForm::ClaimShowFolder()
{
    // Daemons run a copy per monitor and one more for a preview, all at once; a few dozen
    // copies is more than any desktop starts.
    constexpr int MostCopies = 64;
    for (int copy = 1; copy <= MostCopies; ++copy) {
        const std::string folder =
            copy == 1 ? std::string(CacheFolder) : CacheFolder + std::string(".copy-") + IntToStr(copy) + "\\";
        if (copy > 1) {
            // Only a folder of its own is emptied, never the one a link leads to.
            if (FileIsSymLink(ExcludeTrailingPathDelimiter(folder))) continue;
            ForceDirectories(ExcludeTrailingPathDelimiter(folder));
        }
        if (auto hold = TFolderLock::TryHold(folder)) {
            FShowFolderLock = std::move(hold);
            return folder;
        }
    }
    throw EInOutError("Every folder for a copy of the saver is in use");
}

void TSaverForm::EmptyCacheFolder()
{
    TStringList* names = files->Items();
    for (int i = 0; i < names->Count(); ++i) {
        // A file that cannot be deleted stays; nothing about it is worth a message.
        try {
            DeleteFile(ShowFolder + names->Strings(i));
        } catch (const Exception&) {
        }
    }
}

void TSaverForm::ExtractArchive(const std::string& archive)
{
    // The reader holds the archive to itself while it reads it, and copies of the saver
    // started together (one per monitor) read the same one: a copy that finds it held waits
    // its turn, as long as any other copy could take to unpack a show.
    constexpr auto LongestTurn = std::chrono::seconds(60);
    constexpr auto Look = std::chrono::milliseconds(20);
    const auto giveUp = std::chrono::steady_clock::now() + LongestTurn;
    for (;;) {
        try {
            ZIP->OpenArchive(archive);
            ZIP->ExtractAll(ShowFolder);
            ZIP->CloseArchive();
            return;
        } catch (const Exception& error) {
            if (HostErrorOf(error) != EBUSY || std::chrono::steady_clock::now() >= giveUp) throw;
        }
        std::this_thread::sleep_for(Look);
        AbortOnTerminationRequest();
    }
}

bool TSaverForm::UnpackArchive()
{
    const std::string archive = ArchivePathFor(ParamStr(0));
    try {
        ExtractArchive(archive);
    } catch (const Exception& error) {
        // No archive, no show: the saver ends before any slide, with nothing on the screen
        // and one line for whoever reads its errors. A signal that stopped the unpacking
        // ends it the same way, as a signal ends a show, with the files already out whole.
        const bool signalled = dynamic_cast<const EAbort*>(&error) && TerminationRequested();
        if (!signalled) SayNoShow(archive, error);
        Close();
        return false;
    }
    return true;
}

void TSaverForm::ShowFirstSlide()
{
    if (Filelist->Items()->Count() > 0) ShowSlide(0);
    SlideIndex = 1;
    LOGO->SetLeft(Width() / 2 - LOGO->Width() / 2);
    LOGO->SetTop(Height() - LOGO->Height() / 2 - SlideLift);
    CentreSlides(SlideLift);
}

void TSaverForm::ShowSlide(int index)
{
    const std::string path = Filelist->Items()->Strings(index);
    if (IsGifSlide(path)) {
        ImageGIF->LoadFromFile(path);
        ImageGIF->SetVisible(true);
        ImageJPG->Hide();
    } else {
        ImageJPG->Picture()->LoadFromFile(path);
        ImageJPG->Show();
        ImageGIF->SetVisible(false);
    }
}

void TSaverForm::CentreSlides(int lift)
{
    for (TControl* slide : {static_cast<TControl*>(ImageGIF), static_cast<TControl*>(ImageJPG)}) {
        const TPoint place = SlideTopLeft({Width(), Height()}, {slide->Width(), slide->Height()}, lift);
        slide->SetLeft(place.X);
        slide->SetTop(place.Y);
    }
}

void TSaverForm::TimerTimer(TObject*)
{
    const int count = Filelist->Items()->Count();
    if (count < 2) return;
    // Stopped while the slide loads, so the interval counts from the end of the load.
    Timer->SetEnabled(false);
    ShowSlide(SlideIndex);
    CentreSlides(SlideLift);
    ++SlideIndex;
    if (SlideIndex > count - 1) SlideIndex = 0;
    Timer->SetEnabled(true);
}

void TSaverForm::FormResize(TObject*)
{
    if (!ImageGIF || !ImageJPG) return;
    CentreSlides(0);
}

void TSaverForm::ImageGIFMouseDown(TObject*, TMouseButton, TShiftState, int, int) { EndShow(); }
void TSaverForm::ImageJPGMouseDown(TObject*, TMouseButton, TShiftState, int, int) { EndShow(); }
