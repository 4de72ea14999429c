#include "tools/corvessa-pak/ShowCheck.h"

#include <optional>
#include <set>

#include "gif/GIFImage.h"
#include "platform/core/Exception.h"
#include "platform/core/StringList.h"
#include "platform/files/FileFunctions.h"
#include "platform/files/FilePaths.h"
#include "platform/files/HostPath.h"
#include "platform/files/MemoryStream.h"
#include "platform/graphics/JPEGImage.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/Application.h"
#include "platform/ui/Timer.h"
#include "shell/SaverForm.h"
#include "shell/SlideList.h"
#include "tools/corvessa-pak/ProgressBar.h"
#include "tools/corvessa-pak/SaverSession.h"
#include "tools/corvessa-pak/ShowUnpack.h"
#include "tools/corvessa-pak/SlideKinds.h"

namespace corvessa_pak {

namespace {

// The file the saver's lookup in the cache folder finds for a path there.
std::string UnpackedName(const std::string& path) { return HostPath(path).filename().string(); }

TOrientation OrientationOf(const std::string& path)
{
    TMemoryStream file;
    file.LoadFromFile(path);
    return ReadOrientation(std::string(file.Memory(), static_cast<size_t>(file.Size())));
}

class TSlideChecker {
public:
    explicit TSlideChecker(TSaverSession& session) : FSession(session), FGif(nullptr) {}

    TSlideReport Check(int number, const std::string& path)
    {
        TSlideReport slide;
        slide.Number = number;
        slide.Path = path;
        slide.Name = ExtractFileName(path);
        slide.Gif = IsGifSlide(path);
        slide.Found = FileExists(path);
        if (slide.Found) slide.Member = UnpackedName(path);
        const size_t boxes = FSession.BoxCount();
        try {
            Load(slide);
        } catch (...) {
            // As the show's message loop does with an error that leaves a slide step.
            Application->HandleException(nullptr);
            slide.Message = FSession.BoxSince(boxes);
        }
        Judge(slide);
        if (slide.Loads)
            for (const TSize screen : CommonScreens) slide.Screens.push_back(FitOnScreen(screen, slide.Size));
        return slide;
    }

private:
    void Load(TSlideReport& slide)
    {
        if (!slide.Gif) {
            FStill.LoadFromFile(slide.Path);
            slide.Loads = true;
            slide.Size = {FStill.Width(), FStill.Height()};
            if (dynamic_cast<const TJPEGImage*>(FStill.Graphic())) slide.Orientation = OrientationOf(slide.Path);
            return;
        }
        slide.Loads = FGif.LoadFromFile(slide.Path);
        if (!slide.Loads) return;
        slide.Size = {FGif.ImageWidth(), FGif.ImageHeight()};
        slide.Frames = FGif.FrameCount();
        for (int32_t frame = 1; frame <= slide.Frames; ++frame) slide.PassMs += FGif.StepInterval(frame);
    }

    void Judge(TSlideReport& slide) const
    {
        if (slide.Loads) return;
        // A damaged GIF leaves the GIF part empty, without a word: the logo shows alone for
        // the slide's time. What a missing one leaves depends on the slides before it (see
        // TellWhatMissingGifsShow). Anything raised halts the show, GIF or not.
        if (slide.Gif && slide.Message.empty()) {
            slide.Severity = TSeverity::Warning;
            slide.Problem = slide.Found ? "does not load as a GIF; the show shows the logo alone for this slide" : "missing";
            return;
        }
        slide.Severity = TSeverity::Error;
        if (!slide.Gif && !FKinds.Shows(slide.Path))
            slide.Problem = "not a kind of picture the saver shows";
        else if (!slide.Found)
            slide.Problem = "missing";
        else
            slide.Problem = "does not load";
        slide.Problem += "; the show halts here";
    }

