/*
 * Runs one slide through a trial load and fills a TSlideReport in stages. Check looks the file up
 * and calls Load, which records size, orientation or frames. An exception there is turned into a
 * message box whose text goes into the report, and Judge reads that text to word the problem and
 * set its severity, so it has to run after Load. Place comes last and only for a slide that
 * loaded, since it needs the size.
 */
#include "tools/corvessa-pak/SlideChecker.h"

#include "platform/files/FileFunctions.h"
#include "platform/files/FilePaths.h"
#include "platform/files/HostPath.h"
#include "platform/files/MemoryStream.h"
#include "platform/graphics/JPEGImage.h"
#include "platform/ui/Application.h"
#include "shell/SaverForm.h"
#include "tools/corvessa-pak/LogoPlace.h"
#include "tools/corvessa-pak/SaverSession.h"

namespace corvessa_pak {

namespace {

TOrientation OrientationOf(const std::string& path)
{
    TMemoryStream file;
    file.LoadFromFile(path);
    return ReadOrientation(std::string(file.Memory(), static_cast<size_t>(file.Size())));
}

std::string SizeText(TSize size) { return std::to_string(size.cx) + " x " + std::to_string(size.cy); }

// "a, b and c"
std::string Listed(const std::vector<std::string>& items)
{
    std::string text;
    // One item stays as it is because i == 0 is tested first; two give "a and b", and with three
    // the middle one takes the comma.
    for (size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return text;
}

}  // namespace

std::string UnpackedName(const std::string& path) { return HostPath(path).filename().string(); }

TSlideChecker::TSlideChecker(TSaverSession& session, std::vector<TSize> screens)
    : FSession(session), FScreens(std::move(screens)), FGif(nullptr)
{
}

TSlideReport TSlideChecker::Check(const std::string& path)
{
    TSlideReport slide;
    slide.Path = path;
    slide.Name = ExtractFileName(path);
    slide.Gif = IsGifSlide(path);
    slide.Found = FileExists(path);
    if (slide.Found) slide.Member = UnpackedName(path);
    // Counted before the load, so that BoxSince picks up this slide's box and not one left by an
    // earlier slide.
    const size_t boxes = FSession.BoxCount();
    try {
        Load(slide);
    } catch (...) {
        // As the show's message loop does with an error that leaves a slide step.
        Application->HandleException(nullptr);
        slide.Message = FSession.BoxSince(boxes);
    }
    Judge(slide);
    if (slide.Loads) Place(slide);
    return slide;
}

void TSlideChecker::Load(TSlideReport& slide)
{
    if (!slide.Gif) {
        FStill.LoadFromFile(slide.Path);
        slide.Loads = true;
        slide.Size = {FStill.Width(), FStill.Height()};
        // The class of the loaded graphic decides, not the extension. The file is read a second
        // time for this, as raw bytes.
        if (dynamic_cast<const TJPEGImage*>(FStill.Graphic())) slide.Orientation = OrientationOf(slide.Path);
        return;
    }
    // A GIF can fail by returning false, without an exception and so without a message; Judge
    // tells the two failures apart by the empty Message.
    slide.Loads = FGif.LoadFromFile(slide.Path);
    if (!slide.Loads) return;
    slide.Size = {FGif.ImageWidth(), FGif.ImageHeight()};
    slide.Frames = FGif.FrameCount();
    // Frames count from 1 here. Intervals of 100, 100 and 200 add 400 to PassMs.
    for (int32_t frame = 1; frame <= slide.Frames; ++frame) slide.PassMs += FGif.StepInterval(frame);
    // The saver's GIF part is set not to animate.
    if (slide.Frames > 1) slide.Notes.push_back("animated GIF: the saver shows its first frame");
}

void TSlideChecker::Judge(TSlideReport& slide) const
{
    if (slide.Loads) return;
    // A damaged GIF leaves the GIF part empty, without a word: the logo shows alone for
    // the slide's time. What a missing one leaves depends on the slides before it (see
    // ShowCheck.cpp). Anything raised halts the show, GIF or not.
    if (slide.Gif && slide.Message.empty()) {
        slide.Severity = TSeverity::Warning;
        slide.Problem = slide.Found ? "does not load as a GIF; the show shows the logo alone for this slide" : "missing";
        return;
    }
    slide.Severity = TSeverity::Error;
    // The kind is tested before the file's presence, so a missing file with an unclaimed extension
    // is reported as the wrong kind, not as missing.
    if (!slide.Gif && !FKinds.Shows(slide.Path))
        slide.Problem = "not a kind of picture the saver shows";
    else if (!slide.Found)
        slide.Problem = "missing";
    else
        slide.Problem = "does not load";
    slide.Problem += "; the show halts here";
}

void TSlideChecker::Place(TSlideReport& slide) const
{
    std::vector<std::string> cut, covered;
    for (const TSize screen : FScreens) {
        TScreenFit fit = FitOnScreen(screen, slide.Size);
        const TRect logo = LogoShownOn(screen);
        // Any overlap counts as covering the logo, however small.
        fit.CoversLogo = !IntersectRect(SlideOn(screen, slide.Size), logo).IsEmpty();
        if (fit.Fit == TFit::Overhangs)
            cut.push_back(SizeText(screen) + " (which shows " + SizeText(WholeOn(screen)) + " whole)");
        if (fit.CoversLogo) covered.push_back(SizeText(screen));
        slide.Screens.push_back(fit);
    }
    if (!cut.empty()) slide.Warnings.push_back("the screen cuts it on " + Listed(cut));
    if (!covered.empty()) slide.Warnings.push_back("it covers the logo on " + Listed(covered));
    // Only Ok is raised to Warning; a severity set earlier stays.
    if (!slide.Warnings.empty() && slide.Severity == TSeverity::Ok) slide.Severity = TSeverity::Warning;
}

}  // namespace corvessa_pak
