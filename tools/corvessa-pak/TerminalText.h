#pragma once
// What corvessa-pak prints goes to a terminal, where control characters are commands: C0
// (0x00-0x1F) and DEL, and the C1 controls (U+0080-U+009F), which 8-bit terminals obey as
// raw bytes 0x80-0x9F and UTF-8 terminals as the pairs 0xC2 0x80-0x9F. Each such byte is
// written as "\x" and two lower-case hex digits. Host file names are UTF-8, so a byte in
// 0x80-0x9F that continues a well-formed UTF-8 character of U+00A0 or above stays, and so
// does every other byte: lone bytes of 0xA0-0xFF are printable or harmless on both kinds.
// Escaping twice changes nothing, so text the component has escaped already may pass again.
#include <string>

namespace corvessa_pak {

std::string TerminalText(const std::string& bytes);

}  // namespace corvessa_pak
