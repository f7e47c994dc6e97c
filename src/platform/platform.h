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
// SDL's web port is not SDL 1.2 everywhere. The program carries what it lacks or does
// otherwise, under SDL's own names, so that the game's code and SDL_mixer call SDL as on the
// desktop: web_screen.cpp (flip, update, display format, colour key, SDL_Quit), web_events.cpp
// (SDL_PollEvent: a press never shares its poll with its release), web_sound.cpp (the sound
// device and SDL_MixAudio), web_rwops.cpp (SDL_RWops over files and memory, and their byte
// readers). scripts/web.sh builds SDL_mixer with SDL_OpenAudio, SDL_PauseAudio and
// SDL_CloseAudio renamed to these:
extern "C" int web_open_audio(struct SDL_AudioSpec *desired, struct SDL_AudioSpec *obtained);
extern "C" void web_pause_audio(int pause_on);
extern "C" void web_close_audio(void); // also SDL_Quit: the sound stops with the game
//
// The page (web/page.js) calls back into the program by these names, exported as
// Module['_name']:
//   web_mix_next()         web_sound.cpp: the device's clockwork asks for the next buffer
//   web_left_fullscreen()  platform_web.cpp: the browser left full screen by its own key; the
//                          game's `fullscreen` goes back to 0, as after its own switch back
// and the program calls the page's Module['noSound']() once when the browser plays no sound,
// Module['setFullscreen'](on) after a video mode, Module['ended']() at the end.
