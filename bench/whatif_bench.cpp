// whatif_bench.cpp -- what holds the board back: the 32 keyed chip blits, with and without RLE
//
// The game keys its chip sheet with SDL_SRCCOLORKEY alone, so SDL tests the key pixel by
// pixel. SDL's run-length acceleration (SDL_RLEACCEL) would copy each chip as runs of opaque
// pixels instead; the game does not ask for it, and these two figures show what that costs.
// Both draw the 32 chips exactly as draw_board does, without the HUD line.
#include "bench.h"
#include "app/app.h"
#include "game/game.h"
#include "gfx/gfx.h"

#include <benchmark/benchmark.h>

static void draw_chips(SDL_Surface *sheet)
{
    SDL_Rect source = {0, 0, CHIP_WIDTH, CHIP_HEIGHT};
    for (int row = 0; row < BOARD_ROWS; row++)
        for (int col = 0; col < BOARD_COLS; col++) {
            const Cell *cell = &board[col][row];
            SDL_Rect destination = {(Sint16)(CHIP_STEP_X * col + BOARD_LEFT),
                                    (Sint16)(CHIP_STEP_Y * row + BOARD_TOP), 0, 0};
            source.y = (Sint16)(cell->face_up ? CHIP_HEIGHT * cell->face : 0);
            SDL_BlitSurface(sheet, &source, screen, &destination);
        }
}

static void chips_keyed(benchmark::State &state)
{
    begin_round_scene();
    for (auto _ : state)
        draw_chips(chip_sheet);
    end_round_scene();
}

static void chips_rle(benchmark::State &state)
{
    begin_round_scene();
    SDL_Surface *sheet = load_t8(bench_data_file("gfx/chips.T8").c_str());
    SDL_SetColorKey(sheet, SDL_SRCCOLORKEY | SDL_RLEACCEL, SDL_MapRGB(sheet->format, 0, 255, 0));
    for (auto _ : state)
        draw_chips(sheet);
    SDL_FreeSurface(sheet);
    end_round_scene();
}

void register_whatif_benchmarks(void)
{
    measured(benchmark::RegisterBenchmark("whatif/chips_keyed", chips_keyed));
    measured(benchmark::RegisterBenchmark("whatif/chips_rle", chips_rle));
}
