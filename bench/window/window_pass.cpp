// window_pass.cpp -- one setup measured: the reference program (and the baseline's) and the game
// side by side, taking turns in short slices, the game's slices idle play, mismatch pauses and
// celebrations reached with clicks on the known deal
//
// Only one program runs at a time: the others are held with SIGSTOP, and they take turns (game,
// reference, baseline, game, ...), so that whatever else loads the machine weighs on all alike.
// Every step waits on what the game's window or a frame log shows; only an idle or a reference
// slice lasts a set time, which is what it measures over.
#include "window.h"

#include <signal.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>

#include "game_run.h" // the known deal

// The three windows side by side on the X screen, so that none hides another.
static const char *const positions[NUM_PROGRAMS] = {"0,0", "660,0", "1320,0"};
static const char *const program_names[NUM_PROGRAMS] = {"game", "reference", "baseline"};

const char *const thread_kind_names[NUM_THREAD_KINDS] = {"main", "llvmpipe", "other"};

// A program that draws more than this many frames has its window up and running.
#define FRAMES_RUNNING 10
// A turn or a celebration has its last frame of the mode before the game polls input again.
#define PLAY_AGAIN_BOUND 10.0

__attribute__((format(printf, 2, 3))) static int fail(const Pass *pass, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    fprintf(stderr, "measure_window: ");
    vfprintf(stderr, format, args);
    fprintf(stderr, " on %s\n", pass->setup->name);
    va_end(args);
    return 0;
}

// ---- starting

// The program's launch as the setup has it: the shim (and whatever else) preloaded, the window
// at its place, no sound card, a home of the scratch folder's. It runs in a session of its own
// (setsid execs it in the same process): a held program in the measurer's process group would
// be sent SIGHUP by the kernel when the shell that started the run exits and leaves the group
// orphaned with a stopped member.
static Launch launch_for(const Tools *tools, const Setup *setup, int program, const std::string &path,
                         const std::string &preload, const std::string &name)
{
    Launch launch;
    launch.args = {"setsid", path};
    launch.dir = tools->scratch;
    launch.out = "-";
    launch.err = tools->scratch + "/" + name + ".stderr";
    const char *asan = getenv("ASAN_OPTIONS");
    std::string asan_options = asan && *asan ? std::string(asan) + ":" : "";
    launch.env = {"SDL_VIDEO_X11_NODIRECTCOLOR=1", "SDL_AUDIODRIVER=dummy",
                  std::string("SDL_VIDEO_WINDOW_POS=") + positions[program], "HOME=" + tools->scratch,
                  "XDG_DATA_HOME=" + tools->scratch, "LD_PRELOAD=" + preload,
                  "ASAN_OPTIONS=" + asan_options + "verify_asan_link_order=0"};
    if (setup->compat) {
        const char *path_now = getenv("LD_LIBRARY_PATH");
        launch.env.push_back("LD_LIBRARY_PATH=" + tools->compat_lib +
                             (path_now && *path_now ? std::string(":") + path_now : ""));
    }
    for (const char *setting : setup->env)
        if (setting)
            launch.env.push_back(setting);
    return launch;
}

static int start_reference(Pass *pass, const Tools *tools, int program, const Setup *setup)
{
    std::string name = std::string(pass->setup->name) + "-" + program_names[program];
    Shimmed *p = &pass->program[program];
    if (!shimmed_start(p, launch_for(tools, setup, program, tools->reference, tools->shim, name),
                       tools->scratch + "/" + name + ".frames"))
        return fail(pass, "cannot start the %s program", program_names[program]);
    pass->started[program] = 1;
    if (!wait_until([&] { return frame_count(p) > FRAMES_RUNNING; }, SCREEN_WAIT))
        return fail(pass, "the %s program drew no frames", program_names[program]);
    shimmed_hold(p);
    return 1;
}

// The game, from its menu into a round whose board shows face down.
static int start_game_pass(Pass *pass, const Tools *tools)
{
    std::string name = std::string(pass->setup->name) + "-game";
    Shimmed *game = &pass->program[PROGRAM_GAME];
    if (!shimmed_start(game, launch_for(tools, pass->setup, PROGRAM_GAME, tools->game,
                                        tools->shim + ":" + tools->calendar, name),
                       tools->scratch + "/" + name + ".frames"))
        return fail(pass, "cannot start the game");
    pass->started[PROGRAM_GAME] = 1;
    if (!start_round(SCREEN_WAIT))
        return fail(pass, "no round from the menu's PLAY");
    shimmed_hold(game);
    return 1;
}

