#pragma once
// The system's text is bytes in the Windows-1252 code page; glyph lookup needs Unicode.
#include <cstdint>

// The Unicode code point a Windows-1252 byte stands for. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 control of the same value, as
// Windows converts them, so they draw as a missing glyph.
char32_t CodePage1252ToUnicode(uint8_t byte);
