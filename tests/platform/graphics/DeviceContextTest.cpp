// What a device context keeps: origin, clipping, saved states, selections and its device.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "tests/platform/graphics/GdiFixtures.h"

using graphics_test::TMemoryDC;
using graphics_test::TRows;
using graphics_test::TScreenGuard;

namespace {
// Checks device context behaviour through the GDI-style calls: state is set on a DC, something is
// drawn or queried, and the result is read back from the DC or its surface. TMemoryDC supplies a
// DC with a surface of given size or content. Objects have to be deselected before they can be
// deleted, which fixes the order of the clean-up calls. The screen device is shared by the whole
// process, and two tests change it.
constexpr uint32_t W = 0xFFFFFF;

TEST(DeviceContext, OriginMovesDrawingAndClippingIsKeptInDeviceCoordinates)
{
    TMemoryDC dest({{W, W, W, W}, {W, W, W, W}, {W, W, W, W}}, 32);
    SetViewportOrgEx(dest.DC(), 1, 1, nullptr);
    // The rectangle is given relative to the origin, so with origin (1, 1) it becomes (1, 1, 3, 2)
    // on the surface.
    EXPECT_EQ(IntersectClipRect(dest.DC(), 0, 0, 2, 1), SIMPLEREGION);
    TRect box;
    ASSERT_TRUE(GetClipBox(dest.DC(), &box));
    EXPECT_EQ(box, Rect(0, 0, 2, 1));

    // Starts at surface position (0, 0) and reaches past every edge, so only the clip limits it to
    // the two middle pixels.
    ASSERT_TRUE(PatBlt(dest.DC(), -1, -1, 5, 5, BLACKNESS));
    EXPECT_EQ(dest.Values(), (TRows{{W, W, W, W}, {W, 0, 0, W}, {W, W, W, W}}));

    // Moving the origin afterwards does not move the clip.
    SetViewportOrgEx(dest.DC(), 0, 0, nullptr);
    ASSERT_TRUE(GetClipBox(dest.DC(), &box));
    // The same clip as before; GetClipBox reports it relative to the current origin, which is now
    // (0, 0).
    EXPECT_EQ(box, Rect(1, 1, 3, 2));
    EXPECT_EQ(GetPixel(dest.DC(), 0, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(dest.DC(), 1, 1), RGB(0, 0, 0));
}

TEST(DeviceContext, ClipRectanglesIntersectAndCanBeRemoved)
{
    TMemoryDC dest(10, 10, 32);
    IntersectClipRect(dest.DC(), 0, 0, 5, 5);
    // The two rectangles don't overlap. The clip is now empty, which blocks all drawing, and isn't
    // the same as having no clip.
    EXPECT_EQ(IntersectClipRect(dest.DC(), 6, 6, 8, 8), NULLREGION);
    TRect box;
    GetClipBox(dest.DC(), &box);
    EXPECT_TRUE(box.IsEmpty());

    const TRect replaced = Rect(2, 3, 20, 4);
    // Replaces the clip instead of intersecting with it; an intersection with the empty clip would
    // stay empty.
    EXPECT_EQ(SelectClipRect(dest.DC(), &replaced), SIMPLEREGION);
    GetClipBox(dest.DC(), &box);
    EXPECT_EQ(box, Rect(2, 3, 10, 4));  // the surface bounds too
    // A null rectangle removes the clip, leaving the surface bounds as the only limit.
    SelectClipRect(dest.DC(), nullptr);
    GetClipBox(dest.DC(), &box);
    EXPECT_EQ(box, Rect(0, 0, 10, 10));
}

TEST(DeviceContext, RestoreDCPutsBackEverythingSaveDCKept)
{
    TMemoryDC dest(4, 4, 32);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // Levels count from 1. Everything changed between here and RestoreDC must come back, including
    // the selected brush.
    const int level = SaveDC(dest.DC());
    EXPECT_EQ(level, 1);
    SetViewportOrgEx(dest.DC(), 2, 2, nullptr);
    IntersectClipRect(dest.DC(), 0, 0, 1, 1);
    SetTextColor(dest.DC(), RGB(1, 1, 1));
    SetBkColor(dest.DC(), RGB(2, 2, 2));
    SetStretchBltMode(dest.DC(), HALFTONE);
    SelectObject(dest.DC(), red);
    EXPECT_FALSE(DeleteObject(red)) << "selected";

    // -1 means the most recently saved state.
    ASSERT_TRUE(RestoreDC(dest.DC(), -1));
    TPoint origin;
    GetViewportOrgEx(dest.DC(), &origin);
    EXPECT_EQ(origin, Point(0, 0));
    TRect box;
    GetClipBox(dest.DC(), &box);
    EXPECT_EQ(box, Rect(0, 0, 4, 4));
    EXPECT_EQ(GetTextColor(dest.DC()), RGB(0, 0, 0));
    EXPECT_EQ(GetBkColor(dest.DC()), RGB(255, 255, 255));
    EXPECT_EQ(GetStretchBltMode(dest.DC()), BLACKONWHITE);
    EXPECT_EQ(GetCurrentObject(dest.DC(), OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    // The restore selected the white brush again, so red is no longer in use and can be deleted.
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_FALSE(RestoreDC(dest.DC(), -1)) << "nothing left to restore";
}

TEST(DeviceContext, RestoreDCToAnEarlierLevelDropsTheLaterOnes)
{
    TMemoryDC dest(1, 1, 32);
    SaveDC(dest.DC());
    SetViewportOrgEx(dest.DC(), 5, 0, nullptr);
    const int second = SaveDC(dest.DC());
    SetViewportOrgEx(dest.DC(), 9, 0, nullptr);
    SaveDC(dest.DC());
    // Level 2 was saved with origin 5, so that origin returns. Levels 2 and 3 are dropped, which
    // is why the next -1 reaches level 1 and origin 0.
    ASSERT_TRUE(RestoreDC(dest.DC(), second));
    TPoint origin;
    GetViewportOrgEx(dest.DC(), &origin);
    EXPECT_EQ(origin.X, 5);
    ASSERT_TRUE(RestoreDC(dest.DC(), -1));
    GetViewportOrgEx(dest.DC(), &origin);
    EXPECT_EQ(origin.X, 0);
}

TEST(DeviceContext, NewMemoryDCHoldsAOnePixelMonochromeBitmap)
{
    HDC dc = CreateCompatibleDC(nullptr);
    const TSurface* surface = SurfaceOfDC(dc);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->Width(), 1);
    EXPECT_EQ(surface->Height(), 1);
    EXPECT_TRUE(surface->IsMonochrome());

    // Compatible with that DC therefore means monochrome; with the screen, the screen's depth.
    HBITMAP mono = CreateCompatibleBitmap(dc, 8, 8);
    // Belongs to the comparison with the mono bitmap above: the DC passed in decides the depth, 1
    // bit there and 32 here.
    HBITMAP colour = CreateCompatibleBitmap(GetScreenDC(), 8, 8);
    EXPECT_EQ(SurfaceOf(mono)->BitsPerPixel(), 1);
    EXPECT_EQ(SurfaceOf(colour)->BitsPerPixel(), 32);
    DeleteObject(mono);
    DeleteObject(colour);
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(DeviceContext, DeviceCapsDescribeTheScreenDeviceNotTheSelectedBitmap)
{
    TScreenGuard guard;
    TMemoryDC mono(4, 4, 1);
    EXPECT_EQ(GetDeviceCaps(mono.DC(), BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(mono.DC(), PLANES), 1);
    EXPECT_EQ(GetDeviceCaps(mono.DC(), LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(mono.DC(), LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(GetScreenDC(), HORZRES), 800);
    EXPECT_EQ(GetDeviceCaps(GetScreenDC(), VERTRES), 600);
    EXPECT_EQ(GetDeviceCaps(GetScreenDC(), RASTERCAPS) & RC_PALETTE, 0);

    // The mono DC already exists at this point. That it reports 8 bits afterwards shows that the
    // capabilities are looked up at each call, not stored when a DC is created.
    SetScreenDevice(640, 480, 8);
    EXPECT_EQ(GetDeviceCaps(mono.DC(), BITSPIXEL), 8);
    EXPECT_EQ(GetDeviceCaps(GetScreenDC(), HORZRES), 640);
    EXPECT_NE(GetDeviceCaps(GetScreenDC(), RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_EQ(GetDeviceCaps(GetScreenDC(), SIZEPALETTE), 256);
    HBITMAP compatible = CreateCompatibleBitmap(GetScreenDC(), 2, 2);
    EXPECT_EQ(SurfaceOf(compatible)->BitsPerPixel(), 8);
    DeleteObject(compatible);
}

TEST(DeviceContext, SurfaceDCDrawsIntoTheCallersSurface)
{
    TSurface window(3, 1, 32);
    // The DC draws straight into window and makes no copy, as the pointer check below shows, so
    // window has to outlive it.
    HDC dc = CreateSurfaceDC(&window);
    EXPECT_EQ(SurfaceOfDC(dc), &window);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    PatBlt(dc, 1, 0, 1, 1, WHITENESS);
    EXPECT_EQ(window.Value(1, 0), 0xFFFFFFu);
    // SelectObject returns the object it replaces, which shows that a new DC starts with the white
    // brush.
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(DeleteDC(dc));
    // The shared screen DC can't be deleted.
    EXPECT_FALSE(DeleteDC(GetScreenDC()));
}

TEST(DeviceContext, DeleteObjectRefusesSelectedObjects)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateSurfaceBitmap(2, 2, 32);
    // Keeps the bitmap the DC started with; selecting it again later is how this test takes its
    // own bitmap out.
    HGDIOBJ stock = SelectObject(dc, bitmap);
    EXPECT_FALSE(DeleteObject(bitmap));

    // A bitmap is in one DC at a time.
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(other, bitmap), nullptr);

    // Only now is the bitmap free to be selected into the other DC.
    SelectObject(dc, stock);
    EXPECT_NE(SelectObject(other, bitmap), nullptr);
    EXPECT_FALSE(DeleteObject(bitmap));
    DeleteDC(other);  // releasing the DC releases its selections
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(bitmap)) << "already released";
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH))) << "stock objects are accepted and kept";
    DeleteDC(dc);
}

TEST(DeviceContext, PalettesAreRecordedAndRealizedOnlyOnPaletteDevices)
{
    TScreenGuard guard;
    const PALETTEENTRY entries[3] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}};
    HPALETTE palette = CreatePalette(entries, 3);
    TMemoryDC dest({{0x123456}}, 32);

    HPALETTE previous = SelectPalette(dest.DC(), palette, true);
    EXPECT_EQ(previous, GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(GetCurrentObject(dest.DC(), OBJ_PAL), palette);
    // The screen is 32-bit here, so no entries are realized and the pixel must keep its value.
    EXPECT_EQ(RealizePalette(dest.DC()), 0u);
    EXPECT_EQ(dest.Surface().Value(0, 0), 0x123456u);
    SetScreenDevice(800, 600, 8);
    // On an 8-bit screen all three entries of the palette still selected are realized.
    EXPECT_EQ(RealizePalette(dest.DC()), 3u);

    EXPECT_FALSE(DeleteObject(palette));
    // Puts the default palette back; until then DeleteObject refuses.
    SelectPalette(dest.DC(), previous, true);
    PALETTEENTRY read[3] = {};
    // Five entries are requested from index 1, but only two remain. read[1] is therefore the
    // palette's entry 2, whose blue is 9.
    EXPECT_EQ(GetPaletteEntries(palette, 1, 5, read), 2u);
    EXPECT_EQ(read[1].peBlue, 9);
    EXPECT_TRUE(DeleteObject(palette));
}

TEST(DeviceContext, CreateBitmapReadsRowsPaddedToSixteenBits)
{
    // 3x2 monochrome: each row is one byte of pixels and one byte of padding.
    const uint8_t bits[] = {0b10100000, 0xFF, 0b01000000, 0xFF};
    // Rows come top first, unlike in a BMP file: byte 0 holds 1 0 1 for y 0, and byte 2 holds 0 1
    // 0 for y 1.
    HBITMAP bitmap = CreateBitmap(3, 2, 1, 1, bits);
    ASSERT_NE(bitmap, nullptr);
    const TSurface& s = *SurfaceOf(bitmap);
    EXPECT_EQ(s.Value(0, 0), 1u);
    EXPECT_EQ(s.Value(1, 0), 0u);
    EXPECT_EQ(s.Value(2, 0), 1u);
    EXPECT_EQ(s.Value(1, 1), 1u);
    EXPECT_EQ(CreateBitmap(3, 2, 2, 1, bits), nullptr) << "one plane only";
    DeleteObject(bitmap);
}

// Pictures are decoded and drawn on more than one thread; each keeps to its own objects, but
// the handle registry and the stock objects are shared.
TEST(DeviceContext, ThreadsWithTheirOwnObjectsDoNotDisturbEachOther)
{
    std::vector<std::thread> threads;
    // One counter per thread, so the counts need no lock; they are read only after the joins.
    std::vector<int> failures(4, 0);
    for (size_t t = 0; t < failures.size(); ++t)
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < 200; ++i) {
                // The two pixels carry the thread number and the iteration, so pixels from another
                // thread or an earlier round show up as a mismatch.
                TMemoryDC source({{static_cast<uint32_t>(t), static_cast<uint32_t>(i)}}, 32);
                TMemoryDC dest(2, 1, 32);
                HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
                HGDIOBJ previous = SelectObject(dest.DC(), brush);
                BitBlt(dest.DC(), 0, 0, 2, 1, source.DC(), 0, 0, SRCCOPY);
                if (dest.Values() != TRows{{static_cast<uint32_t>(t), static_cast<uint32_t>(i)}}) ++failures[t];
                // The brush must leave the DC first, otherwise DeleteObject would refuse it and
                // count as a failure.
                SelectObject(dest.DC(), previous);
                if (!DeleteObject(brush)) ++failures[t];
            }
        });
    // The threads hold a reference to failures, so all must finish before it is read or destroyed.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

}  // namespace
