// pictures_test.cpp -- the title screen, the chip sheet, the key colour, the window icon and the
// web page's icons
#include <gtest/gtest.h>
#include <SDL.h>
#include <math.h>
#include <png.h>
#include <stdlib.h>

#include "asset_reader.h"

namespace {

struct PictureCase {
    const char *file;
    int width, height; // height 0: fonts, whose height is checked with their layout
    bool keyed;        // the game sets pure green as transparent on it
};

const PictureCase PICTURES[] = {
    {"gfx/menuback.T8", 640, 480, false}, {"gfx/chips.T8", 64, 1632, true},
    {"fonts/menu_a.T8", 2548, 28, true},  {"fonts/menu_i.T8", 2548, 28, true},
    {"fonts/score.T8", 0, 0, false},      {"fonts/bonus.T8", 3640, 0, true},
    {"fonts/score2.T8", 1638, 0, true},
};

TEST(Pictures, SizesAndExactFileLength)
{
    for (const PictureCase &c : PICTURES) {
        SCOPED_TRACE(c.file);
        T8 img;
        ASSERT_TRUE(load_t8_file(data_path(c.file), &img));
        if (c.width) {
            EXPECT_EQ(img.width, c.width);
        }
        if (c.height) {
            EXPECT_EQ(img.height, c.height);
        }
        // nothing after the pixels: the game reads no more and the loader is strict
        EXPECT_EQ(img.file_size, 778u + (size_t)img.width * img.height);
    }
}

// The key is present and only pure green maps to it; no visible colour turns transparent
// on the 16-bit display, and no edge pixel was blended toward the green.
TEST(Pictures, KeyColourUsedOnlyForTransparentPixelsWithoutGreenFringe)
{
    for (const PictureCase &c : PICTURES) {
        if (!c.keyed)
            continue;
        SCOPED_TRACE(c.file);
        T8 img;
        ASSERT_TRUE(load_t8_file(data_path(c.file), &img));
        long keyed = 0;
        int worst_fringe = -255, fx = 0, fy = 0;
        for (int y = 0; y < img.height; y++)
            for (int x = 0; x < img.width; x++) {
                T8::Colour p = img.at(x, y);
                if (is_key(p)) {
                    ASSERT_TRUE(p.r == 0 && p.g == 255 && p.b == 0)
                        << "visible colour " << p.r << "," << p.g << "," << p.b
                        << " would be keyed at " << x << "," << y;
                    keyed++;
                    continue;
                }
                bool edge = false;
                for (int dy = -1; dy <= 1; dy++)
                    for (int dx = -1; dx <= 1; dx++) {
                        int nx = x + dx, ny = y + dy;
                        if (nx >= 0 && ny >= 0 && nx < img.width && ny < img.height &&
                            is_key(img.at(nx, ny)))
                            edge = true;
                    }
                int green_cast = p.g - std::max(p.r, p.b);
                if (edge && green_cast > worst_fringe) {
                    worst_fringe = green_cast;
                    fx = x;
                    fy = y;
                }
            }
        EXPECT_GT(keyed, 0) << "the key colour is never used";
        EXPECT_LT(worst_fringe, 48) << "green-tinted edge pixel at " << fx << "," << fy;
    }
}

TEST(Pictures, NoUnkeyedPictureUsesTheKeyColour)
{
    for (const PictureCase &c : PICTURES) {
        if (c.keyed)
            continue;
        SCOPED_TRACE(c.file);
        T8 img;
        ASSERT_TRUE(load_t8_file(data_path(c.file), &img));
        for (size_t i = 0; i < img.pixels.size(); i++) {
            const uint8_t *p = &img.palette[3 * img.pixels[i]];
            ASSERT_FALSE(is_key(T8::Colour{p[0], p[1], p[2]})) << "pixel " << i;
        }
    }
}

class ChipSheet : public ::testing::Test {
protected:
    T8 chips;
    void SetUp() override { ASSERT_TRUE(load_t8_file(data_path("gfx/chips.T8"), &chips)); }
    bool keyed(int cell, int x, int y) const { return is_key(chips.at(x, 96 * cell + y)); }
};

// Green only outside the rounded corners: every corner is keyed, every edge's middle and
// the whole inside are the chip.
TEST_F(ChipSheet, RoundedCornersAreTheOnlyTransparentPixels)
{
    for (int cell = 0; cell < 17; cell++) {
        SCOPED_TRACE(cell);
        EXPECT_TRUE(keyed(cell, 0, 0) && keyed(cell, 63, 0) && keyed(cell, 0, 95) &&
                    keyed(cell, 63, 95));
        EXPECT_FALSE(keyed(cell, 32, 0) || keyed(cell, 0, 48) || keyed(cell, 63, 48) ||
                     keyed(cell, 32, 95));
        for (int y = 0; y < 96; y++)
            for (int x = 0; x < 64; x++) {
                bool in_corner = (x < 9 || x > 54) && (y < 9 || y > 86);
                if (!in_corner) {
                    ASSERT_FALSE(keyed(cell, x, y)) << x << "," << y;
                }
            }
    }
}

// Players who cannot tell colours apart still tell the faces apart by their outlines: the
// symbols' silhouettes (what differs from the plain card of the same row) overlap little.
// Each face has its own colour as well.
TEST_F(ChipSheet, FacesDifferInShapeAndInColour)
{
    const int x0 = 8, y0 = 22, w = 48, h = 52; // the big symbol
    auto symbol = [&](int face, int x, int y) {
        // the card is shaded from top to bottom only: column 6 shows it bare
        T8::Colour card = chips.at(6, 96 * face + y), c = chips.at(x, 96 * face + y);
        return abs(c.r - card.r) + abs(c.g - card.g) + abs(c.b - card.b) > 40;
    };
    double closest_shape = 1, closest_colour = 1e9;
    int shape_pair[2] = {0, 0}, colour_pair[2] = {0, 0};
    for (int a = 1; a <= 16; a++)
        for (int b = a + 1; b <= 16; b++) {
            int either = 0, one = 0;
            double mean[2][3] = {};
            int count[2] = {0, 0};
            for (int y = y0; y < y0 + h; y++)
                for (int x = x0; x < x0 + w; x++) {
                    bool sa = symbol(a, x, y), sb = symbol(b, x, y);
                    either += sa || sb;
                    one += sa != sb;
                    const int faces[2] = {a, b};
                    const bool in[2] = {sa, sb};
                    for (int k = 0; k < 2; k++)
                        if (in[k]) {
                            T8::Colour c = chips.at(x, 96 * faces[k] + y);
                            mean[k][0] += c.r, mean[k][1] += c.g, mean[k][2] += c.b;
                            count[k]++;
                        }
                }
            double shape = one / (double)either, colour = 0;
            for (int k = 0; k < 3; k++)
                colour += pow(mean[0][k] / count[0] - mean[1][k] / count[1], 2);
            colour = sqrt(colour);
            if (shape < closest_shape) {
                closest_shape = shape;
                shape_pair[0] = a, shape_pair[1] = b;
            }
            if (colour < closest_colour) {
                closest_colour = colour;
                colour_pair[0] = a, colour_pair[1] = b;
            }
        }
    EXPECT_GT(closest_shape, 0.1) << "faces " << shape_pair[0] << " and " << shape_pair[1]
                                  << " have nearly the same outline";
    EXPECT_GT(closest_colour, 30.0) << "faces " << colour_pair[0] << " and " << colour_pair[1]
                                    << " share a colour";
}

// The back is unlike every face: brighter frame, different colour throughout.
TEST_F(ChipSheet, BackIsUnlikeEveryFace)
{
    for (int face = 1; face <= 16; face++) {
        int differ = 0;
        for (int y = 0; y < 96; y++)
            for (int x = 0; x < 64; x++) {
                T8::Colour a = chips.at(x, y), b = chips.at(x, 96 * face + y);
                differ += abs(a.r - b.r) + abs(a.g - b.g) + abs(a.b - b.b) > 60;
            }
        EXPECT_GT(differ, 64 * 96 / 3) << "face " << face;
    }
}

// The four menu lines (x 166..473, y 200..332) lie on a calm, dark area; the title above.
TEST(MenuPicture, CalmDarkMenuAreaAndBrightTitleAbove)
{
    T8 menu;
    ASSERT_TRUE(load_t8_file(data_path("gfx/menuback.T8"), &menu));
    double sum = 0, sum2 = 0;
    int n = 0;
    for (int y = 200; y <= 332; y++)
        for (int x = 166; x <= 473; x++) {
            double l = luminance(menu.at(x, y));
            sum += l;
            sum2 += l * l;
            n++;
        }
    double mean = sum / n, spread = sqrt(sum2 / n - mean * mean);
    EXPECT_LT(mean, 40.0);
    EXPECT_LT(spread, 4.0);
    int bright = 0;
    for (int y = 40; y < 160; y++)
        for (int x = 0; x < 640; x++)
            bright += luminance(menu.at(x, y)) > 180;
    EXPECT_GT(bright, 3000) << "no title artwork above the menu";
}

TEST(WindowIcon, Is32By32AndReadBySdlLoadBmp)
{
    SDL_Surface *icon = SDL_LoadBMP(data_path("gfx/icon.bmp").c_str());
    ASSERT_NE(icon, nullptr) << SDL_GetError();
    EXPECT_EQ(icon->w, 32);
    EXPECT_EQ(icon->h, 32);
    EXPECT_EQ(icon->format->BitsPerPixel, 24);
    // a picture, not a blank square
    Uint8 *px = (Uint8 *)icon->pixels;
    int distinct = 0;
    for (int i = 1; i < 32 * 32; i++)
        distinct += memcmp(px + 3 * i, px + 3 * (i - 1), 3) != 0;
    EXPECT_GT(distinct, 100);
    SDL_FreeSurface(icon);
}

// The same drawing as the 32 x 32 desktop icon, whose PNG rows run top down: a BMP written top
// row first (BMP rows run bottom up) would show the window icon upside down, and a swap of
// red and blue would miscolour it. Compared where the PNG is opaque (its corners are cut).
TEST(WindowIcon, ShowsTheDesktopIconUprightAndInItsColours)
{
    SDL_Surface *icon = SDL_LoadBMP(data_path("gfx/icon.bmp").c_str());
    ASSERT_NE(icon, nullptr) << SDL_GetError();
    png_image png;
    memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    std::string png_path = data_path("../icons/hicolor/32x32/apps/quorbilatrixon.png");
    ASSERT_TRUE(png_image_begin_read_from_file(&png, png_path.c_str())) << png.message;
    png.format = PNG_FORMAT_RGBA;
    ASSERT_EQ(png.width, (unsigned)icon->w);
    ASSERT_EQ(png.height, (unsigned)icon->h);
    std::vector<Uint8> rgba(PNG_IMAGE_SIZE(png));
    ASSERT_TRUE(png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr)) << png.message;

