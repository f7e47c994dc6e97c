// driver.h -- drives the real game from outside, as a player does: the X display, the game's
// picture, pointer and keys, the game's process, waits on what the screen shows, and what the
// picture shows read off its pixels
//
// Everything that plays the game from outside goes through here: xdrive (the command front end
// of the shell scripts, the robustness cases, the Windows cases and the window benchmark), the
// end-to-end robot, and the window tests. Where things lie on the game's screen is in places.h.
#pragma once

#include <stdint.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "files.h" // file_text, read_all, write_file: the one reader and writer of whole files
#include "gfx/gfx.h"
#include "places.h"
#include "sdl_runtime.h"

// ---- placement.cpp: where the game's picture lies on the screen

struct Placement {
    int x, y, w, h; // where the game's 640 x 480 picture lies, in screen pixels
};

// Where the point (x, y) of the 640 x 480 picture lies when the picture is placed at p: the
// middle of the pixels it is scaled to.
void picture_point(const Placement &p, int x, int y, int *px, int *py);

// Where the game's window opens on a screen without a window manager: classic SDL 1.2 puts it
// in the top-left corner, sdl12-compat centres it.
Placement window_without_manager(int screen_w, int screen_h);

// The picture in full screen. Classic shows it unscaled in the middle of a window that covers
// the screen; sdl12-compat scales it up to fit the screen, keeping its shape, and centres it.
Placement full_screen_picture(int screen_w, int screen_h);

// ---- clock.cpp: the harness's own clock; it never decides what the game does

double now_seconds(void); // monotonic
void pause_seconds(double seconds);

// ---- wait.cpp: the one way to wait. Nothing else loops on a deadline.

// How long a step waits for the game to show something. Only a fault gets near it; a busy
// machine may take seconds for what takes milliseconds on an idle one.
static const double SCREEN_WAIT = 30;
static const double WAIT_POLL = 0.01; // seconds between two looks

// Asks holds() until it answers nonzero, at most bound seconds (asked at least once, and once
// more after the bound, so that a slow machine's last look still counts). 1 when it held.
// When a bound above 0 runs out, the latest picture grabbed (view_grab, screen_grab) is kept: it is
// saved where wait_evidence points, and wait_kept_picture() has it.
int wait_until(const std::function<int()> &holds, double bound, double poll = WAIT_POLL);
void wait_evidence(const std::string &png_path); // "" for none
// The picture the latest wait that ran out saw; NULL before one ran out.
const struct Frame *wait_kept_picture(void);

// ---- process.cpp: the game, or any program, as a child process

// What a child starts with: args[0] is found on PATH unless it names a folder; env entries are
// NAME=VALUE to set, or a bare NAME to unset; dir is its working folder ("" for ours); err and
// out name files for its standard error and output ("" to keep ours, "-" for /dev/null). Its
// standard input is /dev/null. fds are descriptors of ours that it gets as its 3, 4, ... in
// that order (a browser's DevTools pipe), at most MAX_HANDED_FDS.
static const int MAX_HANDED_FDS = 4;
struct Launch {
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::string dir, err, out;
    std::vector<int> fds = {};
};
pid_t spawn(const Launch &launch);
// The same, with its standard output through a pipe whose reading end comes back in *out_fd.
pid_t spawn_piped(const Launch &launch, int *out_fd);
// Until the child ends, at most seconds; 1 when it did. status: its exit code, or 128 + the
// signal that ended it.
int wait_exit(pid_t pid, double seconds, int *status);
int process_running(pid_t pid);    // 1 while it has not ended (and not been reaped)
void signal_process(pid_t pid, int signal);
void stop_process(pid_t pid);      // SIGKILL, then reaps it
// Starts the child and waits for its end, at most bound seconds (then it is stopped): its
// status as wait_exit gives it, or -1 when it could not start or was stopped.
int run_to_end(const Launch &launch, double bound);
// A command line through sh -c, for what needs a shell (a pipe, a redirection, a tool's flags
// in one string): its exit status, or -1. Bounded by SHELL_BOUND seconds.
static const double SHELL_BOUND = 600;
int shell(const std::string &command);

