// phone_native.cpp -- the native game in the phone benchmark's three states: the menu, an idle
// round and a celebration, each its flips a second and its process CPU per flip
//
// The Release game runs on classic SDL 1.2 in a window of a private 16-bit Xvfb screen, with the
// frame shim counting its flips (and telling a celebration's flips from a round's), the update
// shim counting the menu's screen updates, which present its lines without a flip, and the fixed
// calendar pinning its deal to the robustness tests' known one. A celebration is then two known
// pairs in a row, with no faces to learn as the page's random deal needs. Each state is held as
// long as the page's is, and its figures are taken over the same stretch: from the moment the
// state shows, or for the celebration from the second pair's last click.
#include "phone.h"

#include <math.h>
#include <unistd.h>

#include "game_run.h" // the known deal

static int fail(const char *message, const char *detail = "")
{
    fprintf(stderr, "measure_phone: %s%s\n", message, detail);
    return 0;
}

// The game and the update shim's log of the same process.
struct Native {
    Shimmed game;    // the frame shim's log: flips, and what each was of
    Shimmed updates; // the update shim's log, read through the same calls
};

// The frames the game has presented (flips and updates), its CPU time and the clock at one moment.
struct Reading {
    uint64_t flips, updates;
    double cpu, wall; // seconds
};

static Reading read_game(Native *n)
{
    return {frame_count(&n->game), frame_count(&n->updates), shimmed_cpu_seconds(&n->game), now_seconds()};
}

// The state held for `hold` seconds, its figures under its name; the game must still be in
// mode (a FRAME_* of the shim's) at the end, or the figures are of another state.
static int measure_native_state(Native *n, const char *name, double hold, int mode, JsonOut *j)
{
    Reading a = read_game(n);
    pause_seconds(hold);
    Reading b = read_game(n);
    double flips = (double)(b.flips - a.flips), updates = (double)(b.updates - a.updates);
    double frames = flips + updates;
    if (frames <= 0 || isnan(a.cpu) || isnan(b.cpu))
        return fail("the native game presented no frames in ", name);
    if (last_mode(&n->game) != mode)
        return fail("the native game had left its state by the end of ", name);
    json_key(j, name);
    json_begin_object(j);
    json_field(j, "fps", frames / (b.wall - a.wall));
    json_field(j, "cpu_ms_per_frame", 1000 * (b.cpu - a.cpu) / frames);
    json_field(j, "flips", flips);
    json_field(j, "updates", updates);
    json_end_object(j);
    return 1;
}

static int turn_pair(int face)
{
    int chips[2][2] = {{0, 0}, {0, 0}};
    chips_of(face, chips);
    return click_turn(chips[0][0], chips[0][1], chips[1][0], chips[1][1], SCREEN_WAIT);
}

static int states(Native *n, JsonOut *j)
{
    Shimmed *game = &n->game;
    if (!view_wait(SCREEN_WAIT) ||
        !wait_until([] { return look() && sees_menu(&sight.frame, &sight.art); }, SCREEN_WAIT))
        return fail("the native game showed no menu");
    view_park_pointer();
    if (!wait_until([&] { return frame_count(game) > 0 && frame_count(&n->updates) > 0; }, SCREEN_WAIT))
        return fail("the native game's frames are not counted");
    if (!measure_native_state(n, "menu", STATE_SECONDS, FRAME_OTHER, j))
        return 0;
    if (!start_round(SCREEN_WAIT) || !wait_until([&] { return last_mode(game) == FRAME_PLAY; }, SCREEN_WAIT))
        return fail("the native game did not start a round");
    if (!measure_native_state(n, "round", STATE_SECONDS, FRAME_PLAY, j))
        return 0;
    // A first pair starts the streak; the next pair is celebrated.
    int before = score_shown();
    if (!turn_pair(1) || !wait_score_moved(before, SCREEN_WAIT))
        return fail("the native game's first pair did not score");
    if (!turn_pair(2))
        return fail("the native game's second pair did not turn");
    if (!measure_native_state(n, "celebration", CELEBRATION_SECONDS, FRAME_CELEBRATION, j))
        return 0;
    if (!look() || !sees_celebration(&sight.frame, &sight.art))
        return fail("the native game's celebration was over before its figures were");
    return 1;
}

int measure_native_states(const std::string &game, const std::string &shim, const std::string &update_shim,
                          const std::string &calendar, const std::string &work, JsonOut *j)
{
    std::string copy = copy_game(work + "/game", game);
    if (copy.empty())
        return fail("cannot copy the game and its data");
    deal_known_board();
    Launch launch;
    launch.args = {copy};
    launch.env = {"LD_PRELOAD=" + shim + ":" + update_shim + ":" + calendar, "SDL_AUDIODRIVER=dummy",
                  "QUORB_UPDATE_LOG=" + work + "/game.updates", "HOME=" + work, "XDG_DATA_HOME=" + work};
    launch.out = "-";
    launch.err = work + "/game.stderr";
    Native n;
    unlink((work + "/game.updates").c_str());
    if (!shimmed_start(&n.game, launch, work + "/game.frames"))
        return fail("cannot start the native game");
    n.updates.pid = n.game.pid;
    n.updates.log_path = work + "/game.updates";
    int ok = states(&n, j);
    shimmed_kill(&n.game);
    if (!ok) {
        std::string said = file_text(work + "/game.stderr");
        if (!said.empty())
            fprintf(stderr, "measure_phone: the native game's standard error:\n%s\n", said.c_str());
    }
    return ok;
}
