// Looks at the windows of a program running under Wine the way Windows itself sees them,
// for the end-to-end tests of corvessa.scr. Runs in the same Wine prefix as the program.
//
//   winprobe.exe info CAPTION     prints "x y width height topmost tool sizable minimize maximize"
//                                 of the visible top-level window with that caption: its
//                                 client area in screen coordinates and its style
//   winprobe.exe wait CAPTION S   waits up to S seconds for such a window; status 1 if none
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct TSearch {
    std::string Caption;
    HWND Found = nullptr;
};

BOOL CALLBACK Visit(HWND window, LPARAM search)
{
    auto& s = *reinterpret_cast<TSearch*>(search);
    char caption[512] = {};
    GetWindowTextA(window, caption, sizeof caption);
    if (IsWindowVisible(window) && s.Caption == caption) {
        s.Found = window;
        return FALSE;
    }
    return TRUE;
}

HWND Find(const std::string& caption)
{
    TSearch search{caption};
    EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

int Info(const std::string& caption)
{
    HWND window = Find(caption);
    if (!window) {
        std::fprintf(stderr, "winprobe: no window \"%s\"\n", caption.c_str());
        return 1;
    }
    RECT client;
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const LONG style = GetWindowLongA(window, GWL_STYLE), exStyle = GetWindowLongA(window, GWL_EXSTYLE);
    std::printf("%ld %ld %ld %ld %d %d %d %d %d\n", origin.x, origin.y, client.right, client.bottom,
                (exStyle & WS_EX_TOPMOST) != 0, (exStyle & WS_EX_TOOLWINDOW) != 0, (style & WS_THICKFRAME) != 0,
                (style & WS_MINIMIZEBOX) != 0, (style & WS_MAXIMIZEBOX) != 0);
    return 0;
}

int Wait(const std::string& caption, double seconds)
{
    const DWORD until = GetTickCount() + static_cast<DWORD>(seconds * 1000);
    do {
        if (Find(caption)) return 0;
        Sleep(50);
    } while (static_cast<LONG>(until - GetTickCount()) > 0);
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "info" && argc == 3) return Info(argv[2]);
    if (command == "wait" && argc == 4) return Wait(argv[2], std::atof(argv[3]));
    std::fprintf(stderr, "usage: winprobe.exe info CAPTION | wait CAPTION SECONDS\n");
    return 2;
}
