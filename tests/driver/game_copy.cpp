// game_copy.cpp -- a scratch copy of the game and its data, started as a player starts it
#include "driver.h"

#include <filesystem>

namespace fs = std::filesystem;

int make_scratch(const std::string &dir, const std::string &game, const std::string &data,
                 int under_wine)
{
    std::error_code e;
    fs::remove_all(dir, e);
    if (under_wine) {
        // The program, its DLLs and Data, as a player unpacks them.
        fs::copy(fs::path(game).parent_path(), dir, fs::copy_options::recursive, e);
        return !e;
    }
    fs::create_directories(dir, e);
    if (e)
        return 0;
    fs::copy_file(game, dir + "/quorbilatrixon", e);
    if (e)
        return 0;
    fs::permissions(dir + "/quorbilatrixon", fs::perms::owner_all, fs::perm_options::add, e);
    if (data.empty())
        return !e;
    fs::copy(data, dir + "/Data", fs::copy_options::recursive, e);
    if (e)
        return 0;
    // A writable table beside the program is the one the game keeps its results in.
    fs::permissions(dir + "/Data/scores.dat", fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::add, e);
    return !e;
}

pid_t start_game(const std::string &dir, const std::string &recording, int under_wine)
{
    Launch game;
    game.dir = dir;
    game.err = dir + "/stderr.txt";
    // Should the game ever look for a player's own table, it finds none outside the copy.
    game.env = {"XDG_DATA_HOME=" + dir + "/home-data", "SDL_VIDEO_X11_NODIRECTCOLOR=1"};
    // Windows' SDL picks its own video driver, and knows no x11.
    game.env.push_back(under_wine ? "SDL_VIDEODRIVER" : "SDL_VIDEODRIVER=x11");
    if (const char *setting = exact_picture_setting())
        game.env.push_back(setting);
    if (recording.empty()) {
        game.env.push_back("SDL_AUDIODRIVER=dummy");
    } else {
        game.env.push_back("SDL_AUDIODRIVER=disk");
        game.env.push_back("SDL_DISKAUDIOFILE=" + recording);
        game.env.push_back("SDL_DISKAUDIODELAY=46"); // ms per 2048-sample buffer: near real time
    }
    if (under_wine)
        game.args = {"wine", dir + "/quorbilatrixon.exe"};
    else
        game.args = {dir + "/quorbilatrixon"};
    return spawn(game);
}
