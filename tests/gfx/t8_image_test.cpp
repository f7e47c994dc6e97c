// t8_image_test.cpp -- the T8 loader: layout, byte order, ignored bytes, and refusing bad files
#include "headless.h"
#include "gfx/gfx.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// The fixture is needed for its screen: the tests compare pixel formats with it and blit onto it.
class T8ImageTest : public HeadlessTest {};

// Palette entries used below: 0 black, 1 red, 2 green key, 3 a blue-grey.
static std::vector<unsigned char> small_palette(void)
{
    // 256 entries of three bytes, red, green, blue; entry n starts at 3 x n, so p[7] is the green
    // byte of entry 2.
    std::vector<unsigned char> p(768, 0);
    p[3] = 255;              // 1: red
    p[7] = 255;              // 2: pure green
    p[9] = 40; p[10] = 80; p[11] = 200; // 3
    return p;
}

// load_t8 takes only a path, so the bytes go through a real file. The caller frees the surface.
static SDL_Surface *load_bytes(const std::vector<unsigned char> &bytes, const char *name)
{
    std::string path = scratch_path(name);
    write_file(path, bytes);
    return load_t8(path.c_str());
}

TEST_F(T8ImageTest, OnePixelFileIs779BytesAndShowsItsPaletteColour)
{
    std::vector<unsigned char> bytes = t8_bytes(1, 1, small_palette(), {3});
    // 10 header bytes, 768 of palette and one pixel.
    ASSERT_EQ(bytes.size(), 779u);
    SDL_Surface *image = load_bytes(bytes, "one.T8");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, 1);
    EXPECT_EQ(image->h, 1);
    // The picture has the screen's depth, so its pixels hold colours and no longer palette
    // indexes.
    EXPECT_EQ(image->format->BitsPerPixel, screen->format->BitsPerPixel);
    EXPECT_TRUE(pixel_is(image, 0, 0, 40, 80, 200));
    EXPECT_EQ(image->flags & SDL_SRCCOLORKEY, 0u) << "the loader never sets a key";
    SDL_FreeSurface(image);
}

TEST_F(T8ImageTest, SizeIsBigEndianAndPixelsRunRowByRow)
{
    // 0x01 0x40 is 320 wide; 2 rows. Row 0 red except its last pixel, row 1 green.
    std::vector<unsigned char> pixels(320 * 2, 1);
    // Index 319 ends row 0 and 320 starts row 1, so a mix-up of rows and columns would move this
    // pixel.
    pixels[319] = 3;
    for (int x = 0; x < 320; x++)
        pixels[320 + x] = 2;
    std::vector<unsigned char> bytes = t8_bytes(320, 2, small_palette(), pixels);
    // Checks the test's own file first. Read in the wrong byte order, 0x01 0x40 would be 0x4001, a
    // width of 16385.
    ASSERT_EQ(bytes[6], 0x01);
    ASSERT_EQ(bytes[7], 0x40);
    SDL_Surface *image = load_bytes(bytes, "wide.T8");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, 320);
    EXPECT_EQ(image->h, 2);
    EXPECT_TRUE(pixel_is(image, 0, 0, 255, 0, 0));
    EXPECT_TRUE(pixel_is(image, 319, 0, 40, 80, 200));
    EXPECT_TRUE(pixel_is(image, 0, 1, 0, 255, 0));
    EXPECT_TRUE(pixel_is(image, 319, 1, 0, 255, 0));
    SDL_FreeSurface(image);
}

// Raw pixel values can be compared because both pictures come from the same loader. Sizes go
// first, which keeps the reads inside both surfaces.
static bool same_pixels(SDL_Surface *a, SDL_Surface *b)
{
    if (a->w != b->w || a->h != b->h)
        return false;
    for (int y = 0; y < a->h; y++)
        for (int x = 0; x < a->w; x++)
            if (pixel_at(a, x, y) != pixel_at(b, x, y))
                return false;
    return true;
}

