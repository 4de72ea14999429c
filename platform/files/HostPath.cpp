#include "platform/files/HostPath.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <utility>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <system_error>
#include <vector>

#include "platform/core/Convert.h"
#include "platform/core/Exception.h"

namespace fs = std::filesystem;

namespace {

struct ParsedPath {
    std::string root;  // an existing host folder
    std::vector<std::string> components;  // "." and ".." already resolved
};

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char DriveLetter(const std::string& path)
{
    if (path.size() < 2 || path[1] != ':') return 0;
    const char c = path[0];
    if (c >= 'a' && c <= 'z') return c;
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c + 32);
    return 0;
}

// Appends the components of text to into, resolving "." and ".." as it goes.
void AppendComponents(const std::string& text, std::vector<std::string>& into)
{
    size_t i = 0;
    while (i < text.size()) {
        size_t end = i;
        while (end < text.size() && !IsSeparator(text[end])) ++end;
        const std::string component = text.substr(i, end - i);
        if (component == "..") {
            if (!into.empty()) into.pop_back();
        } else if (!component.empty() && component != ".") {
            into.push_back(component);
        }
        i = end + 1;
    }
}

std::string HostCurrentDir()
{
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    return ec ? std::string("/") : cwd.string();
}

ParsedPath Parse(const std::string& systemPath)
{
    ParsedPath parsed{"/", {}};
    if (const char drive = DriveLetter(systemPath)) {
        parsed.root = DriveRoot(drive).string();
        AppendComponents(systemPath.substr(2), parsed.components);
        return parsed;
    }
    if (systemPath.empty() || !IsSeparator(systemPath[0])) AppendComponents(HostCurrentDir(), parsed.components);
    AppendComponents(systemPath, parsed.components);
    return parsed;
}

std::string Join(const std::string& folder, const std::string& name)
{
    return !folder.empty() && folder.back() == '/' ? folder + name : folder + '/' + name;
}

// Whether path names an entry, a link itself counting as one; st is what lstat says of it.
bool EntryExists(const std::string& path, struct stat& st) { return ::lstat(path.c_str(), &st) == 0; }

bool EntryExists(const std::string& path)
{
    struct stat st;
    return EntryExists(path, st);
}

// The names of one folder by their upper-case spelling, valid while the folder is the same
// and unchanged since it was read (or changed only by creations this process noted).
struct FolderIndex {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    std::unordered_map<std::string, std::string> names;  // the first in byte order wins
};

struct FolderIndexCache {
    std::mutex lock;
    std::unordered_map<std::string, FolderIndex> folders;
};

FolderIndexCache& IndexCache()
{
    static FolderIndexCache cache;
    return cache;
}

bool SameState(const FolderIndex& index, const struct stat& st)
{
    return index.device == st.st_dev && index.inode == st.st_ino && index.modified.tv_sec == st.st_mtim.tv_sec &&
           index.modified.tv_nsec == st.st_mtim.tv_nsec;
}

void Remember(FolderIndex& index, const struct stat& st)
{
    index.device = st.st_dev;
    index.inode = st.st_ino;
    index.modified = st.st_mtim;
}

void AddName(FolderIndex& index, std::string name)
{
    auto [it, inserted] = index.names.try_emplace(UpperCase(name), name);
    if (!inserted && name < it->second) it->second = std::move(name);
}

// The entry of folder whose name equals name without regard to ASCII case; the first in
// byte order when there are several. Reading a folder costs as much as it holds, so each
// folder's names are indexed once and read again only when the folder changed behind us.
// known, when given, is what stat said of folder a moment ago.
std::optional<std::string> FindIgnoringCase(const std::string& folder, const std::string& name,
                                            const struct stat* known = nullptr)
{
    struct stat st;
    if (known)
        st = *known;
    else if (::stat(folder.c_str(), &st) != 0)
        return std::nullopt;
    if (!S_ISDIR(st.st_mode)) return std::nullopt;
    auto& cache = IndexCache();
    std::lock_guard guard(cache.lock);
    if (cache.folders.size() > 256) cache.folders.clear();
    FolderIndex& index = cache.folders[folder];
    if (!SameState(index, st)) {
        index.names.clear();
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            AddName(index, it->path().filename().string());
        Remember(index, st);
    }
    auto it = index.names.find(UpperCase(name));
    if (it == index.names.end()) return std::nullopt;
    return it->second;
}

// The entry name of a folder whose index is at hand and current: its place, as written or
// in the spelling the folder has, found with one look at the folder instead of one at the
// entry. Nothing when the folder has no index or changed since it was read.
std::optional<std::string> FindInIndexedFolder(const std::string& folder, const std::string& name)
{
    auto& cache = IndexCache();
    {
        std::lock_guard guard(cache.lock);
        if (!cache.folders.contains(folder)) return std::nullopt;
    }
    struct stat st;
    if (!EntryExists(folder, st) || !S_ISDIR(st.st_mode)) return std::nullopt;
    std::optional<std::string> spelling;
    {
        std::lock_guard guard(cache.lock);
        auto it = cache.folders.find(folder);
        if (it == cache.folders.end() || !SameState(it->second, st)) return std::nullopt;
        if (auto match = it->second.names.find(UpperCase(name)); match != it->second.names.end())
            spelling = match->second;
    }
    const std::string asWritten = Join(folder, name);
    // Missing paths are given as written, like those that are there as written.
    if (!spelling || *spelling == name) return asWritten;
    // Another spelling sorts first; the name as written wins when it is there too.
    return EntryExists(asWritten) ? asWritten : Join(folder, *spelling);
}

