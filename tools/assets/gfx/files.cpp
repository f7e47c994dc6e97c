// files.cpp -- folders and whole files for the asset tool
#include "art.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

// Small file helpers for the picture writers. Apart from file_exists, which answers 1 or 0, they
// report trouble on stderr and return 0 or -1, so callers can chain them and stop at the first
// failure. make_dir makes one level at a time, parent first, and accepts a folder that is already
// there.
int make_dir(const char *path)
{
    if (mkdir(path, 0755) == 0 || errno == EEXIST)
        return 0;
    fprintf(stderr, "cannot create folder %s: %s\n", path, strerror(errno));
    return -1;
}

int file_exists(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0;
}

int write_bytes(const char *path, const void *data, size_t size)
{
    FILE *f = fopen(path, "wb");
    if (!f) {
        fprintf(stderr, "cannot write %s: %s\n", path, strerror(errno));
        return -1;
    }
    size_t written = fwrite(data, 1, size, f);
    int closed = fclose(f);
    // Buffered bytes may fail to reach the disk only at fclose, so its result counts too.
    if (written != size || closed != 0) {
        fprintf(stderr, "writing %s failed\n", path);
        return -1;
    }
    return 0;
}

// Adds no separator: name must bring its own slash unless dir ends in one.
int make_path(char *out, size_t size, const char *dir, const char *name)
{
    int n = snprintf(out, size, "%s%s", dir, name);
    // snprintf returns the length it needed, so n >= size means the path was cut.
    if (n < 0 || (size_t)n >= size) {
        fprintf(stderr, "path too long: %s%s\n", dir, name);
        return -1;
    }
    return 0;
}
