#pragma once
// Assembles Windows metafiles (WMF, placeable or not) and enhanced metafiles (EMF) record by
// record.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Types.h"
#include "platform/graphics/Color.h"
#include "tests/platform/graphics/BmpBuilder.h"

namespace graphics_test {

using graphics_test::TBytes;

// ---- WMF: records of u32 size in words, u16 function, 16-bit parameters ----

struct TWmfRecord {
    uint16_t Function;
    std::vector<uint16_t> Params;
};

constexpr uint16_t ColorLow(uint32_t rgb) { return static_cast<uint16_t>((rgb >> 16 & 0xFF) | (rgb >> 8 & 0xFF) << 8); }
constexpr uint16_t ColorHigh(uint32_t rgb) { return static_cast<uint16_t>(rgb & 0xFF); }
inline uint16_t W(int v) { return static_cast<uint16_t>(static_cast<int16_t>(v)); }

inline TWmfRecord WmfMapMode(int mode) { return {0x0103, {W(mode)}}; }
inline TWmfRecord WmfWindowOrg(int x, int y) { return {0x020B, {W(y), W(x)}}; }
inline TWmfRecord WmfWindowExt(int width, int height) { return {0x020C, {W(height), W(width)}}; }
// Solid brush: style, COLORREF (red, green, blue, 0), hatch.
inline TWmfRecord WmfBrush(uint32_t rgb) { return {0x02FC, {0, ColorLow(rgb), ColorHigh(rgb), 0}}; }
// Pen of style PS_NULL: style, width (x, y), COLORREF.
inline TWmfRecord WmfNullPen() { return {0x02FA, {5, 0, 0, 0, 0}}; }
inline TWmfRecord WmfSelect(int index) { return {0x012D, {W(index)}}; }
inline TWmfRecord WmfRectangle(int left, int top, int right, int bottom) { return {0x041B, {W(bottom), W(right), W(top), W(left)}}; }
inline TWmfRecord WmfTextOut(int x, int y, const std::string& text)
{
    TWmfRecord record{0x0521, {W(static_cast<int>(text.size()))}};
    for (size_t i = 0; i < text.size(); i += 2)
        record.Params.push_back(static_cast<uint16_t>(static_cast<uint8_t>(text[i]) |
                                                      (i + 1 < text.size() ? static_cast<uint8_t>(text[i + 1]) : 0) << 8));
    record.Params.push_back(W(y));
    record.Params.push_back(W(x));
    return record;
}

struct TPlaceable {
    int Left, Top, Right, Bottom, UnitsPerInch;
};

inline std::string Wmf(const std::vector<TWmfRecord>& records, std::optional<TPlaceable> placeable = std::nullopt)
{
    TBytes body;
    uint32_t largest = 3;
    for (const TWmfRecord& r : records) {
        const auto words = static_cast<uint32_t>(3 + r.Params.size());
        largest = std::max(largest, words);
        body.U32(words).U16(r.Function);
        for (uint16_t p : r.Params) body.U16(p);
    }
    body.U32(3).U16(0);  // the end record
    TBytes b;
    if (placeable) {
        TBytes head;
        head.U32(0x9AC6CDD7)                                  // key
            .U16(0)                                           // handle
            .U16(W(placeable->Left)).U16(W(placeable->Top))   // bounding box
            .U16(W(placeable->Right)).U16(W(placeable->Bottom))
            .U16(static_cast<uint32_t>(placeable->UnitsPerInch))  // logical units per inch
            .U32(0);                                          // reserved
        uint16_t checksum = 0;
        for (size_t i = 0; i < 20; i += 2)
            checksum ^= static_cast<uint16_t>(static_cast<uint8_t>(head.Data()[i]) | static_cast<uint8_t>(head.Data()[i + 1]) << 8);
        b.Text(head.Data()).U16(checksum);
    }
    b.U16(1)                                                // type: in memory
        .U16(9)                                             // header size in words
        .U16(0x0300)                                        // version
        .U32(static_cast<uint32_t>(9 + body.Size() / 2))    // file size in words
        .U16(2)                                             // objects
        .U32(largest)                                       // largest record in words
        .U16(0);                                            // unused
    return b.Text(body.Data()).Data();
}

// A red rectangle drawn without an outline.
inline std::vector<TWmfRecord> WmfRedRectangle(int left, int top, int right, int bottom)
{
    return {WmfBrush(0xFF0000), WmfSelect(0), WmfNullPen(), WmfSelect(1), WmfRectangle(left, top, right, bottom)};
}

inline std::vector<TWmfRecord> Then(std::vector<TWmfRecord> first, const std::vector<TWmfRecord>& next)
{
    first.insert(first.end(), next.begin(), next.end());
    return first;
}

// ---- EMF: records of u32 type, u32 size in bytes, then their data ----

struct TEmfRecord {
    uint32_t Type;
    std::vector<uint32_t> Data;
};

struct TEmfHeader {
    int Bounds[4];      // device pixels, inclusive
    int Frame[4];       // 0.01 mm
    int Device[2];      // recording device, pixels
    int Millimetres[2]; // recording device, mm
};

// A 96-dpi screen of 1920 x 1080 pixels: 508 x 285.75 mm, given as 508 x 286.
constexpr TEmfHeader Screen96{{10, 10, 89, 39}, {0, 0, 2646, 1323}, {1920, 1080}, {508, 286}};

inline uint32_t U(int v) { return static_cast<uint32_t>(v); }
inline TEmfRecord EmfBrush(int handle, COLORREF color) { return {39, {U(handle), 0, color, 0}}; }
inline TEmfRecord EmfSelect(uint32_t handle) { return {37, {handle}}; }
constexpr uint32_t NULL_PEN = 0x80000008;
inline TEmfRecord EmfRectangle(int left, int top, int right, int bottom) { return {43, {U(left), U(top), U(right), U(bottom)}}; }
inline TEmfRecord EmfSetMapMode(int mode) { return {17, {U(mode)}}; }
inline TEmfRecord EmfWindowExt(int cx, int cy) { return {9, {U(cx), U(cy)}}; }
inline TEmfRecord EmfViewportExt(int cx, int cy) { return {11, {U(cx), U(cy)}}; }

inline std::string Emf(const TEmfHeader& h, std::vector<TEmfRecord> records)
{
    records.push_back({14, {0, 16, 20}});  // end: palette entries, their offset, this record's size
    TBytes body;
    for (const TEmfRecord& r : records) {
        body.U32(r.Type).U32(static_cast<uint32_t>(8 + 4 * r.Data.size()));
        for (uint32_t v : r.Data) body.U32(v);
    }
    TBytes b;
    b.U32(1).U32(88);                                                      // header record, 88 bytes
    for (int v : h.Bounds) b.U32(U(v));                                   // bounds
    for (int v : h.Frame) b.U32(U(v));                                    // frame
    b.U32(0x464D4520)                                                      // " EMF"
        .U32(0x10000)                                                      // version
        .U32(static_cast<uint32_t>(88 + body.Size()))                      // file size
        .U32(static_cast<uint32_t>(1 + records.size()))                    // records
        .U16(2).U16(0)                                                     // handles, reserved
        .U32(0).U32(0)                                                     // description length, offset
        .U32(0)                                                            // palette entries
        .U32(U(h.Device[0])).U32(U(h.Device[1]))                           // device, pixels
        .U32(U(h.Millimetres[0])).U32(U(h.Millimetres[1]));                // device, mm
    return b.Text(body.Data()).Data();
}

inline std::vector<TEmfRecord> EmfRedRectangle(int left, int top, int right, int bottom)
{
    return {EmfBrush(1, RGB(255, 0, 0)), EmfSelect(1), EmfSelect(NULL_PEN), EmfRectangle(left, top, right, bottom)};
}

inline std::vector<TEmfRecord> Then(std::vector<TEmfRecord> first, const std::vector<TEmfRecord>& next)
{
    first.insert(first.end(), next.begin(), next.end());
    return first;
}

}  // namespace graphics_test