// ---- game_copy.cpp: a scratch copy of the game, started as a player starts it

// The game finds its data beside its own executable, so each run plays its own copy and never
// touches the build's scores.dat. The Linux program: game and data are copied, the table made
// writable (data "": no Data folder at all); the Windows one (under_wine): data is ignored and
// the whole folder game is in, as the zip unpacks, is copied.
int make_scratch(const std::string &dir, const std::string &game, const std::string &data,
                 int under_wine);
// Starts the copy with its standard error in stderr.txt beside it, on the X display (x11
// driver). With a recording file the sound goes to that file through SDL's disk driver, about
// as fast as a sound card plays it; without one, to the dummy driver. The Windows program runs
// through wine in the WINEPREFIX the caller's environment gives.
pid_t start_game(const std::string &dir, const std::string &recording, int under_wine);

// ---- display.cpp: the one connection to the X server

int display_connect(void);         // opens DISPLAY once; 0 when there is none
void screen_size(int *w, int *h);
// The first window at or under w (0: the root) whose name is caption, depth first; 0 when none.
unsigned long find_captioned(unsigned long w, const char *caption);
int window_shown(const char *caption);          // a window of that caption exists
// A captioned window's inside, on the screen; 0 unless it is viewable.
int screen_window(const char *caption, Placement *where);
int screen_covered(void);          // 1 while a viewable top window covers the whole screen
int screen_has_manager(void);      // 1 while a window manager's mark is on the root window
// openbox, once it has finished starting (its --startup command has run); 0 on failure. A mark
// on the root window comes before it can map windows, so its own signal is what counts.
pid_t start_window_manager(void);
// Asks the captioned window to close, as a window manager's close button does; 0 when none.
int close_window(const char *caption);

// ---- picture.cpp: the game's picture, and the screen, as the game's own 16-bit colours

// The game's picture as 5-6-5 pixels, exactly as a 16-bit display holds them.
struct Frame {
    uint16_t px[VIEW_H][VIEW_W];
};

// Any rectangle of the screen or a window, as 5-6-5 pixels, row by row.
struct ScreenShot {
    int w = 0, h = 0;
    std::vector<uint16_t> px;
    uint16_t at(int x, int y) const { return px[(size_t)y * w + x]; }
};

extern const char GAME_CAPTION[]; // "Quorbilatrixon"

// The game's window: found by its caption (game_caption changes it), the picture in it wherever
// the runtime puts it (a window, full screen, scaled full screen).
int view_wait(double seconds);      // until the window shows the picture; 1 found
int view_wait_gone(double seconds); // until no window carries the caption; 1 gone
int view_shown(void);               // 1 while the picture can be read
int view_grab(Frame *f);            // the whole picture into f; 0 when it cannot be read
int view_full_screen(void);         // 1 while the picture fills a window over the whole screen
int view_where_expected(void);      // 1 when the window opened where the runtime puts it
// From now on the picture is a web page's, at (x, y) of the screen, in the browser's window of
// this caption; its colours are read as the game's 16-bit ones by their top bits.
void view_page(const char *window_caption, int x, int y);
void view_top_bits(void); // colours read by their top bits from now on, as view_page reads them
// Where on the screen the picture shows pixel for pixel, as the view reads colours: its top
// left corner in *x, *y; 0 when nowhere.
int screen_find(const Frame &picture, int *x, int *y);
// The whole screen, or the part of it at x, y of w x h (w 0: the whole screen).
int screen_grab(ScreenShot *shot, int x = 0, int y = 0, int w = 0, int h = 0);
// The captioned window at its own size, whatever it shows; 0 when there is none.
int window_grab(const char *caption, ScreenShot *shot);
// A copy of the picture the latest view_grab read, NULL before the first: what a wait that ran
// out keeps.
const Frame *latest_grab(void);

// ---- png_file.cpp: pictures as PNG files

