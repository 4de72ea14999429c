#include "tools/corvessa-pak/ShowCheck.h"

#include <chrono>
#include <map>
#include <optional>
#include <set>

#include "platform/core/Exception.h"
#include "platform/core/StringList.h"
#include "platform/files/FileFunctions.h"
#include "platform/files/FilePaths.h"
#include "platform/ui/Timer.h"
#include "shell/SaverForm.h"
#include "shell/SlideList.h"
#include "tools/corvessa-pak/ProgressBar.h"
#include "tools/corvessa-pak/SaverSession.h"
#include "tools/corvessa-pak/ShowUnpack.h"
#include "tools/corvessa-pak/SlideChecker.h"

namespace corvessa_pak {

namespace {

// What the GIF part holds after a slide: the picture of that slide, or null when it did
// not load and emptied the part; nothing when it is no GIF slide found (a missing one leaves
// the part as it was).
using THeldGif = std::optional<const TSlideReport*>;

THeldGif GifPartAfter(const TSlideReport& slide, const THeldGif& before)
{
    if (!slide.Gif || !slide.Found) return before;
    return slide.Loads ? &slide : nullptr;
}

// A missing GIF slide leaves the GIF part with what it had, which the show then puts up
// again: what the last GIF slide found before it left there, or, when no GIF slide before it
// was found, nothing on the first round and on later rounds what the end of the list left.
void TellWhatMissingGifsShow(std::vector<TSlideReport>& slides)
{
    const std::string logo = "the logo alone";
    auto again = [&](const THeldGif& held) { return held && *held ? (*held)->Name + " again" : logo; };
    THeldGif atEnd;
    for (const TSlideReport& slide : slides) atEnd = GifPartAfter(slide, atEnd);
    THeldGif held;
    for (TSlideReport& slide : slides) {
        if (slide.Gif && !slide.Found && slide.Severity == TSeverity::Warning) {
            std::string shown = again(held);
            if (!held && again(atEnd) != logo) shown += " on the first round and " + again(atEnd) + " on later rounds";
            slide.Problem = "missing; the show shows " + shown + " for this slide";
        }
        held = GifPartAfter(slide, held);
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

TCheckReport CheckUnpackedShow(TSaverSession& session, const std::vector<TSize>& screens, TProgressBar& bar)
{
    TCheckReport report;
    TStringList slides;
    ReadSlideList(session, report, slides);
    TSlideChecker checker(session, screens);
    // A picture the list names again is not loaded again: a long show may name a few
    // pictures many thousands of times.
    std::map<std::string, TSlideReport> checked;
    // Drawing the bar for every slide would cost more than going through the slides the
    // show has met before; it is drawn before each picture loaded and now and then between.
    using TClock = std::chrono::steady_clock;
    TClock::time_point drawn{};
    const int count = slides.Count();
    for (int i = 0; i < count; ++i) {
        const std::string& path = slides.Strings(i);
        auto known = checked.find(path);
        if (known == checked.end() || TClock::now() - drawn > std::chrono::milliseconds(100)) {
            bar.Show("Checking " + ExtractFileName(path), i + 1, count, i * 100 / count);
            drawn = TClock::now();
        }
        if (known == checked.end()) known = checked.emplace(path, checker.Check(path)).first;
        report.Slides.push_back(known->second);
        report.Slides.back().Number = i + 1;
    }
    bar.Clear();
    TellWhatMissingGifsShow(report.Slides);
    return report;
}

TCheckReport CheckShow(const std::filesystem::path& archive, TProgressBar& bar, const std::vector<TSize>& screens)
{
    TSaverSession session(archive, {1024, 768});
    std::vector<std::string> members;
    try {
        members = UnpackShow(bar);
    } catch (const Exception& error) {
        // The saver ends at once on any of these, without a word.
        bar.Clear();
        TCheckReport report;
        report.Archive = archive.string();
        report.ArchiveError = session.ShownPaths(error.Message());
        return report;
    }
    TCheckReport report = CheckUnpackedShow(session, screens, bar);
    report.Archive = archive.string();
    report.Unused = UnusedMembers(members, report);
    return report;
}

}  // namespace corvessa_pak
