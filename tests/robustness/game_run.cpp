// game_run.cpp -- the real program run as a child process from a folder of its own
#include "game_run.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "game/game.h"

namespace fs = std::filesystem;

// Seconds the game may take to end after the driver's last step before it is killed.
#define GRACE_TENTHS 100

static std::string root;

static void remove_scratch_root(void)
{
    shell("chattr -R -i '" + root + "' 2>/dev/null; rm -rf '" + root + "'");
}

static std::string scratch_root(void)
{
    if (root.empty()) {
        root = "/tmp/quorb-robust-" + std::to_string(getpid());
        atexit(remove_scratch_root);
        mkdir(root.c_str(), 0755);
        chmod(root.c_str(), 0755); // entered by the cases that run the game as another user
    }
    return root;
}

int shell(const std::string &command)
{
    int raw = system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string game_folder(const std::string &name, int with_data)
{
    std::string folder = scratch_root() + "/" + name + "/";
    // An immutable file left by an earlier failed run would block the clean-up.
    std::string home = player_home(folder);
    shell("chattr -R -i '" + folder + "' '" + home + "' 2>/dev/null; rm -rf '" + folder + "' '" + home + "'");
    std::string command = "mkdir -p '" + folder + "' && cp '" QUORB_GAME_BINARY "' '" + folder + "quorbilatrixon'";
    if (with_data)
        command += " && cp -r '" QUORB_TEST_DATA_DIR "' '" + folder + "Data'";
    command += " && chmod -R a+rX '" + folder + "' && mkdir -p '" + home + "'";
    if (shell(command) != 0)
        fprintf(stderr, "game_folder: could not make %s\n", folder.c_str());
    return folder;
}

std::string data_path(const std::string &folder, const std::string &relative) { return folder + "Data/" + relative; }

static std::string file_text(const std::string &path)
{
    std::vector<unsigned char> bytes = read_all(path);
    return std::string(bytes.begin(), bytes.end());
}

// Output files sit beside the case's folder, so they are no part of what the case left.
static std::string output_file(const std::string &folder, const char *suffix)
{
    return folder.substr(0, folder.size() - 1) + suffix;
}

std::string player_home(const std::string &folder) { return output_file(folder, "-home/"); }

// The player's home and data home point into the case's scratch space, never at the real ones.
static std::string home_settings(const std::string &folder)
{
    std::string home = player_home(folder);
    mkdir(home.c_str(), 0755);
    return "HOME='" + home + "' XDG_DATA_HOME='" + home + "data' ";
}

static GameRun finish(const std::string &folder)
{
    GameRun run;
    std::string status = file_text(output_file(folder, ".status"));
    int code = atoi(status.c_str());
    run.status = code > 128 ? -1000 - (code - 128) : code;
    run.err = file_text(output_file(folder, ".stderr"));
    run.driver_ok = file_text(output_file(folder, ".driver")) == "0\n";
    return run;
}

GameRun run_headless(const std::string &folder)
{
    std::string command = "cd '" + folder + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + home_settings(folder) +
                          " ./quorbilatrixon 2>'" +
                          output_file(folder, ".stderr") + "' >/dev/null </dev/null; echo $? >'" +
                          output_file(folder, ".status") + "'; echo 0 >'" + output_file(folder, ".driver") + "'";
    shell(command);
    return finish(folder);
}

GameRun run_driven(const std::string &folder, const std::string &driver_commands, const std::string &prefix)
{
    // ASan's check that it is loaded first would refuse the preloaded clock.
    std::string command =
        "cd '" + folder + "' && { "
        "SDL_AUDIODRIVER=dummy LD_PRELOAD='" FIXED_CALENDAR_LIB "' " + home_settings(folder) +
        "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" " +
        prefix + " ./quorbilatrixon 2>'" + output_file(folder, ".stderr") + "' >/dev/null </dev/null & pid=$!; '" XDRIVE
        "' data '" QUORB_TEST_DATA_DIR "' evidence '" + output_file(folder, "-failed.png") + "' " + driver_commands + " >'" + output_file(folder, ".xdrive") + "' 2>&1; echo $? >'" +
        output_file(folder, ".driver") + "'; for i in $(seq 1 " + std::to_string(GRACE_TENTHS) +
        "); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done; kill -9 $pid 2>/dev/null; wait $pid; echo $? >'" +
        output_file(folder, ".status") + "'; }";
    shell(command);
    GameRun run = finish(folder);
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
    std::vector<unsigned char> bytes = read_all(path.string());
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

std::vector<unsigned char> read_all(const std::string &path)
{
    std::vector<unsigned char> bytes;
    FILE *file = fopen(path.c_str(), "rb");
    if (!file)
        return bytes;
    unsigned char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    fclose(file);
    return bytes;
}

void write_all(const std::string &path, const std::vector<unsigned char> &bytes)
{
    FILE *file = fopen(path.c_str(), "wb");
    if (!file)
        return;
    if (!bytes.empty())
        fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

std::string chip_click(int col, int row)
{
    int x = BOARD_LEFT + CHIP_STEP_X * col + CHIP_WIDTH / 2;
    int y = BOARD_TOP + CHIP_STEP_Y * row + CHIP_HEIGHT / 2;
    return "click " + std::to_string(x) + " " + std::to_string(y);
}

// The game reads the pointer when it handles a press, so the pointer stays on the chip until
// the chip has turned.
std::string turn_chip(int col, int row)
{
    return chip_click(col, row) + " face " + std::to_string(col) + " " + std::to_string(row) + " " WAIT_BOUND;
}

int known_faces[8][4];

void deal_known_board(void)
{
    srand((unsigned)FIXED_SECOND);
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