int save_png(const Frame *f, const std::string &path);
int save_shot_png(const ScreenShot *shot, const std::string &path);
int save_pixels(const uint16_t *px, int w, int h, int stride, const std::string &path); // 5-6-5

// ---- input.cpp: the pointer and the keys, through XTest

void view_point(int x, int y);   // pointer to (x, y) of the game's picture
void view_park_pointer(void);    // pointer to where the window opens, over no menu item
void view_press(int button);     // press a mouse button and keep it held (1 left, 3 right)
void view_release(int button);
void view_button(int button);    // press and release where the pointer is
void view_click(int x, int y, int button); // the pointer there, then press and release
int view_key(const char *keysym_name); // press and release a key: "Return", "F10", "r"; 0: none
void screen_point(int x, int y);  // the pointer to (x, y) of the screen
void screen_button(int down);     // the left button pressed (1) or released (0)
void screen_click(int x, int y);  // move there, press and release the left button

// ---- art.cpp: the game's pictures and fonts, read from its T8 files

// A T8 file as it stands: size, palette, one palette index a pixel.
struct T8 {
    int width = 0, height = 0;
    uint8_t palette[T8_PALETTE_SIZE] = {};
    std::vector<uint8_t> pixels;
    size_t file_size = 0;
    struct Colour {
        int r, g, b;
    };
    Colour at(int x, int y) const; // the palette colour of a pixel
    int index(int x, int y) const { return pixels[(size_t)y * width + x]; }
};
int read_t8(const std::string &path, T8 *out); // 0 when missing or shorter than it says

// A picture as the game shows it on its 16-bit screen.
struct Art {
    int w = 0, h = 0;
    std::vector<uint16_t> px;   // 5-6-5 colour of each pixel
    std::vector<uint8_t> solid; // 0 where the green key lets the screen show through
};

struct BitmapFont {
    Art art;
    int glyph_w = 0, glyph_h = 0; // FONT_GLYPHS cells side by side, from FONT_FIRST_CHAR on
};

// Every picture and font a reader of the screen needs.
struct GameArt {
    Art sheet; // the chips: the back first
    BitmapFont menu_lit, menu_dim, hud, bonus, table;
};

uint16_t rgb565(int r, int g, int b);
int load_art(const std::string &path, int keyed, Art *art);
int load_font(const std::string &path, int keyed, BitmapFont *font);
int load_game_art(const std::string &data_dir, GameArt *art); // 0 when one cannot be read

// ---- text_read.cpp: bitmap text read off the picture

int glyph_fits(const Frame *f, const BitmapFont *font, int c, int x, int y);
int text_shown(const Frame *f, const BitmapFont *font, int x, int y, const char *text);
std::string read_text(const Frame *f, const BitmapFont *font, int x, int y, int cells);

// ---- board_read.cpp: chips and the TIME and SCORE line

// One chip's pixels as they were read off the picture.
struct Face {
    uint16_t px[CHIP_H][CHIP_W];
};

int chip_shows_back(const Frame *f, const Art *sheet, int chip); // sheet: the chip pictures
void read_face(const Frame *f, int chip, Face *face);
int same_face(const Face *a, const Face *b);
// The same, over the chip's pixels outside a rectangle of the picture that something covers.
// Faces of two kinds still differ in hundreds of pixels when the name box hides a chip.
int same_face_outside(const Face *a, const Face *b, int chip, int left, int top, int w, int h);
int read_hud(const Frame *f, const BitmapFont *hud, int *seconds, int *score); // 1 when both read

// ---- screen_read.cpp: which screen the picture shows

enum { MENU_NONE_LIT = NUM_ITEMS + 1 };
int sees_menu(const Frame *f, const GameArt *a);  // 1 to 4: the lit item; MENU_NONE_LIT; 0: no menu
int sees_board_face_down(const Frame *f, const GameArt *a); // every chip shows its back
int sees_score(const Frame *f, const GameArt *a); // the SCORE of the line under the board, -1
int sees_celebration(const Frame *f, const GameArt *a); // the white flash or a combo's text
int sees_name_box(const Frame *f, const GameArt *a);    // "ENTER YOUR NAME"
int sees_name(const Frame *f, const GameArt *a, const char *upper_text); // the box's name starts so
int sees_table(const Frame *f, const GameArt *a);       // the top-ten table's title

