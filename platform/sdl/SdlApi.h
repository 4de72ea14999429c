#pragma once
// SDL's functions, loaded with SDL itself when the first one is needed (SharedLibrary.h):
// a program that opens no window never loads SDL or the display libraries behind it.
#include <SDL2/SDL.h>

struct SDL_SysWMinfo;

// The functions the backend calls, each as SDL_<name>.
#define CORVESSA_SDL_FUNCTIONS(F) \
    F(ConvertPixels) \
    F(CreateWindow) \
    F(CreateWindowFrom) \
    F(DestroyWindow) \
    F(FillRect) \
    F(GetCurrentVideoDriver) \
    F(GetDisplayBounds) \
    F(GetError) \
    F(GetHint) \
    F(GetModState) \
    F(GetMouseState) \
    F(GetNumVideoDisplays) \
    F(GetNumVideoDrivers) \
    F(GetVideoDriver) \
    F(GetWindowID) \
    F(GetWindowSize) \
    F(GetWindowSurface) \
    F(HideWindow) \
    F(Init) \
    F(InitSubSystem) \
    F(LockSurface) \
    F(PollEvent) \
    F(PushEvent) \
    F(Quit) \
    F(RaiseWindow) \
    F(RegisterEvents) \
    F(ResetHint) \
    F(SetHint) \
    F(SetHintWithPriority) \
    F(SetWindowAlwaysOnTop) \
    F(SetWindowFullscreen) \
    F(SetWindowInputFocus) \
    F(SetWindowMaximumSize) \
    F(SetWindowMinimumSize) \
    F(SetWindowPosition) \
    F(SetWindowSize) \
    F(SetWindowTitle) \
    F(ShowCursor) \
    F(ShowWindow) \
    F(StartTextInput) \
    F(UnlockSurface) \
    F(UpdateWindowSurface) \
    F(UpdateWindowSurfaceRects) \
    F(WaitEvent) \
    F(WaitEventTimeout) \
    F(strcasecmp)

struct TSdlApi {
#define CORVESSA_SDL_FUNCTION(name) decltype(&::SDL_##name) name;
    CORVESSA_SDL_FUNCTIONS(CORVESSA_SDL_FUNCTION)
#undef CORVESSA_SDL_FUNCTION
    // Declared with the window system's own headers, which the callers do not all include.
    SDL_bool (*GetWindowWMInfo)(SDL_Window* window, SDL_SysWMinfo* info);
};

// SDL's functions; the first call loads SDL, and raises EOutOfResources "cannot load SDL
// (REASON)" when it cannot be loaded.
const TSdlApi& Sdl();
