// name_entry_test.cpp -- which results earn a place, the name typed for it, the box, the whole step
#include "scores_fixture.h"

#include <stdio.h>

#include "app/app.h"
#include "game/game.h"

#define BACKGROUND 255, 0, 255 // what the round left on screen, as far as these tests care

class NameEntryTest : public ScoresTest {
protected:
    void SetUp() override
    {
        ScoresTest::SetUp();
        fill_surface(screen, BACKGROUND);
    }
    void TearDown() override
    {
        // A wait that runs past the time limit leaves enter_name by an exception, possibly with
        // the font still loaded, so it is freed here before the base class tears the rest down.
        if (table_font)
            free_table_font();
        ScoresTest::TearDown();
    }
    // The fixture's table with a new row at index at, the old last row gone.
    std::vector<ScoreEntry> with_row(int at, const char *name, int time, int result)
    {
        // Works on a copy, so rows stays as SetUp wrote it for the next case. The insertion makes
        // eleven rows and pop_back brings them back to ten: at 9 puts the new row before JULIETT,
        // which then drops out.
        std::vector<ScoreEntry> table = rows;
        table.insert(table.begin() + at, make_row(name, time, result));
        table.pop_back();
        return table;
    }
};

static void push_keys(std::initializer_list<SDLKey> keys)
{
    for (SDLKey key : keys) {
        SDL_Event e = key_event(key);
        SDL_PushEvent(&e);
    }
}

static int glyph_shown(int x, int y, char c)
{
    int r, g, b;
    // Cell 0 of the font is the space, so '.' (46) is cell 14. One pixel is enough, because each
    // glyph fills its cell with a single colour.
    glyph_colour(c - 32, &r, &g, &b);
    return pixel_is(screen, x, y, r, g, b);
}

TEST_F(NameEntryTest, QualificationFindsTheLowestBeatenRow)
{
    struct Case {
        const char *what;
        int score;
        double time;
        // A tie ranks below the row already there: 600 points in 60.0 seconds fail to beat row 4
        // and land on row 5, while 59.9 takes row 4.
        int row;         // where the result goes; -1 when it beats no row
        // The fraction is cut off, not rounded: 99.99 is stored as 99. Rounded to 100 it would tie
        // with ALPHA instead of beating it.
        int stored_time; // seconds written for it
    };
    // Row 4 holds 600 points in 60 seconds, row 9 100 points in 190.
    const Case cases[] = {
        {"beats no row", 50, 10.0, -1, 0},
        {"ties the last row", 100, 190.0, -1, 0},
        {"same score as the last row, faster", 100, 189.5, 9, 189},
        {"beats only the last row", 150, 500.0, 9, 500},
        {"beats every row", 5000, 999.0, 0, 999},
        {"same score as the best, a hair faster", 1000, 99.99, 0, 99},
        {"600 in 60.0 against 600 in 60", 600, 60.0, 5, 60},
        {"600 in 60.4 against 600 in 60", 600, 60.4, 5, 60},
        {"600 in 59.9 against 600 in 60", 600, 59.9, 4, 59},
    };
    const std::vector<unsigned char> file = read_scores();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        write_scores(file);
        fill_surface(screen, BACKGROUND);
        score = c.score;
        round_time = c.time;
        // Queued even where no place is earned: there the key must still be in the queue
        // afterwards.
        push_keys({SDLK_RETURN});

        enter_name();

        EXPECT_EQ(table_font, nullptr);
        if (c.row < 0) {
            EXPECT_EQ(read_scores(), file);
            EXPECT_EQ(pixels_not(screen, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, BACKGROUND), 0) << "a box was drawn";
            SDL_Event left;
            EXPECT_EQ(SDL_PollEvent(&left), 1) << "the entry read input it does not need";
            // Empties the queue, so that no leftover event can satisfy the same check in the next
            // case.
            drain_events();
            continue;
        }
        EXPECT_EQ(entry_row, c.row);
        std::vector<ScoreEntry> expected = with_row(c.row, "", c.stored_time, c.score);
        EXPECT_EQ(read_scores(), score_bytes(expected));
        for (int row = 0; row < NUM_SCORE_ROWS; row++) {
            EXPECT_EQ(name_text(score_table.names[row]), name_text(expected[row].name)) << "row " << row;
            EXPECT_EQ(score_table.times[row], expected[row].time) << "row " << row;
            EXPECT_EQ(score_table.scores[row], expected[row].score) << "row " << row;
        }
    }
}

