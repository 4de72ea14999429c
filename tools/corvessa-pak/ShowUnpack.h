#pragma once
// The first thing the saver does with its show, done the same way: the cache folder made and
// the archive beside the program unpacked into it, by the saver's own reader. Runs inside a
// TSaverSession, whose cache folder starts empty.
#include <string>
#include <vector>

namespace corvessa_pak {

class TProgressBar;

// The members' names in archive order. Raises the reader's Exception when the saver would
// end at once.
std::vector<std::string> UnpackShow(TProgressBar& bar);

}  // namespace corvessa_pak
