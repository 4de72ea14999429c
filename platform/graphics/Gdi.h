#pragma once
// The drawing services of Windows (GDI), on our own software surfaces: device
// contexts, bitmaps, palettes and brushes, with the raster operations, stretch modes and
// monochrome/colour conversion rules that picture composition relies on.
//
// Handles are pointers to objects the functions here create; DeleteObject and DeleteDC
// free them. A DC draws into the surface of the bitmap selected into it (a memory DC) or of
// a window (a window DC, made by the user-interface layer through CreateSurfaceDC).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Types.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Surface.h"

struct TGdiObject;
struct TGdiBitmap;
struct TGdiPalette;
struct TGdiBrush;
struct TDeviceContext;

using HGDIOBJ = TGdiObject*;
using HBITMAP = TGdiBitmap*;
using HPALETTE = TGdiPalette*;
using HBRUSH = TGdiBrush*;
using HDC = TDeviceContext*;
using DWORD = uint32_t;

// Raster operations (Windows' codes).
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// Stretch modes.
constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;

// GetDeviceCaps indices.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int SIZEPALETTE = 104;
constexpr int RASTERCAPS = 38;
constexpr int RC_BITBLT = 0x0001;
constexpr int RC_PALETTE = 0x0100;
constexpr int RC_STRETCHBLT = 0x0800;

// Stock objects, shared and never deleted (DeleteObject accepts them and does nothing).
constexpr int WHITE_BRUSH = 0;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;  // paints nothing
constexpr int DEFAULT_PALETTE = 15;

// GetCurrentObject kinds.
constexpr int OBJ_BRUSH = 2;
constexpr int OBJ_PAL = 5;
constexpr int OBJ_BITMAP = 7;

// Clipping results: what is left to draw into.
constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

struct PALETTEENTRY {
    uint8_t peRed, peGreen, peBlue, peFlags;
};

// The objects behind the handles. Their fields belong to the drawing services; callers
// only pass handles around (an HBITMAP converts to HGDIOBJ as on Windows).
struct TGdiObject {
    enum class TKind { Bitmap, Brush, Palette };
    explicit TGdiObject(TKind kind) : Kind(kind) {}
    virtual ~TGdiObject() = default;

    const TKind Kind;
    bool Stock = false;
    // How many DC states (current or saved) hold the object; DeleteObject refuses it while
    // this is above 0. Stock objects are not counted: they are shared by every thread's DCs.
    int Holders = 0;
};

struct TGdiBitmap : TGdiObject {
    explicit TGdiBitmap(std::unique_ptr<TSurface> surface) : TGdiObject(TKind::Bitmap), Surface(std::move(surface)) {}
    std::unique_ptr<TSurface> Surface;  // owned
    TDeviceContext* SelectedInto = nullptr;  // a bitmap is the current bitmap of one memory DC at most
};

struct TGdiBrush : TGdiObject {
    TGdiBrush(COLORREF color, bool hollow) : TGdiObject(TKind::Brush), Color(color), Hollow(hollow) {}
    COLORREF Color;
    bool Hollow;  // paints nothing
};

struct TGdiPalette : TGdiObject {
    explicit TGdiPalette(std::vector<PALETTEENTRY> entries) : TGdiObject(TKind::Palette), Entries(std::move(entries)) {}
    std::vector<PALETTEENTRY> Entries;
};

// The screen's device: what GetDeviceCaps reports for window DCs and for memory DCs made
// compatible with them (a memory DC reports its device's depth, not its bitmap's).
void SetScreenDevice(int width, int height, int bitsPerPixel);
HDC GetScreenDC();  // a shared DC of the screen device with no surface of its own; not deleted

HDC CreateCompatibleDC(HDC dc);  // dc null = the screen
bool DeleteDC(HDC dc);
// A DC that draws into surface (owned by the caller, who keeps it alive while the DC lives).
HDC CreateSurfaceDC(TSurface* surface);