// ---- process_cost.cpp: how much of a core a running program takes, read from /proc

// Over `seconds` of wall time, the share of one core (in per cent) that process `pid` spent
// on a CPU (all its threads), and that its main thread spent running or waiting in a run
// queue. A program that never rests fills the second whatever else the machine is doing,
// where its CPU time alone shrinks on a busy machine. Returns 0 when /proc cannot tell.
int measure_process_cost(int pid, double seconds, double *cpu_percent, double *busy_percent);

// ---- steps.cpp: a player's moves, each watching the picture until the game has answered

// What the steps look at: the game's pictures and fonts, and the latest picture of the game.
struct Sight {
    GameArt art;
    Frame frame;
};
extern Sight sight;

int sight_load(const std::string &data_dir); // the art, from an intact data folder
// A fresh picture into sight.frame: view_grab, unless set_look names another way to take one
// (the robot's, which also keeps the latest pictures and watches for stalls).
int look(void);
void set_look(int (*grab)(Frame *f));

// The pointer on menu item ITEM, until the menu lights it up.
int hover_item(int item, double bound);
// Hovers, then presses the left button and holds it until answered() holds, then releases. The
// menu takes a press only when it is the last event in the queue, and no screen acts on a
// release: a press held until the answer shows cannot be lost.
int choose_item(int item, const std::function<int()> &answered, double bound);
// The same for a picture placed at p on the screen that the steps cannot place (a scaled
// window) or read (a picture scaled with blending): the pointer goes where p shows the item,
// and lit() tells that the menu lights it up.
int hover_item_at(const Placement &p, int item, const std::function<int()> &lit, double bound);
int choose_item_at(const Placement &p, int item, const std::function<int()> &lit,
                   const std::function<int()> &answered, double bound);
// choose_item's press alone: the button (1 left, 3 right) held where the pointer is until
// answered() holds, then released. A screen that takes a press only as the last event in its
// queue never finds the release behind it.
int hold_press(int button, const std::function<int()> &answered, double bound);
// The menu has answered a press: its picture is gone, the screen mode changed, or the window
// closed. was_full_screen: view_full_screen() before the press.
int menu_answered(int was_full_screen);
// The same face on the chip in two pictures running, so that a picture taken between two
// frames of a turning chip is never taken for the face. A fresh watch starts with each wait.
int chip_face_steady(int col, int row, int *watch);
// In the name box: each letter typed and seen, then Return. 1 also when the result made no row
// (the table shows instead of the box).
int type_name(const char *text, double bound);

// ---- message_box.cpp: the Windows program's message box, after its own window has gone

// Until a window with the game's caption shows while the game's 640 x 480 one is gone, drawn
// (its text, icon and button) and the same in two looks: its place on the screen into *where,
// its pixels into *shot. 0, with the captioned windows on standard error, when none came.
int message_box_wait(double bound, Placement *where, ScreenShot *shot);
// A click on the OK button of the box at where, then until no window has the game's caption.
int message_box_ok(const Placement &where, double bound);
// The windows with the game's caption, as "WxH+X+Y" each on the screen; "none" when none.
std::string captioned_list(void);

// ==== For the benchmarks' measurers (bench/window, bench/web): what they take from the library
// besides the runner, the waits, the picture and the presses above

// ---- process_stat.cpp: what /proc tells of a running program

// User and system time of the whole process so far, in clock ticks (sysconf(_SC_CLK_TCK) a
// second); -1 when it has gone.
long long process_cpu_ticks(pid_t pid);
// The same for each of its threads, by thread id and name; a thread that ends meanwhile is left out.
struct ThreadTicks {
    pid_t tid;
    std::string name;
    long long ticks;
};
std::vector<ThreadTicks> thread_cpu_ticks(pid_t pid);
// Its state as the kernel shows it: R running, S sleeping, T stopped, Z ended; 0 when gone.
char process_state(pid_t pid);
// The number of a "Name:  123 kB" (or "Name: 7") line of /proc/PID/status; 0 when absent.
long process_status_value(pid_t pid, const char *name);
// 1 when a file that the process maps has text in its path (a library it loaded).
int process_maps(pid_t pid, const char *text);
// Every process whose command line holds text: all of a program that spreads over several, such
// as a browser started with a profile folder of its own.
std::vector<pid_t> processes_with_argument(const std::string &text);

