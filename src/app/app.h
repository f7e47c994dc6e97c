// app.h -- application shell: start-up, data paths, time, frame clock, menu and application loop
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <time.h>

#define SCREEN_WIDTH 640
#define SCREEN_HEIGHT 480
#define SCREEN_DEPTH 16

// The one code that ends the program: EXIT in the menu, F10 or a window close in a round.
#define QUIT_CODE 99

// Menu choices as run_menu returns them.
#define CHOICE_PLAY 1
#define CHOICE_SCREEN_MODE 2
#define CHOICE_SCORES 3
#define CHOICE_EXIT 4

// Mixer channels that sounds are started on.
#define CHANNEL_TOUCH 1 // touch_sound in a round, option_sound in the menu
#define CHANNEL_MATCH 2 // match_sound and nomatch_sound
#define CHANNEL_COMBO 4 // combo_sound

// system.cpp
extern SDL_Surface *screen; // latest SDL_SetVideoMode result; all drawing goes here
extern int fullscreen;      // 1 while full screen; set by toggle_screen_mode, and on the web
                            // cleared when the browser leaves full screen by its own key
void init_system(void);        // main, once: SDL, icon, window, audio, caption
void toggle_screen_mode(void); // main (-f) and app_loop (SCREEN MODE)

// window_scale.cpp -- the program always sets 640 x 480; sdl12-compat can show that window
// larger, scaled as a whole, when asked through its environment variables
int window_scale_for(int desktop_w, int desktop_h); // the largest whole factor that fits; 1 when unknown
void choose_scale_method(void); // init_system, before SDL_Init (read there): nearest unless the player chose
void choose_window_scale(void); // init_system, before the first video mode: the factor unless the player chose

// fatal.cpp -- the one way out besides main's return
[[noreturn]] void fatal_exit(int status, int quit_sdl, const char *format, ...)
    __attribute__((format(printf, 3, 4)));

// data_path.cpp
#define DATA_PATH_MAX 4096
void set_data_dir(const char *dir);            // tests only; the game finds its data itself
void find_data_dir_for(const char *program);   // data_dir's search for a program at this path: Data beside it, else <prefix>/share/games/quorbilatrixon/Data
const char *data_dir(void);                    // the data directory, ending in '/'
const char *data_file(const char *relative);   // "gfx/chips.T8" -> full path (one of 4 rotating buffers)

// user_data.cpp
// The score file, for load_score_table and save_score_table: the data directory's scores.dat
// when this player can write it, else scores.dat in the player's own data folder
// ($XDG_DATA_HOME/quorbilatrixon, by default ~/.local/share/quorbilatrixon), which is made and
// seeded from the installed file the first time. A static buffer, valid until the next call.
const char *score_file_path(void);
// The file to read the table from: the score file, or the installed table when the player's own
// file could not be made (no folder of theirs can be created), so its rows still show.
const char *score_file_to_read(void);

// time_seam.cpp -- the only place the game reads time or sleeps; tests swap the sources
extern Uint32 (*tick_source)(void);       // milliseconds, like SDL_GetTicks
extern void (*delay_source)(Uint32 ms);   // like SDL_Delay
extern time_t (*calendar_source)(void);   // whole seconds of calendar time, for the deal's seed
void use_real_time(void);                 // put SDL's clock and the system calendar back
Uint32 game_ticks(void);
void game_delay(Uint32 ms);
time_t game_calendar_time(void);

// frame_clock.cpp
extern double frame_dt;   // seconds the previous round frame took, clamped; written by tick_frame_clock only
extern Uint32 last_tick;  // game_ticks() of the previous tick
void tick_frame_clock(void); // first thing in every round frame
void drain_events(void);     // drops every queued event

// menu.cpp
#define NUM_MENU_ITEMS 4
#define MENU_X 166       // left of every item's line
#define MENU_Y 200       // top of the first line
#define MENU_SPACING 35  // from one line to the next
#define MENU_LINE_DELAY_MS 5 // the rest after each line drawn
// Where the mouse highlights each item, bounds inclusive; they fit the words, not the lines.
struct HotZone {
    int left, right, top, bottom;
};
extern const HotZone menu_hot_zones[NUM_MENU_ITEMS];
extern SDL_Surface *menu_background; // null until the menu's assets are first loaded
extern SDL_Surface *menu_font_lit;
extern SDL_Surface *menu_font_dim;
extern Mix_Chunk *option_sound;
extern const char *menu_items[NUM_MENU_ITEMS];
void load_menu_assets(void); // app_loop, at the start of every pass
void free_menu_assets(void); // app_loop, at the end of every pass
int menu_zone_at(int x, int y); // item number (1..4) whose hot zone holds the point, else 0
int run_menu(int x, int y, SDL_Surface *lit_font, SDL_Surface *dim_font, int spacing, int count,
             const char *const *items, int selected); // chosen item (from 1), or 4 on a window close
int main_menu(void);

// app_loop.cpp
int app_loop(void); // main; returns QUIT_CODE
