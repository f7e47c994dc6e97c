// xdrive.cpp -- drives the game's real window under an X server, as a player would, waiting
// on what the window shows before each next step
//
// Usage: xdrive COMMAND... where the commands run in order. Every wait is bounded by SECONDS
// and fails the run when the bound passes; there is no fixed pause.
//   wait SECONDS          until the window titled "Quorbilatrixon" exists
//   gone SECONDS          until it no longer exists
//   move X Y              the pointer to (X, Y) of the game's picture
//   click X Y [BUTTON]    move there, press and release BUTTON (1 left, 3 right)
//   key NAME              press and release a key, by X keysym name (Return, Escape, F10, a)
//   close                 ask the window to close, as a window manager's close button does
//   shot FILE.png         save the window's pixels as a PNG
//   evidence FILE.png     where the picture goes when a later step fails
//   rests PID SECONDS CPU BUSY
//                         over SECONDS, process PID takes at most CPU per cent of a core,
//                         and its main thread runs or waits to run at most BUSY per cent of
//                         the time
// The commands below read the picture, and need the game's pictures and fonts first:
//   data DIR              the data folder to know them from (an intact one)
//   menu SECONDS          until the main menu shows
//   choose ITEM SECONDS   point at menu item ITEM (1 PLAY, 2 SCREEN MODE, 3 SCORES, 4 EXIT),
//                         wait for its highlight, press the left button and hold it until
//                         the menu has answered (another picture, a change of screen mode,
//                         the window gone), then release
//   board SECONDS         until the round's board shows with every chip face down
//   face COL ROW SECONDS  until that chip shows one face in two pictures running
//   back COL ROW SECONDS  until it shows its back
//   turn C1 R1 C2 R2 SECONDS
//                         after a click on the second chip of a turn (the first one shows
//                         its face): until the turn is over, either a pair with no
//                         celebration on, or a miss with both chips turned back
//   score N SECONDS       until the line under the board shows SCORE N, no celebration on
//   name TEXT SECONDS     until the name box or the table shows; in the name box, types TEXT
//                         a letter at a time, each seen in the box, then Return
//   table SECONDS         until the top-ten table shows
// Exit status 0 when every command succeeded.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <png.h>

#include "process_cost.h"
#include "screen_look.h"
#include "x_find.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static Display *display;
static Window game_window;
static int art_loaded;
static const char *evidence_file;

static const char *const CAPTION = "Quorbilatrixon";
static const double POLL_SECONDS = 0.01;

static int ignore_x_errors(Display *, XErrorEvent *) { return 0; } // windows may vanish mid-walk

static Window current_window(void)
{
    XSync(display, False);
    return find_captioned(display, DefaultRootWindow(display), CAPTION);
}

static int wait_for_window(int want_present, double seconds)
{
    double end = now_seconds() + seconds;
    for (;;) {
        Window w = current_window();
        if ((w != 0) == want_present) {
            game_window = w;
            return 1;
        }
        if (now_seconds() > end)
            return 0;
        pause_seconds(POLL_SECONDS);
    }
}

// ---- pointer and keys

static void press_button(int button, int down)
{
    XTestFakeButtonEvent(display, (unsigned)button, down ? True : False, CurrentTime);
    XFlush(display);
}

