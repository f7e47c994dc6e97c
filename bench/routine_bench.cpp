// routine_bench.cpp -- each per-frame drawing routine alone, on a round's screen
#include "bench.h"
#include "app/app.h"
#include "fx/fx.h"
#include "game/game.h"
#include "scores/scores.h"

#include <benchmark/benchmark.h>

#define BURST_X 208 // where the celebration starts its burst
#define BURST_Y 200
#define BURST_W 320
#define BURST_H 80

static void run_starfield(benchmark::State &state)
{
    begin_round_scene();
    for (auto _ : state)
        update_starfield();
    end_round_scene();
}

static void run_colour_bars(benchmark::State &state)
{
    begin_round_scene();
    for (auto _ : state)
        draw_colour_bars();
    end_round_scene();
}

static void run_board_with_hud(benchmark::State &state)
{
    begin_round_scene();
    for (auto _ : state)
        draw_board(screen);
    end_round_scene();
}

// A burst lives three seconds; later frames have more dots off the screen, so the figure is
// the mean over whole bursts.
// The TIME and SCORE line alone, the part of the board routine that is not chips.
static void run_hud_line(benchmark::State &state)
{
    begin_round_scene();
    for (auto _ : state)
        draw_hud();
    end_round_scene();
}

static void run_particle_burst(benchmark::State &state)
{
    begin_round_scene();
    int frame = 0;
    for (auto _ : state) {
        renew_burst(state, &frame);
        update_particle_burst();
    }
    end_round_scene();
}

static void run_top_ten_table(benchmark::State &state)
{
    start_bench_sdl();
    load_score_table();
    paint_gradient();
    for (auto _ : state)
        draw_score_table();
    free_table_font();
}

static void run_gradient(benchmark::State &state)
{
    start_bench_sdl();
    for (auto _ : state)
        paint_gradient();
}

void register_routine_benchmarks(void)
{
    measured(benchmark::RegisterBenchmark("routine/starfield", run_starfield));
    measured(benchmark::RegisterBenchmark("routine/colour_bars", run_colour_bars));
    measured(benchmark::RegisterBenchmark("routine/board_with_hud", run_board_with_hud));
    measured(benchmark::RegisterBenchmark("routine/hud_line", run_hud_line));
    measured(benchmark::RegisterBenchmark("routine/particle_burst", run_particle_burst));
    measured(benchmark::RegisterBenchmark("routine/top_ten_table", run_top_ten_table));
    measured(benchmark::RegisterBenchmark("routine/gradient", run_gradient));
}
