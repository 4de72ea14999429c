#pragma once
// Small pictures for the drawing tests: a memory DC over a fresh bitmap, filled from rows of
// values, and read back the same way.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/graphics/Gdi.h"
#include "platform/graphics/Surface.h"

namespace graphics_test {

using TRows = std::vector<std::vector<uint32_t>>;

// A memory DC holding a bitmap of its own; both released with the object.
class TMemoryDC {
public:
    TMemoryDC(int width, int height, int bitsPerPixel)
        : FDC(CreateCompatibleDC(nullptr)), FBitmap(CreateSurfaceBitmap(width, height, bitsPerPixel))
    {
        FPrevious = SelectObject(FDC, FBitmap);
    }
    // Pixel values row by row: indices for 1 and 8 bits, 0x00RRGGBB for 32.
    TMemoryDC(const TRows& rows, int bitsPerPixel)
        : TMemoryDC(static_cast<int>(rows.at(0).size()), static_cast<int>(rows.size()), bitsPerPixel)
    {
        Set(rows);
    }
    ~TMemoryDC()
    {
        SelectObject(FDC, FPrevious);
        DeleteObject(FBitmap);
        DeleteDC(FDC);
    }
    TMemoryDC(const TMemoryDC&) = delete;
    TMemoryDC& operator=(const TMemoryDC&) = delete;

    HDC DC() const { return FDC; }
    HBITMAP Bitmap() const { return FBitmap; }
    TSurface& Surface() const { return *SurfaceOf(FBitmap); }

    void Set(const TRows& rows)
    {
        for (size_t y = 0; y < rows.size(); ++y)
            for (size_t x = 0; x < rows[y].size(); ++x)
                Surface().SetValue(static_cast<int>(x), static_cast<int>(y), rows[y][x]);
    }
    TRows Values() const
    {
        TRows rows(static_cast<size_t>(Surface().Height()));
        for (int y = 0; y < Surface().Height(); ++y)
            for (int x = 0; x < Surface().Width(); ++x) rows[static_cast<size_t>(y)].push_back(Surface().Value(x, y));
        return rows;
    }

private:
    HDC FDC;
    HBITMAP FBitmap;
    HGDIOBJ FPrevious = nullptr;
};

// Restores the default screen device when a test has changed it.
class TScreenGuard {
public:
    ~TScreenGuard() { SetScreenDevice(800, 600, 32); }
};

}  // namespace graphics_test
