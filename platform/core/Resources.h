#pragma once
// Files compiled into the program (stored layouts and their pictures), found by name.
//
// cmake/EmbedFile.cmake generates one source per file whose static initialiser registers
// the bytes, so registration runs before main and in no particular order; lookups are
// valid from main on. Names compare without regard to ASCII letter case. The bytes are
// never copied: they live in the program image for its whole run.
#include <optional>
#include <string_view>

// Returns false, keeping the first, when a resource of that name is already registered.
bool RegisterResource(const char* name, std::string_view bytes);
std::optional<std::string_view> FindResource(std::string_view name);
