// game_run.cpp -- the real program run as a child process from a folder of its own
#include "game_run.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "calendar_second.h"
#include "driver.h"

namespace fs = std::filesystem;

// Seconds the game may take to end after the driver's last step before it is killed.
#define GRACE_SECONDS 10
// The longest a run of the headless program, of xdrive's steps or of a helper command may take:
// a bound that only ever fails a case whose program hangs.
#define RUN_BOUND_SECONDS 600

static std::string root;

// An immutable file left by a case (or an earlier failed run) would block the clean-up. Where
// the file system has no such flag, chattr's complaint goes nowhere.
static void unfreeze(const std::string &a, const std::string &b = "")
{
    Launch chattr{{"chattr", "-R", "-i", a}, {}, "", "-", ""};
    if (!b.empty())
        chattr.args.push_back(b);
    run_to_end(chattr, RUN_BOUND_SECONDS);
}

static void remove_scratch_root(void)
{
    unfreeze(root);
    std::error_code error;
    fs::remove_all(root, error);
}

static std::string scratch_root(void)
{
    if (root.empty()) {
        root = "/tmp/quorb-robust-" + std::to_string(getpid());
        atexit(remove_scratch_root);
        std::error_code error;
        fs::create_directories(root, error);
        // Entered by the cases that run the game as another user.
        fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec, error);
    }
    return root;
}

// What chmod -R a+rX does: everyone may read every file and enter every folder.
static void open_to_everyone(const std::string &folder)
{
    const fs::perms read = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const fs::perms enter = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    std::error_code error;
    fs::permissions(folder, read | enter, fs::perm_options::add, error);
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        fs::file_status status = it->symlink_status(error);
        if (fs::is_symlink(status))
            continue;
        int executable = (status.permissions() & enter) != fs::perms::none;
        fs::permissions(it->path(), fs::is_directory(status) || executable ? read | enter : read,
                        fs::perm_options::add, error);
    }
}

std::string game_folder(const std::string &name, int with_data)
{
    std::string folder = scratch_root() + "/" + name + "/";
    std::string home = player_home(folder);
    unfreeze(folder, home);
    std::error_code error;
    fs::remove_all(home, error);

    // A player's copy as the driver library makes one (it starts afresh).
    int made = make_scratch(folder.substr(0, folder.size() - 1), QUORB_GAME_BINARY,
                            with_data ? QUORB_TEST_DATA_DIR : "", 0);
    if (made) {
        open_to_everyone(folder);
        made = fs::create_directories(home, error);
    }
    if (!made)
        fprintf(stderr, "game_folder: could not make %s\n", folder.c_str());
    return folder;
}

std::string data_path(const std::string &folder, const std::string &relative) { return folder + "Data/" + relative; }

// Output files sit beside the case's folder, so they are no part of what the case left.
static std::string output_file(const std::string &folder, const char *suffix)
{
    return folder.substr(0, folder.size() - 1) + suffix;
}

std::string player_home(const std::string &folder) { return output_file(folder, "-home/"); }

// The program from its folder, its standard error beside it. The player's home and data home
// point into the case's scratch space, never at the real ones.
static Launch game_launch(const std::string &folder)
{
    std::string home = player_home(folder);
    std::error_code error;
    fs::create_directories(home, error);
    Launch game;
    game.args = {"./quorbilatrixon"};
    game.env = {"HOME=" + home, "XDG_DATA_HOME=" + home + "data"};
    game.dir = folder;
    game.err = output_file(folder, ".stderr");
    game.out = "-";
    return game;
}

// The run's statuses go beside the folder as well, one number a line.
static GameRun finish(const std::string &folder, int status, int driver_status)
{
    std::string status_line = std::to_string(status) + "\n", driver_line = std::to_string(driver_status) + "\n";
    write_file(output_file(folder, ".status"), std::vector<unsigned char>(status_line.begin(), status_line.end()));
    write_file(output_file(folder, ".driver"), std::vector<unsigned char>(driver_line.begin(), driver_line.end()));
    GameRun run;
    run.status = status > 128 ? -1000 - (status - 128) : status;
    run.err = file_text(output_file(folder, ".stderr"));
    run.driver_ok = driver_status == 0;
    return run;
}

GameRun run_headless(const std::string &folder)
{
    Launch game = game_launch(folder);
    game.env.push_back("SDL_VIDEODRIVER=dummy");
    game.env.push_back("SDL_AUDIODRIVER=dummy");
    return finish(folder, run_to_end(game, RUN_BOUND_SECONDS), 0);
}

static std::vector<std::string> words_of(const std::string &text)
{
    std::vector<std::string> words;
    size_t at = 0;
    while ((at = text.find_first_not_of(' ', at)) != std::string::npos) {
        size_t end = text.find(' ', at);
        words.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end;
    }
    return words;
}

