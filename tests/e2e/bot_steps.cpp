// bot_steps.cpp -- the robot's moves, each one watching the picture until the game has answered
#include "bot.h"
#include "x_screen.h"

#include <gtest/gtest.h>
#include <stdarg.h>
#include <stdio.h>

#include <filesystem>

enum {
    MENU_X = 166, MENU_Y = 200, MENU_SPACING = 35, NUM_ITEMS = 4,
    BONUS_X = 208, BONUS_Y = 200, COMBO_Y = 240,
    BOX_TITLE_X = 188, BOX_TITLE_Y = 228, BOX_NAME_X = 229, BOX_NAME_Y = 247,
    TABLE_TEXT_X = 20, TABLE_NAME_X = 5, TABLE_TIME_X = 290, TABLE_SCORE_X = 510,
    TABLE_FIRST_ROW_Y = 100, TABLE_ROW_STEP = 25,
    MAX_TURNS = 40,
};

static const char *const menu_items[NUM_ITEMS] = {"    PLAY   ", "SCREEN MODE", "   SCORES  ",
                                                  "    EXIT   "};
// The middle of each item's hot zone.
static const int item_x[NUM_ITEMS] = {334, 320, 334, 334};
static const int item_y[NUM_ITEMS] = {213, 248, 283, 318};

static const char TABLE_TITLE[] = "   QUORBILATRIXON     TOP TEN    ";

static const double POLL = 0.003;         // seconds between looks at the picture
static const double MIN_PRESS_GAP = 0.3;  // seconds between two presses on chips

// ---- set-up, log and pictures

int bot_begin(Bot *b, const std::string &scenario, const Row *rows)
{
    b->scenario = scenario;
    b->scratch = b->out_dir + "/scratch-" + scenario;
    b->pid = 0;
    b->round_start = b->celebrating = 0;
    b->last_press = -1;
    b->round_shot = b->celebration_shot = 0;
    b->num_faces = 0;
    b->cues.clear();
    forget_all(&b->memory);
    std::error_code e;
    std::filesystem::create_directories(b->out_dir, e);
    if (!make_scratch(b->scratch, b->game, b->data_dir)) {
        ADD_FAILURE() << "cannot copy the game to " << b->scratch;
        return 0;
    }
    if (rows && !write_rows(bot_path(b, "Data/scores.dat"), rows)) {
        ADD_FAILURE() << "cannot write the scratch score file";
        return 0;
    }
    std::string data = b->scratch + "/Data/";
    int ok = load_art(data + "gfx/chips.T8", 1, &b->sheet) &&
             load_font(data + "fonts/menu_a.T8", 1, &b->menu_lit) &&
             load_font(data + "fonts/menu_i.T8", 1, &b->menu_dim) &&
             load_font(data + "fonts/score.T8", 0, &b->hud) &&
             load_font(data + "fonts/bonus.T8", 1, &b->bonus) &&
             load_font(data + "fonts/score2.T8", 1, &b->table);
    if (!ok) {
        ADD_FAILURE() << "cannot read the game's pictures and fonts in " << data;
        return 0;
    }
    b->log = fopen((b->out_dir + "/" + scenario + ".log").c_str(), "w");
    return 1;
}

int bot_launch(Bot *b, int with_recording)
{
    // The menu lights the item under the pointer, so the pointer waits over none: at the
    // corner where this runtime opens the window.
    view_park_pointer();
    b->launch = now_seconds();
    b->pid = start_game(b->scratch, with_recording ? bot_path(b, "sound.raw") : "");
    if (b->pid <= 0 || !view_wait(20)) {
        ADD_FAILURE() << "no window captioned Quorbilatrixon appeared";
        return 0;
    }
    if (!screen_has_manager()) {
        EXPECT_TRUE(view_where_expected()) << "the window opened elsewhere than this runtime puts it";
    }
    b->was_full_screen = view_full_screen();
    bot_log(b, "window up");
    return 1;
}

void bot_log(Bot *b, const char *format, ...)
{
    if (!b->log)
        return;
    va_list args;
    va_start(args, format);
    fprintf(b->log, "%8.3f  ", bot_time(b));
    vfprintf(b->log, format, args);
    fputc('\n', b->log);
    fflush(b->log);
    va_end(args);
}

double bot_time(const Bot *b) { return now_seconds() - b->launch; }

int bot_grab(Bot *b)
{
    for (int tries = 0; tries < 100; tries++) {
        if (view_grab(&b->frame))
            return 1;
        pause_seconds(0.01);
    }
    return 0;
}

