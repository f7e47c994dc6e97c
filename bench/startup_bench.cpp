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
#include <stdio.h>
#include <unistd.h>

#define FATAL_STATUS 1 // how the game ends on an unreadable picture or font
#define MESSAGE "can't read from file"
// A start takes milliseconds; a bound that only ends a program gone wrong.
#define END_BOUND_SECONDS 30

static std::string program_copy(const char *name, int with_data)
{
    static const char *const no_first_font[] = {"fonts/menu_a.T8", NULL};
    std::string folder = scratch_game(name, with_data, no_first_font);
    return folder.empty() ? "" : folder + "/quorbilatrixon";
}

// Starts the program with its standard error on a pipe; the seconds until the fatal message
// arrived there, or -1 when it never came or the program did not end as the fatal path ends.
static double time_to_message(const std::string &program)
{
    Launch launch;
    launch.args = {program};
    // The child's standard output is the pipe, and /dev/stdout names it: its standard error
    // goes there too. The game writes nothing else.
    launch.err = "/dev/stdout";
    int output;
    pid_t pid = spawn_piped(launch, &output);
    // The clock starts once the child exists: copying this benchmark's own address space for
    // the fork is no part of the game's start.
    double start = now_seconds();
    if (pid <= 0)
        return -1;

    double seconds = -1;
    std::string err;
    char buffer[512];
    ssize_t got;
    while ((got = read(output, buffer, sizeof buffer)) > 0) {
        err.append(buffer, (size_t)got);
        if (seconds < 0 && err.find(MESSAGE) != std::string::npos)
            seconds = now_seconds() - start;
    }
    close(output);
    int status = -1;
    if (!wait_exit(pid, END_BOUND_SECONDS, &status)) {
        stop_process(pid);
        return -1;
    }
    return status == FATAL_STATUS ? seconds : -1;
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
