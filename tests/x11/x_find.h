// x_find.h -- finding a program's window on the X server by its caption
#pragma once

#include <X11/Xlib.h>

// The first window at or under w whose name is caption, depth first; 0 when there is none.
Window find_captioned(Display *display, Window w, const char *caption);
