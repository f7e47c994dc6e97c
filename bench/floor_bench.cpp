// floor_bench.cpp -- the floors: writing the screen once, copying it once, reading a picture
//
// A frame writes at most a few screens of 16-bit pixels, so one full-screen fill is what a
// frame cannot go below; the frame figures are given as multiples of it. A picture cannot load
// faster than reading its file and converting a 24-bit surface of its size to the screen's
// format once, which is what the loader's figures are set against.
#include "bench.h"
#include "app/app.h"

#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>

static void fill_screen(benchmark::State &state)
{
    start_bench_sdl();
    Uint32 colour = SDL_MapRGB(screen->format, 0, 0, 0);
    for (auto _ : state)
        SDL_FillRect(screen, NULL, colour);
}

static void copy_screen(benchmark::State &state)
{
    start_bench_sdl();
    // A full-screen picture already in the screen's format, drawn without a key.
    SDL_Surface *temp = SDL_CreateRGBSurface(0, SCREEN_WIDTH, SCREEN_HEIGHT, 24, 0, 0, 0, 0);
    SDL_Surface *picture = SDL_DisplayFormat(temp);
    SDL_FreeSurface(temp);
    for (auto _ : state)
        SDL_BlitSurface(picture, NULL, screen, NULL);
    SDL_FreeSurface(picture);
}

// Width and height from the T8 header: big-endian 16-bit numbers at byte 6.
static int picture_size(const std::string &path, int *width, int *height, long *length)
{
    FILE *file = fopen(path.c_str(), "rb");
    if (!file)
        return 0;
    unsigned char header[10];
    int ok = fread(header, 1, sizeof header, file) == sizeof header && fseek(file, 0, SEEK_END) == 0;
    *length = ok ? ftell(file) : -1;
    fclose(file);
    *width = header[6] * 256 + header[7];
    *height = header[8] * 256 + header[9];
    return ok && *length > 0;
}

static void picture_floor(benchmark::State &state, const char *relative)
{
    start_bench_sdl();
    std::string path = bench_data_file(relative);
    int width, height;
    long length;
    if (!picture_size(path, &width, &height, &length)) {
        state.SkipWithError("picture missing");
        return;
    }
    unsigned char *bytes = (unsigned char *)malloc((size_t)length);
    SDL_Surface *image = SDL_CreateRGBSurface(0, width, height, 24, 0, 0, 0, 0);
    for (auto _ : state) {
        FILE *file = fopen(path.c_str(), "rb");
        size_t got = fread(bytes, 1, (size_t)length, file);
        fclose(file);
        benchmark::DoNotOptimize(got);
        benchmark::DoNotOptimize(bytes[got - 1]);
        SDL_FreeSurface(SDL_DisplayFormat(image));
    }
    SDL_FreeSurface(image);
    free(bytes);
}

void register_floor_benchmarks(void)
{
    measured(benchmark::RegisterBenchmark("floor/fill_screen", fill_screen));
    measured(benchmark::RegisterBenchmark("floor/copy_screen", copy_screen));
    measured(benchmark::RegisterBenchmark("floor/picture_menuback", picture_floor, "gfx/menuback.T8"));
    measured(benchmark::RegisterBenchmark("floor/picture_chips", picture_floor, "gfx/chips.T8"));
}