// ---- the slices

static int thread_kind(const ThreadTicks &t, pid_t pid)
{
    if (t.tid == pid)
        return THREAD_MAIN;
    return strncmp(t.name.c_str(), "llvmpipe", 8) == 0 ? THREAD_LLVMPIPE : THREAD_OTHER;
}

// The program runs while action() does its part; its frames, CPU time and wall time over it.
template <typename Action>
static int take_slice(Pass *pass, int program, int kind, Action action)
{
    Shimmed *p = &pass->program[program];
    shimmed_run(p);
    if (!wait_next_frame(p, frame_count(p), SCREEN_WAIT)) {
        int status = -1;
        if (!process_running(p->pid) && wait_exit(p->pid, 0, &status))
            return fail(pass, "the %s program ended with status %d after %llu frames", program_names[program],
                        status, (unsigned long long)frame_count(p));
        return fail(pass, "the %s program drew no frame after it was let run (state %c, %llu frames)",
                    program_names[program], process_state(p->pid), (unsigned long long)frame_count(p));
    }
    uint64_t first = frame_count(p);
    long long ticks = process_cpu_ticks(p->pid);
    std::vector<ThreadTicks> threads = thread_cpu_ticks(p->pid);
    double start = now_seconds();
    int ok = action();
    uint64_t end = frame_count(p);
    long long ticks_end = process_cpu_ticks(p->pid);
    std::vector<ThreadTicks> threads_end = thread_cpu_ticks(p->pid);
    double stop = now_seconds();
    shimmed_hold(p);
    if (!ok)
        return 0;
    Slice slice;
    slice.frames = frames_between(p, first, end);
    slice.ticks = ticks_end - ticks;
    slice.wall_ns = (stop - start) * 1e9;
    // Only threads that ran through the whole slice count.
    for (const ThreadTicks &t : threads_end)
        for (const ThreadTicks &before : threads)
            if (before.tid == t.tid) {
                int k = thread_kind(t, p->pid);
                slice.thread_ticks[k] += t.ticks - before.ticks;
                slice.thread_seen[k] = 1;
            }
    pass->slices[kind].push_back(slice);
    return 1;
}

static int idle_slice(Pass *pass, int program, int kind)
{
    return take_slice(pass, program, kind, [&] {
        pause_seconds(pass->plan.slice);
        return 1;
    });
}

static int reference_slice(Pass *pass, int with_baseline)
{
    if (!idle_slice(pass, PROGRAM_REFERENCE, SLICE_REFERENCE))
        return 0;
    return !with_baseline || !pass->baseline || idle_slice(pass, PROGRAM_BASELINE, SLICE_BASELINE);
}

static int frames_of_mode(Shimmed *game, uint64_t first, unsigned mode)
{
    for (const FrameRecord &r : frames_between(game, first, frame_count(game)))
        if (r.mode == mode)
            return 1;
    return 0;
}

// A turn on the two chips, and the wait for its end; by then the frames of the mode have come
// and gone again.
static int event_slice(Pass *pass, int kind, const int chips[4], unsigned mode)
{
    Shimmed *game = &pass->program[PROGRAM_GAME];
    return take_slice(pass, PROGRAM_GAME, kind, [&] {
        uint64_t first = frame_count(game);
        int before = score_shown();
        if (!click_turn(chips[0], chips[1], chips[2], chips[3], SCREEN_WAIT))
            return fail(pass, "the first chip of a turn did not turn");
        int over = mode == FRAME_PAUSE ? wait_miss_over(chips[0], chips[1], chips[2], chips[3], SCREEN_WAIT)
                                       : wait_score_moved(before, SCREEN_WAIT);
        if (!over)
            return fail(pass, "the turn did not end");
        // The play frame on the screen may still be in its flip (with vsync until the display's
        // refresh), its record not yet in the log.
        if (!wait_until([&] { return last_mode(game) == FRAME_PLAY; }, PLAY_AGAIN_BOUND) ||
            !frames_of_mode(game, first, mode))
            return fail(pass, "no %s frames", kind == SLICE_MISMATCH ? "mismatch" : "celebration");
        return 1;
    });
}

