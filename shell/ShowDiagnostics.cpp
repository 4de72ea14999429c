/*
 * Turns a failed start of the show into one line of text and passes it to a replaceable callback.
 * SayNoShow and SayNoSlideList choose the wording, and Say adds the path and sends the line to
 * whatever SayShowTroubleTo stored last.
 */
#include "shell/ShowDiagnostics.h"

#include <utility>

#include "archive/ShownText.h"
#include "platform/core/Exception.h"
#include "platform/files/FileFunctions.h"
#include "platform/files/HostPath.h"
#include "platform/files/HostReason.h"

namespace {

// Kept inside a function so that it is constructed at first use, whatever the order in which
// globals start.
std::function<void(const std::string&)>& Sayer()
{
    static std::function<void(const std::string&)> say;
    return say;
}

void Say(const std::string& what, const std::string& path, const std::string& found)
{
    if (!Sayer()) return;
    // Control characters are escaped, so a line break in a path cannot split the message.
    const std::string place = ZLIBArchive::EscapeControls(HostPath(path).string());
    Sayer()("corvessa: " + what + " (" + place + ": " + found + ")");
}

}  // namespace

void SayShowTroubleTo(std::function<void(const std::string& line)> say) { Sayer() = std::move(say); }

void SayNoShow(const std::string& archivePath, const std::exception& error)
{
    // Tested first, so that a missing archive or a folder in its place is named as such, whatever
    // the error says.
    if (!FileExists(archivePath)) {
        Say("no show beside the program", archivePath, DirectoryExists(archivePath) ? "a folder" : "no such file");
        return;
    }
    const auto* known = dynamic_cast<const Exception*>(&error);
    std::string found = ZLIBArchive::EscapeControls(known ? known->Message() : error.what());
    // The host's reason is added when there is one; otherwise the message stands alone.
    if (const std::string reason = HostReason(error); !reason.empty()) found += ": " + reason;
    Say("the show beside the program cannot be unpacked", archivePath, found);
}

void SayNoSlideList(const std::string& listPath) { Say("the show has no slide list", listPath, "no such file"); }
