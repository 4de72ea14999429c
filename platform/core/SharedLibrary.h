#pragma once
// A library of the system loaded when its first function is asked for, not when the program
// starts: most runs never need the display, the fonts, the metafile renderers or the photo
// tools, and loading them all up front costs more than the work of a short run. Once loaded
// a library stays to the end of the process (the libraries behind it keep threads and state
// that would not survive an unload).
//
// A library that cannot be loaded raises EOutOfResources "cannot load WHAT (REASON)" where
// its first function is needed, so that only what needs it fails.
#include <mutex>
#include <string>
#include <vector>

class TSharedLibrary {
public:
    // what names the library in messages; fileNames are tried in order (its soname first).
    TSharedLibrary(std::string what, std::vector<std::string> fileNames);
    TSharedLibrary(const TSharedLibrary&) = delete;
    TSharedLibrary& operator=(const TSharedLibrary&) = delete;

    // The function of that name, loading the library first when this is its first use.
    // Safe from any thread.
    template <class F>
    F Function(const char* name)
    {
        return reinterpret_cast<F>(Symbol(name));
    }

private:
    void* Symbol(const char* name);
    void* Handle();

    std::string FWhat;
    std::vector<std::string> FFileNames;
    std::once_flag FLoaded;
    void* FHandle = nullptr;
    std::string FFailure;
};
