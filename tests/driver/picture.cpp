// picture.cpp -- the game's picture on the X server, and the screen, read as the game's own
// 16-bit colours whatever the display's depth
#include "driver.h"
#include "page_view.h"
#include "x_display.h"

#include <X11/Xutil.h>

#include <string.h>

const char GAME_CAPTION[] = "Quorbilatrixon";

// A web page (view_page): the browser's window and where on the screen the page shows the picture.
static const char *page_caption;
static int page_x, page_y;
static int top_bits; // view_top_bits: colours read by their top bits

static Frame latest;
static int have_latest;

void view_top_bits(void) { top_bits = 1; }

static const char *caption(void) { return page_caption ? page_caption : GAME_CAPTION; }

void view_page(const char *window_caption, int x, int y)
{
    page_caption = window_caption;
    page_x = x;
    page_y = y;
    top_bits = 1;
}

// The window the game draws into is the deepest mapped 640 x 480 window, the topmost if there
// are two: inside the captioned window while the game runs in a window, inside a screen-sized
// window in full screen.
static Window find_picture(Window w)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(x_display, w, &a) || a.map_state != IsViewable)
        return 0;
    Window root, parent, *children = NULL;
    unsigned int count = 0;
    Window result = 0;
    if (XQueryTree(x_display, w, &root, &parent, &children, &count)) {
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
    XSync(x_display, False);
    return find_picture(DefaultRootWindow(x_display));
}

// Unscaled at the picture window's origin, or, where the runtime scales full screen
// (placement.cpp), across the captioned window that covers the screen.
int picture_view(Window *w, Placement *p)
{
    if (page_caption) {
        *w = DefaultRootWindow(x_display);
        *p = Placement{page_x, page_y, VIEW_W, VIEW_H};
        return 1;
    }
    *w = picture_window();
    *p = Placement{0, 0, VIEW_W, VIEW_H};
    if (*w)
        return 1;
    Window captioned = find_captioned(0, caption());
    XWindowAttributes a, r;
    if (!captioned || !XGetWindowAttributes(x_display, captioned, &a) || a.map_state != IsViewable ||
        !XGetWindowAttributes(x_display, DefaultRootWindow(x_display), &r) || a.width != r.width ||
        a.height != r.height)
        return 0;
    *w = captioned;
    *p = full_screen_picture(a.width, a.height);
    return 1;
}

int view_shown(void)
{
    if (view_in_page())
        return page_shown();
    Window w;
    Placement p;
    return window_shown(caption()) && picture_view(&w, &p);
}

int view_wait(double seconds) { return wait_until(view_shown, seconds, 0.02); }