int bot_shot(Bot *b, const char *name)
{
    std::string path = b->out_dir + "/" + b->scenario + "_" + name + ".png";
    bot_log(b, "screenshot %s", path.c_str());
    return save_png(&b->frame, path);
}

std::string bot_path(const Bot *b, const char *file) { return b->scratch + "/" + file; }

// ---- the menu and the screens it leads to

int lit_item(const Bot *b)
{
    int lit = 0;
    for (int i = 0; i < NUM_ITEMS; i++) {
        int y = MENU_Y + MENU_SPACING * i;
        if (text_shown(&b->frame, &b->menu_lit, MENU_X, y, menu_items[i]))
            lit = lit ? -1 : i + 1;
        else if (!text_shown(&b->frame, &b->menu_dim, MENU_X, y, menu_items[i]))
            return 0;
    }
    return lit > 0 ? lit : 0;
}

int wait_menu(Bot *b, double seconds)
{
    double end = now_seconds() + seconds;
    while (now_seconds() < end) {
        if (bot_grab(b)) {
            int lit = lit_item(b);
            if (lit)
                return lit;
        }
        pause_seconds(POLL);
    }
    return 0;
}

// Points at the item and waits until the menu lights it up.
int hover(Bot *b, int item, double seconds)
{
    view_point(item_x[item - 1], item_y[item - 1]);
    double end = now_seconds() + seconds;
    while (!(bot_grab(b) && lit_item(b) == item)) {
        if (now_seconds() > end) {
            ADD_FAILURE() << "menu item " << item << " never lit up under the pointer";
            return 0;
        }
        pause_seconds(POLL);
    }
    return 1;
}

// Points at the item, waits for its highlight and clicks. The menu takes a press only when it
// is the last event it finds, so a press that arrived together with its release is lost; the
// robot then sees the menu unchanged and clicks again.
int choose(Bot *b, int item, int (*arrived)(Bot *), double seconds)
{
    for (int attempt = 0; attempt < 3; attempt++) {
        int was_lit = wait_menu(b, 5);
        if (!hover(b, item, 3))
            return 0;
        pause_seconds(0.03);
        double pressed = bot_time(b);
        view_button(1);
        if (item == ITEM_PLAY && was_lit == ITEM_PLAY)
            b->cues.push_back(Heard{CUE_OPTION, pressed});
        b->last_press = pressed; // the first chip waits, so that its sound stands apart
        bot_log(b, "clicked menu item %d", item);
        double end = now_seconds() + seconds;
        while (now_seconds() < end) {
            if (arrived(b))
                return 1;
            pause_seconds(POLL);
        }
        if (!bot_grab(b) || lit_item(b) != item) {
            bot_log(b, "menu item %d led to an unknown picture", item);
            break;
        }
        bot_log(b, "the menu did not take the click; clicking again");
        if (item == ITEM_PLAY && was_lit == ITEM_PLAY)
            b->cues.pop_back();
    }
    ADD_FAILURE() << "menu item " << item << " led nowhere";
    return 0;
}

int board_face_down(Bot *b)
{
    if (!bot_grab(b))
        return 0;
    for (int chip = 0; chip < NUM_CHIPS; chip++)
        if (!chip_shows_back(&b->frame, &b->sheet, chip))
            return 0;
    return 1;
}

int table_shown(Bot *b)
{
    return bot_grab(b) && text_shown(&b->frame, &b->table, TABLE_TEXT_X, 25, TABLE_TITLE);
}

int window_gone(Bot *) { return view_wait_gone(0); }

int full_screen_changed(Bot *b)
{
    int now = view_full_screen();
    if (now == b->was_full_screen)
        return 0;
    b->was_full_screen = now;
    return 1;
}

// ---- the round

static const char *combo_word(int combo, int *shift, const BitmapFont *bonus)
{
    *shift = combo == 3 || combo == 4 ? -(bonus->art.w / 182) : 0;
    static const char *const words[] = {"  NICE   ", "  GREAT  ", "EXCELLENT", "TERRIFIC "};
    return words[combo < 5 ? combo - 2 : 3];
}

// The white flash, or a celebration's first line, is on the picture.
static int celebration_shown(const Bot *b)
{
    int white = 1;
    for (int y = 4; y < VIEW_H && white; y += 59)
        for (int x = 4; x < VIEW_W && white; x += 79)
            white = b->frame.px[y][x] == 0xFFFF;
    if (white)
        return 1;
    for (int combo = 2; combo <= 5; combo++) {
        int shift;
        const char *word = combo_word(combo, &shift, &b->bonus);
        if (text_shown(&b->frame, &b->bonus, BONUS_X + shift, BONUS_Y, word))
            return 1;
    }
    return 0;
}

