// xdrive.cpp -- drives the game's real window under an X server, as a player would, waiting
// on what the window shows before each next step: the command front end of the driver library
//
// Usage: xdrive COMMAND... where the commands run in order. Every wait is bounded by SECONDS
// and fails the run when the bound passes; there is no fixed pause.
//   wait SECONDS          until the window titled "Quorbilatrixon" exists
//   gone SECONDS          until it no longer exists
//   move X Y              the pointer to (X, Y) of the game's picture
//   click X Y [BUTTON]    move there, press and release BUTTON (1 left, 3 right)
//   chip COL ROW          a left click on the middle of that chip of the board
//   key NAME              press and release a key, by X keysym name (Return, Escape, F10, a)
//   close                 ask the window to close, as a window manager's close button does
//   shot FILE.png         save the window's pixels as a PNG
//   evidence FILE.png     where the picture goes when a later step fails (the screen's, when
//                         the game's picture cannot be read)
//   box SECONDS [FILE.png]
//                         until the Windows program shows its message box (a window with the
//                         game's caption while the game's own is gone), drawn; saves it as
//                         FILE, clicks its OK button and waits until it has gone
//   rests PID SECONDS CPU BUSY
//                         over SECONDS, process PID takes at most CPU per cent of a core,
//                         and its main thread runs or waits to run at most BUSY per cent of
//                         the time
//   manager               starts openbox and waits until it has finished starting, then
//                         prints its pid on standard output and leaves it running
// The commands below read the picture, and need the game's pictures and fonts first:
//   data DIR              the data folder to know them from (an intact one)
//   menu SECONDS          until the main menu shows
//   choose ITEM SECONDS   point at menu item ITEM (1 PLAY, 2 SCREEN MODE, 3 SCORES, 4 EXIT),
//                         wait for its highlight, press the left button and hold it until
//                         the menu has answered (another picture, a change of screen mode,
//                         the window gone), then release
//   press X Y BUTTON NEXT SECONDS
//                         the pointer to (X, Y), BUTTON (1 left, 3 right) pressed and held
//                         until NEXT shows (menu, board, name: the name box, table, or gone:
//                         the window has closed), then released
//   board SECONDS         until the round's board shows with every chip face down
//   face COL ROW SECONDS  until that chip shows one face in two pictures running
//   back COL ROW SECONDS  until it shows its back
//   turn C1 R1 C2 R2 SECONDS
//                         after a click on the second chip of a turn (the first one shows
//                         its face): until the turn is over, either a pair with no
//                         celebration on, or a miss with both chips turned back
//   score N SECONDS       until the line under the board shows SCORE N, no celebration on
//   name TEXT SECONDS     until the name box or the table shows; in the name box, types TEXT
//                         a letter at a time, each seen in the box, then Return
//   table SECONDS         until the top-ten table shows
// Exit status 0 when every command succeeded.
#include "driver.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int art_loaded;
static const char *evidence_file;

// ---- conditions on the latest picture

static int seen(int (*holds)(const Frame *, const GameArt *)) { return look() && holds(&sight.frame, &sight.art); }

// Two pictures running with the score and without the celebration's flash or text.
static int score_calm(int score, int *calm_pictures)
{
    if (look() && sees_score(&sight.frame, &sight.art) == score && !sees_celebration(&sight.frame, &sight.art))
        ++*calm_pictures;
    else
        *calm_pictures = 0;
    return *calm_pictures >= 2;
}

// After the second chip of a turn: a pair stays up, a miss shows both faces for a pause and then
// turns both back. The first chip back means the miss is over, seen or not.
static int turn_over(int c1, int r1, int c2, int r2, int *watch, int *calm_pictures)
{
    if (!look())
        return 0;
    const Frame *f = &sight.frame;
    const Art *sheet = &sight.art.sheet;
    if (chip_shows_back(f, sheet, c1 + BOARD_COLS * r1))
        return chip_shows_back(f, sheet, c2 + BOARD_COLS * r2);
    if (!chip_face_steady(c2, r2, watch)) {
        *calm_pictures = 0;
        return 0;
    }
    Face first, second;
    read_face(f, c1 + BOARD_COLS * r1, &first);
    read_face(f, c2 + BOARD_COLS * r2, &second);
    if (!same_face(&first, &second) || sees_celebration(f, &sight.art)) {
        *calm_pictures = 0;
        return 0;
    }
    return ++*calm_pictures >= 2;
}

