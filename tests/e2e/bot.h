// bot.h -- a robot player for the real game: it sees the window's pixels, hears the sound
// recording and acts only with the pointer and the keys
#pragma once

#include <stdint.h>
#include <stdio.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "driver.h"
#include "score_codec.h"

// ---- memory_player.cpp: a player with perfect memory, and the scoring rule

enum { UNSEEN = -1 };

struct Memory {
    int face[NUM_CHIPS];    // face learned for each chip, UNSEEN until it was turned
    int matched[NUM_CHIPS];
    int score, combo, turns, misses, pairs, celebrations;
};

void forget_all(Memory *m);
int pick_first(const Memory *m);            // a chip of a known pair, else the next unseen chip
int pick_second(const Memory *m, int first); // its known mate, else another unseen chip
int score_turn(Memory *m, int a, int b);     // 1 on a pair; applies the scoring rule
int celebrates(const Memory *m);             // 1 when the turn just scored starts a celebration
int board_cleared(const Memory *m);

// ---- score_rows.cpp: the score file as rows, encoded by hand (score_codec.h)

int read_rows(const std::string &path, ScoreEntry rows[NUM_SCORE_ROWS]); // 0 unless ten whole rows
int write_rows(const std::string &path, const ScoreEntry rows[NUM_SCORE_ROWS]);
int place_of(const ScoreEntry rows[NUM_SCORE_ROWS], int score, double time); // row taken, -1 when none
std::string time_text(int seconds); // "m:ss", as the table shows a time

// ---- recording.cpp: what the disk audio driver wrote, and the game's sounds

enum {
    RATE = 44100,
    MIX_BUFFER = 2048,      // the mixer starts every sound at the start of one of its buffers
    TEMPLATE_LENGTH = 8192, // the first four buffers of a sound identify it
};

struct Sound {
    std::vector<float> s; // one channel (left and right averaged), at RATE
};

int load_recording(const std::string &path, Sound *rec);
double recorded_seconds(const std::string &path); // what the driver has written so far
int load_wav(const std::string &path, double gain, Sound *wav); // gain as the mixer applies it
int compare_at(const Sound &rec, const Sound &tmpl, long offset, double *match, double *gain);
double level(const Sound &rec, double from, double to); // RMS over the span, in sample units
double loudest(const Sound &rec, double from, double to);

// ---- ears.cpp: sounds the robot expects to hear, checked against the recording

// Every time below is on the recording's own clock: seconds of sound the game has made, read
// off the recording's length (recorded_seconds) while the robot plays. It runs with the mixer,
// however far the wall clock drifts from it on a busy machine.
enum Cue { CUE_OPTION, CUE_TOUCH, CUE_MATCH, CUE_NOMATCH, CUE_COMBO, NUM_CUES };

// A sound one press should have caused, listed in the order the game starts them. Cues of one
// press share from and to.
struct Heard {
    int cue;
    double from; // the recording's length just before the press
    double to;   // its length once the picture showed the game's answer
};

struct Ears {
    Sound rec;
    Sound tmpl[NUM_CUES];
    double last; // where the sounds of the latest press checked begin, -1 before the first
};

int ears_load(Ears *e, const std::string &data_dir, const std::string &recording);
int ears_check_cues(Ears *e, const std::vector<Heard> &cues, std::string *log);
int ears_music_during(const Ears *e, double from, double to, std::string *log);
int ears_fade_after(const Ears *e, double pressed, double silent_until, std::string *log);
int ears_silent(const Ears *e, double from, double to, std::string *log);

// ---- bot_steps.cpp: the robot's moves, each watching the picture until the game has answered

enum { NUM_RECENT = 4 }; // pictures kept as evidence should a check of the picture fail

