// bot_steps.cpp -- the robot's moves, each one watching the picture until the game has answered
#include "bot.h"

#include <gtest/gtest.h>
#include <stdarg.h>
#include <stdio.h>

#include <filesystem>

enum { MAX_TURNS = 40 };

static const double POLL = 0.003;         // seconds between looks at the picture
static const double MIN_PRESS_GAP = 0.3;  // seconds of sound between two presses on chips
static const double STILL_LIMIT = 0.15;   // a picture unchanged for longer may be a stall
static const double GRAB_RETRY = 1.0;     // seconds a picture that cannot be read is asked for

static Bot *watching; // the robot that look() grabs for: the one bot_begin set up last
static int bot_grab(Frame *f);

// ---- set-up, log and pictures

int bot_begin(Bot *b, const std::string &scenario, const ScoreEntry *rows)
{
    b->scenario = scenario;
    b->scratch = b->out_dir + "/scratch-" + scenario;
    b->recording.clear();
    b->pid = 0;
    b->round_start = b->round_stalled = b->celebrating = 0;
    b->answered = 0;
    b->round_shot = b->celebration_shot = 0;
    b->rounds = 0;
    b->num_faces = 0;
    b->cues.clear();
    b->frame_at = b->stalled = b->changed_at = 0;
    b->picture_hash = 0;
    b->recent_next = 0;
    for (int i = 0; i < NUM_RECENT; i++)
        b->recent_at[i] = -1;
    forget_all(&b->memory);
    std::error_code e;
    std::filesystem::create_directories(b->out_dir, e);
    if (!make_scratch(b->scratch, b->game, b->data_dir, b->under_wine)) {
        ADD_FAILURE() << "cannot copy the game to " << b->scratch;
        return 0;
    }
    if (!b->under_wine)
        b->scores = bot_path(b, "Data/scores.dat");
    std::filesystem::create_directories(std::filesystem::path(b->scores).parent_path(), e);
    if (rows && !write_rows(b->scores, rows)) {
        ADD_FAILURE() << "cannot write the scratch score file";
        return 0;
    }
    std::string data = b->scratch + "/Data";
    if (!sight_load(data)) {
        ADD_FAILURE() << "cannot read the game's pictures and fonts in " << data;
        return 0;
    }
    watching = b;
    set_look(bot_grab);
    b->log = fopen((b->out_dir + "/" + scenario + ".log").c_str(), "w");
    return 1;
}

