// platform_windows.cpp -- the program's own file, the player's data folder, the scores' place and the message box on Windows
#include "platform/platform.h"
#include "app/app.h"

#include <windows.h>
#include <shlobj.h>

#include <stdio.h>
#include <sys/stat.h>

#define USER_GAME_FOLDER "Quorbilatrixon"

// The name in the ANSI code page; 0 when a character of it has no place there. The program's
// manifest asks for UTF-8 as its ANSI code page (Windows 10 1903 and later grant it, as does a
// system set to UTF-8): that spells every name, and there the conversion takes neither the
// best-fit flag nor the report of lost characters.
static int to_ansi(const wchar_t *wide, char *out, size_t size)
{
    if (GetACP() == CP_UTF8)
        return WideCharToMultiByte(CP_UTF8, 0, wide, -1, out, (int)size, NULL, NULL) > 0;
    BOOL lossy = FALSE;
    return WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, out, (int)size, NULL, &lossy) > 0 &&
           !lossy;
}

// Windows hands out paths in UTF-16; the C runtime and SDL 1.2 open files by names in the ANSI
// code page. A name with characters outside that code page is given by its short 8.3 form,
// which has none, so the game runs from a folder of any name. Backslashes become slashes first
// (in UTF-16, where a backslash cannot be half of another character), so that the game cuts and
// joins names one way on every system. 0 when the name cannot be given either way.
static int narrow_path(wchar_t *wide, char *out, size_t size)
{
    for (wchar_t *p = wide; *p; p++)
        if (*p == L'\\')
            *p = L'/';
    if (to_ansi(wide, out, size))
        return 1;
    wchar_t short_name[DATA_PATH_MAX];
    DWORD length = GetShortPathNameW(wide, short_name, DATA_PATH_MAX);
    return length > 0 && length < DATA_PATH_MAX && to_ansi(short_name, out, size);
}

int program_file(char *out, size_t size)
{
    wchar_t wide[DATA_PATH_MAX];
    DWORD length = GetModuleFileNameW(NULL, wide, DATA_PATH_MAX);
    if (length == 0 || length >= DATA_PATH_MAX)
        return 0;
    return narrow_path(wide, out, size);
}

// The folder beside the program may be anywhere, Program Files included, and whether this
// player may write there cannot be told in advance (access() knows nothing of ACLs or of the
// virtual store): every player keeps a table of their own.
int data_dir_keeps_scores(const char *installed)
{
    (void)installed;
    return 0;
}

// %APPDATA%\Quorbilatrixon, the player's roaming application data.
int user_game_folder(char *out, size_t size)
{
    wchar_t wide[MAX_PATH];
    char app_data[DATA_PATH_MAX];
    if (SHGetFolderPathW(NULL, CSIDL_APPDATA | CSIDL_FLAG_CREATE, NULL, SHGFP_TYPE_CURRENT, wide) != S_OK ||
        !narrow_path(wide, app_data, sizeof app_data))
        return 0;
    int n = snprintf(out, size, "%s/%s", app_data, USER_GAME_FOLDER);
    return n >= 0 && (size_t)n < size;
}

// The application data folder is there already (the system made it); only the game's own
// folder inside it is new.
int make_user_folder(char *path)
{
    if (!CreateDirectoryA(path, NULL) && GetLastError() != ERROR_ALREADY_EXISTS)
        return 0;
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// A program started from Explorer has no console, so standard error reaches nobody.
void show_fatal_message(const char *text)
{
    MessageBoxA(NULL, text, "Quorbilatrixon", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}