    int compared = 0;
    long differ = 0, asymmetry = 0; // summed differences of the channels
    for (int y = 0; y < icon->h; y++)
        for (int x = 0; x < icon->w; x++) {
            const Uint8 *want = &rgba[4 * (y * icon->w + x)];
            const Uint8 *mirrored = &rgba[4 * ((icon->h - 1 - y) * icon->w + x)];
            if (want[3] != 255 || mirrored[3] != 255)
                continue;
            Uint8 *px = (Uint8 *)icon->pixels + y * icon->pitch + x * icon->format->BytesPerPixel;
            Uint32 value = (Uint32)px[0] | (Uint32)px[1] << 8 | (Uint32)px[2] << 16;
            Uint8 got[3];
            SDL_GetRGB(value, icon->format, &got[0], &got[1], &got[2]);
            for (int c = 0; c < 3; c++) {
                differ += abs(got[c] - want[c]);
                asymmetry += abs(mirrored[c] - want[c]);
            }
            compared++;
        }
    SDL_FreeSurface(icon);
    ASSERT_GT(compared, 28 * 28) << "the desktop icon is mostly transparent";
    ASSERT_GT(asymmetry, 20L * compared) << "the picture reads the same upside down: nothing to tell";
    EXPECT_LE(differ, 3L * compared) << "the window icon is not the desktop icon's picture, upright";
}