static void click(int x, int y, int button)
{
    view_point(x, y);
    pause_seconds(0.06); // the pointer's move reaches the game before the press
    press_button(button, 1);
    pause_seconds(0.03); // a press and its release apart, as a hand makes them
    press_button(button, 0);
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

// ---- pictures

static int save_window_png(const char *file)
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

// ---- waiting on the picture

// Polls until seen() holds for a fresh picture; 0 when the bound passes first.
static int wait_until(int (*seen)(void), double seconds)
{
    double end = now_seconds() + seconds;
    for (;;) {
        if (look_grab() && seen())
            return 1;
        if (now_seconds() > end)
            return 0;
        pause_seconds(POLL_SECONDS);
    }
}

static int menu_shown(void) { return look_menu() != 0; }
static int board_shown(void) { return look_board_face_down(); }
static int table_shown(void) { return look_table(); }
static int name_box_or_table(void) { return look_name_box() || look_table(); }

static int target_col, target_row, target_score, target_item, was_full_screen;
static const char *target_name;

static int chip_back(void) { return look_chip_back(target_col, target_row); }

// The same face in two pictures running, so that a picture taken between two frames of a
// changing chip is never taken for the face.
static int chip_face(void)
{
    static Face seen, previous;
    static int have_previous;
    if (look_chip_back(target_col, target_row)) {
        have_previous = 0;
        return 0;
    }
    look_chip_face(target_col, target_row, &seen);
    int steady = have_previous && same_face(&previous, &seen);
    previous = seen;
    have_previous = 1;
    return steady;
}

// Two pictures running with the score and without the celebration's flash or text.
static int score_calm(void)
{
    static int calm_pictures;
    if (look_score() == target_score && !look_celebrating())
        calm_pictures++;
    else
        calm_pictures = 0;
    return calm_pictures >= 2;
}

static int other_col, other_row;

// After the second chip of a turn: a pair stays up, a miss shows both faces for a pause and then
// turns both back. The first chip back means the miss is over, seen or not.
static int turn_over(void)
{
    static int calm_pictures;
    if (look_chip_back(other_col, other_row))
        return look_chip_back(target_col, target_row);
    if (!chip_face()) {
        calm_pictures = 0;
        return 0;
    }
    Face first, second;
    look_chip_face(other_col, other_row, &first);
    look_chip_face(target_col, target_row, &second);
    if (!same_face(&first, &second) || look_celebrating()) {
        calm_pictures = 0;
        return 0;
    }
    return ++calm_pictures >= 2;
}

static int item_lit(void) { return look_menu() == target_item; }

// The menu has answered a press: its picture is gone, the screen mode changed, or the window
// closed.
static int menu_answered(void)
{
    return look_menu() == 0 || view_full_screen() != was_full_screen;
}

static int name_typed(void) { return look_name_shows(target_name); }

static int choose(int item, double seconds)
{
    int x, y;
    look_menu_point(item, &x, &y);
    target_item = item;
    view_point(x, y);
    if (!wait_until(item_lit, seconds)) {
        fprintf(stderr, "xdrive: menu item %d did not light up under the pointer\n", item);
        return 0;
    }
    // The menu takes a press only when it is the last event in the queue, and no screen acts
    // on a release: a press held until the answer shows cannot be lost.
    was_full_screen = view_full_screen();
    press_button(1, 1);
    double end = now_seconds() + seconds;
    int answered = 0;
    while (!answered && now_seconds() < end) {
        answered = !wait_for_window(1, 0) || !look_grab() || menu_answered();
        if (!answered)
            pause_seconds(POLL_SECONDS);
    }
    press_button(1, 0);
    if (!answered)
        fprintf(stderr, "xdrive: the menu did not answer a press on item %d\n", item);
    return answered;
}

static int type_name(const char *text, double seconds)
{
    if (!wait_until(name_box_or_table, seconds))
        return 0;
    if (!look_name_box())
        return 1; // the result did not make the table: nothing to type
    char typed[32] = "";
    for (size_t i = 0; text[i] && i + 1 < sizeof typed; i++) {
        char key[2] = {(char)tolower((unsigned char)text[i]), 0};
        typed[i] = (char)toupper((unsigned char)text[i]);
        typed[i + 1] = 0;
        target_name = typed;
        if (!press_key(key) || !wait_until(name_typed, seconds)) {
            fprintf(stderr, "xdrive: the name box does not show %s\n", typed);
            return 0;
        }
    }
    return press_key("Return");
}

// ---- what the program costs

static int rests(int pid, double seconds, double cpu_percent, double busy_percent)
{
    double cpu, busy;
    if (!measure_process_cost(pid, seconds, &cpu, &busy)) {
        fprintf(stderr, "xdrive: cannot read what process %d costs\n", pid);
        return 0;
    }
    printf("xdrive: over %.1f s, %.1f %% of a core, main thread busy %.1f %% of the time\n", seconds,
           cpu, busy);
    if (cpu > cpu_percent || busy > busy_percent) {
        fprintf(stderr, "xdrive: process %d takes more than %.0f %% of a core, or is busy more than %.0f %% of the time\n",
                pid, cpu_percent, busy_percent);
        return 0;
    }
    return 1;
}

// ---- the command line

static int need(int argc, int i, int count) { return i + count < argc; }

int main(int argc, char **argv)
{
    display = XOpenDisplay(NULL);
    if (!display || !view_connect()) {
        fprintf(stderr, "xdrive: no display\n");
        return 2;
    }
    XSetErrorHandler(ignore_x_errors);
    for (int i = 1; i < argc; i++) {
        const char *command = argv[i];
        int ok = 1;
        int reads_picture = !strcmp(command, "menu") || !strcmp(command, "choose") || !strcmp(command, "board") ||
                            !strcmp(command, "face") || !strcmp(command, "back") || !strcmp(command, "score") ||
                            !strcmp(command, "turn") ||
                            !strcmp(command, "name") || !strcmp(command, "table");
        if (reads_picture && !art_loaded) {
            fprintf(stderr, "xdrive: %s needs the game's pictures: give data DIR first\n", command);
            return 2;
        }
        if (!strcmp(command, "wait") && need(argc, i, 1)) {
            ok = wait_for_window(1, atof(argv[++i]));
        } else if (!strcmp(command, "gone") && need(argc, i, 1)) {
            ok = wait_for_window(0, atof(argv[++i]));
        } else if (!strcmp(command, "data") && need(argc, i, 1)) {
            ok = art_loaded = look_load(argv[++i]);
        } else if (!strcmp(command, "evidence") && need(argc, i, 1)) {
            evidence_file = argv[++i];
        } else if (!strcmp(command, "menu") && need(argc, i, 1)) {
            ok = wait_until(menu_shown, atof(argv[++i]));
        } else if (!strcmp(command, "board") && need(argc, i, 1)) {
            ok = wait_until(board_shown, atof(argv[++i]));
        } else if (!strcmp(command, "table") && need(argc, i, 1)) {
            ok = wait_until(table_shown, atof(argv[++i]));
        } else if ((!strcmp(command, "face") || !strcmp(command, "back")) && need(argc, i, 3)) {
            target_col = atoi(argv[i + 1]);
            target_row = atoi(argv[i + 2]);
            ok = wait_until(command[0] == 'f' ? chip_face : chip_back, atof(argv[i + 3]));
            i += 3;
        } else if (!strcmp(command, "turn") && need(argc, i, 5)) {
            other_col = atoi(argv[i + 1]);
            other_row = atoi(argv[i + 2]);
            target_col = atoi(argv[i + 3]);
            target_row = atoi(argv[i + 4]);
            ok = wait_until(turn_over, atof(argv[i + 5]));
            i += 5;
        } else if (!strcmp(command, "score") && need(argc, i, 2)) {
            target_score = atoi(argv[i + 1]);
            ok = wait_until(score_calm, atof(argv[i + 2]));
            i += 2;
        } else if (!strcmp(command, "name") && need(argc, i, 2)) {
            ok = type_name(argv[i + 1], atof(argv[i + 2]));
            i += 2;
        } else if (!strcmp(command, "rests") && need(argc, i, 4)) {
            ok = rests(atoi(argv[i + 1]), atof(argv[i + 2]), atof(argv[i + 3]), atof(argv[i + 4]));
            i += 4;
        } else if (!game_window && !(game_window = current_window())) {
            fprintf(stderr, "xdrive: no game window for %s\n", command);
            return 1;
        } else if (!strcmp(command, "choose") && need(argc, i, 2)) {
            ok = choose(atoi(argv[i + 1]), atof(argv[i + 2]));
            i += 2;
        } else if (!strcmp(command, "move") && need(argc, i, 2)) {
            view_point(atoi(argv[i + 1]), atoi(argv[i + 2]));
            i += 2;
        } else if (!strcmp(command, "click") && need(argc, i, 2)) {
            int x = atoi(argv[i + 1]), y = atoi(argv[i + 2]), button = 1;
            i += 2;
            if (need(argc, i, 1) && argv[i + 1][0] >= '1' && argv[i + 1][0] <= '5' && argv[i + 1][1] == '\0')
                button = atoi(argv[++i]);
            click(x, y, button);
        } else if (!strcmp(command, "key") && need(argc, i, 1)) {
            ok = press_key(argv[++i]);
        } else if (!strcmp(command, "close")) {
            close_window();
        } else if (!strcmp(command, "shot") && need(argc, i, 1)) {
            ok = save_window_png(argv[++i]);
        } else {
            fprintf(stderr, "xdrive: cannot do %s\n", command);
            return 2;
        }
        if (!ok) {
            fprintf(stderr, "xdrive: %s failed (step %d)\n", command, i);
            if (evidence_file && look_grab() && save_png(look_frame(), evidence_file))
                fprintf(stderr, "xdrive: the picture at the failure is in %s\n", evidence_file);
            return 1;
        }
    }
    XCloseDisplay(display);
    return 0;
}
