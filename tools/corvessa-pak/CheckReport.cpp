/*
 * Renders a finished check report as text for a terminal or as one JSON object. WriteCheckText and
 * WriteCheckJson walk the same TCheckReport in the same order: archive, slide list, slides, unused
 * members, then the totals. Both take the totals from Errors and Warnings, so the two forms agree
 * on them. The report is only read, so either form can be written at any time and repeatedly. Text
 * that comes from the archive or the saver goes through TerminalText on the terminal and through
 * JsonString in JSON.
 */
#include "tools/corvessa-pak/CheckReport.h"

#include "tools/corvessa-pak/JsonText.h"
#include "tools/corvessa-pak/TerminalText.h"

namespace corvessa_pak {

namespace {

// These words are also the values of "severity" in the JSON, so rewording one changes what
// programs read. Ok leaves by break so that the function returns a string on every path.
const char* SeverityName(TSeverity severity)
{
    switch (severity) {
    case TSeverity::Error: return "error";
    case TSeverity::Warning: return "warning";
    case TSeverity::Ok: break;
    }
    return "ok";
}

// Used for "fit" in the JSON alone; the terminal wording is in FitText and can change without
// touching this.
const char* FitName(TFit fit)
{
    switch (fit) {
    case TFit::Overhangs: return "overhangs";
    case TFit::Small: return "small";
    case TFit::Fits: break;
    }
    return "fits";
}

std::string SizeText(TSize size) { return std::to_string(size.cx) + " x " + std::to_string(size.cy); }

std::string Plural(int count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Expects ms not to be negative; trailing zeros of the fraction are dropped, so 2500 gives "2.5 s"
// and 3000 gives "3 s".
std::string Seconds(int64_t ms)
{
    std::string text = std::to_string(ms / 1000);
    if (const int64_t rest = ms % 1000) {
        // Adding 1000 keeps the leading zeros of the fraction: for 2050 ms the rest 50 becomes
        // "1050", then "050", then "05", which gives "2.05 s". The rest is not zero here, so the
        // trimming loop stops at a digit.
        std::string fraction = std::to_string(1000 + rest).substr(1);
        while (fraction.back() == '0') fraction.pop_back();
        text += "." + fraction;
    }
    return text + " s";
}

std::string FitText(const TScreenFit& fit)
{
    std::string text = "on " + SizeText(fit.Screen) + ": ";
    if (fit.Fit == TFit::Fits) return text + "fits";
    if (fit.Fit == TFit::Small) return text + "too small to notice";
    text += "overhangs by";
    // A space goes before the first side written and a comma before the later ones, whichever
    // sides those are: 10 left and 5 top give "overhangs by 10 left, 5 top".
    const char* separator = " ";
    const std::pair<int, const char*> sides[] = {
        {fit.Left, "left"}, {fit.Right, "right"}, {fit.Top, "top"}, {fit.Bottom, "bottom"}};
    for (const auto& [pixels, side] : sides) {
        if (pixels == 0) continue;
        text += separator + std::to_string(pixels) + " " + side;
        separator = ", ";
    }
    return text;
}

// A slide with a Problem gets a single line and nothing else; size, frames, warnings, notes and
// screens are written only for a slide without one.
void WriteSlideText(const TSlideReport& slide, std::ostream& out)
{
    out << slide.Number << "  " << TerminalText(slide.Name);
    // The name found is shown only when it differs from the one in the list, for instance in
    // letter case.
    if (slide.Found && slide.Member != slide.Name) out << " (found as " << TerminalText(slide.Member) << ")";
    out << ": ";
    if (!slide.Problem.empty()) {
        out << SeverityName(slide.Severity) << ": " << slide.Problem;
        if (!slide.Message.empty()) out << ": \"" << TerminalText(slide.Message) << "\"";
        out << '\n';
        return;
    }
    out << (slide.Gif ? "GIF " : "") << SizeText(slide.Size);
    if (slide.Gif) out << ", " << Plural(slide.Frames, "frame", "frames") << ", one pass " << Seconds(slide.PassMs);
    out << '\n';
    for (const std::string& warning : slide.Warnings) out << "     warning: " << warning << '\n';
    for (const std::string& note : slide.Notes) out << "     note: " << note << '\n';
    if (slide.Orientation && *slide.Orientation != TOrientation::Normal)
        out << "     lies " << OrientationText(*slide.Orientation)
            << " (its EXIF orientation); the saver shows it as stored\n";
    for (const TScreenFit& fit : slide.Screens) out << "     " << FitText(fit) << '\n';
}

void WriteJsonList(const std::vector<std::string>& items, std::ostream& out)
{
    out << "[";
    for (size_t i = 0; i < items.size(); ++i) out << (i ? ", " : "") << JsonString(items[i]);
    out << "]";
}

// One slide as an object without a newline after it; the caller places the separators. A text that
// is empty in the report becomes null rather than "", and so does the member of a slide that was
// not found.
void WriteSlideJson(const TSlideReport& slide, std::ostream& out)
{
    out << "{\"number\": " << slide.Number << ", \"name\": " << JsonString(slide.Name)
        << ", \"path\": " << JsonString(slide.Path) << ", \"kind\": \"" << (slide.Gif ? "gif" : "still")
        << "\", \"found\": " << (slide.Found ? "true" : "false")
        << ", \"member\": " << (slide.Found ? JsonString(slide.Member) : "null")
        << ", \"loads\": " << (slide.Loads ? "true" : "false") << ", \"severity\": \""
        << SeverityName(slide.Severity) << "\", \"problem\": "
        << (slide.Problem.empty() ? "null" : JsonString(slide.Problem))
        << ", \"message\": " << (slide.Message.empty() ? "null" : JsonString(slide.Message));
    // The keys from "width" to "screens" exist only when "loads" is true, so a reader must test
    // that first. Among them, "frames" and "passMs" are for GIF slides and "orientation" appears
    // only when one is known.
    if (slide.Loads) {
        out << ", \"width\": " << slide.Size.cx << ", \"height\": " << slide.Size.cy;
        if (slide.Gif) out << ", \"frames\": " << slide.Frames << ", \"passMs\": " << slide.PassMs;
        if (slide.Orientation) out << ", \"orientation\": \"" << OrientationName(*slide.Orientation) << "\"";
        out << ", \"screens\": [";
        for (size_t i = 0; i < slide.Screens.size(); ++i) {
            const TScreenFit& fit = slide.Screens[i];
            out << (i ? ", " : "") << "{\"width\": " << fit.Screen.cx << ", \"height\": " << fit.Screen.cy
                << ", \"fit\": \"" << FitName(fit.Fit) << "\", \"left\": " << fit.Left << ", \"right\": " << fit.Right
                << ", \"top\": " << fit.Top << ", \"bottom\": " << fit.Bottom
                << ", \"coversLogo\": " << (fit.CoversLogo ? "true" : "false") << "}";
        }
        out << "]";
    }
    out << ", \"warnings\": ";
    WriteJsonList(slide.Warnings, out);
    out << ", \"notes\": ";
    WriteJsonList(slide.Notes, out);
    out << "}";
}

}  // namespace

int TCheckReport::Errors() const
{
    // The archive and the slide list together count as one error at most, since a list cannot be
    // judged when nothing was unpacked.
    int errors = Unpacked() && ListError.empty() ? 0 : 1;
    for (const TSlideReport& slide : Slides) errors += slide.Severity == TSeverity::Error;
    return errors;
}

// A slide counts once for each entry in Warnings and once more when its Problem has the severity
// Warning. One show warning, a slide with two warnings and a slide with such a problem make 4.
// Notes do not count.
int TCheckReport::Warnings() const
{
    int warnings = static_cast<int>(ShowWarnings.size());
    for (const TSlideReport& slide : Slides)
        warnings += static_cast<int>(slide.Warnings.size()) +
                    (slide.Severity == TSeverity::Warning && !slide.Problem.empty() ? 1 : 0);
    return warnings;
}

void WriteCheckText(const TCheckReport& report, std::ostream& out)
{
    // Without an unpacked archive there is nothing more to tell, so the text stops here, without
    // the totals.
    if (!report.Unpacked()) {
        out << "error: the show ends at once, the archive cannot be unpacked: \"" << TerminalText(report.ArchiveError)
            << "\"\n";
        return;
    }
    // A failed list does not end the text: the slides read before the failure are still written
    // below. The interval is left out in that case.
    if (!report.ListError.empty()) {
        out << "error: " << (report.ListPresent ? "list.dat cannot be read as a slide list" : "list.dat is missing")
            << "; the saver says \"" << TerminalText(report.ListError) << "\" and shows "
            << (report.Slides.empty() ? "the logo alone" : "the slides read before the failure") << '\n';
    } else {
        out << "interval " << Seconds(report.IntervalMs) << ", " << Plural(static_cast<int>(report.Slides.size()), "slide", "slides")
            << '\n';
    }
    for (const std::string& warning : report.ShowWarnings) out << "warning: " << warning << '\n';
    for (const TSlideReport& slide : report.Slides) WriteSlideText(slide, out);
    out << "unused members:";
    if (report.Unused.empty()) out << " none";
    for (size_t i = 0; i < report.Unused.size(); ++i) out << (i ? ", " : " ") << TerminalText(report.Unused[i]);
    out << '\n';
    if (report.Errors() == 0 && report.Warnings() == 0)
        out << "no problems found\n";
    else
        out << Plural(report.Errors(), "error", "errors") << ", " << Plural(report.Warnings(), "warning", "warnings")
            << '\n';
}

// Writes the same top-level keys whatever happened, with null or an empty list where there is
// nothing to say, so readers need not test whether a key exists.
void WriteCheckJson(const TCheckReport& report, std::ostream& out)
{
    out << "{\"archive\": " << JsonString(report.Archive)
        << ", \"archiveError\": " << (report.Unpacked() ? "null" : JsonString(report.ArchiveError));
    if (report.Unpacked()) {
        // The interval is null when the list failed, so that a value left in the report is not
        // taken for one the show uses.
        out << ", \"slideList\": {\"present\": " << (report.ListPresent ? "true" : "false")
            << ", \"error\": " << (report.ListError.empty() ? "null" : JsonString(report.ListError))
            << ", \"intervalMs\": " << (report.ListError.empty() ? std::to_string(report.IntervalMs) : "null") << "}";
    } else {
        out << ", \"slideList\": null";
    }
    out << ", \"showWarnings\": ";
    WriteJsonList(report.ShowWarnings, out);
    out << ", \"slides\": [";
    for (size_t i = 0; i < report.Slides.size(); ++i) {
        // Each slide starts on a line of its own, so the output can be searched by line although
        // it is one object.
        out << (i ? ",\n  " : "\n  ");
        WriteSlideJson(report.Slides[i], out);
    }
    // The closing bracket gets its own line only after slides; an empty list stays "[]".
    out << (report.Slides.empty() ? "]" : "\n]") << ", \"unused\": ";
    WriteJsonList(report.Unused, out);
    out << ", \"errors\": " << report.Errors() << ", \"warnings\": " << report.Warnings() << "}\n";
}

}  // namespace corvessa_pak