TEST_F(NameEntryTest, KeysMakeTheName)
{
    struct Case {
        const char *what;
        std::vector<SDLKey> keys;
        // Comparisons take NAME_LENGTH bytes from it, so a shorter literal would be read past its
        // end.
        const char *name; // ten bytes as stored
    };
    // Backspace turns the whole name to dots rather than removing one letter, and letters typed
    // after it overwrite the dots from the left. Once ten places are full, each further letter
    // replaces the tenth, so K and then L overwrite J. Return ends the entry after the queue has
    // been worked off, which is why a b queued behind it still counts. '*' is 42, so space (32),
    // tab (9) and ')' (41) are dropped. SDLK_WORLD_0 is 160, the byte A0; its hex escape ends at
    // Z, which is no hex digit.
    const Case cases[] = {
        {"Return at once", {SDLK_RETURN}, "          "},
        {"Backspace, a, b, Return", {SDLK_BACKSPACE, SDLK_a, SDLK_b, SDLK_RETURN}, "AB........"},
        {"twelve letters",
         {SDLK_a, SDLK_b, SDLK_c, SDLK_d, SDLK_e, SDLK_f, SDLK_g, SDLK_h, SDLK_i, SDLK_j, SDLK_k, SDLK_l, SDLK_RETURN},
         "ABCDEFGHIL"},
        {"Escape like Return", {SDLK_a, SDLK_b, SDLK_ESCAPE}, "AB        "},
        {"Shift, keypad, cursor, function and lock keys add nothing",
         {SDLK_LSHIFT, SDLK_a, SDLK_RSHIFT, SDLK_KP0, SDLK_KP_PERIOD, SDLK_KP_ENTER, SDLK_UP, SDLK_F1, SDLK_LCTRL,
          SDLK_NUMLOCK, SDLK_b, SDLK_RETURN},
         "AB        "},
        {"keys after Return in the same drain", {SDLK_a, SDLK_RETURN, SDLK_b}, "AB        "},
        {"below '*' ignored, '*' and digits kept",
         {SDLK_SPACE, SDLK_TAB, SDLK_RIGHTPAREN, SDLK_a, SDLK_ASTERISK, SDLK_1, SDLK_RETURN}, "A*1       "},
        {"Backspace fills dots", {SDLK_a, SDLK_b, SDLK_BACKSPACE, SDLK_RETURN}, ".........."},
        {"bytes above 127 kept", {SDLK_WORLD_0, SDLK_z, SDLK_RETURN}, "\xA0Z        "},
    };
    const std::vector<unsigned char> file = read_scores();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        write_scores(file);
        // 5000 points beat every row of the fixture, so the name lands in row 0 and its bytes open
        // the file.
        score = 5000;
        round_time = 1.0;
        for (SDLKey key : c.keys) {
            SDL_Event e = key_event(key);
            SDL_PushEvent(&e);
        }
        enter_name();
        EXPECT_EQ(name_text(score_table.names[0]), std::string(c.name, NAME_LENGTH));
        std::vector<unsigned char> saved = read_scores();
        ASSERT_GE(saved.size(), (size_t)NAME_LENGTH);
        EXPECT_EQ(std::string(saved.begin(), saved.begin() + NAME_LENGTH), std::string(c.name, NAME_LENGTH));
    }
}

TEST_F(NameEntryTest, BoxPromptNameAndCursor)
{
    struct Case {
        int letters; // typed before Return
        int cursor_x;
    };
    // The cursor stands at 229 plus 16 per letter and stops at the tenth place: 3 letters give
    // 277, 9 give 373, and 12 still give 373.
    const Case cases[] = {{0, 229}, {3, 277}, {9, 373}, {12, 373}};
    const SDLKey letters[] = {SDLK_q, SDLK_w, SDLK_e, SDLK_r, SDLK_t, SDLK_y, SDLK_u, SDLK_i, SDLK_o, SDLK_p, SDLK_a, SDLK_s};
    const std::vector<unsigned char> file = read_scores();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.letters) + " letters");
        write_scores(file);
        fill_surface(screen, BACKGROUND);
        score = 5000;
        round_time = 1.0;
        for (int i = 0; i < c.letters; i++) {
            SDL_Event e = key_event(letters[i]);
            SDL_PushEvent(&e);
        }
        push_keys({SDLK_RETURN});
        enter_name();

        // White frame 3 pixels wide, black inside, nothing around it touched.
        for (int x : {175, 177, 464})
            EXPECT_TRUE(pixel_is(screen, x, 230, 255, 255, 255)) << x;
        EXPECT_TRUE(pixel_is(screen, 300, 220, 255, 255, 255));
        EXPECT_TRUE(pixel_is(screen, 300, 222, 255, 255, 255));
        EXPECT_TRUE(pixel_is(screen, 460, 271, 255, 255, 255));
        // The box spans x 175 to 464 and y 220 to 271. With a frame of 3 pixels the black starts
        // at 178, 223 and ends at 461, 268.
        EXPECT_TRUE(pixel_is(screen, 178, 223, 0, 0, 0));
        EXPECT_TRUE(pixel_is(screen, 461, 268, 0, 0, 0));
        EXPECT_EQ(pixels_not(screen, 0, 0, SCREEN_WIDTH, 220, BACKGROUND), 0);
        EXPECT_EQ(pixels_not(screen, 0, 272, SCREEN_WIDTH, SCREEN_HEIGHT - 272, BACKGROUND), 0);
        EXPECT_EQ(pixels_not(screen, 0, 220, 175, 52, BACKGROUND), 0);
        EXPECT_EQ(pixels_not(screen, 465, 220, SCREEN_WIDTH - 465, 52, BACKGROUND), 0);

        EXPECT_EQ(screen_text(188, 228), "ENTER YOUR NAME");
        EXPECT_EQ(screen_text(229, 247, NAME_LENGTH), std::string(entry_name));
        // Below the name only the cursor's lower part shows, 16 pixels on per letter.
        for (int x = 229; x <= 373; x += 16)
            EXPECT_EQ(glyph_shown(x + 8, 268, '.'), x == c.cursor_x) << "x " << x;
    }
}