    TSaverSession& FSession;
    TSlideKinds FKinds;
    TPicture FStill;
    GIFImage::TGIFImage FGif;
};

// What the GIF part holds after the slides before stop, back to from: the picture of the
// last GIF slide found there, or null when that one did not load and emptied the part;
// nothing when no GIF slide there was found (a missing one leaves the part as it was).
std::optional<const TSlideReport*> GifPartAfter(const std::vector<TSlideReport>& slides, size_t from, size_t stop)
{
    for (size_t i = stop; i-- > from;)
        if (slides[i].Gif && slides[i].Found) return slides[i].Loads ? &slides[i] : nullptr;
    return std::nullopt;
}

// A missing GIF slide leaves the GIF part with what it had, which the show then puts up
// again: the last GIF slide before it, on the first round from the start of the list and
// on later rounds from the end of the list as well.
void TellWhatMissingGifsShow(std::vector<TSlideReport>& slides)
{
    const std::string logo = "the logo alone";
    auto again = [&](const std::optional<const TSlideReport*>& held) {
        return held && *held ? (*held)->Name + " again" : logo;
    };
    for (size_t i = 0; i < slides.size(); ++i) {
        TSlideReport& slide = slides[i];
        if (!slide.Gif || slide.Found || slide.Severity != TSeverity::Warning) continue;
        const auto firstRound = GifPartAfter(slides, 0, i);
        std::string shown = again(firstRound);
        if (!firstRound) {
            const std::string later = again(GifPartAfter(slides, i + 1, slides.size()));
            if (later != logo) shown += " on the first round and " + later + " on later rounds";
        }
        slide.Problem = "missing; the show shows " + shown + " for this slide";
    }
}

void ReadSlideList(TSaverSession& session, TCheckReport& report, TStrings& slides)
{
    TTimer timer(nullptr);
    timer.SetEnabled(false);
    const size_t boxes = session.BoxCount();
    LoadSlideList(timer, slides);
    report.ListPresent = FileExists(SlideListPath);
    report.ListError = session.BoxSince(boxes);
    report.IntervalMs = timer.Interval();
    if (!report.ListError.empty()) return;
    if (slides.Count() == 0) report.ShowWarnings.push_back("the slide list names no slide: the show shows the logo alone");
    if (report.IntervalMs == 0 && slides.Count() > 1)
        report.ShowWarnings.push_back("the interval is 0: the show stays on its first slide");
}

std::vector<std::string> UnusedMembers(const std::vector<std::string>& members, const TCheckReport& report)
{
    std::set<std::string> used;
    if (report.ListPresent) used.insert(UnpackedName(SlideListPath));
    for (const TSlideReport& slide : report.Slides)
        if (slide.Found) used.insert(slide.Member);
    std::vector<std::string> unused;
    for (const std::string& member : members)
        if (!used.contains(UnpackedName(CacheFolder + member))) unused.push_back(member);
    return unused;
}

}  // namespace

TCheckReport CheckShow(const std::filesystem::path& archive, TProgressBar& bar)
{
    TCheckReport report;
    report.Archive = archive.string();
    TSaverSession session(archive, {1024, 768});
    std::vector<std::string> members;
    try {
        members = UnpackShow(bar);
    } catch (const Exception& error) {
        // The saver ends at once on any of these, without a word.
        bar.Clear();
        report.ArchiveError = error.Message();
        return report;
    }
    TStringList slides;
    ReadSlideList(session, report, slides);
    TSlideChecker checker(session);
    for (int i = 0; i < slides.Count(); ++i) {
        bar.Show("Checking " + ExtractFileName(slides.Strings(i)), i + 1, slides.Count(), i * 100 / slides.Count());
        report.Slides.push_back(checker.Check(i + 1, slides.Strings(i)));
    }
    bar.Clear();
    TellWhatMissingGifsShow(report.Slides);
    report.Unused = UnusedMembers(members, report);
    return report;
}

}  // namespace corvessa_pak
