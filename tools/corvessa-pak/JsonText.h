#pragma once
// Byte strings as JSON string literals. Names in archives are bytes, not always UTF-8, and
// JSON must be: well-formed UTF-8 passes as it is, and every other byte, like every control
// character, is written as \u00XX with the byte's value, so that a reader gets valid JSON
// that shows Latin-1 bytes as their own characters.
#include <string>

namespace corvessa_pak {

std::string JsonString(const std::string& bytes);  // with the quotes

}  // namespace corvessa_pak
