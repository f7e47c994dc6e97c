// window.h -- the real-window measurer's files: its setups, one setup's pass, and its figures
//
// measure_window runs the game and a bare reference program side by side in real X windows, on
// one SDL 1.2 runtime and its settings per setup, and writes what it measured as JSON.
#pragma once

#include "measure.h"

// ---- window_setups.cpp: what is measured, and for how long

// One runtime with the settings that differ from a player's default. A setup with a baseline
// also runs the reference program as that other setup has it, in slices of its own right after
// the reference's, so that the two setups' floors are compared side by side.
enum { SETUP_ENV = 2 };
struct Setup {
    const char *name;
    const char *label;
    int compat;                // on sdl12-compat: its library folder first on the search path
    const char *env[SETUP_ENV]; // NAME=VALUE, NULL where fewer
    const char *baseline;      // the name of the baseline's setup, or NULL
};
extern const Setup setups[];
extern const int num_setups;
const Setup *find_setup(const char *name); // NULL for none

// How many slices of each kind a pass takes, and how long an idle or reference slice lasts.
struct Plan {
    int idle, mismatch, celebration;
    double slice; // seconds
};
extern const Plan FULL_PLAN;  // the two runtimes as installed
extern const Plan SHORT_PLAN; // each other setting
extern const Plan SMOKE_PLAN; // the quick check of ctest

// ---- window_pass.cpp: one setup measured

enum { THREAD_MAIN, THREAD_LLVMPIPE, THREAD_OTHER, NUM_THREAD_KINDS };
extern const char *const thread_kind_names[NUM_THREAD_KINDS];

// One program's turn to run, while the others are held.
struct Slice {
    std::vector<FrameRecord> frames;
    long long ticks = 0;                          // the process's CPU clock ticks
    long long thread_ticks[NUM_THREAD_KINDS] = {}; // the same by kind of thread
    int thread_seen[NUM_THREAD_KINDS] = {};       // a thread of the kind ran through the slice
    double wall_ns = 0;
};

enum { SLICE_IDLE, SLICE_MISMATCH, SLICE_CELEBRATION, SLICE_REFERENCE, SLICE_BASELINE, NUM_SLICE_KINDS };
enum { PROGRAM_GAME, PROGRAM_REFERENCE, PROGRAM_BASELINE, NUM_PROGRAMS };

// Read once, after the slices.
struct ProcessFacts {
    long peak_kib = 0, rss_kib = 0, threads = 0;
    int gl_driver_loaded = 0;
    int exit_status = -1; // as wait_exit gives it
};

// What every pass runs: the programs, and the scratch folder they run in.
struct Tools {
    std::string game;       // the scratch copy of the game, with its Data beside it
    std::string shim, calendar, reference;
    std::string compat_lib; // sdl12-compat's library folder, "" for none
    std::string scratch;
};

struct Pass {
    const Setup *setup = nullptr;
    const Setup *baseline = nullptr;
    Plan plan = {};
    Shimmed program[NUM_PROGRAMS];
    int started[NUM_PROGRAMS] = {};
    std::vector<Slice> slices[NUM_SLICE_KINDS];
    ProcessFacts facts[NUM_PROGRAMS];
};

// Starts the setup's programs, takes the plan's slices, reads the facts and ends the programs;
// 0, with the reason on standard error and every program ended, when a step failed.
int run_pass(Pass *pass, const Tools *tools);

// ---- window_figures.cpp: a pass's figures, as the report writer reads them

// The pass's game, reference, ratios and (with a baseline) baseline objects, each a key of the
// setup's object that the caller has begun.
void write_pass_figures(JsonOut *j, const Pass *pass);
// A play frame's CPU time and the reference's, in µs (NAN when none), for the progress line and
// the smoke check.
double play_frame_us(const Pass *pass);
double reference_frame_us(const Pass *pass);
// The smoke test's check: "" when the pass saw every kind of frame, else what it missed.
std::string smoke_check(const Pass *pass);
