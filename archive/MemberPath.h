#pragma once
// Where a member lands when it is extracted, judged on the path text as the system's file
// functions resolve it: "\" and "/" both separate, empty and "." components vanish, ".."
// takes away the component before it and never climbs above a drive or root, and a drive
// letter is the same in either case. Other components are compared byte for byte: on the
// host, two names that differ in case alone can be two folders. A ":" anywhere but after a
// leading drive letter is a stream name or a drive-relative path ("c:x"), which the host
// would not resolve as written, so no such path counts as inside anything.
#include <string>

namespace ZLIBArchive {

// True when a component of name, between "\" or "/" or at either end, is "..".
bool ClimbsOut(const std::string& name);

// True when path names an entry strictly below folder. A relative path is taken from the
// same unknown current folder as a relative folder; one that climbs above it is not inside.
bool LandsInside(const std::string& path, const std::string& folder);

// True when a member with this stored path ("" when paths are not used) and name lands
// strictly inside destDir: ExtractAll appends the path to destDir directly and the name after
// a "\", so the text of destDir and path may run together ("c:\base\." and ".\x" make
// "c:\base\..\x"). A ".." component of path or name is refused even when it would come back
// inside.
bool MemberLandsInside(const std::string& destDir, const std::string& memberPath, const std::string& memberName);

}  // namespace ZLIBArchive
