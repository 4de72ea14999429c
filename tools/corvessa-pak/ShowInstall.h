#pragma once
// install: a show made a screen saver of its own. The saver shows the archive named after its
// own file beside that file, so the show is laid, under the name chosen, beside a copy of the
// saver of that name, in the user's data folder:
//   $XDG_DATA_HOME/corvessa/shows/NAME       the saver (~/.local/share/... without the variable)
//   $XDG_DATA_HOME/corvessa/shows/NAME.pak   the show
//   $XDG_DATA_HOME/corvessa/shows/NAME.xml   XScreenSaver's description of it
// It joins XScreenSaver's list of savers (~/.xscreensaver, see XScreenSaverList.h), and its
// description goes where XScreenSaver's settings read them
// ($CORVESSA_XSCREENSAVER_CONFIG, default /usr/share/xscreensaver/config/NAME.xml) when the
// user may write there; otherwise the lines to do so are printed. Installing again changes
// nothing that is the same already; uninstall takes all of it away again.
#include <ostream>
#include <string>

namespace corvessa_pak {

// name: "" for the show's file name without its extension.
void InstallShow(const std::string& show, const std::string& name, std::ostream& out);
void UninstallShow(const std::string& name, std::ostream& out);

}  // namespace corvessa_pak
