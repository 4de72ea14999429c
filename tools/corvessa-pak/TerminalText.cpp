#include "tools/corvessa-pak/TerminalText.h"

#include <cstdint>

namespace corvessa_pak {

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 character at text[at] whose code point lies above
// U+009F, or 0 when there is none.
size_t PrintableUtf8Length(const std::string& text, size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length;
    char32_t point;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, point = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[at + i]);
        if (!IsContinuation(c)) return 0;
        point = point << 6 | (c & 0x3F);
    }
    static constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < Least[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
    return point > 0x9F ? length : 0;
}

bool IsControl(unsigned char c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

std::string TerminalText(const std::string& bytes)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(bytes.size());
    for (size_t at = 0; at < bytes.size();) {
        if (const size_t length = PrintableUtf8Length(bytes, at)) {
            shown.append(bytes, at, length);
            at += length;
            continue;
        }
        const auto c = static_cast<unsigned char>(bytes[at++]);
        // The lead byte of an encoded C1 control goes too, so that no half of one is left.
        const bool c1Lead = c == 0xC2 && at < bytes.size() && static_cast<unsigned char>(bytes[at]) >= 0x80 &&
                            static_cast<unsigned char>(bytes[at]) <= 0x9F;
        if (IsControl(c) || c1Lead)
            shown += {'\\', 'x', Hex[c >> 4], Hex[c & 0xF]};
        else
            shown += static_cast<char>(c);
    }
    return shown;
}

}  // namespace corvessa_pak
