// Looks at a real X server for the end-to-end tests: finds the program's windows, reads
// their place and stacking state, whether the cursor is hidden and what the screen shows,
// and asks a window to close the way a window manager's close box does.
//
//   x11probe wait CLASS|=TITLE SECONDS   prints the window id once such a window is mapped
//   x11probe geometry ID                 prints "x y width height" in root coordinates
//   x11probe above ID                    prints 1 when the window asked to stay on top
//   x11probe cursor-hidden               prints 1 when the current cursor shows no pixel
//   x11probe colour X Y W H              prints the area's one colour as RRGGBB, or "mixed"
//   x11probe close ID                    sends WM_DELETE_WINDOW
//   x11probe viewable ID                 prints 1 when the window is mapped and shown
//   x11probe lend X Y W H                as a screen-saver daemon does: maps a grey window
//                                        over that area that takes keys, buttons and
//                                        motion, prints its id and keeps it until killed
//   x11probe cover X Y W H SECONDS       lays a white window over the area for a while
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

Display* gDisplay = nullptr;

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "x11probe: %s\n", what.c_str());
    std::exit(2);
}

bool Matches(Window w, const std::string& wanted)
{
    if (!wanted.empty() && wanted[0] == '=') {
        char* name = nullptr;
        bool match = XFetchName(gDisplay, w, &name) && name && wanted.substr(1) == name;
        if (name) XFree(name);
        return match;
    }
    XClassHint hint{};
    if (!XGetClassHint(gDisplay, w, &hint)) return false;
    const bool match = (hint.res_name && wanted == hint.res_name) || (hint.res_class && wanted == hint.res_class);
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return match;
}

Window FindMapped(Window root, const std::string& wanted)
{
    Window parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(gDisplay, root, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(gDisplay, children[i], &a) && a.map_state == IsViewable && Matches(children[i], wanted))
            found = children[i];
        else
            found = FindMapped(children[i], wanted);
    }
    if (children) XFree(children);
    return found;
}

Window ParseId(const char* text) { return static_cast<Window>(std::strtoul(text, nullptr, 0)); }

int Wait(const std::string& wanted, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (Window w = FindMapped(DefaultRootWindow(gDisplay), wanted)) {
            std::printf("%lu\n", w);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 1;
}

int Geometry(Window w)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(gDisplay, w, &a)) Fail("no such window");
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(gDisplay, w, DefaultRootWindow(gDisplay), 0, 0, &x, &y, &child);
    std::printf("%d %d %d %d\n", x, y, a.width, a.height);
    return 0;
}

int StaysOnTop(Window w)
{
    Atom state = XInternAtom(gDisplay, "_NET_WM_STATE", False);
    Atom above = XInternAtom(gDisplay, "_NET_WM_STATE_ABOVE", False);
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(gDisplay, w, state, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data) == Success && data) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i) found = found || atoms[i] == above;
        XFree(data);
    }
    std::printf("%d\n", found ? 1 : 0);
    return 0;
}

int CursorHidden()
{
    int event, error;
    if (!XFixesQueryExtension(gDisplay, &event, &error)) Fail("no XFIXES extension");
    XFixesCursorImage* image = XFixesGetCursorImage(gDisplay);
    if (!image) Fail("cannot read the cursor");
    bool visible = false;
    for (int i = 0; i < image->width * image->height; ++i) visible = visible || (image->pixels[i] >> 24) != 0;
    XFree(image);
    std::printf("%d\n", visible ? 0 : 1);
    return 0;
}

int Colour(int x, int y, int w, int h)
{
    XImage* image = XGetImage(gDisplay, DefaultRootWindow(gDisplay), x, y, static_cast<unsigned>(w),
                              static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!image) Fail("cannot read the screen");
    const unsigned long first = XGetPixel(image, 0, 0);
    bool same = true;
    for (int j = 0; j < h && same; ++j)
        for (int i = 0; i < w && same; ++i) same = XGetPixel(image, i, j) == first;
    if (same)
        std::printf("%06lx\n", first & 0xFFFFFF);
    else
        std::printf("mixed\n");
    XDestroyImage(image);
    return 0;
}

int Close(Window w)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(gDisplay, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(gDisplay, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(gDisplay, w, False, NoEventMask, &e);
    XFlush(gDisplay);
    return 0;
}

int Viewable(Window w)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(gDisplay, w, &a)) Fail("no such window");
    std::printf("%d\n", a.map_state == IsViewable ? 1 : 0);
    return 0;
}

// A window above everything, placed by no window manager, as the daemons make theirs.
Window OverrideRedirectWindow(int x, int y, int w, int h, unsigned long background, long events)
{
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = background;
    attributes.event_mask = events;
    const Window window = XCreateWindow(gDisplay, DefaultRootWindow(gDisplay), x, y, static_cast<unsigned>(w),
                                        static_cast<unsigned>(h), 0, CopyFromParent, InputOutput, CopyFromParent,
                                        CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
    XMapRaised(gDisplay, window);
    XSync(gDisplay, False);
    return window;
}

[[noreturn]] void Lend(int x, int y, int w, int h)
{
    // Keys and buttons can be taken by one client only: the saver must not ask for them.
    const Window window = OverrideRedirectWindow(x, y, w, h, 0x808080,
                                                 KeyPressMask | ButtonPressMask | PointerMotionMask | ExposureMask);
    std::printf("0x%lx\n", window);
    std::fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(gDisplay, &event);
    }
}

int Cover(int x, int y, int w, int h, double seconds)
{
    const Window window = OverrideRedirectWindow(x, y, w, h, 0xffffff, NoEventMask);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    XDestroyWindow(gDisplay, window);
    XSync(gDisplay, False);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) Fail("no command");
    gDisplay = XOpenDisplay(nullptr);
    if (!gDisplay) Fail("cannot open the display");
    const std::string command = argv[1];
    int rc = 2;
    if (command == "wait" && argc == 4) rc = Wait(argv[2], std::atof(argv[3]));
    else if (command == "geometry" && argc == 3) rc = Geometry(ParseId(argv[2]));
    else if (command == "above" && argc == 3) rc = StaysOnTop(ParseId(argv[2]));
    else if (command == "cursor-hidden") rc = CursorHidden();
    else if (command == "colour" && argc == 6) rc = Colour(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    else if (command == "close" && argc == 3) rc = Close(ParseId(argv[2]));
    else if (command == "viewable" && argc == 3) rc = Viewable(ParseId(argv[2]));
    else if (command == "lend" && argc == 6) Lend(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    else if (command == "cover" && argc == 7) rc = Cover(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atof(argv[6]));
    else Fail("unknown command or wrong arguments");
    XCloseDisplay(gDisplay);
    return rc;
}