// What a held press waits for (press ... NEXT): a screen, or the window gone.
static int next_known(const char *next)
{
    static const char *const names[] = {"menu", "board", "name", "table", "gone"};
    for (const char *n : names)
        if (!strcmp(next, n))
            return 1;
    return 0;
}

static int next_shows(const char *next)
{
    if (!strcmp(next, "gone"))
        return !window_shown(GAME_CAPTION);
    if (!strcmp(next, "menu"))
        return seen(sees_menu);
    if (!strcmp(next, "board"))
        return seen(sees_board_face_down);
    if (!strcmp(next, "name"))
        return seen(sees_name_box);
    return seen(sees_table);
}

// The game's picture at a failure, or the whole screen when there is none to read.
static int save_evidence(const char *file)
{
    ScreenShot screen;
    if (look())
        return save_png(&sight.frame, file);
    return screen_grab(&screen) && save_shot_png(&screen, file);
}

// ---- what the program costs

static int rests(int pid, double seconds, double cpu_percent, double busy_percent)
{
    double cpu, busy;
    if (!measure_process_cost(pid, seconds, &cpu, &busy)) {
        fprintf(stderr, "xdrive: cannot read what process %d costs\n", pid);
        return 0;
    }
    printf("xdrive: over %.1f s, %.1f %% of a core, main thread busy %.1f %% of the time\n", seconds,
           cpu, busy);
    if (cpu > cpu_percent || busy > busy_percent) {
        fprintf(stderr, "xdrive: process %d takes more than %.0f %% of a core, or is busy more than %.0f %% of the time\n",
                pid, cpu_percent, busy_percent);
        return 0;
    }
    return 1;
}

// ---- the window manager, left running for the script that asked

// Its pid on standard output, which openbox does not inherit (start_window_manager).
static int start_manager(void)
{
    pid_t manager = start_window_manager();
    if (manager > 0)
        printf("%d\n", (int)manager);
    return manager > 0;
}

// ---- the command line

static int need(int argc, int i, int count) { return i + count < argc; }

static int reads_picture(const char *command)
{
    static const char *const commands[] = {"menu", "choose", "press", "board", "face", "back", "score", "turn", "name", "table"};
    for (const char *c : commands)
        if (!strcmp(command, c))
            return 1;
    return 0;
}