static void pair_chips(int face, int chips[4])
{
    int two[2][2] = {{0, 0}, {0, 0}};
    chips_of(face, two);
    chips[0] = two[0][0];
    chips[1] = two[0][1];
    chips[2] = two[1][0];
    chips[3] = two[1][1];
}

static int measure(Pass *pass)
{
    const Plan *plan = &pass->plan;
    for (int i = 0; i < plan->idle; i++)
        if (!idle_slice(pass, PROGRAM_GAME, SLICE_IDLE) || !reference_slice(pass, 1))
            return 0;
    // The first chip of face 15 and the first of face 16 never match; the miss is over when both
    // have turned back.
    int miss[4], other[4];
    pair_chips(15, miss);
    pair_chips(16, other);
    miss[2] = other[0];
    miss[3] = other[1];
    for (int i = 0; i < plan->mismatch; i++)
        if (!event_slice(pass, SLICE_MISMATCH, miss, FRAME_PAUSE) || !reference_slice(pass, 0))
            return 0;
    // A first pair starts the streak; every pair after it is celebrated, and the celebration is
    // over when the score line shows the pair's score with no celebration on.
    Shimmed *game = &pass->program[PROGRAM_GAME];
    int first_pair[4];
    pair_chips(1, first_pair);
    shimmed_run(game);
    int before = score_shown();
    int scored = click_turn(first_pair[0], first_pair[1], first_pair[2], first_pair[3], SCREEN_WAIT) &&
                 wait_score_moved(before, SCREEN_WAIT);
    shimmed_hold(game);
    if (!scored)
        return fail(pass, "the first pair did not score");
    for (int face = 2; face < 2 + plan->celebration; face++) {
        int pair[4];
        pair_chips(face, pair);
        if (!event_slice(pass, SLICE_CELEBRATION, pair, FRAME_CELEBRATION) || !reference_slice(pass, 0))
            return 0;
    }
    return 1;
}

// ---- the end

static int gl_driver_loaded(pid_t pid)
{
    static const char *const drivers[] = {"swrast_dri", "libGLX_mesa", "libLLVM", "libEGL_mesa"};
    for (const char *driver : drivers)
        if (process_maps(pid, driver))
            return 1;
    return 0;
}

// F10 ends a round and the program; the window goes first.
static void press_f10(Shimmed *)
{
    if (!view_key("F10") || !view_wait_gone(10))
        fprintf(stderr, "measure_window: the game's window stayed after F10\n");
}

static void ask_to_end(Shimmed *p) { signal_process(p->pid, SIGTERM); }

static void finish(Pass *pass)
{
    for (int i = 0; i < NUM_PROGRAMS; i++) {
        if (!pass->started[i])
            continue;
        pid_t pid = pass->program[i].pid;
        ProcessFacts *f = &pass->facts[i];
        f->peak_kib = process_status_value(pid, "VmHWM");
        f->rss_kib = process_status_value(pid, "VmRSS");
        f->threads = process_status_value(pid, "Threads");
        f->gl_driver_loaded = gl_driver_loaded(pid);
    }
    pass->facts[PROGRAM_GAME].exit_status = shimmed_end(&pass->program[PROGRAM_GAME], press_f10, 10);
    for (int i = PROGRAM_REFERENCE; i < NUM_PROGRAMS; i++)
        if (pass->started[i])
            pass->facts[i].exit_status = shimmed_end(&pass->program[i], ask_to_end, 10);
}

// After a failure: every program ended, and what each said on its standard error.
static void abandon(Pass *pass, const Tools *tools)
{
    for (int i = 0; i < NUM_PROGRAMS; i++) {
        if (!pass->started[i])
            continue;
        shimmed_kill(&pass->program[i]);
        std::string name = std::string(pass->setup->name) + "-" + program_names[i];
        std::string said = file_text(tools->scratch + "/" + name + ".stderr");
        if (!said.empty())
            fprintf(stderr, "measure_window: the %s program's standard error:\n%s\n", program_names[i], said.c_str());
    }
}

int run_pass(Pass *pass, const Tools *tools)
{
    pass->baseline = find_setup(pass->setup->baseline);
    int ok = start_reference(pass, tools, PROGRAM_REFERENCE, pass->setup) &&
             (!pass->baseline || start_reference(pass, tools, PROGRAM_BASELINE, pass->baseline)) &&
             start_game_pass(pass, tools) && measure(pass);
    if (!ok) {
        abandon(pass, tools);
        return 0;
    }
    finish(pass);
    return 1;
}
