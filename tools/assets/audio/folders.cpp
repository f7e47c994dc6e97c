// folders.cpp -- output paths for the sounds and the music, with their folders made on demand
#include "audio/audio.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

// Uses path twice, first for the folder, then for the full name: "out/" and "music" give
// "out/music", then "out/music/ingame.s3m".
int make_output_path(char *path, int size, const char *dir, const char *folder, const char *name)
{
    int n = snprintf(path, size, "%s%s", dir, folder);
    // snprintf returns the untruncated length, so n == size already means a lost character.
    if (n < 0 || n >= size) {
        fprintf(stderr, "make_assets: path too long: %s%s\n", dir, folder);
        return -1;
    }
    // An existing folder is fine; mkdir creates one level, so dir must already exist.
    if (mkdir(path, 0755) != 0 && errno != EEXIST) {
        fprintf(stderr, "make_assets: cannot create %s: %s\n", path, strerror(errno));
        return -1;
    }
    n = snprintf(path, size, "%s%s/%s", dir, folder, name);
    if (n < 0 || n >= size) {
        fprintf(stderr, "make_assets: path too long: %s%s/%s\n", dir, folder, name);
        return -1;
    }
    return 0;
}
