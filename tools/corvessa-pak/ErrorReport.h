#pragma once
// The line corvessa-pak prints for an error: its message, then, when the host's own error
// caused it (a full disk, a read-only folder), the host's reason, as in
// "File (2) is corrupt: no space left on device". The component keeps its message as it is
// and nests the cause; the reason is found wherever it lies in that chain.
#include <exception>
#include <string>

#include "platform/files/FileStream.h"

namespace corvessa_pak {

std::string ErrorReport(const std::exception& error);

// message with the paths in the system's form that the platform's files put into their
// messages ("Cannot open file z:\home\ann\x.jpg") given as this system's paths
// ("/home/ann/x.jpg"): such a path runs from its drive letter to the end of the message or
// to the first ": " after it.
std::string HostPathsIn(const std::string& message);

// The host's reason for an error number as it reads after a colon: "no space left on device".
std::string SystemReason(int error);

}  // namespace corvessa_pak
