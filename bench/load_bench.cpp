// load_bench.cpp -- picture loads, and the menu's and a round's asset load and free
#include "bench.h"
#include "app/app.h"
#include "game/game.h"
#include "gfx/gfx.h"

#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

static void t8_picture(benchmark::State &state, const char *relative)
{
    start_bench_sdl();
    std::string path = bench_data_file(relative);
    for (auto _ : state)
        SDL_FreeSurface(load_t8(path.c_str()));
}

static void menu_assets(benchmark::State &state)
{
    start_bench_sdl();
    for (auto _ : state) {
        load_menu_assets();
        free_menu_assets();
    }
}

// The music is loaded but never started, so freeing it has no fade to wait for.
static void round_assets(benchmark::State &state)
{
    start_bench_sdl();
    for (auto _ : state) {
        load_round_assets();
        free_round_assets();
    }
}

// The module alone, the largest part of a round's load.
static void music(benchmark::State &state)
{
    start_bench_sdl();
    std::string path = bench_data_file("music/ingame.s3m");
    for (auto _ : state)
        Mix_FreeMusic(Mix_LoadMUS(path.c_str()));
}

void register_load_benchmarks(void)
{
    measured(benchmark::RegisterBenchmark("load/t8_menuback", t8_picture, "gfx/menuback.T8"));
    measured(benchmark::RegisterBenchmark("load/t8_chips", t8_picture, "gfx/chips.T8"));
    measured(benchmark::RegisterBenchmark("load/menu_assets", menu_assets));
    measured(benchmark::RegisterBenchmark("load/round_assets", round_assets));
    measured(benchmark::RegisterBenchmark("load/music", music));
}
