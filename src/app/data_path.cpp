// data_path.cpp -- finds the data directory beside the program and builds file names in it
#include "app/app.h"

#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#define DATA_PATH_MAX 4096
#define NUM_PATH_BUFFERS 4

static char data_directory[DATA_PATH_MAX];
static char path_buffers[NUM_PATH_BUFFERS][DATA_PATH_MAX];
static int next_buffer;

void set_data_dir(const char *dir)
{
    size_t length = strlen(dir);
    const char *slash = (length > 0 && dir[length - 1] == '/') ? "" : "/";
    snprintf(data_directory, sizeof data_directory, "%s%s", dir, slash);
}

// The program's own file, with symlinks resolved, so that a link to the game in another
// folder still finds the data installed beside the real program.
static void find_data_dir_beside_program(void)
{
    char program[DATA_PATH_MAX - 16]; // room left for "Data/"
    ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0) {
        set_data_dir("Data");
        return;
    }
    program[length] = '\0';
    char *last_slash = strrchr(program, '/');
    if (last_slash)
        last_slash[1] = '\0';
    snprintf(data_directory, sizeof data_directory, "%sData/", program);
}

const char *data_dir(void)
{
    if (data_directory[0] == '\0')
        find_data_dir_beside_program();
    return data_directory;
}

// Rotating buffers let a caller hold a few names at once, e.g. in one call's arguments.
const char *data_file(const char *relative)
{
    char *out = path_buffers[next_buffer];
    next_buffer = (next_buffer + 1) % NUM_PATH_BUFFERS;
    snprintf(out, DATA_PATH_MAX, "%s%s", data_dir(), relative);
    return out;
}
