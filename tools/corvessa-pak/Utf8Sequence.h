#pragma once
// Host file names are UTF-8 by convention only; what the tool prints keeps the well-formed
// characters and treats every other byte on its own.
#include <string>

namespace corvessa_pak {

// The length of the well-formed UTF-8 character of two to four bytes at text[at], with its
// code point stored in point; 0 when the bytes there are not one.
size_t Utf8SequenceLength(const std::string& text, size_t at, char32_t& point);

}  // namespace corvessa_pak
