#pragma once
// XScreenSaver runs each screen saver with the id of a window of its own in the environment
// (XSCREENSAVER_WINDOW): the full-screen window it covers the screen with, or the small
// preview of its settings. The saver draws into that window and leaves the rest to the
// daemon: the window's place, its cursor and all input.
#include <optional>

struct SDL_Window;

// The window named in XSCREENSAVER_WINDOW, nullopt when that is not set. Raises
// EOutOfResources when it names no window of the X display.
std::optional<unsigned long> XScreenSaverWindow();

// SDL asks the X server for no events of a window it did not make; this asks for those
// telling that a part of the window must be drawn again (a dialog over it went away).
void WatchExposures(SDL_Window* window);
