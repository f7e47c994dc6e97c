// bench.h -- what the benchmark's files share: a headless screen, the data files, a fixed clock
#pragma once

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

// Every measured frame is one 60 Hz tick long, so frame_dt is 0.016 in each of them.
#define BENCH_FRAME_MS 16
// Frames of a three-second celebration at that rate; a burst is started afresh after them.
#define CELEBRATION_FRAMES (3000 / BENCH_FRAME_MS + 1)

// bench_setup.cpp
// SDL under the dummy drivers (unless the caller chose others), a 640 x 480 x 16 software
// screen, audio on the dummy driver, the build's data directory. Once per process.
void start_bench_sdl(void);
// game_ticks() advances BENCH_FRAME_MS per call, game_delay() returns at once, the calendar is
// a fixed second: the frame routines run at full speed and always deal the same board.
void use_fixed_frame_clock(void);
// A round as play_round sets it up: its assets, the fixed clock, a dealt board, the starfield
// and colour bars, a black screen; frame_dt as after one tick. end_round_scene stops the
// music first, so that freeing the assets does not wait for its fade.
void begin_round_scene(void);
void end_round_scene(void);
const char *bench_data_dir(void);        // the build's data directory, ending in '/'
std::string bench_data_file(const char *relative);
// A new empty folder for this process's scratch files.
std::string make_scratch_dir(const char *name);
// A copy of the build's data directory as folder/Data, without the files named in leave_out
// (relative paths, a NULL-terminated list, or NULL). Returns the copy's path, ending in '/'.
std::string copy_data_dir(const std::string &folder, const char *const *leave_out);
// The last value of a "Name:  123 kB" line of /proc/self/status, in KiB; -1 when absent.
long proc_status_kib(const char *name);

// In-process figures: five runs of each, reported as aggregates (the report takes the
// median). Both the wall-clock and the CPU time of the game's thread are recorded; the CPU
// time is the one that other programs on the machine do not disturb.
inline benchmark::internal::Benchmark *measured(benchmark::internal::Benchmark *b)
{
    return b->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

// Registration, in the order the benchmarks run and the report lists them.
void register_floor_benchmarks(void);
void register_routine_benchmarks(void);
void register_frame_benchmarks(void);
void register_whatif_benchmarks(void);
void register_load_benchmarks(void);
void register_startup_benchmarks(void);
void register_memory_benchmarks(void);

// session.cpp -- run by the benchmark program in a child of its own (see bench_main.cpp)
int run_session(const char *data_dir, int rounds);