enum { SEEN_NOTHING, SEEN_FACE, SEEN_CELEBRATION };

// Waits until the chip shows the same face in two pictures running, or a celebration begins.
static int watch_chip(Bot *b, int chip, Face *face, double seconds)
{
    static Face previous;
    int have_previous = 0;
    double end = now_seconds() + seconds;
    while (now_seconds() < end) {
        if (bot_grab(b)) {
            if (celebration_shown(b))
                return SEEN_CELEBRATION;
            if (!chip_shows_back(&b->frame, &b->sheet, chip)) {
                read_face(&b->frame, chip, face);
                if (have_previous && same_face(&previous, face))
                    return SEEN_FACE;
                previous = *face;
                have_previous = 1;
            } else {
                have_previous = 0;
            }
        }
        pause_seconds(POLL);
    }
    return SEEN_NOTHING;
}

// The number of a face: the first one met that looks the same, else a new number.
static int face_number(Bot *b, const Face *face)
{
    for (int i = 0; i < b->num_faces; i++)
        if (same_face(&b->faces[i], face))
            return i;
    if (b->num_faces == NUM_FACES)
        return -1;
    b->faces[b->num_faces] = *face;
    return b->num_faces++;
}

// Presses come some time apart, so that the sounds of one press are never taken for those of
// the next.
static double click_chip(Bot *b, int chip)
{
    int x, y;
    chip_origin(chip, &x, &y);
    view_point(x + CHIP_W / 2, y + CHIP_H / 2);
    double since = bot_time(b) - b->last_press;
    pause_seconds(since < MIN_PRESS_GAP ? MIN_PRESS_GAP - since : 0.02);
    double pressed = bot_time(b);
    b->last_press = pressed;
    view_button(1);
    b->cues.push_back(Heard{CUE_TOUCH, pressed});
    return pressed;
}

// The HUD shows the score the robot computed, and a time that has run with the robot's clock
// except while celebrations held it.
static int check_hud(Bot *b)
{
    int seconds = -1, score = -1;
    double end = now_seconds() + 2;
    while (now_seconds() < end) {
        if (bot_grab(b) && read_hud(&b->frame, &b->hud, &seconds, &score) &&
            score == b->memory.score)
            break;
        pause_seconds(POLL);
    }
    if (score != b->memory.score) {
        ADD_FAILURE() << "the HUD shows score " << score << ", the rules give "
                      << b->memory.score;
        return 0;
    }
    double played = bot_time(b) - b->round_start - b->celebrating;
    if (seconds > played + 1.0 || seconds < played - 2.0) {
        ADD_FAILURE() << "the HUD shows " << seconds << " s after " << played
                      << " s of play outside celebrations";
        return 0;
    }
    return 1;
}

// From the flash to the first play frame after it: both lines of text for the combo, a HUD
// whose time stands still, about three seconds.
static int watch_celebration(Bot *b, double seen, int combo, int score)
{
    int shift;
    const char *word = combo_word(combo, &shift, &b->bonus);
    char count[24];
    snprintf(count, sizeof count, "%dX Combo", combo);
    double end = now_seconds() + 1.5;
    while (!(text_shown(&b->frame, &b->bonus, BONUS_X + shift, BONUS_Y, word) &&
             text_shown(&b->frame, &b->bonus, BONUS_X, COMBO_Y, count))) {
        if (now_seconds() > end) {
            std::string line1 = read_text(&b->frame, &b->bonus, BONUS_X + shift, BONUS_Y, 9);
            std::string line2 = read_text(&b->frame, &b->bonus, BONUS_X, COMBO_Y, 9);
            ADD_FAILURE() << "combo " << combo << ": expected \"" << word << "\" and \"" << count
                          << "\", read \"" << line1 << "\" and \"" << line2 << "\"";
            return 0;
        }
        pause_seconds(POLL);
        bot_grab(b);
    }
    // The first celebration is kept, replaced by the first of a longer streak if one comes.
    if (b->celebration_shot < 3 && combo > b->celebration_shot && bot_shot(b, "celebration"))
        b->celebration_shot = combo;
    int held = -1, hud_score = -1, seconds = -1, gone = 0;
    if (read_hud(&b->frame, &b->hud, &held, &hud_score) && hud_score != score) {
        ADD_FAILURE() << "during the celebration the HUD shows score " << hud_score
                      << ", the rules give " << score;
        return 0;
    }
    double last_seen = bot_time(b);
    end = now_seconds() + 6;
    while (gone < 2) {
        if (now_seconds() > end) {
            ADD_FAILURE() << "the celebration of combo " << combo << " did not end";
            return 0;
        }
        pause_seconds(POLL);
        if (!bot_grab(b))
            continue;
        if (!text_shown(&b->frame, &b->bonus, BONUS_X + shift, BONUS_Y, word)) {
            gone++;
            continue;
        }
        gone = 0;
        last_seen = bot_time(b);
        if (held >= 0 && read_hud(&b->frame, &b->hud, &seconds, &hud_score) && seconds != held) {
            ADD_FAILURE() << "the time ran on during a celebration: " << held << " s, then "
                          << seconds << " s";
            return 0;
        }
    }
    double length = last_seen - seen;
    b->celebrating += bot_time(b) - seen;
    bot_log(b, "celebration of combo %d: %.2f s", combo, length);
    if (length < 2.7 || length > 4.5) {
        ADD_FAILURE() << "the celebration of combo " << combo << " lasted " << length << " s";
        return 0;
    }
    return 1;
}