int main(int argc, char **argv)
{
    if (!display_connect()) {
        fprintf(stderr, "xdrive: no display\n");
        return 2;
    }
    for (int i = 1; i < argc; i++) {
        const char *command = argv[i];
        int ok = 1;
        if (reads_picture(command) && !art_loaded) {
            fprintf(stderr, "xdrive: %s needs the game's pictures: give data DIR first\n", command);
            return 2;
        }
        if (!strcmp(command, "wait") && need(argc, i, 1)) {
            ok = wait_until([] { return window_shown(GAME_CAPTION); }, atof(argv[++i]));
        } else if (!strcmp(command, "gone") && need(argc, i, 1)) {
            ok = wait_until([] { return !window_shown(GAME_CAPTION); }, atof(argv[++i]));
        } else if (!strcmp(command, "data") && need(argc, i, 1)) {
            ok = art_loaded = sight_load(argv[++i]);
        } else if (!strcmp(command, "evidence") && need(argc, i, 1)) {
            evidence_file = argv[++i];
            wait_evidence(evidence_file);
        } else if (!strcmp(command, "menu") && need(argc, i, 1)) {
            ok = wait_until([] { return seen(sees_menu); }, atof(argv[++i]));
        } else if (!strcmp(command, "board") && need(argc, i, 1)) {
            ok = wait_until([] { return seen(sees_board_face_down); }, atof(argv[++i]));
        } else if (!strcmp(command, "table") && need(argc, i, 1)) {
            ok = wait_until([] { return seen(sees_table); }, atof(argv[++i]));
        } else if ((!strcmp(command, "face") || !strcmp(command, "back")) && need(argc, i, 3)) {
            int col = atoi(argv[i + 1]), row = atoi(argv[i + 2]), watch = 0;
            if (command[0] == 'f')
                ok = wait_until([&] { return look() && chip_face_steady(col, row, &watch); }, atof(argv[i + 3]));
            else
                ok = wait_until([&] { return look() && chip_shows_back(&sight.frame, &sight.art.sheet, col + BOARD_COLS * row); },
                                atof(argv[i + 3]));
            i += 3;
        } else if (!strcmp(command, "turn") && need(argc, i, 5)) {
            int c1 = atoi(argv[i + 1]), r1 = atoi(argv[i + 2]), c2 = atoi(argv[i + 3]), r2 = atoi(argv[i + 4]);
            int watch = 0, calm = 0;
            ok = wait_until([&] { return turn_over(c1, r1, c2, r2, &watch, &calm); }, atof(argv[i + 5]));
            i += 5;
        } else if (!strcmp(command, "score") && need(argc, i, 2)) {
            int score = atoi(argv[i + 1]), calm = 0;
            ok = wait_until([&] { return score_calm(score, &calm); }, atof(argv[i + 2]));
            i += 2;
        } else if (!strcmp(command, "name") && need(argc, i, 2)) {
            ok = type_name(argv[i + 1], atof(argv[i + 2]));
            i += 2;
        } else if (!strcmp(command, "rests") && need(argc, i, 4)) {
            ok = rests(atoi(argv[i + 1]), atof(argv[i + 2]), atof(argv[i + 3]), atof(argv[i + 4]));
            i += 4;
        } else if (!strcmp(command, "manager")) {
            ok = start_manager();
        } else if (!strcmp(command, "box") && need(argc, i, 1)) {
            double seconds = atof(argv[++i]);
            size_t length = need(argc, i, 1) ? strlen(argv[i + 1]) : 0;
            const char *file = length > 4 && !strcmp(argv[i + 1] + length - 4, ".png") ? argv[++i] : NULL;
            Placement where;
            ScreenShot box;
            ok = message_box_wait(seconds, &where, &box) && (!file || save_shot_png(&box, file)) &&
                 message_box_ok(where, seconds);
        } else if (!window_shown(GAME_CAPTION)) {
            fprintf(stderr, "xdrive: no game window for %s\n", command);
            return 1;
        } else if (!strcmp(command, "choose") && need(argc, i, 2)) {
            int was_full_screen = view_full_screen();
            ok = choose_item(atoi(argv[i + 1]), [&] { return menu_answered(was_full_screen); }, atof(argv[i + 2]));
            i += 2;
        } else if (!strcmp(command, "press") && need(argc, i, 5) && next_known(argv[i + 4])) {
            const char *next = argv[i + 4];
            view_point(atoi(argv[i + 1]), atoi(argv[i + 2]));
            ok = hold_press(atoi(argv[i + 3]), [&] { return next_shows(next); }, atof(argv[i + 5]));
            i += 5;
        } else if (!strcmp(command, "move") && need(argc, i, 2)) {
            view_point(atoi(argv[i + 1]), atoi(argv[i + 2]));
            i += 2;
        } else if (!strcmp(command, "click") && need(argc, i, 2)) {
            int x = atoi(argv[i + 1]), y = atoi(argv[i + 2]), button = 1;
            i += 2;
            if (need(argc, i, 1) && argv[i + 1][0] >= '1' && argv[i + 1][0] <= '5' && argv[i + 1][1] == '\0')
                button = atoi(argv[++i]);
            view_click(x, y, button);
        } else if (!strcmp(command, "chip") && need(argc, i, 2)) {
            int x, y;
            chip_point(atoi(argv[i + 1]), atoi(argv[i + 2]), &x, &y);
            view_click(x, y, 1);
            i += 2;
        } else if (!strcmp(command, "key") && need(argc, i, 1)) {
            ok = view_key(argv[++i]);
        } else if (!strcmp(command, "close")) {
            close_window(GAME_CAPTION);
        } else if (!strcmp(command, "shot") && need(argc, i, 1)) {
            const char *file = argv[++i];
            ScreenShot shot;
            ok = window_grab(GAME_CAPTION, &shot) && save_shot_png(&shot, file);
        } else {
            fprintf(stderr, "xdrive: cannot do %s\n", command);
            return 2;
        }
        if (!ok) {
            fprintf(stderr, "xdrive: %s failed (step %d)\n", command, i);
            // A wait that ran out has kept its last picture already; any other step keeps the
            // picture now.
            if (evidence_file && !wait_kept_picture() && save_evidence(evidence_file))
                fprintf(stderr, "xdrive: the picture at the failure is in %s\n", evidence_file);
            return 1;
        }
    }
    return 0;
}
