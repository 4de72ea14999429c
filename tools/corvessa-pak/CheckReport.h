#pragma once
// What check found out about a show: the archive, its slide list, each slide, and the
// members no slide uses. Problems are errors when the show would halt or end on them and
// warnings when it goes on without showing what the author meant.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/corvessa-pak/PhotoOrientation.h"
#include "tools/corvessa-pak/ScreenFit.h"

namespace corvessa_pak {

enum class TSeverity { Ok, Warning, Error };

struct TSlideReport {
    int Number = 0;      // in show order, from 1
    std::string Name;    // the part of the slide's line that counts
    std::string Path;    // where the saver looks for it
    bool Gif = false;    // shown by the GIF part, else by the still-picture part
    bool Found = false;
    std::string Member;  // the unpacked file the saver's lookup finds, when found
    bool Loads = false;
    TSeverity Severity = TSeverity::Ok;
    std::string Problem;  // for people: what goes wrong loading it, empty when nothing does
    std::string Message;  // the saver's message box text, empty when it shows none
    TSize Size;           // as placed, when it loads
    std::optional<TOrientation> Orientation;  // JPEG slides that load: their EXIF orientation
    int Frames = 0;       // GIF slides
    int64_t PassMs = 0;   // GIF slides: one pass through the frames
    std::vector<TScreenFit> Screens;
    // For people, on a slide that loads: the screens that cut it, the logo it covers.
    std::vector<std::string> Warnings;
    std::vector<std::string> Notes;  // what the author may not expect, though nothing is wrong
};

struct TCheckReport {
    std::string Archive;       // as given, a path of this system
    std::string ArchiveError;  // the reader's message when the show would end at once
    bool ListPresent = false;
    std::string ListError;     // the saver's message when the slide list fails
    uint32_t IntervalMs = 0;
    std::vector<TSlideReport> Slides;
    std::vector<std::string> Unused;  // members that neither a slide nor the list uses
    std::vector<std::string> ShowWarnings;
    bool Unpacked() const { return ArchiveError.empty(); }
    int Errors() const;
    int Warnings() const;
};

void WriteCheckText(const TCheckReport& report, std::ostream& out);
// The JSON form; its schema is described in corvessa-pak's help (see PakHelpText).
void WriteCheckJson(const TCheckReport& report, std::ostream& out);

}  // namespace corvessa_pak
