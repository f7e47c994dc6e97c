// sdl_runtime_probe.cpp -- proves which SDL 1.2 runtime a process really runs on, and fails when
// it is not the one QUORB_SDL_RUNTIME names
//
// Usage: sdl_runtime_probe        this process: the version SDL_Linked_Version reports and the
//                                 SDL libraries it mapped must both be the named runtime's
//        sdl_runtime_probe PID    a running process (the game): the SDL libraries it mapped
// Prints what it found on one line; exit status 0 when it is the named runtime, 1 when not.
#include <SDL.h>

#include <stdio.h>
#include <string>

#include "sdl_runtime.h"

static std::string one_line(std::string text)
{
    for (char &c : text)
        if (c == '\n')
            c = ' ';
    return text;
}

int main(int argc, char **argv)
{
    int wanted = sdl_runtime();
    std::string maps = argc > 1 ? std::string("/proc/") + argv[1] + "/maps" : "/proc/self/maps";
    std::string libraries = sdl_libraries_of(maps);
    int mapped = runtime_of_libraries(libraries);
    int found = mapped;
    std::string version;
    if (argc == 1) {
        const SDL_version *v = SDL_Linked_Version();
        version = "SDL " + std::to_string(v->major) + "." + std::to_string(v->minor) + "." +
                  std::to_string(v->patch) + ", ";
        if (runtime_of_version(v->major, v->minor, v->patch) != mapped)
            found = -1;
    }
    printf("%s: %s%s\n", sdl_runtime_name(found), version.c_str(), one_line(libraries).c_str());
    if (found != wanted) {
        fprintf(stderr, "sdl_runtime_probe: wanted the %s runtime, found %s in %s\n", sdl_runtime_name(wanted),
                sdl_runtime_name(found), maps.c_str());
        return 1;
    }
    return 0;
}
