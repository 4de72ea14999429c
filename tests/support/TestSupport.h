#pragma once
// Shared helpers for the test programs.
#include <filesystem>
#include <string>

#include "platform/core/Exception.h"

namespace testing_support {

// The third-party picture corpus, or an empty path when it is not beside the checkout.
std::filesystem::path CorpusDir();

// Has registerClasses run once before the program's first test, as a program's main runs
// the RegisterClasses() of the libraries whose layouts it reads. Returns true, so that a
// test program can call it from a constant's initialiser.
bool RegisterClassesAtStart(void (*registerClasses)());

// A fresh host folder, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return FPath; }
    // The folder in the system's path form (z:\...).
    std::string SystemPath() const;
private:
    std::filesystem::path FPath;
};

// Points the drive letters (c:, d:, ...) at a fresh folder for the object's lifetime, so
// tests that use "c:\sstemp\" never touch the user's real cache.
class ScopedDrives {
public:
    ScopedDrives();
    ~ScopedDrives();
    ScopedDrives(const ScopedDrives&) = delete;
    ScopedDrives& operator=(const ScopedDrives&) = delete;
    // The folder whose entry "c" is drive c:.
    const std::filesystem::path& Root() const;
private:
    TempDir FDir;
    std::string FPrevious;
    bool FHadPrevious = false;
};

// A test-name-safe spelling of text (letters, digits and underscores), for naming the cases
// of a table so that their names stay the same from build to build.
std::string CaseName(size_t index, const std::string& text);

// The message of the exception of class E that call raises, or "no error" when it raises none.
template <class E = Exception, class F>
std::string MessageOf(F&& call)
{
    try {
        call();
    } catch (const E& e) {
        return e.Message();
    }
    return "no error";
}

std::string ReadHostFile(const std::filesystem::path& path);
void WriteHostFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace testing_support
