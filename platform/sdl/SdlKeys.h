#pragma once
#include <cstdint>

// Windows' virtual-key code for an SDL key, or 0 when it has none.
uint16_t VirtualKeyOf(int sdlKeycode);
// The character a key-down produces by itself (Enter, Escape, Backspace, Tab, Ctrl+letter),
// which text input does not report; 0 for none.
uint8_t ControlCharOf(int sdlKeycode, bool ctrl);
// The Windows-1252 byte for a Unicode code point, or 0 when the code page lacks it.
uint8_t UnicodeTo1252(char32_t codePoint);
