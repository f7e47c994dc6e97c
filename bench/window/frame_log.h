// frame_log.h -- the frames that the frame shim records in a shared file for the window benchmark
//
// The shim (frame_shim.cpp) appends one record per SDL_Flip; the measurers map the same file
// (bench/measure/shimmed.cpp) and take the records of each slice they measured. The layout is
// fixed: little-endian, a 16-byte header, then FRAME_LOG_SIZE records of 24 bytes.
#pragma once

#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#define FRAME_LOG_SIZE 2048 // records kept; the reader looks at least every few seconds

// What the program was doing when it flipped: told apart by the calls before the flip.
enum {
    FRAME_OTHER = 0,       // menu, tables, or a program that is not the game
    FRAME_PLAY = 1,        // a round frame that polled input
    FRAME_PAUSE = 2,       // a frame of the mismatch pause
    FRAME_CELEBRATION = 3, // a frame of a combo celebration
};

struct FrameRecord {
    uint64_t end_ns;       // CLOCK_MONOTONIC when the flip returned
    uint32_t frame_cpu_ns; // CPU time of the flipping thread since the previous flip returned
    uint32_t flip_cpu_ns;  // of which inside SDL_Flip
    uint32_t flip_wall_ns; // wall-clock time inside SDL_Flip
    uint32_t mode;         // FRAME_*
};

struct FrameLog {
    uint64_t count;    // records written so far; record i lives at frames[i % FRAME_LOG_SIZE]
    uint64_t reserved;
    FrameRecord frames[FRAME_LOG_SIZE];
};

// A shim's log: the shared file the environment variable `variable` names, mapped; NULL when the
// variable is unset or the file cannot be made, and the shim then only passes the calls on.
static inline FrameLog *map_frame_log(const char *variable)
{
    const char *path = getenv(variable);
    if (!path || !*path)
        return NULL;
    int fd = open(path, O_RDWR | O_CREAT, 0644);
    if (fd < 0)
        return NULL;
    FrameLog *log = NULL;
    if (ftruncate(fd, sizeof(FrameLog)) == 0) {
        void *map = mmap(NULL, sizeof(FrameLog), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (map != MAP_FAILED)
            log = (FrameLog *)map;
    }
    close(fd);
    return log;
}
