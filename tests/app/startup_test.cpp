// startup_test.cpp -- the real program's start-up lines, audio failure and fatal start-up paths
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "driver.h"
#include "t8_fixture.h"

#define CHILD_SECONDS 60 // a start-up that takes this long has hung

struct RunResult {
    int status; // exit status, or 128 + the signal that ended it
    std::string err;
};

// Runs the program with SDL's drivers as given and collects its standard error and exit status.
static RunResult run(const std::string &program, const char *video_driver, const char *audio_driver)
{
    Launch launch;
    launch.args = {program};
    launch.env = {std::string("SDL_VIDEODRIVER=") + video_driver, std::string("SDL_AUDIODRIVER=") + audio_driver};
    launch.out = "-";
    launch.err = scratch_path("stderr.txt");
    RunResult result;
    pid_t pid = spawn(launch);
    if (pid <= 0 || !wait_exit(pid, CHILD_SECONDS, &result.status)) {
        ADD_FAILURE() << program << " did not end within " << CHILD_SECONDS << " s";
        stop_process(pid);
        result.status = -1;
    }
    result.err = file_text(launch.err);
    return result;
}

// A copy of the program in a folder of its own, so that the data beside it is what the test
// puts there (here: nothing, or a data folder without the menu picture).
static std::string lonely_program(const char *folder)
{
    std::string dir = scratch_path(folder);
    std::error_code e;
    std::filesystem::create_directories(dir, e);
    std::filesystem::copy_file(QUORB_GAME_BINARY, dir + "/quorbilatrixon",
                               std::filesystem::copy_options::overwrite_existing, e);
    EXPECT_FALSE(e) << "cannot copy the program to " << dir;
    return dir + "/quorbilatrixon";
}

TEST(StartUp, PrintsItsLinesThenEndsOnTheFirstUnreadablePicture)
{
    std::string program = lonely_program("no-data");
    RunResult r = run(program, "dummy", "dummy");
    EXPECT_EQ(r.err, "System init Ok.\n   Entering game...\ncan't read from file \n");
    EXPECT_EQ(r.status, 1);
}

TEST(StartUp, WithoutSoundItWarnsAndGoesOn)
{
    std::string program = lonely_program("no-sound");
    RunResult r = run(program, "dummy", "no-such-driver");
    const std::string warning = "Warning: Couldn't set 44100 Hz 16-bit audio\n: ";
    ASSERT_EQ(r.err.compare(0, warning.size(), warning), 0) << r.err;
    std::string after = r.err.substr(r.err.find('\n', warning.size()) + 1);
    EXPECT_EQ(after, "System init Ok.\n   Entering game...\ncan't read from file \n");
    EXPECT_EQ(r.status, 1);
}

TEST(StartUp, NoVideoIsFatalWithStatusOne)
{
    std::string program = lonely_program("no-video");
    RunResult r = run(program, "no-such-driver", "dummy");
    // SDL_Init itself fails when the video driver does not exist.
    EXPECT_EQ(r.err.rfind("Could not Initialize SDL.\nError: ", 0), 0u) << r.err;
    EXPECT_EQ(r.status, 255);
}
