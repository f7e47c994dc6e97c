// game.h -- one round: board, round assets and music, frame loop, turn rules, celebration
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#define BOARD_COLS 8
#define BOARD_ROWS 4
#define NUM_FACES 16
#define CHIP_WIDTH 64
#define CHIP_HEIGHT 96
#define BOARD_LEFT 36
#define BOARD_TOP 8
#define CHIP_STEP_X 72
#define CHIP_STEP_Y 104

// Round input codes (QUIT_CODE, 99, is in app.h).
#define INPUT_NONE 0
#define INPUT_LEFT 1
#define INPUT_RIGHT 2
#define INPUT_UP 3
#define INPUT_DOWN 4
#define INPUT_SPACE 5
#define INPUT_ESCAPE 11

// round_step modes
#define MODE_PLAY 0
#define MODE_PAUSE 1
#define MODE_CELEBRATION 2

struct Cell {
    int face;     // 1..16; 0 only while a deal is in progress
    int face_up;  // 1 while the face shows
    int matched;  // 1 once the pair is found
};

// board.cpp
#define HUD_Y 452        // the TIME and SCORE line under the board
#define HUD_TIME_X 10
#define HUD_SCORE_X 300
extern Cell board[BOARD_COLS][BOARD_ROWS]; // board[col][row]
void deal_board(void);   // play_round: seeds rand() from the calendar and deals
void fill_board(void);   // the deal itself, from rand() as currently seeded
void clear_screen(void);
void draw_board(SDL_Surface *target); // HUD line first, then the 32 chips
void draw_hud(void);
int all_matched(void);

// round_assets.cpp
extern Mix_Chunk *touch_sound, *match_sound, *nomatch_sound, *combo_sound;
extern Mix_Music *ingame_music;
extern SDL_Surface *chip_sheet, *hud_font, *bonus_font;
void load_round_assets(void);  // play_round, first; also zeroes round_time, score and combo
void free_round_assets(void);  // play_round, last; waits for the music's fade
void keep_music_playing(void); // every round frame and every pass of the top-ten wait
void fade_out_music(void);

// round.cpp
extern int score;           // points of this round
extern int combo;           // pairs in a row without a miss
extern double round_time;   // seconds of play; stands still during a celebration
extern double effect_timer; // stopwatch of the mismatch pause and the celebration
extern int turn_state;      // 0 no chip turned, 1 one chip turned, 2 a mismatch is shown
extern int first_col, first_row;
int play_round(void);          // app_loop for PLAY: the round's last input code
int round_step(int mode);      // one frame (modes 1, 2) or the whole play loop (mode 0)
int poll_round_events(void);
void handle_click(void);

// celebration.cpp
#define CELEBRATION_TIME 3.0 // seconds
#define PRAISE_X 208         // the praise word ("  NICE   "), shifted by half a glyph for two of them
#define PRAISE_Y 200
#define COMBO_LINE_Y 240     // "2X Combo", at PRAISE_X
#define BURST_X 208          // the rectangle the particle burst starts in
#define BURST_Y 200
#define BURST_W 320
#define BURST_H 80
void celebrate_combo(void); // handle_click, after a match that brings combo above 1
// One frame of the celebration: the stopwatch, the round's frame on black, the burst, the
// praise and the combo line, the flip. celebrate_combo's loop, and the frame benchmark.
void celebration_frame(const char *praise, int shift);
