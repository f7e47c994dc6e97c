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
// A fresh particle burst, outside the timing, at the first frame and every CELEBRATION_FRAMES
// after it, as celebrations follow each other; *frame counts the frames so far.
void renew_burst(benchmark::State &state, int *frame);
const char *bench_data_dir(void);        // the build's data directory, ending in '/'
std::string bench_data_file(const char *relative);
// A folder NAME of this process's scratch folder (removed at exit) holding a copy of the game,
// made by the driver library's make_scratch, and with with_data a copy of the build's data
// directory beside it as Data, less the files named in leave_out (relative paths, a
// NULL-terminated list, or NULL). Returns the folder's path.
std::string scratch_game(const char *name, int with_data, const char *const *leave_out);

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
