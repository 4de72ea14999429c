#pragma once
// libjpeg's decompression of one file held in memory: its fatal errors raised as exceptions,
// its warnings ignored, and the true-colour output every decode of ours asks for.
#include <csetjmp>
#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE
#include <string>

#include <jpeglib.h>

class TJpegDecompressor {
public:
    // Reads the file's header: EInvalidGraphic("JPEG error #<n>"), n being libjpeg's message
    // number, when libjpeg refuses it. bytes must outlive the decompressor.
    explicit TJpegDecompressor(const std::string& bytes);
    ~TJpegDecompressor();
    TJpegDecompressor(const TJpegDecompressor&) = delete;
    TJpegDecompressor& operator=(const TJpegDecompressor&) = delete;

    jpeg_decompress_struct& Info() { return FInfo; }

    // Runs step, which calls libjpeg, and turns a fatal libjpeg error into an exception.
    // libjpeg reaches fatal errors through error_exit, which must not return; it jumps back
    // to this frame. Everything between belongs to libjpeg or to steps that hold no objects
    // with destructors, so nothing is skipped that needed cleaning up.
    template <class TStep>
    void Run(const TStep& step)
    {
        if (setjmp(FErrors.Jump) == 0) {
            step();
            return;
        }
        Raise();
    }

    // CMYK, Adobe's YCCK included: converted to RGB row by row (StoreRow), as libjpeg's
    // colour quantiser cannot take four components.
    bool Cmyk() const;
    // Asks for 32-bit pixels (CMYK ones from a CMYK file) at full size.
    void OutputTrueColour();
    // count pixels of a row libjpeg decoded for OutputTrueColour as surface pixels 0x00RRGGBB;
    // decoded and pixels may be the same row.
    void StoreRow(const JSAMPLE* decoded, uint32_t* pixels, int count) const;
    // What libjpeg holds besides the output picture: the coefficients of a multi-scan file and
    // the full-picture buffer of the two-pass quantiser.
    uint64_t WorkspaceBytes(bool quantize);

private:
    struct TErrorManager {
        jpeg_error_mgr Public;  // first: libjpeg sees only this part
        std::jmp_buf Jump;
        bool TooManyScans = false;
    };
    static void ErrorExit(j_common_ptr info);
    static void CountScans(j_common_ptr info);
    [[noreturn]] void Raise() const;

    jpeg_decompress_struct FInfo{};
    TErrorManager FErrors{};
    jpeg_progress_mgr FProgress{};
};
