// full_screen_repro.h -- the picture of full_screen_repro, known to the test that reads it back
#pragma once

enum { REPRO_CELL = 160, REPRO_COLS = 4, REPRO_ROWS = 3, REPRO_CELLS = REPRO_COLS * REPRO_ROWS };

// Cell i lies at column i % REPRO_COLS, row i / REPRO_COLS; every colour is exact in 16 bits.
static const unsigned char repro_colours[REPRO_CELLS][3] = {
    {255, 0, 0},     {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {255, 0, 255},   {0, 255, 255},
    {255, 255, 255}, {128, 0, 0}, {0, 128, 0}, {0, 0, 128},   {128, 128, 0}, {0, 128, 128},
};
