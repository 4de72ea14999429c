#pragma once
// The saver's fonts draw bytes of the Windows-1252 code page, and host file names are UTF-8:
// a name drawn on the contact sheet is turned into the code page first, so that "Été.jpg"
// shows as such rather than as "Ã‰tÃ©.jpg".
#include <string>

namespace corvessa_pak {

// Each well-formed UTF-8 character as its Windows-1252 byte, or "?" where the code page has
// none; every other byte as it is (a name that is not UTF-8 may well be in the code page).
std::string CodePage1252Text(const std::string& utf8);

}  // namespace corvessa_pak
