#pragma once
// create --show: a folder of pictures made into a show. The pictures are the files the saver
// can put up (see SlideKinds.h) and those converted for it (see ForeignPictures.h), in the
// natural order of their paths: letter case aside, and runs of digits by their value, so
// that "2.jpg" comes before "10.jpg". Subfolders are gone through only when asked for.
// Everything else is left out, each with the reason, for the caller to warn about.
//
// The archive is flat and the saver finds members letter case aside, so every picture gets
// a member name of its own: its file name, after the folders below the show's folder
// ("2023 - Rome - a.jpg" for 2023/Rome/a.jpg), ".jpg" for a converted picture, and " (2)",
// " (3)", ... before the extension where a name is taken already. Pictures that go in under
// their own names choose first.
#include <filesystem>
#include <string>
#include <vector>

namespace corvessa_pak {

class TForeignFormats;
class TSlideKinds;

struct TShowPicture {
    std::string Shown;             // its path below the show's folder, "/" between folders
    std::filesystem::path File;    // host path
    std::string Name;              // its member name
    bool Convert = false;          // a kind the saver does not show, made into a JPEG
};

struct TShowFolder {
    std::vector<TShowPicture> Pictures;  // in show order
    std::vector<std::string> LeftOut;    // "PATH: reason"
    std::string OwnList;                 // the folder's own slide list's file name, if it has one
};

struct TScanOptions {
    bool Recursive = false;
    // Converting is for shows whose list the tool writes: a folder's own list names files
    // as they are.
    const TForeignFormats* Formats = nullptr;
};

TShowFolder ScanShowFolder(const std::filesystem::path& dir, const TSlideKinds& kinds, const TScanOptions& options);

// True when a comes before b in show order.
bool ShowOrderBefore(const std::string& a, const std::string& b);

// list.dat for pictures shown seconds each, lines ended by CR LF.
std::string SlideListText(uint32_t seconds, const std::vector<std::string>& pictures);

}  // namespace corvessa_pak
