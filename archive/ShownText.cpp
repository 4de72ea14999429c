/*
 * Copies text byte by byte, putting a four-character escape in place of each control byte.
 */
#include "archive/ShownText.h"

namespace ZLIBArchive {

namespace {

bool IsControl(unsigned char c)
{
    switch (c) {
    case 0x7F:
    case 0x81:
    case 0x8D:
    case 0x8F:
    case 0x90:
    case 0x9D: return true;
    default: return c < 0x20;
    }
}

}  // namespace

std::string EscapeControls(const std::string& text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    for (const char ch : text) {
        // Where char is signed, 0x81 would be negative and index before Hex; unsigned, it gives
        // the digits 8 and 1.
        const auto c = static_cast<unsigned char>(ch);
        if (IsControl(c))
            shown += {'\\', 'x', Hex[c >> 4], Hex[c & 0xF]};
        else
            shown += ch;
    }
    return shown;
}

}  // namespace ZLIBArchive
