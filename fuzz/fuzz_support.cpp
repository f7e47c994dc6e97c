// fuzz_support.cpp -- SDL start-up, scratch files and the failure report of the fuzz targets
#include "fuzz_support.h"
#include "app/app.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

void start_fuzz_video(void)
{
    if (screen)
        return;
    // Set before SDL_Init, which reads it to pick the driver; the final 1 overrides a driver
    // already in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) < 0)
        fuzz_fail("SDL_Init");
    screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_DEPTH, 0);
    if (!screen)
        fuzz_fail("SDL_SetVideoMode");
}

const char *fuzz_scratch_dir(void)
{
    static char dir[64];
    if (!dir[0]) {
        snprintf(dir, sizeof dir, "/tmp/quorb-fuzz-XXXXXX");
        if (!mkdtemp(dir))
            fuzz_fail("mkdtemp");
        size_t length = 0;
        while (dir[length])
            length++;
        // The slash can only follow mkdtemp, whose template must end in XXXXXX; the 22-character
        // name becomes 23, well within 64.
        snprintf(dir + length, sizeof dir - length, "/");
    }
    return dir;
}

int write_bytes(const char *path, const uint8_t *bytes, size_t size)
{
    FILE *file = fopen(path, "wb");
    if (!file)
        return 0;
    size_t written = size ? fwrite(bytes, 1, size, file) : 0;
    // fclose comes first so that the file is closed even after a short write, and buffered bytes
    // that fail to reach it count as failure.
    return fclose(file) == 0 && written == size;
}

long read_bytes(const char *path, uint8_t *bytes, size_t capacity)
{
    FILE *file = fopen(path, "rb");
    if (!file)
        return -1;
    // A longer file is cut at capacity without an error, so a caller checking length needs a spare
    // byte.
    size_t n = fread(bytes, 1, capacity, file);
    fclose(file);
    return (long)n;
}

void fuzz_fail(const char *what)
{
    fprintf(stderr, "fuzz check failed: %s\n", what);
    abort();
}
