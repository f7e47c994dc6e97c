// web_layer_test.cpp -- the web page's own drivers where they need no browser: the screen's
// 16-bit pixels as the canvas's RGBA, and the browser's key codes as SDL 1.2's keys
#include "platform/web.h"

#include <gtest/gtest.h>

#include <string.h>

namespace {

// The canvas's bytes of one converted pixel: R, G, B, A in memory.
struct Rgba {
    Uint8 r, g, b, a;
};

Rgba converted(Uint16 pixel)
{
    Uint32 frame = 0;
    frame_from_screen(&pixel, 1, &frame, 0, 0, 1, 1);
    Rgba bytes;
    memcpy(&bytes, &frame, sizeof bytes);
    return bytes;
}

struct PixelCase {
    Uint16 pixel;
    Uint8 r, g, b;
};

TEST(WebFrame, EachColourWidenedToEightBitsOpaque)
{
    static const PixelCase cases[] = {
        {0x0000, 0, 0, 0},       {0xffff, 255, 255, 255}, {0xf800, 255, 0, 0},
        {0x07e0, 0, 255, 0},     {0x001f, 0, 0, 255},     {0x8410, 132, 130, 132},
        {0x0821, 8, 4, 8},       {0x7bef, 123, 125, 123},
    };
    for (const PixelCase &c : cases) {
        Rgba got = converted(c.pixel);
        EXPECT_EQ(got.r, c.r) << std::hex << c.pixel;
        EXPECT_EQ(got.g, c.g) << std::hex << c.pixel;
        EXPECT_EQ(got.b, c.b) << std::hex << c.pixel;
        EXPECT_EQ(got.a, 255) << std::hex << c.pixel;
    }
}

// Every 16-bit colour comes back from its RGBA by its top bits, as the tests read the screen.
TEST(WebFrame, EveryColourKeepsItsSixteenBits)
{
    for (Uint32 p = 0; p <= 0xffff; p++) {
        Rgba got = converted((Uint16)p);
        Uint16 back = (Uint16)((got.r >> 3) << 11 | (got.g >> 2) << 5 | got.b >> 3);
        ASSERT_EQ(back, p);
    }
}

// An update converts its own area of the screen, row by row at the screen's width, and nothing
// around it: the frame keeps what earlier flips put there.
TEST(WebFrame, AnAreaConvertsOnlyItself)
{
    enum { W = 5, H = 4 };
    Uint16 screen[W * H];
    Uint32 frame[W * H];
    for (int i = 0; i < W * H; i++)
        screen[i] = 0xffff;
    memset(frame, 0, sizeof frame);
    frame_from_screen(screen, W, frame, 1, 2, 3, 2);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            bool inside = x >= 1 && x < 4 && y >= 2 && y < 4;
            EXPECT_EQ(frame[y * W + x], inside ? 0xffffffffu : 0u) << x << "," << y;
        }
}

struct KeyCase {
    int code;
    SDLKey key;
};

// The keys the game reads (the board, the name box, its end), and the codes browsers differ in.
TEST(WebKeys, BrowserCodesAsSdlKeys)
{
    static const KeyCase cases[] = {
        {65, SDLK_a},          {90, SDLK_z},         {48, SDLK_0},          {57, SDLK_9},
        {13, SDLK_RETURN},     {27, SDLK_ESCAPE},    {8, SDLK_BACKSPACE},   {32, SDLK_SPACE},
        {37, SDLK_LEFT},       {38, SDLK_UP},        {39, SDLK_RIGHT},      {40, SDLK_DOWN},
        {121, SDLK_F10},       {112, SDLK_F1},       {123, SDLK_F12},       {96, SDLK_KP0},
        {105, SDLK_KP9},       {189, SDLK_MINUS},    {173, SDLK_MINUS},     {187, SDLK_EQUALS},
        {61, SDLK_EQUALS},     {186, SDLK_SEMICOLON}, {59, SDLK_SEMICOLON}, {190, SDLK_PERIOD},
        {16, SDLK_LSHIFT},     {46, SDLK_DELETE},
    };
    for (const KeyCase &c : cases)
        EXPECT_EQ(key_from_dom(c.code), c.key) << "key code " << c.code;
}

// A code with no key of SDL 1.2 (a phone keyboard's composing 229, none at all) is no key: the
// name box must not take its low byte as a character.
TEST(WebKeys, UnknownCodesAreNoKey)
{
    for (int code : {0, 229, 255, 1000, -1})
        EXPECT_EQ(key_from_dom(code), SDLK_UNKNOWN) << "key code " << code;
}

} // namespace
