// frame_bench.cpp -- whole frames of each mode through the round's own frame routine
//
// The 5 ms rest at the end of every frame is the time seam's delay, which the fixed clock
// turns into a no-op; everything else is the game's code as it runs in a round.
#include "bench.h"
#include "app/app.h"
#include "fx/fx.h"
#include "game/game.h"
#include "fake_time.h" // key_event
#include "gfx/gfx.h"

#include <benchmark/benchmark.h>

// Escape ends the play loop after the frame that polls it: one frame of round_step(0).
static void push_escape(void)
{
    SDL_Event event = key_event(SDLK_ESCAPE);
    SDL_PushEvent(&event);
}

static void play_frame(benchmark::State &state)
{
    begin_round_scene();
    for (auto _ : state) {
        push_escape();
        round_step(MODE_PLAY);
    }
    end_round_scene();
}

// Two chips face up, as while a mismatch is shown; the caller flips.
static void pause_frame(benchmark::State &state)
{
    begin_round_scene();
    board[0][0].face_up = 1;
    board[1][0].face_up = 1;
    for (auto _ : state) {
        round_step(MODE_PAUSE);
        SDL_Flip(screen);
    }
    end_round_scene();
}

// One pass of the celebration's loop (the game's own celebration_frame): black screen, the
// round's frame, the burst, the two texts, the flip. A new burst every three seconds of frames, as celebrations follow each other.
static void celebration_frame(benchmark::State &state)
{
    begin_round_scene();
    combo = 2;
    int frame = 0;
    for (auto _ : state) {
        renew_burst(state, &frame);
        celebration_frame("  NICE   ", 0);
    }
    end_round_scene();
}

void register_frame_benchmarks(void)
{
    measured(benchmark::RegisterBenchmark("frame/play", play_frame));
    measured(benchmark::RegisterBenchmark("frame/pause", pause_frame));
    measured(benchmark::RegisterBenchmark("frame/celebration", celebration_frame));
}
