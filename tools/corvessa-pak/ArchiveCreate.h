#pragma once
// create: an archive of the files given, or a show made of a folder of pictures (--show).
// Before anything is written, every picture is laid in a cache folder of the saver's and
// loaded there by the saver's own parts; for a show whose list the tool writes, a picture
// the saver could not put up is left out, and otherwise each slide that fails gets a
// warning. Warnings go to err.
#include <ostream>

#include "tools/corvessa-pak/PakCommandLine.h"

namespace corvessa_pak {

// Returns the exit status: 0, or 1 when --strict refuses a show (nothing is written then).
// Raises Exception with the message the user sees when the archive cannot be made.
int CreateArchive(const TPakCommandLine& line, std::ostream& err);

}  // namespace corvessa_pak
