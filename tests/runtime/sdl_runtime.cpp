// sdl_runtime.cpp -- which SDL 1.2 runtime a test runs on, and what else a test may expect of it
#include "sdl_runtime.h"

#include <stdlib.h>
#include <string.h>

#include "files.h"

enum { FIRST_COMPAT_PATCH = 50 };

int sdl_runtime(void)
{
    const char *name = getenv("QUORB_SDL_RUNTIME");
    return name && strcmp(name, "compat") == 0 ? RUNTIME_COMPAT : RUNTIME_CLASSIC;
}

const char *sdl_runtime_name(int runtime)
{
    return runtime == RUNTIME_COMPAT ? "compat" : runtime == RUNTIME_CLASSIC ? "classic" : "none";
}

int runtime_of_version(int major, int minor, int patch)
{
    if (major != 1 || minor != 2)
        return -1;
    return patch >= FIRST_COMPAT_PATCH ? RUNTIME_COMPAT : RUNTIME_CLASSIC;
}

std::string sdl_libraries_of(const std::string &maps_file)
{
    std::string found, maps = file_text(maps_file);
    for (size_t at = 0, end; at < maps.size(); at = end + 1) {
        end = maps.find('\n', at);
        if (end == std::string::npos)
            end = maps.size();
        // A mapped file's path is the rest of its line, from the first slash.
        size_t path = maps.find('/', at);
        if (path >= end)
            continue;
        std::string entry = maps.substr(path, end - path);
        if (entry.find("/libSDL") != std::string::npos && found.find(entry + "\n") == std::string::npos)
            found += entry + "\n";
    }
    return found;
}

int runtime_of_libraries(const std::string &libraries)
{
    // Classic's file is libSDL-1.2.so.0.11.x, sdl12-compat's libSDL-1.2.so.1.2.x, which needs
    // SDL 2. SDL 2 alone proves nothing: SDL_mixer's MIDI library brings it in on classic too.
    if (libraries.find("/libSDL-1.2.so.0.") != std::string::npos)
        return RUNTIME_CLASSIC;
    if (libraries.find("/libSDL-1.2.so.1.") != std::string::npos &&
        libraries.find("/libSDL2-2.0.so") != std::string::npos)
        return RUNTIME_COMPAT;
    return -1;
}

int full_screen_needs_window_manager(void) { return sdl_runtime() == RUNTIME_COMPAT; }

const char *exact_picture_setting(void)
{
    return sdl_runtime() == RUNTIME_COMPAT ? "SDL12COMPAT_SCALE_METHOD=nearest" : NULL;
}
