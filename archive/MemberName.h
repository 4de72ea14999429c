#pragma once
#include <string>

namespace ZLIBArchive {

// True when a component of name, between "\" or "/" or at either end, is "..": a member so
// named would land outside the folder it is extracted into.
bool ClimbsOut(const std::string& name);

}  // namespace ZLIBArchive