std::string JoinFirst(const ParsedPath& parsed, size_t count)
{
    std::string path = parsed.root;
    for (size_t i = 0; i < count; ++i) path = Join(path, parsed.components[i]);
    return path;
}

fs::path Locate(const ParsedPath& parsed)
{
    const std::vector<std::string>& components = parsed.components;
    const size_t count = components.size();
    // Most paths exist as written, or all but their last component does (a file about to be
    // made). A path that can be reached as written has every leading part as written, so one
    // look-up then stands for a look-up of each part.
    std::string current = parsed.root;
    size_t first = 0;
    // The parent as written, when it is a folder and not a link: lstat then said what stat
    // would, and the folder's index is checked against that instead of asking again.
    std::optional<struct stat> parentState;
    if (count > 0) {
        std::string parent = JoinFirst(parsed, count - 1);
        if (count > 1)
            if (auto found = FindInIndexedFolder(parent, components.back())) return fs::path(*found);
        const std::string whole = Join(parent, components.back());
        if (EntryExists(whole)) return fs::path(whole);
        struct stat st;
        if (count > 1 && EntryExists(parent, st)) {
            current = std::move(parent);
            first = count - 1;
            if (S_ISDIR(st.st_mode)) parentState = st;
        }
    }
    // From here on the whole path as written is known to be missing.
    bool found = true;
    bool asWritten = true;  // current is the path as written so far
    for (size_t i = first; i < count; ++i) {
        const std::string& component = components[i];
        std::string exact = Join(current, component);
        if (found && ((asWritten && i + 1 == count) || !EntryExists(exact))) {
            const struct stat* known = i == first && parentState ? &*parentState : nullptr;
            if (auto match = FindIgnoringCase(current, component, known)) {
                current = Join(current, *match);
                asWritten = asWritten && *match == component;
                continue;
            }
            found = false;
        }
        current = std::move(exact);
    }
    return fs::path(current);
}

std::mutex& DrivesFolderMutex()
{
    static std::mutex mutex;
    return mutex;
}

fs::path& DrivesFolderSet()
{
    static fs::path folder;
    return folder;
}

fs::path DrivesFolder()
{
    {
        std::lock_guard<std::mutex> lock(DrivesFolderMutex());
        if (!DrivesFolderSet().empty()) return DrivesFolderSet();
    }
    auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::string(value) : std::string();
    };
    if (std::string drives = variable("CORVESSA_DRIVES"); !drives.empty()) return drives;
    // Only an absolute XDG_CACHE_HOME counts; a relative one is ignored, as the XDG rules say.
    if (std::string cache = variable("XDG_CACHE_HOME"); !cache.empty() && cache[0] == '/')
        return fs::path(cache) / "corvessa" / "drives";
    std::string home = variable("HOME");
    if (home.empty())
        if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) home = user->pw_dir;
    if (home.empty()) throw EInOutError("No home folder to hold the drive folders");
    return fs::path(home) / ".cache" / "corvessa" / "drives";
}

}  // namespace

fs::path SetDrivesFolder(const fs::path& folder)
{
    std::lock_guard<std::mutex> lock(DrivesFolderMutex());
    return std::exchange(DrivesFolderSet(), folder);
}

fs::path HostPath(const std::string& systemPath)
{
    if (systemPath.empty()) return fs::path();
    return Locate(Parse(systemPath));
}

std::string SystemPath(const fs::path& hostPath)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(hostPath, ec).lexically_normal();
    std::string result = "z:\\";
    for (const fs::path& part : absolute.relative_path()) {
        const std::string name = part.string();
        if (name.empty()) continue;  // from a trailing "/"
        if (result.back() != '\\') result += '\\';
        result += name;
    }
    return result;
}

void NoteHostEntryCreated(const fs::path& hostPath)
{
    const std::string folder = hostPath.parent_path().string();
    auto& cache = IndexCache();
    std::lock_guard guard(cache.lock);
    auto it = cache.folders.find(folder);
    if (it == cache.folders.end()) return;
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0) {
        cache.folders.erase(it);
        return;
    }
    AddName(it->second, hostPath.filename().string());
    Remember(it->second, st);
}

fs::path DriveRoot(char driveLetter)
{
    const char letter = DriveLetter(std::string(1, driveLetter) + ":");
    if (letter == 0) throw EInOutError(std::string("Invalid drive letter ") + driveLetter);
    if (letter == 'z') return fs::path("/");
    const fs::path root = DrivesFolder() / std::string(1, letter);
    // Every path on the drive comes through here: asking the file system for a folder made
    // already would cost each path mapping a system call.
    static std::mutex lock;
    static std::unordered_set<std::string> made;
    std::lock_guard guard(lock);
    if (made.contains(root.string())) return root;
    std::error_code ec;
    fs::create_directories(root, ec);
    if (!ec) made.insert(root.string());
    return root;
}
