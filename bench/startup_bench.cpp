// startup_bench.cpp -- the real program, as a whole process, from its start to the menu picture
//
// The game loads the menu picture first and then the menu's fonts. Beside a copy of the
// program lies a data folder without the first menu font, so the program prints its fatal
// message right after the menu picture has been read and converted, and ends. The figure is
// the time from the spawn to that message on its standard error: everything up to the picture
// being ready, less the one blit and flip that would put it on screen (about one full-screen
// copy). Timing to the exit instead would add SDL_Quit, which waits for the sound thread's
// next wake-up (up to one 46 ms audio buffer under the dummy driver).
// A second copy with no data at all stops at the first picture it cannot open: the cost of
// the process, SDL, the window and the sound device alone.
#include "bench.h"
#include "driver.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

#define FATAL_STATUS 1 // how the game ends on an unreadable picture or font

static std::string program_copy(const char *name, int with_data)
{
    static const char *const no_first_font[] = {"fonts/menu_a.T8", NULL};
    std::string folder = make_scratch_dir(name);
    if (with_data)
        copy_data_dir(folder, no_first_font);
    std::string program = folder + "/quorbilatrixon";
    if (shell("cp '" QUORB_GAME_BINARY "' '" + program + "'") != 0)
        return "";
    return program;
}

#define MESSAGE "can't read from file"

static double seconds_since(const struct timespec &start)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)(now.tv_sec - start.tv_sec) + (double)(now.tv_nsec - start.tv_nsec) / 1e9;
}

// Spawns the program with its standard error on a pipe; the seconds until the fatal message
// arrived there, or -1 when it never came or the program did not end as the fatal path ends.
static double time_to_message(const std::string &program)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char *argv[] = {(char *)program.c_str(), NULL};

    struct timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t pid;
    int failed = posix_spawn(&pid, program.c_str(), &actions, NULL, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (failed) {
        close(fds[0]);
        return -1;
    }

    double seconds = -1;
    std::string err;
    char buffer[512];
    ssize_t got;
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0) {
        err.append(buffer, (size_t)got);
        if (seconds < 0 && err.find(MESSAGE) != std::string::npos)
            seconds = seconds_since(start);
    }
    close(fds[0]);
    int status;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != FATAL_STATUS)
        return -1;
    return seconds;
}

static void startup(benchmark::State &state, int with_data)
{
    start_bench_sdl(); // sets the dummy drivers in the environment the program inherits
    std::string program = program_copy(with_data ? "startup" : "startup-no-data", with_data);
    if (program.empty()) {
        state.SkipWithError("cannot copy the program");
        return;
    }
    for (auto _ : state) {
        double seconds = time_to_message(program);
        if (seconds < 0) {
            state.SkipWithError("the program did not stop where expected");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void register_startup_benchmarks(void)
{
    // Timed by hand: from the spawn to the message, in wall-clock time.
    benchmark::RegisterBenchmark("startup/to_menu_picture", startup, 1)
        ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20)->Repetitions(1);
    benchmark::RegisterBenchmark("startup/no_data", startup, 0)
        ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20)->Repetitions(1);
}