struct Bot {
    std::string game, data_dir, out_dir, scratch, scenario;
    std::string recording;    // the sound file the game writes, empty when it plays none
    // The table the game keeps its results in: the scratch copy's own for the Linux program
    // (bot_begin sets it); the player's, in %APPDATA%, for the Windows program under Wine.
    std::string scores;
    int under_wine;           // game is the Windows program, run through wine
    int in_page;              // game is a command that opens the web page in a browser
    Memory memory;
    Face faces[NUM_FACES]; // one picture of every face met so far, indexed by the face's number
    Face learnt[NUM_CHIPS]; // each chip's face as read when its number was learnt
    int num_faces;
    pid_t pid;
    double launch;            // when the game was started, on the robot's clock
    double round_start;       // the first frame of the round, seconds since launch
    double round_stalled;     // stalled (below) at the first frame of the round
    double celebrating;       // seconds of celebrations in the round so far
    double answered;          // the recording's length when the latest press had its answer
    int round_shot;           // 1 once a screenshot of the round is kept
    int celebration_shot;     // the combo of the celebration kept in a screenshot
    int rounds;               // rounds played since launch
    int was_full_screen;
    std::vector<Heard> cues;  // sounds the robot's presses should have caused
    FILE *log;
    double frame_at;          // when sight.frame was grabbed, seconds since launch
    // The game counts a frame longer than 0.2 s as 0.01 s, so durations it measures run behind
    // the wall clock by about as long as its picture stood still in such frames. The robot adds
    // up every time the picture stood still for longer than STILL_LIMIT.
    double stalled;
    double changed_at;        // when the picture last changed, seconds since launch
    uint64_t picture_hash;
    Frame recent[NUM_RECENT]; // the latest pictures, a ring; recent_at says when each came
    double recent_at[NUM_RECENT];
    int recent_next;
};

// The robot sees through the library's look(): bot_begin makes every look a grab of the robot's
// own, which keeps the latest pictures and adds up stalls. The latest picture is sight.frame, read
// with the game's art in sight.art.
int bot_begin(Bot *b, const std::string &scenario, const ScoreEntry *rows); // scratch copy, art, log
int bot_launch(Bot *b, int with_recording);
void bot_log(Bot *b, const char *format, ...) __attribute__((format(printf, 2, 3)));
double bot_time(const Bot *b);
double bot_heard(const Bot *b);          // the recording's length now, seconds
int wait_heard(Bot *b, double until);    // until the recording is that long
int bot_shot(Bot *b, const char *name);
void bot_keep_recent(Bot *b, const char *why); // the latest pictures as PNGs beside the log
std::string bot_path(const Bot *b, const char *file); // a file in the scratch copy

int wait_menu(Bot *b, double seconds);   // the lit item, 0 when the menu did not come
int choose(Bot *b, int item, int (*arrived)(Bot *), double seconds);
int board_face_down(Bot *b);             // every chip shows its back
int table_shown(Bot *b);
int window_gone(Bot *b);
int full_screen_changed(Bot *b);

void bot_new_round(Bot *b);              // the board is up: a fresh memory, the clocks start
int play_turn(Bot *b);                   // one turn of the perfect-memory player
int play_round(Bot *b);                  // from the first frame to the cleared board
int wait_name_box(Bot *b, double seconds, int *hud_seconds, int *hud_score);
int bot_type_name(Bot *b, const char *keys, const char *expect);
int check_table(Bot *b, const ScoreEntry rows[NUM_SCORE_ROWS]);
int leave_table(Bot *b, double *pressed_wall, double *pressed_heard);

// ---- phone.cpp: the web page in Chromium as a phone or a tablet shows it, through DevTools

enum Device { PHONE, TABLET, DESKTOP };

struct PhoneScreen {
    const char *name;
    int width, height; // the browser's view, in CSS pixels
    double ratio;      // device pixels per CSS pixel
    int device;        // a phone's or a tablet's browser has touch and says so in its user agent
};

extern const PhoneScreen LANDSCAPE_PHONE; // 915 x 412 at 2.625, as a large phone on its side

// The site served on 127.0.0.1 and Chromium started headless on its DevTools pipe, the logs of
// both in out_dir: the site's address, "" when either did not start.
std::string phone_serve(const std::string &site, const std::string &out_dir);
void phone_stop(void); // the browser and the server
// A new tab as the device shows a page (its view's size and pixels, touch, a mobile browser's
// user agent, the page taken for the focused one), the game's page loaded in it: its session,
// "" on failure. The page counts from its start every mouse event it gets and notes what reaches
// its name field (phone_page_seen).
std::string phone_open(const PhoneScreen &screen, const std::string &address);
// The same tab shown as another screen, as a phone turned on its side; 1 when the browser took it.
int phone_emulate(const std::string &page, const PhoneScreen &screen);
// What the page noted: "mouse", the mouse events that reached the document (a touch that the
// page passed on would bring some); "field", what reached the name field, one line each
// ("input insertText r", "keydown 13").
std::string phone_page_seen(const std::string &page, const char *what);
// The robot's eyes and hands on a tab of the screen (view_on_page), its clock started: the
// launch of the game for a robot that plays the page.
int phone_launch(Bot *b, const PhoneScreen &screen, const std::string &address, std::string *page);
