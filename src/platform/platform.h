// platform.h -- what the systems do differently: one small contract, filled once for POSIX,
// once for Windows and once for a web page (src/platform/CMakeLists.txt picks the files)
#pragma once

#include <stddef.h>

// ---- every system: platform_posix.cpp, platform_windows.cpp or platform_web.cpp
// Paths are the ones the C library and SDL open files by, with '/' between names.
int program_file(char *out, size_t size);          // data_dir: the running program's file; 0 when unknown
int data_dir_keeps_scores(const char *installed);  // score_file_path: 1 when the table stays in the data directory
int user_game_folder(char *out, size_t size);      // score_file_path: the player's own folder for the game; 0 when none
int make_user_folder(char *path);                  // score_file_path: makes that folder (private); 1 when it is there
void show_fatal_message(const char *text);         // fatal_exit: where a player sees it besides standard error

// ---- the web page only
// The web build runs on SDL 1.2 itself, compiled for the page (scripts/web.sh), with drivers of
// the page's own in SDL's slots, linked into the program (web.h lists what they share):
// web_video.cpp (the screen, shown on the page's canvas), web_events.cpp (the page's input into
// SDL's queue; a press never shares its poll with its release), web_sound.cpp (the sound
// device, on Web Audio), web_timer.cpp (SDL_GetTicks and SDL_Delay on the browser's clock).
//
// The page (web/page.js) calls back into the program by these names, exported as
// Module['_name']:
//   web_mix_next()         web_sound.cpp: the device's clockwork asks for the next buffer
//   web_left_fullscreen()  platform_web.cpp: the browser left full screen by its own key; the
//                          game's `fullscreen` goes back to 0, as after its own switch back
// and the program calls the page's Module['noSound']() once when the browser plays no sound,
// Module['setFullscreen'](on) at each video mode, Module['ended']() when the screen closes.
