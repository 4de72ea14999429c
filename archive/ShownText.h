#pragma once
// Text that quotes bytes from outside (member names and paths from an archive, file names)
// goes into messages and event texts with its control bytes written as "\x" and two
// lower-case hex digits, so that no message box or terminal receives them raw.
//
// The system's text is Windows-1252: C0 controls (0x00-0x1F) and DEL (0x7F) are escaped, and
// of 0x80-0x9F only the five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D), which the system turns into C1 controls. The others there are printable characters
// of the code page (the euro sign, quotes, dashes) and stay, as do 0xA0-0xFF. "\" itself is
// not escaped, so that ordinary paths read as before.
#include <string>

namespace ZLIBArchive {

std::string EscapeControls(const std::string& text);

}  // namespace ZLIBArchive