// One turn: the first chip, then the second, and the game's answer to the pair.
int play_turn(Bot *b)
{
    Memory *m = &b->memory;
    int a = pick_first(m);
    if (a < 0) {
        ADD_FAILURE() << "no chip left to turn";
        return 0;
    }
    Face face;
    click_chip(b, a);
    if (watch_chip(b, a, &face, 3) != SEEN_FACE) {
        ADD_FAILURE() << "chip " << a << " did not turn over";
        return 0;
    }
    int fa = face_number(b, &face);
    if (fa < 0 || (m->face[a] != UNSEEN && m->face[a] != fa)) {
        ADD_FAILURE() << "chip " << a << " shows a face unlike the one seen before";
        return 0;
    }
    m->face[a] = fa;

    int c = pick_second(m, a);
    int known = m->face[c] == fa;
    double pressed = click_chip(b, c);
    int seen = watch_chip(b, c, &face, 3);
    double seen_at = bot_time(b);
    int combo = m->combo + 1, streak_score = m->score + 10 + 30 * m->combo;
    int celebrated = seen == SEEN_CELEBRATION;
    if (celebrated) {
        if (!watch_celebration(b, seen_at, combo, streak_score))
            return 0;
        seen = watch_chip(b, c, &face, 2);
    }
    if (seen != SEEN_FACE) {
        ADD_FAILURE() << "chip " << c << " did not turn over";
        return 0;
    }
    int fc = face_number(b, &face);
    if (fc < 0 || (m->face[c] != UNSEEN && m->face[c] != fc)) {
        ADD_FAILURE() << "chip " << c << " shows a face unlike the one seen before";
        return 0;
    }
    m->face[c] = fc;
    int pair = score_turn(m, a, c);
    bot_log(b, "turn %d: chips %d and %d, faces %d and %d, %s, score %d, combo %d", m->turns, a,
            c, fa, fc, pair ? "pair" : "miss", m->score, m->combo);
    if (known && !pair) {
        ADD_FAILURE() << "chips " << a << " and " << c << " looked alike but did not pair";
        return 0;
    }
    if (pair && celebrates(m) != celebrated) {
        ADD_FAILURE() << "combo " << m->combo << (celebrated ? " was" : " was not")
                      << " celebrated";
        return 0;
    }
    if (pair) {
        b->cues.push_back(Heard{CUE_MATCH, pressed});
        if (celebrated)
            b->cues.push_back(Heard{CUE_COMBO, pressed});
    } else {
        // Both faces stay up for a second of pause, then turn back.
        b->cues.push_back(Heard{CUE_NOMATCH, pressed});
        if (chip_shows_back(&b->frame, &b->sheet, a)) {
            ADD_FAILURE() << "chip " << a << " turned back before the pause";
            return 0;
        }
        double end = now_seconds() + 4;
        while (!(bot_grab(b) && chip_shows_back(&b->frame, &b->sheet, a) &&
                 chip_shows_back(&b->frame, &b->sheet, c))) {
            if (now_seconds() > end) {
                ADD_FAILURE() << "chips " << a << " and " << c << " did not turn back";
                return 0;
            }
            pause_seconds(POLL);
        }
        double pause = bot_time(b) - seen_at;
        bot_log(b, "pause %.2f s", pause);
        if (pause < 0.8 || pause > 2.5) {
            ADD_FAILURE() << "the mismatch pause lasted " << pause << " s";
            return 0;
        }
    }
    return check_hud(b);
}

