// platform_web.cpp -- the program's own file, the player's data folder, the scores' place and fatal messages in a web page
#include "platform/platform.h"
#include "app/app.h"

#include <emscripten.h>
#include <stdio.h>
#include <sys/stat.h>

// The page preloads the data into /Data of the program's file system, beside the program's
// name, and keeps the player's folder in the browser's storage (web/page.js mounts it).
#define WEB_PROGRAM_FILE "/quorbilatrixon"
#define WEB_USER_GAME_FOLDER "/home/web_user/quorbilatrixon"

int program_file(char *out, size_t size)
{
    int n = snprintf(out, size, "%s", WEB_PROGRAM_FILE);
    return n >= 0 && (size_t)n < size;
}

// The preloaded data is the same for every player of the page: the table is the player's own.
int data_dir_keeps_scores(const char *installed)
{
    (void)installed;
    return 0;
}

int user_game_folder(char *out, size_t size)
{
    int n = snprintf(out, size, "%s", WEB_USER_GAME_FOLDER);
    return n >= 0 && (size_t)n < size;
}

// The page made the folder before the game started, with the browser's storage behind it.
int make_user_folder(char *path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// A page has no standard error a player sees: the page shows the text under the ended game.
void show_fatal_message(const char *text)
{
    EM_ASM({
        if (Module['showFatal']) Module['showFatal'](UTF8ToString($0));
        if (Module['ended']) Module['ended']();
    }, text);
}

// The browser leaves full screen by its own key too: the game then plays in the page again,
// and its next SCREEN MODE asks for full screen, as after its own switch back.
extern "C" EMSCRIPTEN_KEEPALIVE void web_left_fullscreen(void)
{
    fullscreen = 0;
}
