// user_data.cpp -- where the score table is kept: the data directory, or the player's own data folder
#include "app/app.h"
#include "platform/platform.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

// Windows opens a file descriptor in text mode unless told otherwise; elsewhere there is no
// such mode.
#ifndef O_BINARY
#define O_BINARY 0
#endif

#define SCORE_FILE_NAME "scores.dat"
#define COPY_CHUNK 512

static char score_path[DATA_PATH_MAX];

// The player's first table is a copy of the installed one. O_EXCL: a file that is already
// there, perhaps made a moment ago by another copy of the game, is never overwritten.
static void seed_score_file(const char *from, const char *to)
{
    FILE *in = fopen(from, "rb");
    if (!in)
        return; // nothing to copy: the game starts from its default rows
    int fd = open(to, O_WRONLY | O_CREAT | O_EXCL | O_BINARY, 0644);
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
    char user_file[DATA_PATH_MAX];
    if (!user_game_folder(folder, sizeof folder))
        return score_path; // no folder of the player's: a save reports that it failed
    int n = snprintf(user_file, sizeof user_file, "%s/%s", folder, SCORE_FILE_NAME);
    if (n < 0 || (size_t)n >= sizeof user_file)
        return score_path; // a cut path would name a different file

    struct stat st;
    if (stat(user_file, &st) != 0 && make_user_folder(folder))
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
