// top_ten.cpp -- the table of the ten best results over a fading gradient, until a right click
#include "scores/scores.h"
#include "app/app.h"
#include "game/game.h"
#include "gfx/gfx.h"

// The gradient's top line, and how much each component fades per line.
#define GRADIENT_RED 50.0f
#define GRADIENT_GREEN 130.0f
#define GRADIENT_BLUE 180.0f
#define RED_STEP 0.33 // a double: red's step is taken in double precision
#define GREEN_STEP 0.25f
#define BLUE_STEP 0.5f

#define WAIT_MS 5

const TableLine table_lines[NUM_TABLE_LINES] = {
    {25, "   QUORBILATRIXON     TOP TEN    "},
    {55, "NAME           TIME        SCORE "},
    {75, "---------------------------------"},
    {400, "---------------------------------"},
    {425, "    PRESS RIGHT MOUSE BUTTON     "},
    {450, "            TO RETURN            "},
};

// Low 8 bits of the component truncated toward zero.
static Uint8 component(float value) { return (Uint8)((int)value & 255); }

void paint_gradient(void)
{
    float red = GRADIENT_RED, green = GRADIENT_GREEN, blue = GRADIENT_BLUE;
    for (int y = 0; y < SCREEN_HEIGHT; y++) {
        SDL_Rect line = {0, (Sint16)y, SCREEN_WIDTH, 1};
        SDL_FillRect(screen, &line, SDL_MapRGB(screen->format, component(red), component(green), component(blue)));
        red = (float)(red - RED_STEP);
        green -= GREEN_STEP;
        blue -= BLUE_STEP;
        if (red < 0)
            red = 0;
        if (green < 0)
            green = 0;
        if (blue < 0)
            blue = 0;
    }
}

void draw_score_table(void)
{
    set_green_key(table_font);
    for (int i = 0; i < NUM_TABLE_LINES; i++)
        draw_text(table_font, TABLE_LINE_X, table_lines[i].y, "%s", table_lines[i].text);

    for (int row = 0; row < NUM_SCORE_ROWS; row++) {
        int y = TABLE_FIRST_ROW_Y + TABLE_ROW_STEP_Y * row;

        // All ten name bytes show, trailing spaces and dots too; entry_name keeps the
        // terminator that the stored name lacks.
        copy_name((unsigned char *)entry_name, score_table.names[row]);
        draw_text(table_font, TABLE_NAME_X, y, "%s", entry_name);

        int minutes = score_table.times[row] / 60;
        int seconds = score_table.times[row] - 60 * minutes;
        if (seconds > 9)
            draw_text(table_font, TABLE_TIME_X, y, "%d:%d", minutes, seconds);
        else
            draw_text(table_font, TABLE_TIME_X, y, "%d:0%d", minutes, seconds);

        draw_text(table_font, TABLE_SCORE_X, y, "%d", score_table.scores[row]);
    }
    SDL_Flip(screen);
}

void wait_for_right_click(void)
{
    // One event per pass: everything but a right press is dropped, a window close too.
    for (;;) {
        SDL_Event event;
        if (SDL_PollEvent(&event) && event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_RIGHT)
            return;
        game_delay(WAIT_MS);
        keep_music_playing();
    }
}

void show_top_ten(void)
{
    drain_events(); // clicks from before the screen opened must not close it
    load_score_table();
    paint_gradient();
    draw_score_table();
    wait_for_right_click();
    free_table_font();
}