int view_wait_gone(double seconds)
{
    return wait_until([] { return view_in_page() ? !page_shown() : !window_shown(caption()); }, seconds, 0.02);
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

static uint16_t pixel_565(const XImage *image, unsigned long p)
{
    return (uint16_t)(channel(p, image->red_mask, 5) << 11 | channel(p, image->green_mask, 6) << 5 |
                      channel(p, image->blue_mask, 5));
}

// The one grab: a rectangle of a window, of depth 16, 24 or 32, into 5-6-5 pixels. An area of
// w x h read into out_w x out_h is scaled to the middle of each pixel's spot (picture_point).
static int grab(Window window, int x, int y, int w, int h, uint16_t *out, int out_w, int out_h, int stride)
{
    XImage *image = XGetImage(x_display, window, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    int unscaled = w == out_w && h == out_h;
    int exact = unscaled && image->bits_per_pixel == 16 && image->red_mask == 0xF800 &&
                image->green_mask == 0x07E0 && image->blue_mask == 0x001F && image->byte_order == LSBFirst;
    for (int row = 0; row < out_h; row++) {
        uint16_t *line = out + (size_t)row * stride;
        if (exact) {
            memcpy(line, image->data + (size_t)row * image->bytes_per_line, (size_t)out_w * 2);
            continue;
        }
        for (int col = 0; col < out_w; col++) {
            int ix = col, iy = row;
            if (!unscaled)
                picture_point(Placement{0, 0, w, h}, col, row, &ix, &iy);
            line[col] = pixel_565(image, XGetPixel(image, ix, iy));
        }
    }
    XDestroyImage(image);
    return 1;
}

int view_grab(Frame *f)
{
    Window w;
    Placement p;
    if (view_in_page() ? !page_grab(f)
                       : !picture_view(&w, &p) || !grab(w, p.x, p.y, p.w, p.h, &f->px[0][0], VIEW_W, VIEW_H, VIEW_W))
        return 0;
    latest = *f;
    have_latest = 1;
    return 1;
}

const Frame *latest_grab(void) { return have_latest ? &latest : NULL; }

int screen_grab(ScreenShot *shot, int x, int y, int w, int h)
{
    if (w <= 0)
        screen_size(&w, &h);
    shot->w = w;
    shot->h = h;
    shot->px.resize((size_t)w * h);
    return grab(DefaultRootWindow(x_display), x, y, w, h, shot->px.data(), w, h, w);
}

int window_grab(const char *window_caption, ScreenShot *shot)
{
    XSync(x_display, False);
    Window w = find_captioned(0, window_caption);
    XWindowAttributes a;
    if (!w || !XGetWindowAttributes(x_display, w, &a))
        return 0;
    shot->w = a.width;
    shot->h = a.height;
    shot->px.resize((size_t)a.width * a.height);
    return grab(w, 0, 0, a.width, a.height, shot->px.data(), a.width, a.height, a.width);
}

int screen_find(const Frame &picture, int *x, int *y)
{
    ScreenShot shot;
    if (!screen_grab(&shot) || shot.w < VIEW_W || shot.h < VIEW_H)
        return 0;
    for (int top = 0; top + VIEW_H <= shot.h; top++)
        for (int left = 0; left + VIEW_W <= shot.w; left++) {
            // The corners first: most places differ there already.
            if (shot.at(left, top) != picture.px[0][0] ||
                shot.at(left + VIEW_W - 1, top + VIEW_H - 1) != picture.px[VIEW_H - 1][VIEW_W - 1])
                continue;
            int same = 1;
            for (int py = 0; py < VIEW_H && same; py++)
                same = memcmp(&shot.px[(size_t)(top + py) * shot.w + left], picture.px[py], VIEW_W * 2) == 0;
            if (same) {
                *x = left;
                *y = top;
                return 1;
            }
        }
    return 0;
}

static Placement window_place(void)
{
    int w, h;
    screen_size(&w, &h);
    return window_without_manager(w, h);
}

int view_where_expected(void)
{
    Window w = picture_window(), child;
    Placement expected = window_place();
    int x = -1, y = -1;
    if (w)
        XTranslateCoordinates(x_display, w, DefaultRootWindow(x_display), 0, 0, &x, &y, &child);
    return x == expected.x && y == expected.y;
}

void view_park_pointer(void)
{
    if (view_in_page()) {
        page_park();
        return;
    }
    Placement w = window_place();
    screen_point(w.x, w.y);
}

int view_full_screen(void)
{
    if (view_in_page())
        return page_full_screen();
    Window w;
    Placement p;
    if (!picture_view(&w, &p))
        return 0;
    if (p.w != VIEW_W || p.h != VIEW_H)
        return 1; // scaled across a window that covers the screen
    Window root, parent, *children = NULL;
    unsigned int count = 0;
    if (!XQueryTree(x_display, w, &root, &parent, &children, &count))
        return 0;
    if (children)
        XFree(children);
    XWindowAttributes a, r;
    if (!XGetWindowAttributes(x_display, parent, &a) || !XGetWindowAttributes(x_display, root, &r))
        return 0;
    return parent != root && a.map_state == IsViewable && a.width == r.width && a.height == r.height;
}
