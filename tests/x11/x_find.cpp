// x_find.cpp -- finding a program's window on the X server by its caption
#include "x_find.h"

#include <string.h>

Window find_captioned(Display *display, Window w, const char *caption)
{
    char *name = NULL;
    if (XFetchName(display, w, &name) && name) {
        int found = strcmp(name, caption) == 0;
        XFree(name);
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
