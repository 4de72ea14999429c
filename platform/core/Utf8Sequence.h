#pragma once
// UTF-8 as the host hands it out: file names (UTF-8 by convention only) and typed text.
// Readers keep the well-formed characters and treat every other byte on its own.
#include <string>

// The length of the well-formed UTF-8 character of two to four bytes at text[at], with its
// code point stored in point; 0 when the bytes there are not one.
size_t Utf8SequenceLength(const std::string& text, size_t at, char32_t& point);
