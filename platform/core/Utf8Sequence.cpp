/*
 * Decodes one multi-byte character and rejects malformed input, leaving point untouched when it
 * returns 0.
 */
#include "platform/core/Utf8Sequence.h"

size_t Utf8SequenceLength(const std::string& text, size_t at, char32_t& point)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length;
    char32_t value;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, value = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, value = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, value = lead & 0x07;
    else
        return 0;
    // A character cut off by the end of the text is refused before its missing bytes are read.
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[at + i]);
        if ((c & 0xC0) != 0x80) return 0;
        // Each further byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = value << 6 | (c & 0x3F);
    }
    // Overlong forms, surrogates and points past Unicode's last are not characters.
    static constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
    // Least is indexed by length, so E0 80 80, whose value is 0, fails against 0x800.
    if (value < Least[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    point = value;
    return length;
}
