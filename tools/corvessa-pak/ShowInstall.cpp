/*
 * Installs a show for the current user as a screen saver of its own and takes it away again.
 * Installing checks the name, the archive and a description already standing under that name
 * before it writes, then lays the files, enters the saver in the user's XScreenSaver list and ends
 * with the description for XScreenSaver's settings. Uninstalling is given just the name and builds
 * the same paths from it, so a change to how files are named has to be made on both sides. Nothing
 * is remembered between the two but the files themselves and the mark in the descriptions.
 */
#include "tools/corvessa-pak/ShowInstall.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "archive/ZLBArchive.h"
#include "platform/core/Exception.h"
#include "platform/files/HostPath.h"
#include "tools/corvessa-pak/ShellWords.h"
#include "tools/corvessa-pak/XScreenSaverList.h"

namespace corvessa_pak {

namespace fs = std::filesystem;

namespace {

// Written into every description the tool lays, so that it never takes one it did not lay.
const std::string Mark = "<!-- laid by corvessa-pak install -->";

std::string Environment(const char* name)
{
    // An unset variable and an empty one both come out as "", so callers need to test only for
    // empty.
    const char* value = std::getenv(name);
    return value ? value : "";
}

fs::path Home()
{
    const std::string home = Environment("HOME");
    // With an empty home the paths built on it would be relative and land in whatever folder the
    // command was run from.
    if (home.empty()) throw Exception("HOME is not set: there is no data folder to install a show into");
    return home;
}

fs::path ShowsFolder()
{
    const std::string data = Environment("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored: "data" falls back to ~/.local/share, while "/srv/data"
    // gives /srv/data/corvessa/shows.
    const fs::path base = !data.empty() && data[0] == '/' ? fs::path(data) : Home() / ".local" / "share";
    return base / "corvessa" / "shows";
}

fs::path ConfigFolder()
{
    const std::string folder = Environment("CORVESSA_XSCREENSAVER_CONFIG");
    return folder.empty() ? fs::path("/usr/share/xscreensaver/config") : fs::path(folder);
}

TXScreenSaverList UsersList()
{
    const std::string defaults = Environment("XSCREENSAVER_APP_DEFAULTS");
    return TXScreenSaverList(Home() / ".xscreensaver",
                             defaults.empty() ? fs::path("/etc/X11/app-defaults/XScreenSaver") : fs::path(defaults));
}

// A name XScreenSaver takes for a program's and a file's, and a shell for a word.
void CheckName(const std::string& name)
{
    // The name becomes part of paths and commands, so it may hold no slash or space, and its first
    // character keeps out names like "-x", which reads as an option, and "..". The cast matters
    // because isalnum is undefined for negative char values.
    const bool good = !name.empty() && name.size() <= 64 && std::isalnum(static_cast<unsigned char>(name[0])) &&
                      name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-") ==
                          std::string::npos;
    if (!good)
        throw Exception("\"" + name + "\" cannot name a saver: give a name of letters, digits, '.', '-' and '_', "
                        "starting with a letter or a digit, with --name");
}

// The saver beside this program: in the build's folder of programs, or installed.
fs::path SaverProgram()
{
    std::error_code error;
    // On Linux this link leads to the running program, whatever the current folder or PATH.
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) throw Exception("Cannot tell where corvessa-pak lies: " + error.message());
    // For /usr/bin/corvessa-pak the candidates are /usr/bin/corvessa, then
    // /usr/libexec/corvessa/corvessa; the first that is a regular file this user may run is taken.
    for (const fs::path& candidate :
         {self.parent_path() / "corvessa", self.parent_path().parent_path() / "libexec" / "corvessa" / "corvessa"})
        if (fs::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    throw Exception("Cannot find the saver, corvessa, beside " + self.string() + " or in " +
                    (self.parent_path().parent_path() / "libexec" / "corvessa").string());
}

std::string FileBytes(const fs::path& file)
{
    // A file that cannot be opened yields "", the same as an empty one; callers that must tell
    // them apart have to check first.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool SameBytes(const fs::path& a, const fs::path& b)
{
    std::error_code error;
    // Comparing the sizes first spares reading two whole files that cannot be equal.
    if (!fs::is_regular_file(b, error) || fs::file_size(a, error) != fs::file_size(b, error)) return false;
    return FileBytes(a) == FileBytes(b);
}

// Lays bytes at target under a temporary name first, so that a saver running from there
// never meets half a file. Returns false when target held them already.
bool Lay(const std::string& bytes, const fs::path& target, fs::perms permissions)
{
    std::error_code error;
    // Equal bytes end the work here, so a file already in place keeps the permissions it has.
    if (fs::is_regular_file(target, error) && FileBytes(target) == bytes) return false;
    // The temporary file lies in the target's own folder, so the rename stays within one file
    // system and replaces the target in one step. "rome.pak" is written as
    // ".rome.pak.corvessa-new".
    const fs::path temporary = target.parent_path() / ("." + target.filename().string() + ".corvessa-new");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing before the test flushes what is still buffered, so a disk that fills up at the
        // end counts as a failed write too.
        out.close();
        if (!out) {
            fs::remove(temporary, error);
            throw Exception("Cannot write " + target.string());
        }
    }
    // Set before the rename, so that the saver does not appear under its final name before it can
    // be run.
    fs::permissions(temporary, permissions, error);
    fs::rename(temporary, target, error);
    if (error) {
        fs::remove(temporary, error);
        throw Exception("Cannot write " + target.string() + ": " + error.message());
    }
    return true;
}

bool LayCopy(const fs::path& source, const fs::path& target, fs::perms permissions)
{
    if (SameBytes(source, target)) return false;
    // Opened just to find out whether the source can be read: FileBytes would return "" for it,
    // and an empty file would be laid.
    std::ifstream in(source, std::ios::binary);
    if (!in) throw Exception("Cannot open file " + source.string());
    return Lay(FileBytes(source), target, permissions);
}

std::string XmlText(const std::string& text)
{
    // Going through the text once, character by character, keeps the ampersand of an entity just
    // added from being escaped again. Quotes are included because the label stands in an
    // attribute.
    std::string escaped;
    for (const char c : text) {
        if (c == '&') escaped += "&amp;";
        else if (c == '<') escaped += "&lt;";
        else if (c == '>') escaped += "&gt;";
        else if (c == '"') escaped += "&quot;";
        else escaped += c;
    }
    return escaped;
}

// The list entry and the description both take their label from here, so the two agree.
std::string Label(const std::string& name) { return "Corvessa: " + name; }

// XScreenSaver's settings read a saver's description from the file named after its program.
std::string Description(const std::string& name, const std::string& show)
{
    // The mark follows the XML declaration because nothing may stand before that. The name goes in
    // unescaped, which relies on CheckName having passed it; the show's file name can hold
    // anything and is escaped.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + Mark + "\n<screensaver name=\"" + name + "\" _label=\"" +
           XmlText(Label(name)) + "\">\n  <command arg=\"/s\"/>\n  <_description>\nThe pictures of " +
           XmlText(show) +
           ", shown full screen one after another by Corvessa, a picture-slideshow screen saver.\n\n"
           "Made with corvessa-pak; corvessa-pak uninstall " + name + " takes it away again.\n  </_description>\n"
           "</screensaver>\n";
}

bool Ours(const fs::path& description)
{
    // A description that is missing or cannot be read counts as not ours, like one without the
    // mark.
    std::error_code error;
    return fs::is_regular_file(description, error) && FileBytes(description).find(Mark) != std::string::npos;
}

// A folder that does not exist fails this as well, and the caller then prints a command instead of
// writing.
bool MayWriteIn(const fs::path& folder) { return ::access(folder.c_str(), W_OK) == 0; }

void CheckIsShow(const std::string& show)
{
    std::error_code error;
    if (!fs::is_regular_file(show, error)) throw Exception("Cannot open file " + show + ": not a file");
    // Opening the archive is the whole test: an exception from it ends the install before anything
    // is laid.
    ZLIBArchive::TZLBArchive archive(nullptr);
    archive.OpenArchive(SystemPath(show));
    archive.CloseArchive();
}

}  // namespace

void InstallShow(const std::string& show, const std::string& given, std::ostream& out)
{
    // "trips/rome.pak" without a name given becomes "rome". A derived name has to pass the same
    // check, so "my trip.pak" is refused until a name is given.
    const std::string name = given.empty() ? fs::path(show).stem().string() : given;
    CheckName(name);
    CheckIsShow(show);
    const fs::path folder = ShowsFolder();
    const fs::path config = ConfigFolder() / (name + ".xml");
    std::error_code error;
    // A description carrying the mark lets the install go on, which is what makes installing the
    // same name again possible.
    if (fs::exists(config, error) && !Ours(config))
        throw Exception("XScreenSaver has a saver named " + name + " already (" + config.string() +
                        "); give the show another name with --name");
    fs::create_directories(folder, error);
    if (error) throw Exception("Cannot create the folder " + folder.string() + ": " + error.message());
    const fs::path program = folder / name;
    const fs::path archive = folder / (name + ".pak");
    const fs::path description = folder / (name + ".xml");
    // These are modes 0755 for the saver and 0644 for the show and its description.
    const fs::perms runnable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec;
    const fs::perms readable = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::others_read;
    LayCopy(SaverProgram(), program, runnable);
    LayCopy(show, archive, readable);
    const std::string xml = Description(name, fs::path(show).filename().string());
    Lay(xml, description, readable);
    // The quoted path stays one word for a shell even when the data folder's path has a space in
    // it.
    const std::string command = ShellQuoted(program.string()) + " /s";
    out << "The show " << name << " is installed:\n"
        << "  " << program.string() << "\tthe saver, which shows\n"
        << "  " << archive.string() << "\tthe show\n";
    const fs::path settings = Home() / ".xscreensaver";
    // The unquoted program path goes to the list along with the command; UninstallShow hands
    // Remove the same path, so both must build it alike.
    out << (UsersList().Add(Label(name), program.string(), command) ? "Added to XScreenSaver's list in "
                                                                    : "Already in XScreenSaver's list in ")
        << settings.string() << "\n";
    // Write access to the folder is what counts, since Lay creates its temporary file there and
    // renames it.
    if (MayWriteIn(ConfigFolder())) {
        Lay(xml, config, readable);
        out << "XScreenSaver's settings describe it from " << config.string() << "\n";
    } else {
        out << "For XScreenSaver's settings to describe it, as root:\n"
            << "  cp " << ShellQuoted(description.string()) << " " << ShellQuoted(ConfigFolder().string()) << "/\n";
    }
    // xss-lock is given the command as separate words, but xautolock takes it as one argument, so
    // there the command, quoted inside already, is quoted once more.
    out << "Run it now:  " << command << "\n"
        << "With xss-lock:  xss-lock -- " << command << " &\n"
        << "With xautolock:  xautolock -time 10 -locker " << ShellQuoted(command) << " &\n";
}

void UninstallShow(const std::string& name, std::ostream& out)
{
    // Must come before the paths are built, as a name with a slash in it would lead to files
    // outside the shows folder.
    CheckName(name);
    const fs::path folder = ShowsFolder();
    const fs::path program = folder / name;
    bool removed = false;
    std::error_code error;
    for (const fs::path& file : {program, folder / (name + ".pak"), folder / (name + ".xml")}) {
        // A file that is not there is passed over without a message, so an install that stopped
        // halfway can be taken away too.
        if (!fs::remove(file, error)) continue;
        out << "Removed " << file.string() << "\n";
        removed = true;
    }
    // Tried even when no file was removed, so a list entry whose files are gone still goes.
    if (UsersList().Remove(program.string())) {
        out << "Removed from XScreenSaver's list in " << (Home() / ".xscreensaver").string() << "\n";
        removed = true;
    }
    const fs::path config = ConfigFolder() / (name + ".xml");
    // A description without the mark belongs to another saver of that name and is left alone.
    if (Ours(config)) {
        if (MayWriteIn(ConfigFolder()) && fs::remove(config, error)) {
            out << "Removed " << config.string() << "\n";
        } else {
            out << "XScreenSaver's settings still describe it; to take that away too, as root:\n"
                << "  rm " << ShellQuoted(config.string()) << "\n";
        }
        // Set even when just the command was printed, so that "nothing changed" does not follow
        // it.
        removed = true;
    }
    if (!removed) out << "No show named " << name << " is installed; nothing changed\n";
}

}  // namespace corvessa_pak
