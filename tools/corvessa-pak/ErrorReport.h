#pragma once
// The line corvessa-pak prints for an error: its message, then, when the host's own error
// caused it (a full disk, a read-only folder), the host's reason, as in
// "File (2) is corrupt: no space left on device". The component keeps its message as it is
// and nests the cause; the reason is found wherever it lies in that chain.
#include <exception>
#include <string>

namespace corvessa_pak {

std::string ErrorReport(const std::exception& error);

}  // namespace corvessa_pak