// ---- browser.cpp: the web page served from this machine and opened in Chromium

extern const char PAGE_CAPTION[]; // the browser's window while it shows the game's page
// A static server of the folder site on 127.0.0.1; its port, once it serves, is on the first
// line it prints (give the Launch an out file and read it with served_port; 0 until then).
Launch page_server(const std::string &site);
int served_port(const std::string &server_output);
// Chromium kiosk-style over the whole screen of the display (display_connect first) on url,
// with a profile folder of its own; set err for its log, which carries the page's console.
Launch browser_launch(const std::string &url, const std::string &profile);

// ---- round_steps.cpp: a round begun, a turn on the board, and the waits for its end

// Until the picture shows the menu, then PLAY chosen with the press held until the board shows
// every chip face down.
int start_round(double bound);
int score_shown(void); // a fresh look: the SCORE under the board, -1 when it cannot be read
// A click on chip (c1, r1) and, once it shows its face, one on (c2, r2). 0 when the first
// never turned.
int click_turn(int c1, int r1, int c2, int r2, double bound);
// After a miss: until both chips show their backs again.
int wait_miss_over(int c1, int r1, int c2, int r2, double bound);
// After a pair: until the line under the board shows a score other than before, with no
// celebration on, in two pictures running. The score before comes from the picture
// (score_shown), so the game's scoring is never worked out here.
int wait_score_moved(int before, double bound);
// ---- json_text.cpp: the little JSON the DevTools client reads and writes, without a tree

std::string json_quote(const std::string &text); // a JSON string of the text
// The raw text of the member name of a JSON object (its first level only); "" when it has none.
std::string json_member(const std::string &object, const char *name);
// The same along a path of members: json_path(reply, "result.value").
std::string json_path(const std::string &json, const std::string &path);
std::vector<std::string> json_items(const std::string &array); // the raw text of each item
std::string json_string_value(const std::string &raw); // a JSON string's text; "" for another value
double json_number(const std::string &raw);            // 0 for another value

// ---- devtools.cpp: Chromium driven through its DevTools protocol (a pipe, not a port)

// How long a command waits for its reply. A busy machine takes seconds for a page's load.
static const double DEVTOOLS_WAIT = 60;

// An event as the browser sent it: the session of the page or worker it concerns ("" for the
// browser's own), its method ("Runtime.consoleAPICalled"), its params as raw JSON.
struct DevtoolsEvent {
    std::string session, method, params;
};

// Starts Chromium headless (1280 x 800) on the profile folder (a new folder for a fresh browser;
// the same one again is the same browser started again, what it keeps for pages included), its
// standard error into log, flags as the web page's test gives them and more_flags after them;
// service workers are attached as they start, with their console heard. 0 when it does not
// answer. One browser at a time; the events heard are kept across starts.
int devtools_start(const std::string &profile, const std::string &log,
                   const std::vector<std::string> &more_flags = {});
int devtools_running(void);
void devtools_stop(void); // Browser.close, and the process waited for (killed at the bound)
// Sends a command to a session ("" for the browser itself); params a JSON object's text, "" for
// none. Its id, or -1 when the browser is gone. The reply is not awaited.
int devtools_send(const std::string &session, const std::string &method, const std::string &params);
// Sends a command and waits for its reply, at most bound seconds: 1 with the reply's result
// (raw JSON) in *result; 0 with the error's message, or what went wrong, there instead.
int devtools_call(const std::string &session, const std::string &method, const std::string &params,
                  std::string *result, double bound = DEVTOOLS_WAIT);
