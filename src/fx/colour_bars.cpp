// colour_bars.cpp -- four shaded bars bouncing behind the board, and the whole background
#include "fx/fx.h"
#include "app/app.h"

ColourBar colour_bars[NUM_COLOUR_BARS];

#define BAR_FLOOR 400.0f     // a bar whose top row reaches this is thrown back up
#define BAR_REBOUND -340.0f  // upward speed after a bounce, whatever the speed on arrival
#define BAR_ERASE_WIDTH 640
#define BAR_ERASE_HEIGHT 20  // the bar's 19 rows and one below
#define BAR_SHADES 10        // rows from the edge to the middle row
#define BAR_SHADE_STEP 25    // added to each channel per row towards the middle
#define BAR_ROWS (2 * BAR_SHADES - 1)

// Red, green, blue and grey, at rest at different heights so they bounce out of step.
static const ColourBar start_bars[NUM_COLOUR_BARS] = {
    {100.0f, 0, 640, 1, 50, 0, 0, 0.0f, 150},
    {150.0f, 0, 640, 1, 0, 50, 0, 0.0f, 150},
    {200.0f, 0, 640, 1, 0, 0, 50, 0.0f, 150},
    {250.0f, 0, 640, 1, 10, 10, 10, 0.0f, 150},
};

void init_colour_bars(void)
{
    for (int i = 0; i < NUM_COLOUR_BARS; i++)
        colour_bars[i] = start_bars[i];
}

void move_colour_bar(int i)
{
    ColourBar *bar = &colour_bars[i];

    // Black out the old image; the band is a fixed size, not the bar's row size.
    SDL_Rect band;
    band.x = (Sint16)bar->x;
    band.y = (Sint16)(int)bar->y;
    band.w = BAR_ERASE_WIDTH;
    band.h = BAR_ERASE_HEIGHT;
    SDL_FillRect(screen, &band, SDL_MapRGB(screen->format, 0, 0, 0));

    // Sums in double, kept as float, so the motion is the same on every build.
    bar->velocity = (float)((double)bar->velocity + (double)bar->acceleration * frame_dt);
    bar->y = (float)((double)bar->y + (double)bar->velocity * frame_dt);

    // The bar stays where it landed this frame and starts to rise in the next.
    if (bar->y >= BAR_FLOOR)
        bar->velocity = BAR_REBOUND;
}

static int brighten(int channel)
{
    channel += BAR_SHADE_STEP;
    return channel > 255 ? 255 : channel;
}

void draw_colour_bar(int i)
{
    move_colour_bar(i);

    ColourBar *bar = &colour_bars[i];
    int top = (int)bar->y;
    int red = bar->red;
    int green = bar->green;
    int blue = bar->blue;
    SDL_Rect row;
    // Each outer row and its mirror share a colour; the middle row is filled twice.
    for (int k = 0; k < BAR_SHADES; k++) {
        red = brighten(red);
        green = brighten(green);
        blue = brighten(blue);

        // SDL clips the rectangle in place, so it is set up in full for every fill.
        row.x = (Sint16)bar->x;
        row.y = (Sint16)(top + k);
        row.w = (Uint16)bar->line_width;
        row.h = (Uint16)bar->line_height;
        SDL_FillRect(screen, &row, SDL_MapRGB(screen->format, red, green, blue));

        row.x = (Sint16)bar->x;
        row.y = (Sint16)(top + BAR_ROWS - 1 - k);
        row.w = (Uint16)bar->line_width;
        row.h = (Uint16)bar->line_height;
        SDL_FillRect(screen, &row, SDL_MapRGB(screen->format, red, green, blue));
    }
}

void draw_colour_bars(void)
{
    // Later bars cover earlier ones, and their erase bands cut into them.
    for (int i = 0; i < NUM_COLOUR_BARS; i++)
        draw_colour_bar(i);
}

void init_background(void)
{
    init_starfield();
    init_colour_bars();
}

void draw_background(void)
{
    update_starfield();
    draw_colour_bars();
}
