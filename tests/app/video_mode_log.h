// video_mode_log.h -- a record of every SDL_SetVideoMode call: size, depth and flags
// Linked into a test binary, or into the library that the command-line tests preload into the
// real program, it stands in for SDL_SetVideoMode, records the call and hands it on.
#pragma once

#include <SDL.h>

#include <string>

#define MAX_VIDEO_MODE_LOG 64

struct VideoModeCall {
    int width, height, bpp;
    Uint32 flags;
    int refused; // 1 when refuse_video_modes made it fail
};

void video_mode_log_clear(void);
int video_mode_log_count(void);
const VideoModeCall *video_mode_log_entry(int i);
// The calls as lines "640 480 16 0x40000001", a refused one ending in " refused".
std::string video_mode_log_text(void);
// After `after` more calls have gone through, the next `count` fail the way a driver that
// cannot set the mode fails: they return NULL and leave the display as it was.
void refuse_video_modes(int after, int count);
