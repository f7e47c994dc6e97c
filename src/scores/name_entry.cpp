// name_entry.cpp -- a place in the table for the round just played, and the name typed for it
#include "scores/scores.h"
#include "app/app.h"
#include "game/game.h"
#include "gfx/gfx.h"

#include <string.h>

char entry_name[NAME_LENGTH + 1]; // the last byte stays the terminator
int entry_length;
int entry_active;
int entry_row;

#define CURSOR_Y (NAME_BOX_Y + NAME_BOX_BORDER + 29)
#define CURSOR_STEP 16 // pixels per typed character, whatever the font

// Key symbols that type themselves into the name. Above 255 lie the keypad, cursor, function
// and modifier keys, whose low byte would smuggle a slash, a zero or a digit into the name.
#define FIRST_NAME_KEY 42 // '*'
#define LAST_NAME_KEY 255
#define FILL_CHAR ' '
#define ERASED_CHAR '.'
#define PASS_DELAY_MS 5

void read_name_keys(void)
{
    SDL_Event event;
    // The whole queue is read, so keys after a Return in the same drain still count.
    while (SDL_PollEvent(&event)) {
        if (event.type != SDL_KEYDOWN)
            continue;
        int key = event.key.keysym.sym;
        if (key == SDLK_RETURN || key == SDLK_ESCAPE) {
            entry_active = 0; // Escape keeps the name as typed, like Return
        } else if (key == SDLK_BACKSPACE) {
            entry_length = 0;
            memset(entry_name, ERASED_CHAR, NAME_LENGTH);
        } else if (key >= FIRST_NAME_KEY && key <= LAST_NAME_KEY) {
            // The symbol, not the typed character: Shift changes nothing, letters are capitals.
            if (key >= 'a' && key <= 'z')
                key -= 'a' - 'A';
            entry_name[entry_length] = (char)key;
            // The last position takes every key after the ninth.
            if (entry_length <= NAME_LENGTH - 2)
                entry_length++;
        }
    }
}

// Higher score wins; the same score wins with a shorter time, compared unrounded.
static int beats_row(int row)
{
    if (score_table.scores[row] < score)
        return 1;
    return score_table.scores[row] == score && (double)score_table.times[row] > round_time;
}

static void fill_box(int inset, Uint8 level)
{
    SDL_Rect box = {(Sint16)(NAME_BOX_X + inset), (Sint16)(NAME_BOX_Y + inset), (Uint16)(NAME_BOX_W - 2 * inset),
                    (Uint16)(NAME_BOX_H - 2 * inset)};
    SDL_FillRect(screen, &box, SDL_MapRGB(screen->format, level, level, level));
}

void enter_name(void)
{
    load_score_table();
    memset(entry_name, FILL_CHAR, NAME_LENGTH);
    entry_length = 0;

    // The lowest index of all beaten rows is the new row's place.
    int qualifies = 0;
    for (int row = NUM_SCORE_ROWS - 1; row >= 0; row--) {
        if (beats_row(row)) {
            entry_row = row;
            qualifies = 1;
        }
    }
    if (!qualifies) {
        free_table_font();
        return;
    }

    // Make room: every row from the new one down moves one lower, the last drops out.
    for (int row = NUM_SCORE_ROWS - 2; row >= entry_row; row--) {
        copy_name(score_table.names[row + 1], score_table.names[row]);
        score_table.scores[row + 1] = score_table.scores[row];
        score_table.times[row + 1] = score_table.times[row];
    }

    entry_active = 1;
    while (entry_active) {
        // A short rest per pass, through the game's clock, so the entry does not spin a core.
        game_delay(PASS_DELAY_MS);
        read_name_keys();
        // The white frame is filled on every pass: with a double-buffered screen each flip
        // shows the other buffer, and both need it.
        fill_box(0, 255);
        fill_box(NAME_BOX_BORDER, 0);
        draw_text(table_font, NAME_PROMPT_X, NAME_PROMPT_Y, "ENTER YOUR NAME");
        draw_text(table_font, NAME_TEXT_X + CURSOR_STEP * entry_length, CURSOR_Y, ".");
        draw_text(table_font, NAME_TEXT_X, NAME_TEXT_Y, "%s", entry_name);
        SDL_Flip(screen);
    }

    copy_name(score_table.names[entry_row], (const unsigned char *)entry_name);
    score_table.scores[entry_row] = score;
    score_table.times[entry_row] = (int)round_time; // whole seconds, truncated
    save_score_table();
    free_table_font();
}

void record_high_score(void)
{
    enter_name();
    show_top_ten();
}