int play_round(Bot *b)
{
    while (!board_cleared(&b->memory)) {
        if (b->memory.turns >= MAX_TURNS) {
            ADD_FAILURE() << "no cleared board after " << MAX_TURNS << " turns";
            return 0;
        }
        if (!play_turn(b))
            return 0;
        if (!b->round_shot && b->memory.pairs >= 4 && b->memory.turns >= 6)
            b->round_shot = bot_shot(b, "round");
    }
    bot_log(b, "board cleared: %d turns, %d misses, %d celebrations, score %d",
            b->memory.turns, b->memory.misses, b->memory.celebrations, b->memory.score);
    return 1;
}

// ---- after the round

int wait_name_box(Bot *b, double seconds, int *hud_seconds, int *hud_score)
{
    double end = now_seconds() + seconds;
    while (now_seconds() < end) {
        if (bot_grab(b) &&
            text_shown(&b->frame, &b->table, BOX_TITLE_X, BOX_TITLE_Y, "ENTER YOUR NAME")) {
            // The box leaves the last picture of the round around it, HUD line included.
            if (!read_hud(&b->frame, &b->hud, hud_seconds, hud_score)) {
                ADD_FAILURE() << "the HUD line under the name box cannot be read";
                return 0;
            }
            bot_log(b, "name box; HUD %d s, score %d", *hud_seconds, *hud_score);
            return 1;
        }
        pause_seconds(POLL);
    }
    return 0;
}

int type_name(Bot *b, const char *keys, const char *expect)
{
    for (int i = 0; keys[i]; i++) {
        char key[2] = {keys[i], 0};
        view_key(key);
        std::string want(expect, (size_t)i + 1), shown;
        double end = now_seconds() + 2;
        while ((shown = read_text(&b->frame, &b->table, BOX_NAME_X, BOX_NAME_Y, NAME_LEN))
                   .compare(0, want.size(), want) != 0) {
            if (now_seconds() > end) {
                ADD_FAILURE() << "after typing \"" << std::string(keys, (size_t)i + 1)
                              << "\" the name box shows \"" << shown << "\"";
                return 0;
            }
            pause_seconds(POLL);
            bot_grab(b);
        }
    }
    bot_shot(b, "name_entry");
    view_key("Return");
    bot_log(b, "typed %s and Return", keys);
    return 1;
}

static std::string trimmed(const std::string &s)
{
    size_t first = s.find_first_not_of(' '), last = s.find_last_not_of(' ');
    return first == std::string::npos ? "" : s.substr(first, last - first + 1);
}

int check_table(Bot *b, const Row rows[NUM_ROWS])
{
    double end = now_seconds() + 6;
    while (!table_shown(b)) {
        if (now_seconds() > end) {
            ADD_FAILURE() << "the top-ten table did not come";
            return 0;
        }
        pause_seconds(POLL);
    }
    static const struct {
        int y;
        const char *text;
    } fixed[] = {{55, "NAME           TIME        SCORE "},
                 {75, "---------------------------------"},
                 {400, "---------------------------------"},
                 {425, "    PRESS RIGHT MOUSE BUTTON     "},
                 {450, "            TO RETURN            "}};
    int ok = 1;
    for (const auto &line : fixed)
        if (!text_shown(&b->frame, &b->table, TABLE_TEXT_X, line.y, line.text)) {
            ADD_FAILURE() << "the table lacks \"" << line.text << "\" at y " << line.y;
            ok = 0;
        }
    for (int i = 0; i < NUM_ROWS; i++) {
        int y = TABLE_FIRST_ROW_Y + TABLE_ROW_STEP * i;
        std::string name = read_text(&b->frame, &b->table, TABLE_NAME_X, y, NAME_LEN);
        std::string time = trimmed(read_text(&b->frame, &b->table, TABLE_TIME_X, y, 7));
        std::string score = trimmed(read_text(&b->frame, &b->table, TABLE_SCORE_X, y, 7));
        bot_log(b, "table row %d: \"%s\" %s %s", i, name.c_str(), time.c_str(), score.c_str());
        std::string want_name(rows[i].name, NAME_LEN);
        if (name != want_name || time != time_text(rows[i].time) ||
            score != std::to_string(rows[i].score)) {
            ADD_FAILURE() << "table row " << i << " shows \"" << name << "\" " << time << " "
                          << score << ", expected \"" << want_name << "\" "
                          << time_text(rows[i].time) << " " << rows[i].score;
            ok = 0;
        }
    }
    bot_shot(b, "table");
    return ok;
}

// The right button anywhere; the pointer rests on PLAY so that the menu comes back without a
// change of highlight.
int leave_table(Bot *b, double *pressed_at)
{
    view_point(item_x[0], item_y[0]);
    pause_seconds(0.03);
    *pressed_at = bot_time(b);
    view_button(3);
    bot_log(b, "right button on the table");
    return 1;
}