GameRun run_driven(const std::string &folder, const std::string &driver_commands, const std::string &prefix)
{
    Launch game = game_launch(folder);
    std::vector<std::string> args = words_of(prefix);
    args.push_back(game.args[0]);
    game.args = args;
    // ASan's check that it is loaded first would refuse the preloaded clock.
    const char *asan = getenv("ASAN_OPTIONS");
    std::string asan_options = asan && *asan ? std::string(asan) + ":" : "";
    game.env.push_back("SDL_AUDIODRIVER=dummy");
    game.env.push_back("LD_PRELOAD=" FIXED_CALENDAR_LIB);
    game.env.push_back("ASAN_OPTIONS=" + asan_options + "verify_asan_link_order=0");
    pid_t pid = spawn(game);

    // xdrive's own standard output carries only the figures of its rests step, which no case
    // asks for; what it says of a failed step is on its standard error.
    Launch drive;
    drive.args = {XDRIVE, "data", QUORB_TEST_DATA_DIR, "evidence", output_file(folder, "-failed.png")};
    for (const std::string &word : words_of(driver_commands))
        drive.args.push_back(word);
    drive.err = output_file(folder, ".xdrive");
    drive.out = "-";
    int driver_status = run_to_end(drive, RUN_BOUND_SECONDS);

    int status = -1;
    if (pid > 0 && !wait_exit(pid, GRACE_SECONDS, &status)) {
        stop_process(pid);
        status = 128 + SIGKILL;
    }
    GameRun run = finish(folder, status, driver_status);
    if (!run.driver_ok)
        run.err += "[xdrive: " + file_text(output_file(folder, ".xdrive")) + "]";
    return run;
}

static std::string describe(const fs::path &path)
{
    std::error_code error;
    fs::file_status status = fs::symlink_status(path, error);
    if (fs::is_symlink(status))
        return "link -> " + fs::read_symlink(path, error).string();
    if (fs::is_directory(status))
        return "dir";
    std::string bytes = file_text(path.string());
    unsigned long hash = 1469598103934665603ul; // FNV-1a
    for (unsigned char b : bytes)
        hash = (hash ^ b) * 1099511628211ul;
    return "file " + std::to_string(bytes.size()) + " " + std::to_string(hash);
}

Tree tree_of(const std::string &folder)
{
    Tree tree;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        tree[fs::relative(it->path(), folder).string()] = describe(it->path());
    return tree;
}

std::string tree_difference(const Tree &before, const Tree &after)
{
    std::string text;
    for (const auto &entry : before) {
        auto found = after.find(entry.first);
        if (found == after.end())
            text += "gone: " + entry.first + "\n";
        else if (found->second != entry.second)
            text += "changed: " + entry.first + " (" + entry.second + " -> " + found->second + ")\n";
    }
    for (const auto &entry : after)
        if (!before.count(entry.first))
            text += "new: " + entry.first + " (" + entry.second + ")\n";
    return text;
}

void expect_loader_failure(const GameRun &run, const std::string &folder, const Tree &before)
{
    EXPECT_EQ(run.err, LOADER_FAILED);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(tree_difference(before, tree_of(folder)), "") << "the game made or changed files";
}

std::string chip_click(int col, int row)
{
    return "chip " + std::to_string(col) + " " + std::to_string(row);
}

// The game reads the pointer when it handles a press, so the pointer stays on the chip until
// the chip has turned.
std::string turn_chip(int col, int row)
{
    return chip_click(col, row) + " face " + std::to_string(col) + " " + std::to_string(row) + " " WAIT_BOUND;
}

int known_faces[BOARD_COLS][BOARD_ROWS];

void deal_known_board(void)
{
    srand((unsigned)FIXED_CALENDAR_SECOND);
    fill_board();
    for (int col = 0; col < BOARD_COLS; col++)
        for (int row = 0; row < BOARD_ROWS; row++)
            known_faces[col][row] = board[col][row].face;
}

void chips_of(int face, int chips[2][2])
{
    int found = 0;
    for (int col = 0; col < BOARD_COLS; col++)
        for (int row = 0; row < BOARD_ROWS; row++)
            if (known_faces[col][row] == face && found < 2) {
                chips[found][0] = col;
                chips[found][1] = row;
                found++;
            }
}

std::string pair_clicks(int face, int score_after)
{
    int chips[2][2] = {{0, 0}, {0, 0}};
    chips_of(face, chips);
    return turn_chip(chips[0][0], chips[0][1]) + " " + chip_click(chips[1][0], chips[1][1]) + " score " +
           std::to_string(score_after) + " " WAIT_BOUND;
}