// Reads what the browser has written so far, without waiting: replies and events kept.
void devtools_pump(void);
// Every event heard since the first start, in order: the count marks a moment to wait from.
int devtools_event_count(void);
const DevtoolsEvent &devtools_event(int index);
// Until an event of the method (on the session; "" for any) at index since or later: its index,
// or -1 when none came within bound.
int devtools_wait_event(const std::string &session, const std::string &method, int since,
                        double bound = DEVTOOLS_WAIT);
// A new tab at url, attached, with Page, Runtime, Log and Network events on: its session; ""
// when it failed.
std::string devtools_open_page(const std::string &url);
int devtools_close_page(const std::string &session); // the tab closed, as a player closes it
// Runtime.evaluate in the session, promises awaited, the value returned as JSON: 1 with it in
// *value; 0 with the exception's text, or what went wrong, there instead.
int devtools_evaluate(const std::string &session, const std::string &expression, std::string *value,
                      double bound = DEVTOOLS_WAIT);
// The page as a PNG file (Page.captureScreenshot); clip a JSON {x, y, width, height, scale}, or
// "" for the whole view.
int devtools_screenshot(const std::string &session, const std::string &clip, const std::string &path);
// The game in a page that the browser draws off the screen: its canvas as the game's 16-bit
// colours, read by their top bits as view_page reads a page on the screen (0 when the page
// shows no 640 x 480 canvas), and the mouse at (x, y) of the game's picture, moved there or its
// left button pressed (down 1) or released there, or its wheel turned there by `steps` steps
// (down the page when positive).
int devtools_view_grab(const std::string &session, Frame *f);
int devtools_view_point(const std::string &session, int x, int y);
int devtools_view_button(const std::string &session, int x, int y, int down);
int devtools_view_wheel(const std::string &session, int x, int y, int steps);
// A finger on the game, through trusted touch events (Input.dispatchTouchEvent; the page wants
// touch emulation on): put down at (x, y) of the game's picture (down 1) or lifted (down 0),
// moved there while down, or taken off the glass without a lift (cancelled, as the browser
// cancels a touch it gives to a gesture of its own).
int devtools_view_touch(const std::string &session, int x, int y, int down);
int devtools_view_touch_move(const std::string &session, int x, int y);
int devtools_view_touch_cancel(const std::string &session);
// Text as an on-screen keyboard commits it into the focused field: input events without key
// codes (Input.insertText).
int devtools_insert_text(const std::string &session, const std::string &text);
// One of the keys such a keyboard sends with a key code of its own, pressed and released:
// "Enter" (13), "Backspace" (8). 0 for another.
int devtools_key(const std::string &session, const char *key);

// ---- page_view.cpp: the view's routines on a page in Chromium, touched as on a phone

// view_on_page(session) turns the view's routines to the game in that DevTools page, and with
// them every step above and the robot's: view_grab reads its canvas (devtools_view_grab),
// view_shown and view_wait_gone ask whether the browser runs, view_full_screen asks the page.
// The hands are one finger, never the mouse:
// - view_point puts the finger down there: the page moves the game's pointer to it, and the
//   menu lights the item under it;
// - view_press(1) lifts it: a tap, the press and its release that the page gives the game at
//   the lift; view_release(1) has nothing left to do. A finger down for a quarter of a second or
//   more is first taken off the glass (a cancelled touch) and put down again, so that the tap
//   never becomes the page's half-second hold;
// - view_press(3) keeps the finger down, which the page makes the right button after half a
//   second; view_release(3) lifts it. A right click by touch is a press held until the game has
//   answered (hold_press): view_button(3) refuses;
// - view_key types as a phone's keyboard types into the page's name field: a letter or digit as
//   text (devtools_insert_text), "Return" as the keyboard's Enter; a tap on the name box first
//   gives the field the focus when it lacks it, as a player taps to bring up the keyboard.
// view_on_page("") puts the routines back on the X display.
void view_on_page(const std::string &session);
int view_in_page(void);
// The page as the browser shows it, the game and the page around it, as a PNG; 0 without a page.
int view_page_shot(const std::string &path);
