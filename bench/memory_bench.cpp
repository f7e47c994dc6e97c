// memory_bench.cpp -- peak memory of a whole session against the peak after its first round
//
// Runs the scripted session of session.cpp in a fresh child process (this same program with
// --session) on a scratch copy of the data, so the name entry may rewrite scores.dat, and
// turns the child's checkpoints into counters: hwm_, rss_ and heap_<checkpoint>, in KiB.
#include "bench.h"
#include "driver.h"

#include <benchmark/benchmark.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#define PATH_SIZE 4096
// The twenty-round session takes half a minute; a bound that only ends a session gone wrong.
#define SESSION_BOUND_SECONDS 600

// Starts the session child with its standard output on a pipe; the child's pid, or -1.
static pid_t spawn_session(const std::string &data, int rounds, int *output)
{
    char self[PATH_SIZE];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return -1;
    self[length] = '\0';
    Launch session;
    session.args = {self, "--session", data, std::to_string(rounds)};
    session.err = "-";
    return spawn_piped(session, output);
}

static void session_memory(benchmark::State &state, int rounds)
{
    start_bench_sdl(); // the dummy drivers, for the child's environment too
    std::string data = scratch_game("session", 1, NULL) + "/Data/";
    // VmHWM is the kernel's high-water mark, which it brings up to date only now and then;
    // the peak so far is taken as the largest VmHWM or VmRSS seen at any checkpoint.
    double peak = 0, first_round_peak = 0;
    for (auto _ : state) {
        int output;
        pid_t pid = spawn_session(data, rounds, &output);
        if (pid < 0) {
            state.SkipWithError("cannot start the session");
            return;
        }
        FILE *lines = fdopen(output, "r");
        char line[256];
        while (fgets(line, sizeof line, lines)) {
            char name[64];
            long hwm, rss, heap;
            if (sscanf(line, "checkpoint %63s %ld %ld %ld", name, &hwm, &rss, &heap) != 4)
                continue;
            state.counters[std::string("hwm_") + name + "_kib"] = (double)hwm;
            state.counters[std::string("rss_") + name + "_kib"] = (double)rss;
            state.counters[std::string("heap_") + name + "_kib"] = (double)heap;
            if ((double)hwm > peak)
                peak = (double)hwm;
            if ((double)rss > peak)
                peak = (double)rss;
            if (strcmp(name, "after_round_1") == 0)
                first_round_peak = peak;
        }
        fclose(lines);
        int status = -1;
        if (!wait_exit(pid, SESSION_BOUND_SECONDS, &status))
            stop_process(pid);
        if (status != 0) {
            state.SkipWithError("the session did not run to its end");
            return;
        }
    }
    state.counters["peak_after_round_1_kib"] = first_round_peak;
    state.counters["peak_session_kib"] = peak;
    if (first_round_peak > 0)
        state.counters["peak_growth_percent"] = 100.0 * (peak / first_round_peak - 1.0);
}

void register_memory_benchmarks(void)
{
    // The session of the figures: menu, three rounds, the top-ten screen from the menu.
    benchmark::RegisterBenchmark("session/memory", session_memory, 3)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(1);
    // A long one, to show what more rounds do.
    benchmark::RegisterBenchmark("session/memory_20_rounds", session_memory, 20)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(1);
}
