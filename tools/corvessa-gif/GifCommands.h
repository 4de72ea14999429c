#pragma once
// corvessa-gif's commands, apart from the program's entry so the tests can run them.
#include <ostream>
#include <string>
#include <vector>

namespace corvessa_gif {

// Runs the command line args (without the program's name) and returns the exit status:
// 0 done, 1 the picture did not load, a file could not be written or the window could not
// be shown, 2 wrong command line. play needs a display backend, which the caller chooses.
int RunGifCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace corvessa_gif
