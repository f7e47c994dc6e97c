// xdrive.cpp -- drives the game's real window under an X server, as a player would
//
// Usage: xdrive COMMAND... where the commands run in order:
//   wait SECONDS        wait until the window titled "Quorbilatrixon" exists
//   gone SECONDS        wait until it no longer exists
//   move X Y            move the pointer to (X, Y) of the window
//   click X Y [BUTTON]  move there and press and release BUTTON (1 left, 3 right)
//   key NAME            press and release a key, by X keysym name (Return, Escape, F10, a)
//   close               ask the window to close, as a window manager's close button does
//   sleep MS            pause
//   shot FILE.png       save the window's pixels as a PNG
// Exit status 0 when every command succeeded.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <png.h>

#include "x_find.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static Display *display;
static Window game_window;

static const char *const CAPTION = "Quorbilatrixon";

static void pause_ms(int ms)
{
    struct timespec t = {ms / 1000, (long)(ms % 1000) * 1000000L};
    nanosleep(&t, NULL);
}

static int ignore_x_errors(Display *, XErrorEvent *) { return 0; } // windows may vanish mid-walk

static Window current_window(void)
{
    XSync(display, False);
    return find_captioned(display, DefaultRootWindow(display), CAPTION);
}

static int wait_for(int want_present, double seconds)
{
    for (int waited = 0; waited < seconds * 1000; waited += 50) {
        Window w = current_window();
        if ((w != 0) == want_present) {
            game_window = w;
            return 1;
        }
        pause_ms(50);
    }
    return 0;
}

static void window_origin(int *x, int *y)
{
    Window child;
    XTranslateCoordinates(display, game_window, DefaultRootWindow(display), 0, 0, x, y, &child);
}

static void move_to(int x, int y)
{
    int ox, oy;
    window_origin(&ox, &oy);
    XTestFakeMotionEvent(display, -1, ox + x, oy + y, CurrentTime);
    XFlush(display);
}

static int press_key(const char *name)
{
    KeySym sym = XStringToKeysym(name);
    KeyCode code = sym ? XKeysymToKeycode(display, sym) : 0;
    if (!code) {
        fprintf(stderr, "xdrive: no key %s\n", name);
        return 0;
    }
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
    return 1;
}

static void close_window(void)
{
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = game_window;
    e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, game_window, False, NoEventMask, &e);
    XFlush(display);
}

static int save_png(const char *file)
{
    XWindowAttributes a;
    XGetWindowAttributes(display, game_window, &a);
    XImage *image = XGetImage(display, game_window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    FILE *out = fopen(file, "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    png_infop info = png_create_info_struct(png);
    if (!out || !png || !info || setjmp(png_jmpbuf(png))) {
        if (out)
            fclose(out);
        XDestroyImage(image);
        return 0;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, a.width, a.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    unsigned char *row = (unsigned char *)malloc((size_t)a.width * 3);
    for (int y = 0; y < a.height; y++) {
        for (int x = 0; x < a.width; x++) {
            unsigned long p = XGetPixel(image, x, y);
            // Scale each channel's bits up to 8, whatever the visual's depth.
            unsigned long masks[3] = {image->red_mask, image->green_mask, image->blue_mask};
            for (int c = 0; c < 3; c++) {
                unsigned long m = masks[c];
                int shift = 0;
                while (m && !(m & 1)) {
                    m >>= 1;
                    shift++;
                }
                unsigned long v = (p >> shift) & m;
                row[3 * x + c] = (unsigned char)(m ? v * 255 / m : 0);
            }
        }
        png_write_row(png, row);
    }
    png_write_end(png, NULL);
    png_destroy_write_struct(&png, &info);
    free(row);
    fclose(out);
    XDestroyImage(image);
    return 1;
}

int main(int argc, char **argv)
{
    display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "xdrive: no display\n");
        return 2;
    }
    XSetErrorHandler(ignore_x_errors);
    for (int i = 1; i < argc; i++) {
        const char *command = argv[i];
        int ok = 1;
        if (strcmp(command, "wait") == 0 && i + 1 < argc) {
            ok = wait_for(1, atof(argv[++i]));
        } else if (strcmp(command, "gone") == 0 && i + 1 < argc) {
            ok = wait_for(0, atof(argv[++i]));
        } else if (strcmp(command, "sleep") == 0 && i + 1 < argc) {
            pause_ms(atoi(argv[++i]));
        } else if (!game_window && !(game_window = current_window())) {
            fprintf(stderr, "xdrive: no game window for %s\n", command);
            return 1;
        } else if (strcmp(command, "move") == 0 && i + 2 < argc) {
            move_to(atoi(argv[i + 1]), atoi(argv[i + 2]));
            i += 2;
        } else if (strcmp(command, "click") == 0 && i + 2 < argc) {
            int button = 1;
            move_to(atoi(argv[i + 1]), atoi(argv[i + 2]));
            i += 2;
            if (i + 1 < argc && argv[i + 1][0] >= '1' && argv[i + 1][0] <= '5' && argv[i + 1][1] == '\0')
                button = atoi(argv[++i]);
            pause_ms(60); // let the game see the pointer in its zone first
            XTestFakeButtonEvent(display, (unsigned)button, True, CurrentTime);
            XFlush(display);
            pause_ms(30);
            XTestFakeButtonEvent(display, (unsigned)button, False, CurrentTime);
            XFlush(display);
        } else if (strcmp(command, "key") == 0 && i + 1 < argc) {
            ok = press_key(argv[++i]);
        } else if (strcmp(command, "close") == 0) {
            close_window();
        } else if (strcmp(command, "shot") == 0 && i + 1 < argc) {
            ok = save_png(argv[++i]);
        } else {
            fprintf(stderr, "xdrive: cannot do %s\n", command);
            return 2;
        }
        if (!ok) {
            fprintf(stderr, "xdrive: %s failed\n", command);
            return 1;
        }
    }
    XCloseDisplay(display);
    return 0;
}
