/*
 * Builds the errors shared by both ways of confined writing and splits member paths into the parts
 * they walk through.
 */
#include "tools/corvessa-pak/ConfinedPlace.h"

#include "platform/files/HostPath.h"

namespace corvessa_pak {

Exception DestinationError() { return Exception("Unable to create destination path"); }

EFCreateError LinkError(const std::string& shown, const std::filesystem::path& link)
{
    return EFCreateError("Cannot create file " + shown + ": " + SystemPath(link) + " is a symbolic link");
}

std::vector<std::string> PathParts(const std::string& path)
{
    std::vector<std::string> parts;
    std::string part;
    // The added separator ends the last part like the others: "a\.\b//c" gives a, b and c.
    for (const char c : path + "\\") {
        if (c != '\\' && c != '/') {
            part += c;
            continue;
        }
        if (!part.empty() && part != ".") parts.push_back(part);
        part.clear();
    }
    return parts;
}

}  // namespace corvessa_pak