// Between passes the picture may be another buffer's stale one; every pass draws the whole
// box again. Clicks and a window close are no way out of the entry.
TEST_F(NameEntryTest, EveryPassDrawsTheWholeBoxAndOnlyKeysCount)
{
    // The hook runs inside each virtual delay, after the due input is pushed, and wipes the
    // screen. The box seen at the end was therefore drawn whole after the last wait.
    set_delay_hook([] { fill_surface(screen, BACKGROUND); });
    schedule_quit(10);
    schedule_click(15, 300, 240);
    schedule_button(16, SDL_BUTTON_RIGHT);
    schedule_key(20, SDLK_a);
    schedule_key(30, SDLK_b);
    schedule_key(40, SDLK_RETURN);
    score = 5000;
    round_time = 1.0;
    enter_name();

    // An earlier time would mean that the close or a click had ended the entry before Return came
    // at 40 ms.
    EXPECT_EQ(fake_now(), 40u);
    EXPECT_EQ(name_text(score_table.names[0]), "AB        ");
    EXPECT_TRUE(pixel_is(screen, 175, 220, 255, 255, 255));
    EXPECT_TRUE(pixel_is(screen, 464, 271, 255, 255, 255));
    EXPECT_TRUE(pixel_is(screen, 461, 268, 0, 0, 0));
    EXPECT_EQ(screen_text(188, 228), "ENTER YOUR NAME");
    EXPECT_EQ(screen_text(229, 247, 2), "AB");
}

// The whole high-score step of a round, played from a script: name entry, then the table
// until the right button. The summary is the table as the screen shows it.
TEST_F(NameEntryTest, ReplayOfTheHighScoreStep)
{
    struct Case {
        const char *what;
        int score;
        double time;
        const char *table;
    };
    // 650 points fall between DELTA's 700 and ECHO's 600, and 125.7 seconds show as 2:05. With 90
    // points no name is asked for, and the wait for the right button passes over the same four
    // keys.
    const Case cases[] = {
        {"a place for BOB", 650, 125.7,
         TABLE_TOP_LINES
         "ALPHA     |1:40|1000\n"
         "BRAVO     |1:50|900\n"
         "CHARLIE   |2:00|800\n"
         "DELTA     |2:10|700\n"
         "BOB       |2:05|650\n"
         "ECHO      |1:00|600\n"
         "FOXTROT   |2:30|500\n"
         "GOLF      |2:40|400\n"
         "HOTEL     |2:50|300\n"
         "INDIA     |3:00|200\n"
         TABLE_BOTTOM_LINES},
        {"no place", 90, 30.0, TABLE_TOP_LINES SET_UP_ROWS_SHOWN TABLE_BOTTOM_LINES},
    };
    const std::vector<unsigned char> file = read_scores();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        write_scores(file);
        // The script's times are absolute: with the clock left at 200 by the case before, the four
        // keys and the click would all be due at the first delay.
        use_fake_time(0);
        score = c.score;
        round_time = c.time;
        schedule_key(10, SDLK_b);
        schedule_key(20, SDLK_o);
        schedule_key(30, SDLK_b);
        schedule_key(40, SDLK_RETURN);
        schedule_button(200, SDL_BUTTON_RIGHT);

        record_high_score();

        EXPECT_EQ(fake_now(), 200u);
        EXPECT_EQ(screen_table(), c.table);
        EXPECT_EQ(table_font, nullptr);
        // Drops input that a failed case left unplayed, so it cannot reach the next one.
        clear_scheduled_events();
    }
}

// With scores.dat gone the result is still recorded, among the default rows, in a new file.
TEST_F(NameEntryTest, MissingFileIsCreatedWithTheNewRow)
{
    remove(scores_path().c_str());
    ScoreEntry best = default_score_row(0);
    score = best.score + 10;
    round_time = 42.9;
    push_keys({SDLK_z, SDLK_RETURN});
    enter_name();

    // The first nine default rows move down by one and the tenth is lost; 42.9 seconds are stored
    // as 42.
    std::vector<ScoreEntry> expected = {make_row("Z", 42, best.score + 10)};
    for (int row = 0; row < NUM_SCORE_ROWS - 1; row++)
        expected.push_back(default_score_row(row));
    EXPECT_EQ(read_scores(), score_bytes(expected));
}
