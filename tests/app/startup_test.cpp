// startup_test.cpp -- the real program's start-up lines, audio failure and fatal start-up paths
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <string>

#include "t8_fixture.h"

struct RunResult {
    int status; // exit status, or -1000 - signal
    std::string err;
};

// Runs a shell command line and collects its standard error and exit status.
static RunResult run(const std::string &command)
{
    std::string err_file = scratch_path("stderr.txt");
    std::string line = command + " 2>'" + err_file + "' >/dev/null </dev/null";
    int raw = system(line.c_str());
    RunResult result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1000 - WTERMSIG(raw);
    FILE *f = fopen(err_file.c_str(), "rb");
    char buffer[4096];
    size_t n = f ? fread(buffer, 1, sizeof buffer, f) : 0;
    if (f)
        fclose(f);
    result.err.assign(buffer, n);
    return result;
}

// A copy of the program in a folder of its own, so that the data beside it is what the test
// puts there (here: nothing, or a data folder without the menu picture).
static std::string lonely_program(const char *folder)
{
    std::string dir = scratch_path(folder);
    std::string command = "mkdir -p '" + dir + "' && cp '" QUORB_GAME_BINARY "' '" + dir + "/quorbilatrixon'";
    EXPECT_EQ(system(command.c_str()), 0);
    return dir + "/quorbilatrixon";
}

TEST(StartUp, PrintsItsLinesThenEndsOnTheFirstUnreadablePicture)
{
    std::string program = lonely_program("no-data");
    RunResult r = run("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + program + "'");
    EXPECT_EQ(r.err, "System init Ok.\n   Entering game...\ncan't read from file \n");
    EXPECT_EQ(r.status, 1);
}

TEST(StartUp, WithoutSoundItWarnsAndGoesOn)
{
    std::string program = lonely_program("no-sound");
    RunResult r = run("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=no-such-driver '" + program + "'");
    const std::string warning = "Warning: Couldn't set 44100 Hz 16-bit audio\n: ";
    ASSERT_EQ(r.err.compare(0, warning.size(), warning), 0) << r.err;
    std::string after = r.err.substr(r.err.find('\n', warning.size()) + 1);
    EXPECT_EQ(after, "System init Ok.\n   Entering game...\ncan't read from file \n");
    EXPECT_EQ(r.status, 1);
}

TEST(StartUp, NoVideoIsFatalWithStatusOne)
{
    std::string program = lonely_program("no-video");
    RunResult r = run("SDL_VIDEODRIVER=no-such-driver SDL_AUDIODRIVER=dummy '" + program + "'");
    // SDL_Init itself fails when the video driver does not exist.
    EXPECT_EQ(r.err.rfind("Could not Initialize SDL.\nError: ", 0), 0u) << r.err;
    EXPECT_EQ(r.status, 255);
}
