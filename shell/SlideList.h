#pragma once
// The slide list file, "c:\sstemp\list.dat": the interval in seconds on its first line,
// then one picture name per line, in show order.
//
// Lines end at a carriage return (a line feed right after it belongs to the line end); a
// line feed anywhere else is an ordinary character; a Ctrl-Z byte ends the file. Only the
// last path component of a slide line counts, and it is taken whole, blanks included.
#include <string>

class TTimer;
class TStrings;

// The cache folder the archive is unpacked into, with its trailing "\", and the slide
// list's name and place in it.
inline constexpr char CacheFolder[] = "c:\\sstemp\\";
inline constexpr char SlideListName[] = "list.dat";
inline const std::string SlideListPath = std::string(CacheFolder) + SlideListName;

// Reads the slide list into timer's interval and appends the slide paths to slides (which
// the caller empties first). Any failure stops the reading where it happened, keeps what
// was done before it, and is reported to the user in a message box; nothing is raised.
// A copy of the saver that shows from a folder of its own (another copy holds the cache
// folder) names that folder, with its trailing "\": the list is read there and the slide
// paths lie there.
void LoadSlideList(TTimer& timer, TStrings& slides, const std::string& folder = CacheFolder);