// For a memory DC: the format (depth and colour table) of the bitmap selected into it, so
// a fresh memory DC, which holds the 1x1 monochrome stock bitmap, gives a monochrome bitmap,
// as on Windows. For any other DC: the device's format (32 bits, or 8 bits with
// the default colour table on an 8-bit device). A zero width or height gives a 1x1
// monochrome bitmap. Contents are black.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// bits (or null for black) holds top-down rows padded to 16 bits; planes must be 1 and the
// depth 1, 8 or 32.
HBITMAP CreateBitmap(int width, int height, unsigned planes, unsigned bitsPerPixel, const void* bits);
// 1, 8 or 32 bits; zero-filled; an 8-bit surface gets the default colour table.
HBITMAP CreateSurfaceBitmap(int width, int height, int bitsPerPixel);
// Wraps a surface made elsewhere (a decoded picture) into a bitmap, which takes it over.
HBITMAP CreateBitmapOnSurface(std::unique_ptr<TSurface> surface);
TSurface* SurfaceOf(HBITMAP bitmap);
HBRUSH CreateSolidBrush(COLORREF color);
HPALETTE CreatePalette(const PALETTEENTRY* entries, int count);
unsigned GetPaletteEntries(HPALETTE palette, unsigned start, unsigned count, PALETTEENTRY* entries);
HGDIOBJ GetStockObject(int index);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);  // returns the object it replaces, null on failure
HGDIOBJ GetCurrentObject(HDC dc, int kind);
bool DeleteObject(HGDIOBJ object);             // refuses an object selected into a DC

// The palette is recorded in the DC; the surfaces keep their own colours, so realizing
// changes nothing that is drawn. RealizePalette reports the entries mapped: the palette's
// size on an 8-bit device, 0 on a true-colour one.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, bool forceBackground);
unsigned RealizePalette(HDC dc);

// Copies with a raster operation, computed bitwise on the destination's pixel values after
// the source has been brought to the destination's format:
//   monochrome source -> colour: 0 bits take the destination DC's text colour, 1 bits its
//     background colour;
//   colour source -> 1 bit: pixels equal to the source DC's background colour become 1,
//     all others 0;
//   indexed source -> 32 bits: through the source's colour table;
//   any colour -> 8 bits: the nearest entry of the destination's table (indices are kept
//     when both tables are the same).
// A 1-bit bitmap whose table is not black then white counts as a colour source.
// StretchBlt scales by the destination DC's stretch mode when shrinking (COLORONCOLOR drops
// rows and columns, WHITEONBLACK ORs and BLACKONWHITE ANDs the pixels that meet in one
// destination pixel, HALFTONE averages them) and repeats pixels when enlarging. A negative
// width or height mirrors: the rectangle then runs from x + width to x. Source pixels outside
// the source's surface leave their destination pixels alone.
bool BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
bool StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop);
bool PatBlt(HDC dest, int x, int y, int width, int height, DWORD rop);  // no source allowed
int FillRect(HDC dc, const TRect& rect, HBRUSH brush);

int SetStretchBltMode(HDC dc, int mode);  // returns the previous mode
int GetStretchBltMode(HDC dc);
// Describes the DC's device, not the bitmap selected into it: every DC here is on the screen
// device, so a memory DC holding a monochrome bitmap still reports the screen's depth.
int GetDeviceCaps(HDC dc, int index);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF GetBkColor(HDC dc);
bool SetBrushOrgEx(HDC dc, int x, int y, TPoint* previous);
bool GetBrushOrgEx(HDC dc, TPoint* origin);
// Moves the DC's origin: drawing at (0, 0) lands at (x, y) of the surface.
bool SetViewportOrgEx(HDC dc, int x, int y, TPoint* previous);
bool GetViewportOrgEx(HDC dc, TPoint* origin);
// Clipping, given in logical coordinates and kept in device ones (moving the origin later
// does not move it); SelectClipRect(dc, nullptr) removes it. Both return NULLREGION or
// SIMPLEREGION.
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int SelectClipRect(HDC dc, const TRect* rect);
bool GetClipBox(HDC dc, TRect* rect);
int SaveDC(HDC dc);           // saves origin, clip, colours, modes and selections
bool RestoreDC(HDC dc, int savedIndex);  // -1 = the last saved state
COLORREF GetPixel(HDC dc, int x, int y);               // CLR_INVALID outside the clip or surface
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);  // the colour actually set
TSurface* SurfaceOfDC(HDC dc);  // the surface the DC draws into, or null
