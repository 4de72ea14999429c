/*
 * Looks for a ".." component by comparing whole pieces between separators, so "a\..\b" is caught
 * and "a..b" is not.
 */
#include "archive/MemberName.h"

namespace ZLIBArchive {

bool ClimbsOut(const std::string& name)
{
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("\\/", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace ZLIBArchive
