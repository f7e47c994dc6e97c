// quantise.cpp -- true-colour art down to a 256-colour T8 palette with libimagequant
#include "art.h"

#include <libimagequant.h>
#include <omp.h>
#include <stdio.h>
#include <string.h>

// libimagequant splits its work over threads, and the order in which they add up their
// sums changes the last bits of the palette; one thread keeps every run byte for byte equal.
static void single_thread(void)
{
    static int done = 0;
    if (!done) {
        omp_set_num_threads(1);
        done = 1;
    }
}

static int nearest_opaque(const liq_palette *pal, const uint8_t *px)
{
    int best = 0;
    long best_d = -1;
    for (unsigned i = 0; i < pal->count; i++) {
        if (pal->entries[i].a < 255)
            continue;
        long dr = pal->entries[i].r - px[0], dg = pal->entries[i].g - px[1],
             db = pal->entries[i].b - px[2];
        long d = dr * dr + dg * dg + db * db;
        if (best_d < 0 || d < best_d) {
            best_d = d;
            best = (int)i;
        }
    }
    return best;
}

int quantise_rgba(const uint8_t *rgba, int width, int height, int keyed, const Rgb *fixed,
                  int fixed_count, float dither, T8Image *out)
{
    single_thread();
    size_t count = (size_t)width * height;

    // Opaque everywhere but the key, so that the quantiser never invents half-transparent
    // entries; keyed pixels get alpha 0 and one shared colour.
    std::vector<uint8_t> work(rgba, rgba + 4 * count);
    for (size_t i = 0; i < count; i++) {
        uint8_t *p = &work[4 * i];
        if (keyed && p[3] == 0) {
            p[0] = p[1] = p[2] = 0;
        } else {
            p[3] = 255;
        }
    }

    liq_attr *attr = liq_attr_create();
    liq_set_max_colors(attr, keyed ? PALETTE_COLOURS - 1 : PALETTE_COLOURS);
    liq_set_speed(attr, 1);
    liq_image *image = liq_image_create_rgba(attr, work.data(), width, height, 0);
    for (int i = 0; i < fixed_count; i++)
        liq_image_add_fixed_color(image, liq_color{fixed[i].r, fixed[i].g, fixed[i].b, 255});
    liq_result *result = nullptr;
    if (!image || liq_image_quantize(image, attr, &result) != LIQ_OK) {
        fprintf(stderr, "quantise: libimagequant could not build a palette\n");
        if (image)
            liq_image_destroy(image);
        liq_attr_destroy(attr);
        return -1;
    }
    liq_set_dithering_level(result, dither);
    std::vector<uint8_t> remapped(count);
    liq_write_remapped_image(result, image, remapped.data(), remapped.size());
    const liq_palette *pal = liq_get_palette(result);

    // Opaque entries first, in the quantiser's order; the key, if any, takes KEY_INDEX.
    int slot_of[PALETTE_COLOURS];
    int used = 0;
    out->width = width;
    out->height = height;
    memset(out->palette, 0, sizeof out->palette);
    for (unsigned i = 0; i < pal->count; i++) {
        slot_of[i] = -1;
        if (pal->entries[i].a < 255)
            continue;
        Rgb c = keep_off_key(Rgb{pal->entries[i].r, pal->entries[i].g, pal->entries[i].b});
        out->palette[3 * used] = c.r;
        out->palette[3 * used + 1] = c.g;
        out->palette[3 * used + 2] = c.b;
        slot_of[i] = used++;
    }
    if (keyed) {
        out->palette[3 * KEY_INDEX] = KEY_R;
        out->palette[3 * KEY_INDEX + 1] = KEY_G;
        out->palette[3 * KEY_INDEX + 2] = KEY_B;
    }
    out->pixels.assign(count, 0);
    for (size_t i = 0; i < count; i++) {
        const uint8_t *p = &work[4 * i];
        if (keyed && p[3] == 0) {
            out->pixels[i] = KEY_INDEX;
            continue;
        }
        int entry = remapped[i];
        if (slot_of[entry] < 0) // an opaque pixel never takes the key's place
            entry = nearest_opaque(pal, p);
        out->pixels[i] = (uint8_t)slot_of[entry];
    }
    liq_result_destroy(result);
    liq_image_destroy(image);
    liq_attr_destroy(attr);
    return 0;
}

int quantise_canvas(cairo_surface_t *canvas, Rgb matte, int keyed, const Rgb *fixed,
                    int fixed_count, float dither, T8Image *out)
{
    cairo_surface_flush(canvas);
    int width = cairo_image_surface_get_width(canvas);
    int height = cairo_image_surface_get_height(canvas);
    int stride = cairo_image_surface_get_stride(canvas);
    const uint8_t *data = cairo_image_surface_get_data(canvas);
    std::vector<uint8_t> rgba(4 * (size_t)width * height);
    for (int y = 0; y < height; y++) {
        const uint32_t *row = (const uint32_t *)(data + (size_t)y * stride);
        for (int x = 0; x < width; x++) {
            uint32_t argb = row[x]; // premultiplied
            int a = argb >> 24;
            uint8_t *p = &rgba[4 * ((size_t)y * width + x)];
            // An edge pixel shows the art over what lies behind it in the game.
            p[0] = (uint8_t)(((argb >> 16) & 255) + (matte.r * (255 - a) + 127) / 255);
            p[1] = (uint8_t)(((argb >> 8) & 255) + (matte.g * (255 - a) + 127) / 255);
            p[2] = (uint8_t)((argb & 255) + (matte.b * (255 - a) + 127) / 255);
            p[3] = (keyed && a == 0) ? 0 : 255;
        }
    }
    return quantise_rgba(rgba.data(), width, height, keyed, fixed, fixed_count, dither, out);
}
