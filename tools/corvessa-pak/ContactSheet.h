#pragma once
// contact.png: every slide of a render as a thumbnail of the whole screen, in rows, each
// with its name beneath.
//
// Geometry, the same for every show, so that a reader can find the cells:
//   thumbnails ThumbWidth pixels wide, as high as the screen's shape gives
//   (ThumbWidth * screen height / screen width, rounded down, at least 1);
//   at most Columns to a row, in show order, left to right, then top to bottom;
//   Gap pixels around the sheet and between cells; under each thumbnail a band of
//   LabelHeight pixels holding the name, cut short with "..." when it is too wide.
// The sheet is dark grey; a slide the show halts on has a red cell instead of a thumbnail.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Types.h"

class TBitmap;
class TSurface;

namespace corvessa_pak {

class TContactSheet {
public:
    static constexpr int ThumbWidth = 240;
    static constexpr int Columns = 5;
    static constexpr int Gap = 16;
    static constexpr int LabelHeight = 20;
    static constexpr uint32_t Background = 0x303030;  // 0x00RRGGBB
    static constexpr uint32_t Failed = 0xA00000;

    explicit TContactSheet(TSize screen);
    ~TContactSheet();
    TContactSheet(const TContactSheet&) = delete;
    TContactSheet& operator=(const TContactSheet&) = delete;

    // Adds the next cell: a thumbnail of screenshot (a 32-bit surface of the screen's size),
    // or a red cell when it is null.
    void Add(const std::string& name, std::unique_ptr<TSurface> screenshot);
    // The sheet with every cell added so far.
    std::unique_ptr<TBitmap> Compose() const;

    TSize ThumbSize() const { return FThumb; }

private:
    struct TCell {
        std::string Name;
        std::unique_ptr<TBitmap> Thumb;  // null for a failed slide
    };

    TSize FScreen;
    TSize FThumb;
    std::vector<TCell> FCells;
};

}  // namespace corvessa_pak
