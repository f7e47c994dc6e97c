// bench_setup.cpp -- headless SDL, the data files, a fixed frame clock and scratch copies of the game
#include "bench.h"
#include "driver.h"
#include "app/app.h"
#include "fx/fx.h"
#include "game/game.h"

#include <SDL_mixer.h>
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>

// Puts a process into the state the benchmarks are timed in, and gives them disposable copies of
// the game. begin_round_scene starts SDL first, swaps the time sources, and only then loads assets
// and deals. scratch_game creates its root folder on first use and leaves the clearing to an exit
// handler. The three statics last as long as the process, so the clock runs on from one scene to
// the next.
static int sdl_started;
static Uint32 fixed_now;
static std::string scratch_root;

void start_bench_sdl(void)
{
    if (sdl_started)
        return;
    // As the game runs under test: no real display or sound card, unless asked for.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // Both variables must be in place before SDL_Init, which picks its drivers from them; the
    // final 0 keeps a value that is already set.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    set_data_dir(bench_data_dir());
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) < 0) {
        fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        exit(1);
    }
    screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_DEPTH, 0);
    if (!screen) {
        fprintf(stderr, "SDL_SetVideoMode: %s\n", SDL_GetError());
        exit(1);
    }
    // The game always has its sound device; without it no sound or music would load, and
    // the asset figures would leave out the WAV and module reads.
    if (Mix_OpenAudio(44100, AUDIO_S16MSB, 2, 2048) < 0)
        fprintf(stderr, "Mix_OpenAudio: %s (sounds are left out of the figures)\n", Mix_GetError());
    sdl_started = 1;
}

static Uint32 fixed_ticks(void)
{
    // Advancing before returning makes the first call give 16 and the second 32, so a loop that
    // waits for a later tick ends without real time passing.
    fixed_now += BENCH_FRAME_MS;
    return fixed_now;
}
static void no_delay(Uint32) {}
static time_t fixed_calendar(void) { return 1000000; }

void use_fixed_frame_clock(void)
{
    tick_source = fixed_ticks;
    delay_source = no_delay;
    calendar_source = fixed_calendar;
}

void begin_round_scene(void)
{
    start_bench_sdl();
    use_fixed_frame_clock();
    load_round_assets();
    deal_board();
    init_background();
    clear_screen();
    tick_frame_clock();
    // The 1000.0 keeps the division in floating point; 16 / 1000 in integers would be 0.
    frame_dt = BENCH_FRAME_MS / 1000.0;
}

void end_round_scene(void)
{
    Mix_HaltMusic();
    free_round_assets();
}

void renew_burst(benchmark::State &state, int *frame)
{
    // The count goes up on each call, also when no burst is due. CELEBRATION_FRAMES is 3000 / 16 +
    // 1 = 188, so bursts start at counts 0, 188 and 376.
    if ((*frame)++ % CELEBRATION_FRAMES)
        return;
    state.PauseTiming();
    init_particle_burst(BURST_X, BURST_Y, BURST_W, BURST_H);
    state.ResumeTiming();
}

const char *bench_data_dir(void) { return QUORB_BENCH_DATA_DIR; }

std::string bench_data_file(const char *relative) { return std::string(bench_data_dir()) + relative; }

static void remove_scratch_root(void)
{
    std::error_code e;
    if (!scratch_root.empty())
        std::filesystem::remove_all(scratch_root, e);
}

std::string scratch_game(const char *name, int with_data, const char *const *leave_out)
{
    if (scratch_root.empty()) {
        const char *tmp = getenv("TMPDIR");
        char pattern[4096];
        snprintf(pattern, sizeof pattern, "%s/quorb-bench-XXXXXX", tmp && *tmp ? tmp : P_tmpdir);
        if (!mkdtemp(pattern)) {
            perror("mkdtemp");
            exit(1);
        }
        scratch_root = pattern;
        // Registered after scratch_root was constructed, so the handler runs before that string is
        // destroyed.
        atexit(remove_scratch_root);
    }
    std::string dir = scratch_root + "/" + name;
    if (!make_scratch(dir, QUORB_GAME_BINARY, with_data ? bench_data_dir() : "", 0)) {
        fprintf(stderr, "cannot copy the game into %s\n", dir.c_str());
        exit(1);
    }
    // Without data there is no Data folder to thin out. A listed file that does not exist is
    // passed over, as the result of remove is not looked at.
    for (int i = 0; with_data && leave_out && leave_out[i]; i++)
        remove((dir + "/Data/" + leave_out[i]).c_str());
    return dir;
}
