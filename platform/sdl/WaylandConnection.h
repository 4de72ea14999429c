#pragma once
// Whether SDL's Wayland driver still has its compositor.
#include <string>

struct SDL_Window;

// Why the connection to the Wayland compositor broke, or "" while it holds, when no window
// is given, or when the driver is not Wayland's. window: any window SDL made.
std::string WaylandConnectionLost(SDL_Window* window);
