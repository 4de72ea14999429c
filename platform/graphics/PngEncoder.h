#pragma once
// PNG files of 8-bit channels, written by libpng on Linux and by the Windows Imaging
// Component on Windows.
#include <cstdint>
#include <string>

// pixels: width x height pixels, rows top-down and packed, of four bytes (red, green, blue,
// alpha) when alpha is set, else of three (red, green, blue). EWriteError("Cannot write
// <path>") when the file cannot be made or written.
void WritePngFile(const std::string& hostPath, int width, int height, const uint8_t* pixels, bool alpha);
