#pragma once
// What extract's confined writing says and how it reads a member's place, on every host.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Exception.h"

namespace corvessa_pak {

// The reader's own message for a folder it cannot make.
Exception DestinationError();
// A member whose place, or one of whose folders, is a link at host.
EFCreateError LinkError(const std::string& shown, const std::filesystem::path& link);
// The components of a path below the destination, as the system's paths separate them;
// those that name the folder itself drop out (".." never reaches here: see MemberLandsInside).
std::vector<std::string> PathParts(const std::string& path);

}  // namespace corvessa_pak
