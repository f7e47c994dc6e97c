// command_line_test.cpp -- the real program started with each kind of argument list
// The program runs headless with a preloaded recorder of its video modes, which also closes
// the window as soon as the menu looks at its input; each case then reads the modes it asked
// for, the mode its menu ran in, its standard error and its exit status.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "driver.h"
#include "t8_fixture.h"

#define CHILD_SECONDS 10 // a program still running then is killed (a run takes a tenth)

#define START_MODE "640 480 16 0x40000001"       // hardware surface, double-buffered
#define FULL_SCREEN_MODE "640 480 16 0x80000000" // full screen alone
#define STARTED "System init Ok.\n   Entering game...\n"
#define QUIET_RUN STARTED "\nThanks for Playing\n"
#define NO_MODE "Can't set the video mode. Quitting.\nError; refused by the test\n"

struct ProgramRun {
    int status; // exit status, or -1000 - signal
    std::string err;
    std::string modes; // what the recorder wrote
};

// refusals: "after count" for the recorder's refuse_video_modes, or "" for none.
static ProgramRun run_program(const std::vector<const char *> &args, const char *refusals = "")
{
    std::string err_file = scratch_path("command-line.stderr");
    std::string log_file = scratch_path("command-line.modes");
    std::string home = scratch_path("command-line-home");
    unlink(log_file.c_str());

    // A sanitized program would refuse a preloaded library that does not come after its
    // runtime; the recorder is built without one.
    const char *asan = getenv("ASAN_OPTIONS");
    std::string options = std::string(asan && *asan ? asan : "") + (asan && *asan ? ":" : "") +
                          "verify_asan_link_order=0";
    Launch program;
    program.args = {QUORB_GAME_BINARY};
    program.args.insert(program.args.end(), args.begin(), args.end());
    program.env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                   std::string("LD_PRELOAD=") + VIDEO_MODE_PRELOAD, "QUORB_VIDEO_LOG=" + log_file,
                   std::string("QUORB_REFUSE_VIDEO_MODES=") + refusals, "HOME=" + home,
                   "XDG_DATA_HOME=" + home + "/data", "ASAN_OPTIONS=" + options};
    program.out = "-";
    program.err = err_file;
    // SDL ignores SIGALRM, so the watch is kept here rather than by an alarm in the child.
    pid_t pid = spawn(program);
    ProgramRun run;
    if (pid <= 0 || !wait_exit(pid, CHILD_SECONDS, &run.status)) {
        stop_process(pid);
        run.status = -1000 - SIGKILL;
    } else if (run.status > 128) {
        run.status = -1000 - (run.status - 128); // ended by that signal
    }
    run.err = file_text(err_file);
    run.modes = file_text(log_file);
    return run;
}

struct ArgumentCase {
    std::vector<const char *> args;
    int full_screen; // 1: switched to full screen once, right after the start-up window
};

// Only a first argument of exactly "-f" or "--fullscreen" switches; anything else is ignored
// without a word.
TEST(CommandLine, OnlyAnExactFirstSwitchGoesFullScreen)
{
    const ArgumentCase cases[] = {
        {{}, 0},
        {{"-f"}, 1},
        {{"--fullscreen"}, 1},
        {{"-f", "--fullscreen"}, 1}, // one switch, however many follow
        {{"--fullscreen", "-f"}, 1},
        {{"-f", "extra", "words"}, 1},
        {{"-F"}, 0},
        {{"--FULLSCREEN"}, 0},
        {{"--Fullscreen"}, 0},
        {{"--fullscreenx"}, 0},
        {{"-fullscreen"}, 0},
        {{"-f "}, 0},
        {{"--full"}, 0},
        {{"-"}, 0},
        {{""}, 0},
        {{"x", "-f"}, 0},
        {{"--window", "--fullscreen"}, 0},
        {{"", "-f"}, 0},
    };
    for (const ArgumentCase &c : cases) {
        std::string line;
        for (const char *arg : c.args)
            line += std::string(" '") + arg + "'";
        SCOPED_TRACE("arguments:" + line);

        ProgramRun run = run_program(c.args);
        ASSERT_NE(run.status, -1000 - SIGKILL) << "still running after " << CHILD_SECONDS << " s";

        const char *modes = c.full_screen ? START_MODE "\n" FULL_SCREEN_MODE "\nmenu in full screen\n"
                                          : START_MODE "\nmenu in a window\n";
        EXPECT_EQ(run.modes, modes);
        EXPECT_EQ(run.err, QUIET_RUN);
        EXPECT_EQ(run.status, 0);
    }
}

struct RefusalCase {
    const char *what;
    std::vector<const char *> args;
    const char *refusals; // calls let through, then calls refused
    const char *modes;
    const char *err;
    int status;
};

// A mode the display cannot take: fatal at start-up; a refused switch keeps the window that
// start-up opened, and only a refused way back as well ends the program.
TEST(CommandLine, RefusedModesKeepTheStartWindowOrEndWithStatusOne)
{
    const RefusalCase cases[] = {
        {"start-up refused", {}, "0 1", START_MODE " refused\nmenu never shown\n", NO_MODE, 1},
        {"switch refused", {"-f"}, "1 1",
         START_MODE "\n" FULL_SCREEN_MODE " refused\n" START_MODE "\nmenu in a window\n", QUIET_RUN, 0},
        {"switch and way back refused", {"-f"}, "1 2",
         START_MODE "\n" FULL_SCREEN_MODE " refused\n" START_MODE " refused\nmenu never shown\n", STARTED NO_MODE, 1},
    };
    for (const RefusalCase &c : cases) {
        SCOPED_TRACE(c.what);
        ProgramRun run = run_program(c.args, c.refusals);
        ASSERT_NE(run.status, -1000 - SIGKILL) << "still running after " << CHILD_SECONDS << " s";
        EXPECT_EQ(run.modes, c.modes);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.status, c.status);
    }
}
