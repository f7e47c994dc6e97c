// x_view.cpp -- the game's picture on the X server: find it, read its pixels, point, click, type
#include "bot.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <png.h>

#include <stdio.h>
#include <string.h>

#include "sdl_runtime.h"
#include "x_find.h"

static const char CAPTION[] = "Quorbilatrixon";

static Display *display;

// A web page (view_page): the browser's window and where on the screen the page shows the picture.
static const char *page_caption;
static int page_x, page_y;
static int top_bits; // view_top_bits: colours read by their top bits

void view_top_bits(void) { top_bits = 1; }

static const char *caption(void) { return page_caption ? page_caption : CAPTION; }

void view_page(const char *window_caption, int x, int y)
{
    page_caption = window_caption;
    page_x = x;
    page_y = y;
    top_bits = 1;
}

static int ignore_x_errors(Display *, XErrorEvent *) { return 0; } // windows vanish mid-walk

int view_connect(void)
{
    if (display)
        return 1;
    display = XOpenDisplay(NULL);
    if (!display)
        return 0;
    XSetErrorHandler(ignore_x_errors);
    return 1;
}

// The window the game draws into is the deepest mapped 640 x 480 window, the topmost if there
// are two: inside the captioned window while the game runs in a window, inside a screen-sized
// window in full screen.
static Window find_picture(Window w)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, w, &a) || a.map_state != IsViewable)
        return 0;
    Window root, parent, *children = NULL;
    unsigned int count = 0;
    Window result = 0;
    if (XQueryTree(display, w, &root, &parent, &children, &count)) {
        // Topmost first: in full screen the window still stands, covered, under the screen.
        for (unsigned int i = count; i > 0 && !result; i--)
            result = find_picture(children[i - 1]);
        if (children)
            XFree(children);
    }
    if (!result && a.width == VIEW_W && a.height == VIEW_H)
        result = w;
    return result;
}

static Window picture_window(void)
{
    XSync(display, False);
    return find_picture(DefaultRootWindow(display));
}

// The window that shows the picture and where in it the picture lies: unscaled at its origin,
// or, where the runtime scales full screen (sdl_runtime.h), across the captioned window that
// covers the screen.
static int picture_view(Window *w, Placement *p)
{
    if (page_caption) {
        *w = DefaultRootWindow(display);
        *p = Placement{page_x, page_y, VIEW_W, VIEW_H};
        return 1;
    }
    *w = picture_window();
    *p = Placement{0, 0, VIEW_W, VIEW_H};
    if (*w)
        return 1;
    Window captioned = find_captioned(display, DefaultRootWindow(display), caption());
    XWindowAttributes a, r;
    if (!captioned || !XGetWindowAttributes(display, captioned, &a) || a.map_state != IsViewable ||
        !XGetWindowAttributes(display, DefaultRootWindow(display), &r) || a.width != r.width ||
        a.height != r.height)
        return 0;
    *w = captioned;
    *p = full_screen_picture(a.width, a.height);
    return 1;
}

static void pause_ms(int ms) { pause_seconds(ms / 1000.0); }

int view_wait(double seconds)
{
    double end = now_seconds() + seconds;
    do {
        XSync(display, False);
        Window w;
        Placement p;
        if (find_captioned(display, DefaultRootWindow(display), caption()) && picture_view(&w, &p))
            return 1;
        pause_ms(20);
    } while (now_seconds() < end);
    return 0;
}

int view_wait_gone(double seconds)
{
    double end = now_seconds() + seconds;
    do {
        XSync(display, False);
        if (!find_captioned(display, DefaultRootWindow(display), caption()))
            return 1;
        pause_ms(20);
    } while (now_seconds() < end);
    return 0;
}

// Scales one channel of a pixel down to the given number of bits, to the nearest step: a deeper
// display widens each 16-bit step to about 8.2 (or 4.05) of its own, by replicating the top bits
// (X) or by rounding (Wine), and either comes back exactly.
static unsigned channel(unsigned long p, unsigned long mask, int bits)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        shift++;
    }
    if (!mask)
        return 0;
    unsigned long v = (p >> shift) & mask;
    // A page's canvas holds the picture's own 8-bit colours, of which the game's 16-bit screen
    // keeps the top bits; SDL 1.2 widens its 16-bit screen on a deeper display by a shift.
    if (top_bits) {
        int depth = 0;
        while (mask >> depth)
            depth++;
        return depth > bits ? (unsigned)(v >> (depth - bits)) : (unsigned)v;
    }
    return (unsigned)((v * ((1u << bits) - 1) + mask / 2) / mask);
}

