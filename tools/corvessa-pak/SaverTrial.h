#pragma once
// create's trial of a show before anything is packed: its files laid in a fresh cache
// folder of the saver's under their member names, and loaded there by the saver's own parts
// (the code check uses), so that what would halt the show is known while it can still be
// left out. Runs a TSaverSession: one trial at a time, made before any thread that reads
// the environment starts.
#include <filesystem>
#include <memory>
#include <string>

#include "tools/corvessa-pak/SlideChecker.h"

namespace corvessa_pak {

class TProgressBar;

class TSaverTrial {
public:
    TSaverTrial();
    ~TSaverTrial();
    TSaverTrial(const TSaverTrial&) = delete;
    TSaverTrial& operator=(const TSaverTrial&) = delete;

    // Whether this build loads pictures with the saver's parts. The Windows build does not:
    // there the saver's cache folder is the real c:\sstemp\, which a trial would empty, so
    // files are only laid where they can be packed from, and Try and TryList are not called.
    static bool Loads();

    // Lays file (a host path) in the cache folder as name, without copying it.
    void Link(const std::string& name, const std::filesystem::path& file);
    // Writes bytes there as name.
    void Write(const std::string& name, const std::string& bytes);
    // Where name lies in the cache folder, as a host path.
    std::filesystem::path HostFile(const std::string& name) const;

    // The picture laid there as name, as the saver meets it as a slide.
    TSlideReport Try(const std::string& name);
    // The slide list laid there, and every slide it names.
    TCheckReport TryList(TProgressBar& bar);

private:
    struct TParts;
    std::unique_ptr<TParts> FParts;
};

}  // namespace corvessa_pak
