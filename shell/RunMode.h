#pragma once
// Which window the program opens, decided by its first argument alone.
#include <string>
#include <vector>

enum class TRunMode { None, Saver, Configure };

// args are the arguments after the program's name, split as the command line is split.
TRunMode RunModeFor(const std::vector<std::string>& args);