// The web page's icons, read as RGBA; 0 when missing or unreadable.
int read_png_rgba(const std::string &path, int *width, int *height, std::vector<Uint8> *rgba)
{
    png_image png;
    memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return 0;
    png.format = PNG_FORMAT_RGBA;
    rgba->resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgba->data(), 0, nullptr))
        return 0;
    *width = (int)png.width;
    *height = (int)png.height;
    return 1;
}

struct WebIconCase {
    const char *file;
    int size;
    bool full_bleed; // opaque to the corners, for a launcher's own mask
};

const WebIconCase WEB_ICONS[] = {
    {"icon-192.png", 192, false},
    {"icon-512.png", 512, false},
    {"icon-512-maskable.png", 512, true},
    {"apple-touch-icon.png", 180, true},
};

// The sizes the manifest and the page name; the full-bleed ones opaque everywhere, with every
// pixel of the gold medallion inside the central circle of 0.4 of the size that every mask of
// a maskable icon keeps, and only the tile's blue outside it.
TEST(WebIcons, SizesAndTheMaskableIconsContentInsideTheSafeCircle)
{
    for (const WebIconCase &c : WEB_ICONS) {
        SCOPED_TRACE(c.file);
        int w = 0, h = 0;
        std::vector<Uint8> rgba;
        ASSERT_TRUE(read_png_rgba(data_path(std::string("../icons/web/") + c.file), &w, &h, &rgba));
        EXPECT_EQ(w, c.size);
        EXPECT_EQ(h, c.size);
        if (!c.full_bleed)
            continue;
        int clear = 0, gold_outside = 0, gold_inside = 0;
        double centre = c.size / 2.0, safe = 0.4 * c.size;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                const Uint8 *p = &rgba[4 * ((size_t)y * w + x)];
                clear += p[3] != 255;
                int gold = p[0] > 120 && p[0] > p[2]; // the tile's blue has more blue than red
                double dx = x + 0.5 - centre, dy = y + 0.5 - centre;
                if (dx * dx + dy * dy > safe * safe)
                    gold_outside += gold;
                else
                    gold_inside += gold;
            }
        EXPECT_EQ(clear, 0) << "pixels a launcher would show as black";
        EXPECT_EQ(gold_outside, 0) << "the medallion reaches out of the circle a mask keeps";
        EXPECT_GT(gold_inside, c.size * c.size / 8) << "no medallion";
    }
}

} // namespace
