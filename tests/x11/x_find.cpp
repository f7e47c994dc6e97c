// x_find.cpp -- finding a program's window on the X server by its caption
#include "x_find.h"

#include <X11/Xutil.h>

#include <string.h>

Window find_captioned(Display *display, Window w, const char *caption)
{
    // The name's bytes as they are: XFetchName reads a Latin-1 name only, and a browser names
    // its window in UTF-8.
    XTextProperty name;
    if (XGetWMName(display, w, &name) && name.value) {
        int found = name.format == 8 && name.nitems == strlen(caption) &&
                    memcmp(name.value, caption, name.nitems) == 0;
        XFree(name.value);
        if (found)
            return w;
    }
    Window root, parent, *children = NULL;
    unsigned int count = 0;
    Window result = 0;
    if (XQueryTree(display, w, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !result; i++)
            result = find_captioned(display, children[i], caption);
        if (children)
            XFree(children);
    }
    return result;
}
