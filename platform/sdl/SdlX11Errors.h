#pragma once
// A guard against one X error that SDL's X11 driver can provoke but never handles.
//
// SDL wakes its own wait for events by sending an event to one of the program's windows
// over a second connection to the X server, also while it is taking in events during that
// wait. When the program destroys that window just then (a close box was pressed), the
// server may see the destruction first and answer the send with BadWindow on the second
// connection. Xlib reports it when that connection is next read, at the latest when SDL
// closes it on shutting down, and its default handler then ends the program with status 1.

// Makes BadWindow answers to sent events harmless, other errors going on to the handler in
// place before. Call it before SDL starts its video: SDL puts back, as it shuts down and
// before it closes its connections, the handler it found in place when it started.
// Without Xlib on the system this does nothing.
void TolerateSendsToDestroyedWindows();

// Ends the program through EndForLostDisplay (LostDisplay.h) when the connection to the X
// server breaks, instead of Xlib's own end. Without Xlib on the system this does nothing.
void EndOnLostX11Connection();
