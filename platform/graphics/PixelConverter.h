#pragma once
// Brings source pixels to a destination's format for a copy between two DCs (the rules are
// listed with BitBlt in Gdi.h).
//
// Two routes: Direct gives the destination value of one source pixel; for stretch modes that
// merge several source pixels, Intermediate gives a value that can be ANDed, ORed or
// averaged (a bit for a 1-bit destination, else 0x00RRGGBB) and Finish turns the merged value
// into a destination value.
#include <array>
#include <cstdint>
#include <unordered_map>

#include "platform/graphics/GdiObjects.h"

class TPixelConverter {
public:
    TPixelConverter(const TSurface& source, const TDeviceState& sourceState, const TSurface& dest,
                    const TDeviceState& destState);

    uint32_t Direct(int x, int y);
    // Direct for count pixels of row y at the columns xs.
    void DirectRow(int y, const int* xs, int count, uint32_t* out);
    // Direct for count pixels of row y from column x on, each ANDed with mask.
    void DirectSpan(int y, int x, int count, uint32_t* out, uint32_t mask = ~0u);
    uint32_t Intermediate(int x, int y) const;
    uint32_t Finish(uint32_t intermediate);
    bool DestIsMonochrome() const { return FDestBits == 1; }

private:
    uint32_t Nearest(uint32_t color);

    const TSurface& FSource;
    const TSurface& FDest;
    int FDestBits;
    uint32_t FSourceBk;  // 0x00RRGGBB
    bool FIndexed;       // the source has a colour table
    std::array<uint32_t, 256> FIntermediate{};  // by source index
    std::array<uint32_t, 256> FDirect{};        // by source index
    std::unordered_map<uint32_t, uint32_t> FNearest;  // colour -> index of an 8-bit destination
};
