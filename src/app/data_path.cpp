// data_path.cpp -- finds the data directory (beside the program, else installed) and builds file names in it
#include "app/app.h"
#include "platform/platform.h"

#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#define NUM_PATH_BUFFERS 4

// Where an install puts the data, relative to the install prefix; the program itself sits one
// folder below the prefix (<prefix>/games or <prefix>/bin).
#define INSTALLED_DATA_DIR "share/games/quorbilatrixon/Data/"

static char data_directory[DATA_PATH_MAX];
static char path_buffers[NUM_PATH_BUFFERS][DATA_PATH_MAX];
static int next_buffer;

void set_data_dir(const char *dir)
{
    size_t length = strlen(dir);
    const char *slash = (length > 0 && dir[length - 1] == '/') ? "" : "/";
    snprintf(data_directory, sizeof data_directory, "%s%s", dir, slash);
}

// A folder name that already ends in '/'.
static void use_folder(const char *folder)
{
    snprintf(data_directory, sizeof data_directory, "%s", folder);
}

static int is_directory(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// Cuts a path after its last slash: "/usr/games/quorbilatrixon" -> "/usr/games/". A name
// without a slash becomes "" (the current directory).
static void keep_folder(char *path)
{
    char *last_slash = strrchr(path, '/');
    if (last_slash)
        last_slash[1] = '\0';
    else
        path[0] = '\0';
}

void find_data_dir_for(const char *program)
{
    char folder[DATA_PATH_MAX];
    int n = snprintf(folder, sizeof folder, "%s", program);
    if (n < 0 || (size_t)n >= sizeof folder) {
        use_folder("Data/");
        return;
    }
    keep_folder(folder);

    // 1. "Data" beside the program: the build tree, or a game unpacked into one folder.
    char beside[DATA_PATH_MAX];
    n = snprintf(beside, sizeof beside, "%sData/", folder);
    if (n < 0 || (size_t)n >= sizeof beside) {
        use_folder("Data/");
        return;
    }
    if (is_directory(beside)) {
        use_folder(beside);
        return;
    }

    // 2. The installed layout, found from the program's own place, so that any prefix works
    //    (/usr, /usr/local, a home folder, or a package unpacked into a scratch root).
    size_t length = strlen(folder);
    if (length > 1) {
        folder[length - 1] = '\0'; // "/usr/games/" -> "/usr/games", then keep "/usr/"
        keep_folder(folder);
        char candidate[DATA_PATH_MAX];
        n = snprintf(candidate, sizeof candidate, "%s%s", folder, INSTALLED_DATA_DIR);
        if (folder[0] && n > 0 && (size_t)n < sizeof candidate && is_directory(candidate)) {
            use_folder(candidate);
            return;
        }
    }

    // Neither is there: keep to the place beside the program, where the game looks first.
    use_folder(beside);
}

static void find_data_dir_of_program(void)
{
    char program[DATA_PATH_MAX];
    if (!program_file(program, sizeof program)) {
        use_folder("Data/");
        return;
    }
    find_data_dir_for(program);
}

const char *data_dir(void)
{
    if (data_directory[0] == '\0')
        find_data_dir_of_program();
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
