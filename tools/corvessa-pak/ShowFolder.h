#pragma once
// create --show: a folder of pictures made into a show. The pictures are the files the saver
// can put up (see SlideKinds.h), in the order of their names: letter case aside, and runs of
// digits by their value, so that "2.jpg" comes before "10.jpg". Everything else is left out,
// each with the reason, for the caller to warn about.
#include <filesystem>
#include <string>
#include <vector>

namespace corvessa_pak {

class TSlideKinds;

struct TShowFolder {
    std::vector<std::string> Pictures;  // file names, in show order
    std::vector<std::string> LeftOut;   // "NAME: reason"
    std::string OwnList;                // the folder's own slide list's file name, if it has one
};

// The slide list's file name, as the saver opens it.
std::string SlideListName();

TShowFolder ScanShowFolder(const std::filesystem::path& dir, const TSlideKinds& kinds);

// True when a comes before b in show order.
bool ShowOrderBefore(const std::string& a, const std::string& b);

// list.dat for pictures shown seconds each, lines ended by CR LF.
std::string SlideListText(uint32_t seconds, const std::vector<std::string>& pictures);

}  // namespace corvessa_pak
