// game_run.cpp -- a scratch copy of the game and its data, and the game's process
#include "bot.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>

#include "sdl_runtime.h"

namespace fs = std::filesystem;

double now_seconds(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + t.tv_nsec / 1e9;
}

void pause_seconds(double seconds)
{
    struct timespec t;
    t.tv_sec = (time_t)seconds;
    t.tv_nsec = (long)((seconds - (double)t.tv_sec) * 1e9);
    nanosleep(&t, NULL);
}

// The game finds its data beside its own executable, so each scenario runs its own copy and
// never touches the build's scores.dat.
int make_scratch(const std::string &dir, const std::string &game, const std::string &data,
                 int under_wine)
{
    std::error_code e;
    fs::remove_all(dir, e);
    if (under_wine) {
        // The program, its DLLs and Data, as a player unpacks them.
        fs::copy(fs::path(game).parent_path(), dir, fs::copy_options::recursive, e);
        return !e;
    }
    fs::create_directories(dir, e);
    if (e)
        return 0;
    fs::copy_file(game, dir + "/quorbilatrixon", e);
    if (e)
        return 0;
    fs::permissions(dir + "/quorbilatrixon", fs::perms::owner_all, fs::perm_options::add, e);
    fs::copy(data, dir + "/Data", fs::copy_options::recursive, e);
    if (e)
        return 0;
    // A writable table beside the program is the one the game keeps its results in.
    fs::permissions(dir + "/Data/scores.dat", fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::add, e);
    return !e;
}

// Runs the copy with its standard error in stderr.txt beside it. With a recording file the
// sound goes to that file through SDL's disk driver, about as fast as a sound card plays it.
// The Windows program runs through wine in the WINEPREFIX the caller gives.
pid_t start_game(const std::string &dir, const std::string &recording, int under_wine)
{
    std::string program = dir + (under_wine ? "/quorbilatrixon.exe" : "/quorbilatrixon");
    std::string errors = dir + "/stderr.txt";
    pid_t pid = fork();
    if (pid != 0)
        return pid;
    int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        dup2(fd, 2);
        close(fd);
    }
    // Should the game ever look for a player's own table, it finds none outside the copy.
    setenv("XDG_DATA_HOME", (dir + "/home-data").c_str(), 1);
    if (under_wine)
        unsetenv("SDL_VIDEODRIVER"); // Windows' SDL picks its own, and knows no x11
    else
        setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_VIDEO_X11_NODIRECTCOLOR", "1", 1);
    if (const char *setting = exact_picture_setting())
        putenv(strdup(setting));
    if (recording.empty()) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    } else {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "46", 1); // ms per 2048-sample buffer: near real time
    }
    if (under_wine)
        execlp("wine", "wine", program.c_str(), (char *)NULL);
    else
        execl(program.c_str(), "quorbilatrixon", (char *)NULL);
    _exit(127);
}

int wait_exit(pid_t pid, double seconds, int *status)
{
    double end = now_seconds() + seconds;
    for (;;) {
        int s = 0;
        if (waitpid(pid, &s, WNOHANG) == pid) {
            *status = WIFEXITED(s) ? WEXITSTATUS(s) : 128 + WTERMSIG(s);
            return 1;
        }
        if (now_seconds() > end)
            return 0;
        pause_seconds(0.005);
    }
}

void stop_game(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGKILL);
    int s;
    waitpid(pid, &s, 0);
}
