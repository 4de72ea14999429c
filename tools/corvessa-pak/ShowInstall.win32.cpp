#include "tools/corvessa-pak/ShowInstall.h"

#include "platform/core/Exception.h"

// install lays a show for XScreenSaver, which Windows does not have; there the installer
// makes corvessa.scr the screen saver, and a show lies beside it under its name.

namespace corvessa_pak {

namespace {

[[noreturn]] void NotHere()
{
    throw Exception("install and uninstall lay a show for XScreenSaver on Linux; on Windows, lay the show beside "
                    "corvessa.scr under the program's name");
}

}  // namespace

void InstallShow(const std::string&, const std::string&, std::ostream&) { NotHere(); }

void UninstallShow(const std::string&, std::ostream&) { NotHere(); }

}  // namespace corvessa_pak
