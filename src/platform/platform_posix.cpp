// platform_posix.cpp -- the program's own file, the player's data folder and the scores' place on Linux and other POSIX systems
#include "platform/platform.h"
#include "app/app.h"

#include <errno.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#define USER_GAME_FOLDER "quorbilatrixon"
#define DEFAULT_DATA_HOME "/.local/share" // below $HOME when XDG_DATA_HOME gives none
#define ANY_WRITE_BIT (S_IWUSR | S_IWGRP | S_IWOTH)

// The kernel's link to the running program, with symlinks resolved, so that a link to the game
// in another folder still finds the data of the real program.
int program_file(char *out, size_t size)
{
    ssize_t length = readlink("/proc/self/exe", out, size - 1);
    if (length <= 0)
        return 0;
    out[length] = '\0';
    return 1;
}

// snprintf into a fixed buffer, and 0 when the text did not fit: a cut path would name a
// different file, so it is never used.
static int format_path(char *out, size_t size, const char *format, const char *a, const char *b)
{
    int n = snprintf(out, size, format, a, b);
    return n >= 0 && (size_t)n < size;
}

static void strip_trailing_slashes(char *path)
{
    size_t length = strlen(path);
    while (length > 1 && path[length - 1] == '/')
        path[--length] = '\0';
}

static int is_folder(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// Writing needs both: a write bit on the file or folder, and access() allowing it for this
// player. access() alone never refuses root on a writable disk; the write bits make a file
// installed read-only (as the package installs scores.dat) off limits to root as well, so that
// every player, root included, keeps a table of their own.
static int can_be_written(const char *path, int access_mode)
{
    struct stat st;
    return stat(path, &st) == 0 && (st.st_mode & ANY_WRITE_BIT) != 0 && access(path, access_mode) == 0;
}

// The score file stays in the data directory when its scores.dat can be written, or is missing
// from a data directory that can take a new one, or there is no data directory at all (nothing
// is installed, and the messages then name the game's own place).
int data_dir_keeps_scores(const char *installed)
{
    struct stat st;
    if (stat(installed, &st) == 0)
        return can_be_written(installed, W_OK);
    if (errno != ENOENT)
        return 0;
    if (!is_folder(data_dir()))
        return 1;
    return can_be_written(data_dir(), W_OK | X_OK);
}

// The player's data home by the XDG base directory rules: $XDG_DATA_HOME when it is an
// absolute path (a relative one is invalid and ignored), else $HOME/.local/share, with the
// password database standing in for a missing or relative HOME. 0 when none gives a path.
static int user_data_home(char *out, size_t size)
{
    const char *xdg = getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/' && format_path(out, size, "%s%s", xdg, "")) {
        strip_trailing_slashes(out);
        return 1;
    }
    const char *home = getenv("HOME");
    if (!home || home[0] != '/') {
        const struct passwd *entry = getpwuid(getuid());
        home = entry ? entry->pw_dir : NULL;
    }
    if (!home || home[0] != '/')
        return 0;
    char base[DATA_PATH_MAX];
    if (!format_path(base, sizeof base, "%s%s", home, ""))
        return 0;
    strip_trailing_slashes(base);
    return format_path(out, size, "%s%s", strcmp(base, "/") == 0 ? "" : base, DEFAULT_DATA_HOME);
}

int user_game_folder(char *out, size_t size)
{
    char home[DATA_PATH_MAX];
    return user_data_home(home, sizeof home) && format_path(out, size, "%s/%s", home, USER_GAME_FOLDER);
}

// mkdir -p, new folders private to the player (0700, as the XDG rules ask for the data home).
int make_user_folder(char *path)
{
    for (char *p = path + 1;; p++) {
        if (*p != '/' && *p != '\0')
            continue;
        char kept = *p;
        *p = '\0';
        int made = is_folder(path) || mkdir(path, 0700) == 0 || errno == EEXIST;
        *p = kept;
        if (!made)
            return 0;
        if (kept == '\0')
            break;
    }
    return is_folder(path);
}

// Standard error is the place: a terminal, or the desktop session's log.
void show_fatal_message(const char *text)
{
    (void)text;
}