int view_grab(Frame *f)
{
    Window w;
    Placement p;
    if (!picture_view(&w, &p))
        return 0;
    XImage *image = XGetImage(display, w, p.x, p.y, (unsigned)p.w, (unsigned)p.h, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    int unscaled = p.w == VIEW_W && p.h == VIEW_H;
    int exact = unscaled && image->bits_per_pixel == 16 && image->red_mask == 0xF800 &&
                image->green_mask == 0x07E0 && image->blue_mask == 0x001F && image->byte_order == LSBFirst;
    for (int y = 0; y < VIEW_H; y++) {
        if (exact) {
            memcpy(f->px[y], image->data + (size_t)y * image->bytes_per_line, VIEW_W * 2);
            continue;
        }
        for (int x = 0; x < VIEW_W; x++) {
            int ix, iy;
            picture_point(Placement{0, 0, p.w, p.h}, x, y, &ix, &iy);
            unsigned long px = XGetPixel(image, ix, iy);
            f->px[y][x] = (uint16_t)(channel(px, image->red_mask, 5) << 11 |
                                     channel(px, image->green_mask, 6) << 5 |
                                     channel(px, image->blue_mask, 5));
        }
    }
    XDestroyImage(image);
    return 1;
}

void view_point(int x, int y)
{
    Window w, child;
    Placement p;
    int rx = x, ry = y;
    if (picture_view(&w, &p)) {
        int wx, wy;
        picture_point(p, x, y, &wx, &wy);
        XTranslateCoordinates(display, w, DefaultRootWindow(display), wx, wy, &rx, &ry, &child);
    }
    XTestFakeMotionEvent(display, -1, rx, ry, CurrentTime);
    XFlush(display);
}

static Placement window_place(void)
{
    Screen *s = DefaultScreenOfDisplay(display);
    return window_without_manager(WidthOfScreen(s), HeightOfScreen(s));
}

void view_park_pointer(void)
{
    Placement w = window_place();
    XTestFakeMotionEvent(display, -1, w.x, w.y, CurrentTime);
    XFlush(display);
}

int view_where_expected(void)
{
    Window w = picture_window(), child;
    Placement expected = window_place();
    int x = -1, y = -1;
    if (w)
        XTranslateCoordinates(display, w, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return x == expected.x && y == expected.y;
}

void view_press(int button)
{
    XTestFakeButtonEvent(display, (unsigned)button, True, CurrentTime);
    XFlush(display);
}

void view_release(int button)
{
    XTestFakeButtonEvent(display, (unsigned)button, False, CurrentTime);
    XFlush(display);
}

void view_button(int button)
{
    view_press(button);
    pause_ms(30); // a press and its release apart, as a hand makes them
    view_release(button);
}

void view_key(const char *keysym_name)
{
    KeySym sym = XStringToKeysym(keysym_name);
    KeyCode code = sym ? XKeysymToKeycode(display, sym) : 0;
    if (!code) {
        fprintf(stderr, "no key %s on this keyboard\n", keysym_name);
        return;
    }
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
}

int view_full_screen(void)
{
    Window w;
    Placement p;
    if (!picture_view(&w, &p))
        return 0;
    if (p.w != VIEW_W || p.h != VIEW_H)
        return 1; // scaled across a window that covers the screen
    Window root, parent, *children = NULL;
    unsigned int count = 0;
    if (!XQueryTree(display, w, &root, &parent, &children, &count))
        return 0;
    if (children)
        XFree(children);
    XWindowAttributes a, r;
    if (!XGetWindowAttributes(display, parent, &a) || !XGetWindowAttributes(display, root, &r))
        return 0;
    return parent != root && a.map_state == IsViewable && a.width == r.width &&
           a.height == r.height;
}

int save_png(const Frame *f, const std::string &path)
{
    return save_pixels(&f->px[0][0], VIEW_W, VIEW_H, VIEW_W, path);
}

int save_pixels(const uint16_t *px, int w, int h, int stride, const std::string &path)
{
    if (w > VIEW_W)
        return 0;
    FILE *out = fopen(path.c_str(), "wb");
    if (!out)
        return 0;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    png_infop info = png ? png_create_info_struct(png) : NULL;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(out);
        return 0;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, (png_uint_32)w, (png_uint_32)h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    static unsigned char row[VIEW_W * 3];
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            unsigned p = px[(size_t)y * stride + x];
            row[3 * x] = (unsigned char)((p >> 11) * 255 / 31);
            row[3 * x + 1] = (unsigned char)(((p >> 5) & 63) * 255 / 63);
            row[3 * x + 2] = (unsigned char)((p & 31) * 255 / 31);
        }
        png_write_row(png, row);
    }
    png_write_end(png, NULL);
    png_destroy_write_struct(&png, &info);
    fclose(out);
    return 1;
}
