#pragma once
// One slide as the saver meets it: looked up in its cache folder, loaded by the part that
// shows it, with the message box the saver would put up when that fails, and for one that
// loads, how it sits on each screen asked about. Runs inside a TSaverSession.
#include <string>
#include <vector>

#include "gif/GIFImage.h"
#include "platform/graphics/Picture.h"
#include "tools/corvessa-pak/CheckReport.h"
#include "tools/corvessa-pak/SlideKinds.h"

namespace corvessa_pak {

class TSaverSession;

class TSlideChecker {
public:
    // session must outlive the checker.
    TSlideChecker(TSaverSession& session, std::vector<TSize> screens);

    // path is where the saver looks, in its form; the slide's number is left for the caller.
    TSlideReport Check(const std::string& path);

private:
    void Load(TSlideReport& slide);
    void Judge(TSlideReport& slide) const;
    void Place(TSlideReport& slide) const;

    TSaverSession& FSession;
    std::vector<TSize> FScreens;
    TSlideKinds FKinds;
    TPicture FStill;
    GIFImage::TGIFImage FGif;
};

// The file the saver's lookup in the cache folder finds for a path there.
std::string UnpackedName(const std::string& path);

}  // namespace corvessa_pak
