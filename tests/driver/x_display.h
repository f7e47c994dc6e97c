// x_display.h -- the driver's own view of the X connection, for its files that speak Xlib
#pragma once

#include <X11/Xlib.h>

extern Display *x_display; // display.cpp: opened by display_connect, never closed

// picture.cpp: the window that shows the game's picture and where in it the picture lies;
// 0 when there is none.
int picture_view(Window *w, Placement *p);