TEST_F(T8ImageTest, LeadingAndTrailingBytesAreIgnored)
{
    std::vector<unsigned char> pixels = {0, 1, 2, 3, 3, 2};
    std::vector<unsigned char> plain = t8_bytes(3, 2, small_palette(), pixels, "T8IMG");
    std::vector<unsigned char> odd = t8_bytes(3, 2, small_palette(), pixels, "\xff\x01zz\x80");
    std::vector<unsigned char> longer = plain;
    longer.insert(longer.end(), 100, 0xAB);

    SDL_Surface *a = load_bytes(plain, "plain.T8");
    SDL_Surface *b = load_bytes(odd, "odd.T8");
    SDL_Surface *c = load_bytes(longer, "longer.T8");
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(same_pixels(a, b));
    EXPECT_TRUE(same_pixels(a, c));
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    SDL_FreeSurface(c);
}

TEST_F(T8ImageTest, GreenKeyMakesTheKeyColourTransparent)
{
    SDL_Surface *image = load_bytes(t8_bytes(2, 1, small_palette(), {2, 1}), "key.T8");
    ASSERT_NE(image, nullptr);
    set_green_key(image);
    // Blue is neither of the picture's colours, so it can show only where the key let it through.
    fill_surface(screen, 0, 0, 255);
    // A blit uses only the position of the target rectangle, so its size may stay 0.
    SDL_Rect at = {10, 10, 0, 0};
    SDL_BlitSurface(image, NULL, screen, &at);
    EXPECT_TRUE(pixel_is(screen, 10, 10, 0, 0, 255)) << "green pixel shows what is behind";
    EXPECT_TRUE(pixel_is(screen, 11, 10, 255, 0, 0));
    SDL_FreeSurface(image);
}

// Files the loader must refuse: the message, SDL shut down, and status 1.
struct BadFile {
    const char *name;
    std::vector<unsigned char> bytes;
};

// Runs as the program ends, after the loader's message: says whether SDL was shut down first,
// which gives a full-screen mode back to the desktop.
static void report_sdl_state(void)
{
    // Written to stderr because the death test matches its pattern against that stream.
    fputs(SDL_WasInit(SDL_INIT_EVERYTHING) ? "SDL still up\n" : "SDL shut down\n", stderr);
}

// Runs in the death test's child process, so the handler is not registered in the test program
// itself. Exit handlers run last registered first: an SDL_Quit registered earlier would come after
// the report and read as "still up".
static void load_until_exit(const std::string &path)
{
    atexit(report_sdl_state);
    load_t8(path.c_str());
}

// Anchored at both ends, so any further output fails the match as well.
static const char *const REFUSED = "^can't read from file \nSDL shut down\n$";

TEST_F(T8ImageTest, UnreadableFilesEndTheProgramWithTheMessage)
{
    // 10 + 768 + 16 = 794 bytes; the short copy lacks only the last pixel, and header_only stops
    // right before the palette.
    std::vector<unsigned char> good = t8_bytes(4, 4, small_palette(), std::vector<unsigned char>(16, 1));
    std::vector<unsigned char> one_pixel_short(good.begin(), good.end() - 1);
    std::vector<unsigned char> header_only(good.begin(), good.begin() + 10);
    // With a zero side no pixels are due, so these files are complete and only their size can be
    // the reason to refuse them.
    std::vector<unsigned char> zero_width = t8_bytes(0, 4, small_palette(), {});
    std::vector<unsigned char> zero_height = t8_bytes(4, 0, small_palette(), {});
    // 65535 x 65535 is 4294836225, more than a signed 32-bit int can hold, while only 64 pixels
    // follow.
    std::vector<unsigned char> huge = t8_bytes(65535, 65535, small_palette(), std::vector<unsigned char>(64, 1));
    const BadFile cases[] = {
        {"short.T8", one_pixel_short},
        {"header.T8", header_only},
        {"empty.T8", {}},
        {"zerow.T8", zero_width},
        {"zeroh.T8", zero_height},
        {"huge.T8", huge},
    };
    for (const BadFile &c : cases) {
        std::string path = scratch_path(c.name);
        write_file(path, c.bytes);
        // The child process takes the exit, so the loop goes on to the next file.
        EXPECT_EXIT(load_until_exit(path), ::testing::ExitedWithCode(1), REFUSED) << c.name;
    }
    EXPECT_EXIT(load_until_exit(scratch_path("missing.T8")), ::testing::ExitedWithCode(1), REFUSED);
    // On Linux a directory can be opened for reading and fails only at the read, unlike the
    // missing file above, which fails at the open.
    EXPECT_EXIT(load_until_exit(scratch_path("")), ::testing::ExitedWithCode(1), REFUSED) << "a directory";
}