int bot_launch(Bot *b, int with_recording)
{
    // The menu lights the item under the pointer, so the pointer waits over none: at the
    // corner where this runtime opens the window.
    view_park_pointer();
    b->launch = now_seconds();
    b->recording = with_recording ? bot_path(b, "sound.raw") : "";
    b->pid = start_game(b->scratch, b->recording, b->under_wine);
    if (b->pid <= 0 || !view_wait(SCREEN_WAIT)) {
        ADD_FAILURE() << "no window captioned Quorbilatrixon appeared";
        return 0;
    }
    // Wine places a window as Windows would, not where the X runtimes do.
    if (!screen_has_manager() && !b->under_wine && !b->in_page) {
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

double bot_heard(const Bot *b) { return recorded_seconds(b->recording); }

// Waits on the game's sound clock rather than the wall clock: on a busy machine the mixer may
// make less than a second of sound in a second.
int wait_heard(Bot *b, double until)
{
    if (b->recording.empty())
        return 1;
    int heard = wait_until([&] {
        if (bot_heard(b) >= until)
            return 1;
        look(); // keeps watching, so that a stall of the picture is seen as one
        return 0;
    }, SCREEN_WAIT, POLL);
    if (!heard)
        ADD_FAILURE() << "the recording stopped at " << bot_heard(b) << " s";
    return heard;
}

static uint64_t picture_hash(const Frame *f)
{
    const uint64_t *w = (const uint64_t *)f->px;
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < sizeof f->px / sizeof *w; i++)
        h = (h ^ w[i]) * 1099511628211ull;
    return h;
}

// The robot's look: the picture, when it was grabbed, the latest few kept, and the time it
// stood still added up. A picture that cannot be read (the window changing its mode) is asked
// for again for a while.
static int bot_grab(Frame *f)
{
    Bot *b = watching;
    if (!wait_until([&] { return view_grab(f); }, GRAB_RETRY))
        return 0;
    b->frame_at = bot_time(b);
    b->recent[b->recent_next] = *f;
    b->recent_at[b->recent_next] = b->frame_at;
    b->recent_next = (b->recent_next + 1) % NUM_RECENT;
    uint64_t h = picture_hash(f);
    if (h != b->picture_hash) {
        double still = b->frame_at - b->changed_at;
        if (still > STILL_LIMIT)
            b->stalled += still;
        b->changed_at = b->frame_at;
        b->picture_hash = h;
    }
    return 1;
}

int bot_shot(Bot *b, const char *name)
{
    std::string path = b->out_dir + "/" + b->scenario + "_" + name + ".png";
    bot_log(b, "screenshot %s", path.c_str());
    // A page's view as well, the page around the game as the device shows it.
    if (view_in_page())
        view_page_shot(b->out_dir + "/" + b->scenario + "_" + name + "_page.png");
    return save_png(&sight.frame, path);
}

void bot_keep_recent(Bot *b, const char *why)
{
    for (int k = 0; k < NUM_RECENT; k++) {
        int i = (b->recent_next + k) % NUM_RECENT;
        if (b->recent_at[i] < 0)
            continue;
        char name[80];
        snprintf(name, sizeof name, "%s_recent%d", why, k);
        std::string path = b->out_dir + "/" + b->scenario + "_" + name + ".png";
        bot_log(b, "picture grabbed at %.3f kept in %s", b->recent_at[i], path.c_str());
        save_png(&b->recent[i], path);
    }
}

std::string bot_path(const Bot *b, const char *file) { return b->scratch + "/" + file; }

// ---- the menu and the screens it leads to

int wait_menu(Bot *, double seconds)
{
    int lit = 0;
    // Only a menu with an item lit counts: the game always lights one.
    if (!wait_until([&] {
            lit = look() ? sees_menu(&sight.frame, &sight.art) : 0;
            return lit >= 1 && lit <= NUM_ITEMS;
        }, seconds, POLL))
        return 0;
    return lit;
}

// Waits for the menu and the item's highlight, then presses and holds the button until the
// choice has shown its effect (choose_item). The sounds of the press lie between the
// highlight and the effect.
int choose(Bot *b, int item, int (*arrived)(Bot *), double seconds)
{
    int was_lit = wait_menu(b, SCREEN_WAIT);
    if (!was_lit) {
        ADD_FAILURE() << "no menu to choose item " << item << " from";
        return 0;
    }
    if (!hover_item(item, SCREEN_WAIT)) {
        ADD_FAILURE() << "menu item " << item << " never lit up under the pointer";
        return 0;
    }
    double from = bot_heard(b);
    bot_log(b, "pressing menu item %d", item);
    // The answer's time is the recording's length when the effect shows, before the release.
    int there = choose_item(item, [&] {
        if (!arrived(b))
            return 0;
        b->answered = bot_heard(b);
        return 1;
    }, seconds);
    if (!there) {
        ADD_FAILURE() << "menu item " << item << " led nowhere";
        return 0;
    }
    bot_log(b, "menu item %d led on; button released", item);
    // Without a change of highlight the one sound is the choice's.
    if (item == ITEM_PLAY && was_lit == ITEM_PLAY)
        b->cues.push_back(Heard{CUE_OPTION, from, b->answered});
    return 1;
}

int board_face_down(Bot *) { return look() && sees_board_face_down(&sight.frame, &sight.art); }

int table_shown(Bot *) { return look() && sees_table(&sight.frame, &sight.art); }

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

// The praise the robot expects for a combo, and its shift: half a glyph left for the two
// middle words, so that all four sit centred on one column.
static const char *combo_word(int combo, int *shift)
{
    *shift = combo == 3 || combo == 4 ? -(sight.art.bonus.glyph_w / 2) : 0;
    static const char *const words[] = {"  NICE   ", "  GREAT  ", "EXCELLENT", "TERRIFIC "};
    return words[combo < 5 ? combo - 2 : 3];
}

enum { SEEN_NOTHING, SEEN_FACE, SEEN_CELEBRATION, SEEN_NAME_BOX };

// When the robot first saw something, and when it last looked without seeing it: the moment
// the game showed it lies between the two. heard: the recording's length at the first sight.
struct Sighting {
    double before, first, heard;
};

// Waits until the chip shows the same face in two pictures running, or a celebration begins.
// The last pair ends the round, and the name box comes over the board one frame after the
// pair (or its celebration): a robot that misses that frame sees the chip under the box, where
// the box hides part of it (SEEN_NAME_BOX, the face read as it shows).
static int watch_chip(Bot *b, int chip, Face *face, double seconds, Sighting *spot)
{
    int watch = 0, seen = SEEN_NOTHING;
    double looked = bot_time(b);
    wait_until([&] {
        if (!look())
            return 0;
        const Frame *f = &sight.frame;
        if (sees_celebration(f, &sight.art)) {
            *spot = Sighting{looked, b->frame_at, bot_heard(b)};
            seen = SEEN_CELEBRATION;
        } else if (sees_name_box(f, &sight.art)) {
            if (!watch)
                *spot = Sighting{looked, b->frame_at, bot_heard(b)};
            seen = SEEN_NAME_BOX;
        } else {
            int was_watching = watch;
            if (chip_face_steady(chip % BOARD_COLS, chip / BOARD_COLS, &watch))
                seen = SEEN_FACE;
            else if (watch && !was_watching) // the first picture with a face
                *spot = Sighting{looked, b->frame_at, bot_heard(b)};
        }
        if (seen == SEEN_NOTHING) {
            looked = b->frame_at;
            return 0;
        }
        if (seen != SEEN_CELEBRATION)
            read_face(f, chip, face);
        return 1;
    }, seconds, POLL);
    return seen;
}

static int chip_under_box(int chip)
{
    int x, y;
    chip_origin(chip, &x, &y);
    return x < NAME_BOX_X + NAME_BOX_W && x + CHIP_W > NAME_BOX_X && y < NAME_BOX_Y + NAME_BOX_H &&
           y + CHIP_H > NAME_BOX_Y;
}

// The number of a face: the first one met that looks the same, else a new number. A chip
// under the name box is compared where the box leaves it visible, and only with faces met.
static int face_number(Bot *b, int chip, const Face *face, int under_box)
{
    for (int i = 0; i < b->num_faces; i++)
        if (under_box ? same_face_outside(&b->faces[i], face, chip, NAME_BOX_X, NAME_BOX_Y,
                                        NAME_BOX_W, NAME_BOX_H)
                      : same_face(&b->faces[i], face))
            return i;
    if (b->num_faces == NUM_FACES || under_box)
        return -1;
    b->faces[b->num_faces] = *face;
    return b->num_faces++;
}

// The chip's face must be the one learnt before. If it is not, the pictures that show it are
// kept beside the log: the latest whole pictures, the whole screen, the chip as read now and as
// read when its face was learnt, and the picture of each face met so far.
static int check_face(Bot *b, int chip, const Face *face, int under_box, int *number)
{
    Memory *m = &b->memory;
    int n = face_number(b, chip, face, under_box);
    if (n >= 0 && (m->face[chip] == UNSEEN || m->face[chip] == n)) {
        if (m->face[chip] == UNSEEN)
            b->learnt[chip] = *face;
        if (under_box && chip_under_box(chip))
            bot_log(b, "chip %d read as face %d where the name box leaves it visible", chip, n);
        *number = n;
        return 1;
    }
    bot_log(b, "chip %d reads as face %d, learnt as face %d", chip, n, m->face[chip]);
    char name[64];
    snprintf(name, sizeof name, "chip%d", chip);
    bot_keep_recent(b, name);
    std::string stem = b->out_dir + "/" + b->scenario + "_" + name;
    // The whole screen as well: a window over the game's, or one drawn by the runtime, shows
    // only there.
    ScreenShot screen;
    if (screen_grab(&screen))
        save_shot_png(&screen, stem + "_screen.png");
    save_pixels(&face->px[0][0], CHIP_W, CHIP_H, CHIP_W, stem + "_now.png");
    if (m->face[chip] != UNSEEN)
        save_pixels(&b->learnt[chip].px[0][0], CHIP_W, CHIP_H, CHIP_W, stem + "_learnt.png");
    for (int i = 0; i < b->num_faces; i++)
        save_pixels(&b->faces[i].px[0][0], CHIP_W, CHIP_H, CHIP_W,
                    stem + "_face" + std::to_string(i) + ".png");
    ADD_FAILURE() << "chip " << chip << " shows a face unlike the one seen before (pictures in "
                  << stem << "_*.png)";
    return 0;
}

// Presses on chips come some sound apart, so that the sounds of one press are never taken for
// those of the next. Returns the recording's length at the press.
static double click_chip(Bot *b, int chip)
{
    int x, y;
    chip_point(chip % BOARD_COLS, chip / BOARD_COLS, &x, &y);
    view_point(x, y);
    wait_heard(b, b->answered + MIN_PRESS_GAP);
    double from = bot_heard(b);
    view_button(1);
    return from;
}

// The HUD shows the score the robot computed, and a time that has run with the robot's clock
// except while celebrations held it. The game's time may fall behind by the stalls the robot
// saw, never run ahead.
static int check_hud(Bot *b)
{
    int seconds = -1, score = -1;
    wait_until([&] {
        return look() && read_hud(&sight.frame, &sight.art.hud, &seconds, &score) &&
               score == b->memory.score;
    }, SCREEN_WAIT, POLL);
    if (score != b->memory.score) {
        ADD_FAILURE() << "the HUD shows score " << score << ", the rules give "
                      << b->memory.score;
        return 0;
    }
    double played = b->frame_at - b->round_start - b->celebrating;
    double stalls = b->stalled - b->round_stalled;
    if (seconds > played + 1.0 || seconds < played - 2.0 - stalls) {
        ADD_FAILURE() << "the HUD shows " << seconds << " s after " << played
                      << " s of play outside celebrations, " << stalls << " s of it stalled";
        return 0;
    }
    return 1;
}

// A span the game times with its frame clock lasts its time plus up to a frame's worth, plus
// whatever the clamp dropped from frames that stalled: on the picture, at most the time it stood
// still (stalled, counted from the given total). first..last lies inside the span,
// before..after holds it.
static int check_span(Bot *b, const char *what, double lasts, double before, double first,
                      double last, double after, double stalled_before)
{
    double stalls = b->stalled - stalled_before;
    bot_log(b, "%s: %.2f s seen, %.2f s at most, %.2f s of stalls", what, last - first,
            after - before, stalls);
    if (after - before < lasts - 0.3 || last - first > lasts + 0.5 + stalls) {
        ADD_FAILURE() << what << " lasted " << last - first << " to " << after - before
                      << " s, with " << stalls << " s of stalls";
        return 0;
    }
    return 1;
}

// From the flash to the first play frame after it: both lines of text for the combo, a HUD
// whose time stands still, three seconds.
static int watch_celebration(Bot *b, const Sighting &seen, int combo, int score)
{
    const Frame *f = &sight.frame;
    const BitmapFont *bonus = &sight.art.bonus;
    double stalled_before = b->stalled;
    int shift;
    const char *word = combo_word(combo, &shift);
    char count[24];
    snprintf(count, sizeof count, "%dX Combo", combo);
    // The picture that showed the celebration first, then fresh ones.
    int asked = 0;
    if (!wait_until([&] {
            if (asked++)
                look();
            return text_shown(f, bonus, PRAISE_X + shift, PRAISE_Y, word) &&
                   text_shown(f, bonus, PRAISE_X, COMBO_LINE_Y, count);
        }, SCREEN_WAIT, POLL)) {
        std::string line1 = read_text(f, bonus, PRAISE_X + shift, PRAISE_Y, 9);
        std::string line2 = read_text(f, bonus, PRAISE_X, COMBO_LINE_Y, 9);
        ADD_FAILURE() << "combo " << combo << ": expected \"" << word << "\" and \"" << count
                      << "\", read \"" << line1 << "\" and \"" << line2 << "\"";
        return 0;
    }
    // The first celebration is kept, replaced by the first of a longer streak if one comes.
    if (b->celebration_shot < 3 && combo > b->celebration_shot && bot_shot(b, "celebration"))
        b->celebration_shot = combo;
    int held = -1, hud_score = -1, seconds = -1, gone = 0;
    if (read_hud(f, &sight.art.hud, &held, &hud_score) && hud_score != score) {
        ADD_FAILURE() << "during the celebration the HUD shows score " << hud_score
                      << ", the rules give " << score;
        return 0;
    }
    // Until two pictures running lack the praise; the time stands still while it shows.
    double last_seen = b->frame_at, gone_at = 0;
    int ran_on = 0;
    int ended = wait_until([&] {
        if (!look())
            return 0;
        if (!text_shown(f, bonus, PRAISE_X + shift, PRAISE_Y, word)) {
            if (gone++ == 0)
                gone_at = b->frame_at;
            return gone >= 2 ? 1 : 0;
        }
        gone = 0;
        last_seen = b->frame_at;
        ran_on = held >= 0 && read_hud(f, &sight.art.hud, &seconds, &hud_score) && seconds != held;
        return ran_on;
    }, SCREEN_WAIT, POLL);
    if (ran_on) {
        ADD_FAILURE() << "the time ran on during a celebration: " << held << " s, then "
                      << seconds << " s";
        return 0;
    }
    if (!ended) {
        ADD_FAILURE() << "the celebration of combo " << combo << " did not end";
        return 0;
    }
    b->celebrating += (last_seen + gone_at - seen.first - seen.before) / 2;
    char what[48];
    snprintf(what, sizeof what, "the celebration of combo %d", combo);
    return check_span(b, what, 3.0, seen.before, seen.first, last_seen, gone_at, stalled_before);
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
    Sighting spot;
    double from = click_chip(b, a);
    if (watch_chip(b, a, &face, SCREEN_WAIT, &spot) != SEEN_FACE) {
        ADD_FAILURE() << "chip " << a << " did not turn over";
        return 0;
    }
    b->answered = spot.heard;
    b->cues.push_back(Heard{CUE_TOUCH, from, spot.heard});
    int fa;
    if (!check_face(b, a, &face, 0, &fa))
        return 0;
    m->face[a] = fa;

    int c = pick_second(m, a);
    int known = m->face[c] == fa;
    from = click_chip(b, c);
    double stalled_before = b->stalled;
    int seen = watch_chip(b, c, &face, SCREEN_WAIT, &spot);
    Sighting answer = spot;
    int combo = m->combo + 1, streak_score = m->score + 10 + 30 * m->combo;
    int celebrated = seen == SEEN_CELEBRATION;
    if (celebrated) {
        if (!watch_celebration(b, spot, combo, streak_score))
            return 0;
        seen = watch_chip(b, c, &face, SCREEN_WAIT, &spot);
    }
    if (seen != SEEN_FACE && seen != SEEN_NAME_BOX) {
        ADD_FAILURE() << "chip " << c << " did not turn over";
        return 0;
    }
    b->answered = answer.heard;
    int fc;
    if (!check_face(b, c, &face, seen == SEEN_NAME_BOX, &fc))
        return 0;
    m->face[c] = fc;
    int pair = score_turn(m, a, c);
    bot_log(b, "turn %d: chips %d and %d, faces %d and %d, %s, score %d, combo %d", m->turns, a,
            c, fa, fc, pair ? "pair" : "miss", m->score, m->combo);
    if (seen == SEEN_NAME_BOX && !board_cleared(m)) {
        ADD_FAILURE() << "the name box came before the board was cleared";
        return 0;
    }
    if (known && !pair) {
        ADD_FAILURE() << "chips " << a << " and " << c << " looked alike but did not pair";
        return 0;
    }
    if (pair && celebrates(m) != celebrated) {
        ADD_FAILURE() << "combo " << m->combo << (celebrated ? " was" : " was not")
                      << " celebrated";
        return 0;
    }
    b->cues.push_back(Heard{CUE_TOUCH, from, answer.heard});
    if (pair) {
        b->cues.push_back(Heard{CUE_MATCH, from, answer.heard});
        if (celebrated)
            b->cues.push_back(Heard{CUE_COMBO, from, answer.heard});
    } else {
        // Both faces stay up for a second of pause, then turn back.
        b->cues.push_back(Heard{CUE_NOMATCH, from, answer.heard});
        if (chip_shows_back(&sight.frame, &sight.art.sheet, a)) {
            ADD_FAILURE() << "chip " << a << " turned back before the pause";
            return 0;
        }
        // up: the latest picture before the one with both backs.
        double up = b->frame_at;
        if (!wait_until([&] {
                if (look() && chip_shows_back(&sight.frame, &sight.art.sheet, a) &&
                    chip_shows_back(&sight.frame, &sight.art.sheet, c))
                    return 1;
                up = b->frame_at;
                return 0;
            }, SCREEN_WAIT, POLL)) {
            ADD_FAILURE() << "chips " << a << " and " << c << " did not turn back";
            return 0;
        }
        if (!check_span(b, "the mismatch pause", 1.0, answer.before, answer.first, up,
                        b->frame_at, stalled_before))
            return 0;
    }
    return check_hud(b);
}

void bot_new_round(Bot *b)
{
    forget_all(&b->memory);
    b->num_faces = 0;
    b->round_start = bot_time(b);
    b->round_stalled = b->stalled;
    b->celebrating = 0;
    b->rounds++;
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
    if (!wait_until([] { return look() && sees_name_box(&sight.frame, &sight.art); }, seconds,
                    POLL))
        return 0;
    // The box leaves the last picture of the round around it, HUD line included.
    if (!read_hud(&sight.frame, &sight.art.hud, hud_seconds, hud_score)) {
        ADD_FAILURE() << "the HUD line under the name box cannot be read";
        return 0;
    }
    bot_log(b, "name box; HUD %d s, score %d", *hud_seconds, *hud_score);
    // Around the box, every chip shows the face the robot learnt for it, also the ones the box
    // partly hides.
    for (int chip = 0; chip < NUM_CHIPS; chip++) {
        Face face;
        int n;
        read_face(&sight.frame, chip, &face);
        if (!check_face(b, chip, &face, 1, &n))
            return 0;
    }
    return 1;
}

// Each key, until the box shows the name so far; a picture is kept before Return.
int bot_type_name(Bot *b, const char *keys, const char *expect)
{
    for (int i = 0; keys[i]; i++) {
        char key[2] = {keys[i], 0};
        view_key(key);
        std::string want(expect, (size_t)i + 1);
        int asked = 0; // the picture in hand first, then fresh ones
        if (!wait_until([&] {
                if (asked++)
                    look();
                return sees_name(&sight.frame, &sight.art, want.c_str());
            }, SCREEN_WAIT, POLL)) {
            ADD_FAILURE() << "after typing \"" << std::string(keys, (size_t)i + 1)
                          << "\" the name box shows \""
                          << read_text(&sight.frame, &sight.art.table, NAME_TEXT_X, NAME_TEXT_Y,
                                       NAME_LENGTH)
                          << "\"";
            return 0;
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

int check_table(Bot *b, const ScoreEntry rows[NUM_SCORE_ROWS])
{
    if (!wait_until([&] { return table_shown(b); }, SCREEN_WAIT, POLL)) {
        ADD_FAILURE() << "the top-ten table did not come";
        return 0;
    }
    const Frame *f = &sight.frame;
    const BitmapFont *font = &sight.art.table;
    int ok = 1;
    // The title is what table_shown saw; the other fixed lines follow it.
    for (int k = 1; k < NUM_TABLE_LINES; k++)
        if (!text_shown(f, font, TABLE_LINE_X, table_lines[k].y, table_lines[k].text)) {
            ADD_FAILURE() << "the table lacks \"" << table_lines[k].text << "\" at y "
                          << table_lines[k].y;
            ok = 0;
        }
    for (int i = 0; i < NUM_SCORE_ROWS; i++) {
        int y = TABLE_FIRST_ROW_Y + TABLE_ROW_STEP_Y * i;
        std::string name = read_text(f, font, TABLE_NAME_X, y, NAME_LENGTH);
        std::string time = trimmed(read_text(f, font, TABLE_TIME_X, y, 7));
        std::string score = trimmed(read_text(f, font, TABLE_SCORE_X, y, 7));
        bot_log(b, "table row %d: \"%s\" %s %s", i, name.c_str(), time.c_str(), score.c_str());
        std::string want_name = name_text(rows[i].name);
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

// The right button anywhere, held until the table has gone (a touch screen's right button is a
// finger held there); the pointer rests on PLAY so that the menu comes back without a change of
// highlight.
int leave_table(Bot *b, double *pressed_wall, double *pressed_heard)
{
    int x, y;
    menu_item_point(ITEM_PLAY, &x, &y);
    view_point(x, y);
    *pressed_wall = bot_time(b);
    *pressed_heard = bot_heard(b);
    if (!hold_press(3, [&] { return !table_shown(b); }, SCREEN_WAIT)) {
        ADD_FAILURE() << "the table stayed under the right button";
        return 0;
    }
    bot_log(b, "right button on the table, held until it went");
    return 1;
}
