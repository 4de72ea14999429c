#pragma once
// PNG files written by the system's Windows Imaging Component (the Windows build's PNG
// writer, where Linux uses libpng).
#include <cstdint>
#include <string>

// rgba: width x height pixels of four bytes, red, green, blue, alpha, rows top-down and
// packed. EWriteError("Cannot write <path>") when the file cannot be made.
void WritePngWithWic(const std::string& hostPath, int width, int height, const uint8_t* rgba);
