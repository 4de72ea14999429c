#pragma once
// Windows' own words for one of its error codes, without the closing full stop and line end:
// "The system cannot find the file specified". Windows only.
#include <string>

std::string SystemMessage(unsigned long error);
