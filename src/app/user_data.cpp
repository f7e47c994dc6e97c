// user_data.cpp -- where the score table is kept: the data directory, or the player's own data folder
#include "app/app.h"

#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#define SCORE_FILE_NAME "scores.dat"
#define USER_GAME_FOLDER "quorbilatrixon"
#define DEFAULT_DATA_HOME "/.local/share" // below $HOME when XDG_DATA_HOME gives none
#define COPY_CHUNK 512
#define ANY_WRITE_BIT (S_IWUSR | S_IWGRP | S_IWOTH)

static char score_path[DATA_PATH_MAX];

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

// 1 when the score file belongs in the data directory: its scores.dat can be written, or is
// missing from a data directory that can take a new one, or there is no data directory at
// all (nothing is installed, and the messages then name the game's own place).
static int data_dir_keeps_scores(const char *installed)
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

// mkdir -p, new folders private to the player (0700, as the XDG rules ask for the data home).
static int make_folders(char *path)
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

// The player's first table is a copy of the installed one. O_EXCL: a file that is already
// there, perhaps made a moment ago by another copy of the game, is never overwritten.
static void seed_score_file(const char *from, const char *to)
{
    FILE *in = fopen(from, "rb");
    if (!in)
        return; // nothing to copy: the game starts from its default rows
    int fd = open(to, O_WRONLY | O_CREAT | O_EXCL, 0644);
    FILE *out = fd >= 0 ? fdopen(fd, "wb") : NULL;
    if (!out) {
        if (fd >= 0)
            close(fd);
        fclose(in);
        return;
    }
    int copied = 1;
    unsigned char chunk[COPY_CHUNK];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, in)) > 0)
        if (fwrite(chunk, 1, got, out) != got)
            copied = 0;
    if (ferror(in))
        copied = 0;
    fclose(in);
    if (fclose(out) != 0)
        copied = 0;
    if (!copied)
        remove(to); // a half copy would hide the installed rows behind the defaults
}

const char *score_file_path(void)
{
    const char *installed = data_file(SCORE_FILE_NAME);
    snprintf(score_path, sizeof score_path, "%s", installed);
    if (data_dir_keeps_scores(installed))
        return score_path;

    char folder[DATA_PATH_MAX];
    char home[DATA_PATH_MAX];
    char user_file[DATA_PATH_MAX];
    if (!user_data_home(home, sizeof home) ||
        !format_path(folder, sizeof folder, "%s/%s", home, USER_GAME_FOLDER) ||
        !format_path(user_file, sizeof user_file, "%s/%s", folder, SCORE_FILE_NAME))
        return score_path; // no folder of the player's: a save reports that it failed

    struct stat st;
    if (stat(user_file, &st) != 0 && make_folders(folder))
        seed_score_file(score_path, user_file);
    snprintf(score_path, sizeof score_path, "%s", user_file);
    return score_path;
}

// Saving still goes to the player's file, and says so when it fails: the installed table is
// never written for a player it does not belong to.
const char *score_file_to_read(void)
{
    const char *path = score_file_path();
    if (access(path, F_OK) != 0 && access(data_file(SCORE_FILE_NAME), R_OK) == 0)
        return data_file(SCORE_FILE_NAME);
    return path;
}
