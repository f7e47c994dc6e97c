// measure_window.cpp -- the real game in a real X window on each SDL 1.2 runtime, against a bare
// reference program
//
//   measure_window --game GAME --shim FRAME_SHIM --calendar FIXED_CALENDAR
//       --reference REFERENCE_WINDOW --out RESULT_JSON [--compat-lib DIR] [--setups NAME,...] [--smoke]
//
// Run under tests/driver/with_xvfb.sh with XVFB_SCREEN=1980x500x16, a private X screen wide
// enough for three windows side by side. For each setup (a runtime, and for sdl12-compat some of
// its settings; window_setups.cpp) it starts the reference program and a scratch copy of the
// game side by side, both with the frame shim preloaded and the game with the fixed calendar, so
// that the deal is the robustness tests' known one; a setup with a baseline also runs the
// reference program under the baseline setup (window_pass.cpp has how they take turns).
// --compat-lib names the library folder of the sdl12-compat runtime (scripts/sdl12_compat.sh
// prints it); without it only the classic runtime is measured.
// --smoke is the quick check that ctest runs: a few short slices on the classic runtime, and
// exit status 1 unless every kind of frame was seen. The JSON goes to `python3 -m bench.report`.
#include "window.h"

#include <dirent.h>
#include <math.h>
#include <string.h>

#include <filesystem>

#include "game_run.h" // the known deal

namespace fs = std::filesystem;

struct Arguments {
    std::string game, shim, calendar, reference, out, compat_lib, setups;
    int smoke = 0;
};

static int usage(void)
{
    fprintf(stderr, "usage: measure_window --game GAME --shim FRAME_SHIM --calendar FIXED_CALENDAR "
                    "--reference REFERENCE_WINDOW --out RESULT_JSON [--compat-lib DIR] [--setups NAME,...] "
                    "[--smoke]\n");
    return 2;
}

static int read_arguments(int argc, char **argv, Arguments *a)
{
    const Flag flags[] = {
        {"--game", &a->game, 1, NULL},           {"--shim", &a->shim, 1, NULL},
        {"--calendar", &a->calendar, 1, NULL},   {"--reference", &a->reference, 1, NULL},
        {"--out", &a->out, 1, NULL},             {"--compat-lib", &a->compat_lib, 1, NULL},
        {"--setups", &a->setups, 0, NULL},       {"--smoke", NULL, 0, &a->smoke},
    };
    return read_flags(argc, argv, 1, flags, (int)(sizeof flags / sizeof flags[0])) && !a->game.empty() &&
           !a->shim.empty() && !a->calendar.empty() && !a->reference.empty() && !a->out.empty();
}

// The setups asked for, in the table's order; those on sdl12-compat only with its library.
static std::vector<const Setup *> chosen_setups(const Arguments *a)
{
    std::vector<const Setup *> chosen;
    std::string names = "," + (a->smoke ? std::string("classic") : a->setups) + ",";
    for (int i = 0; i < num_setups; i++) {
        const Setup *s = &setups[i];
        int named = a->smoke || !a->setups.empty() ? names.find("," + std::string(s->name) + ",") != std::string::npos : 1;
        if (named && (!s->compat || !a->compat_lib.empty()))
            chosen.push_back(s);
    }
    return chosen;
}

// The version in the name of sdl12-compat's library file: libSDL-1.2.so.1.2.60 gives 1.2.60.
static std::string compat_version(const std::string &folder)
{
    static const char prefix[] = "libSDL-1.2.so.";
    std::string longest;
    DIR *dir = folder.empty() ? NULL : opendir(folder.c_str());
    while (dir) {
        struct dirent *entry = readdir(dir);
        if (!entry)
            break;
        if (!strncmp(entry->d_name, prefix, strlen(prefix)) && strlen(entry->d_name) > longest.size())
            longest = entry->d_name;
    }
    if (dir)
        closedir(dir);
    return longest.empty() ? "" : longest.substr(strlen(prefix));
}

static void write_load(JsonOut *j, const char *key, const double load[3])
{
    json_key(j, key);
    json_begin_list(j);
    for (int i = 0; i < 3; i++)
        json_number(j, load[i]);
    json_end_list(j);
}

static void write_setup(JsonOut *j, const Pass *pass, double seconds)
{
    const Setup *s = pass->setup;
    json_begin_object(j);
    json_field(j, "name", std::string(s->name));
    json_field(j, "label", std::string(s->label));
    json_key(j, "env");
    json_begin_object(j);
    for (const char *setting : s->env)
        if (setting) {
            std::string name(setting, strchr(setting, '=') - setting);
            json_field(j, name.c_str(), std::string(strchr(setting, '=') + 1));
        }
    json_end_object(j);
    json_key(j, "plan");
    json_begin_object(j);
    json_field(j, "idle", pass->plan.idle);
    json_field(j, "mismatch", pass->plan.mismatch);
    json_field(j, "celebration", pass->plan.celebration);
    json_field(j, "slice", pass->plan.slice);
    json_end_object(j);
    json_field(j, "seconds", round(seconds * 10) / 10);
    write_pass_figures(j, pass);
    json_end_object(j);
}

static std::string shown(double value)
{
    char text[32];
    snprintf(text, sizeof text, "%.0f", value);
    return isnan(value) ? "-" : text;
}

static int write_result(const Arguments *a, const std::vector<Pass> &passes, const std::vector<double> &seconds,
                        const double load_start[3], const std::string &date)
{
    double load_end[3];
    load_average(load_end);
    std::error_code e;
    fs::create_directories(fs::path(a->out).parent_path(), e);
    JsonOut j;
    if (!json_open(&j, a->out))
        return 0;
    json_begin_object(&j);
    json_key(&j, "run");
    json_begin_object(&j);
    json_field(&j, "cpu", cpu_model());
    json_field(&j, "cores", cpu_count());
    json_field(&j, "date", date);
    write_load(&j, "load_avg_start", load_start);
    write_load(&j, "load_avg_end", load_end);
    json_end_object(&j);
    const char *screen = getenv("XVFB_SCREEN");
    json_field(&j, "screen", std::string(screen ? screen : ""));
    std::string version = compat_version(a->compat_lib);
    json_key(&j, "compat_version");
    if (version.empty())
        json_number(&j, NAN);
    else
        json_string(&j, version);
    json_key(&j, "smoke");
    json_bool(&j, a->smoke);
    json_key(&j, "setups");
    json_begin_list(&j);
    for (size_t i = 0; i < passes.size(); i++)
        write_setup(&j, &passes[i], seconds[i]);
    json_end_list(&j);
    json_end_object(&j);
    return json_close(&j);
}

// Every pass runs a scratch copy of the game, so that no run touches the build's data; the
// driver reads the window with that copy's pictures and fonts.
static int prepare(const Arguments *a, Tools *tools)
{
    tools->scratch = make_scratch_folder("quorb-window-");
    if (tools->scratch.empty())
        return 0;
    tools->game = copy_game(tools->scratch + "/game", a->game);
    if (tools->game.empty())
        return 0;
    tools->shim = a->shim;
    tools->calendar = a->calendar;
    tools->reference = a->reference;
    tools->compat_lib = a->compat_lib;
    deal_known_board();
    return 1;
}

int main(int argc, char **argv)
{
    Arguments a;
    if (!read_arguments(argc, argv, &a))
        return usage();
    end_children_on_signal("measure_window");
    if (!getenv("DISPLAY") || !display_connect()) {
        fprintf(stderr, "measure_window: no X display; run it under tests/driver/with_xvfb.sh\n");
        return 1;
    }
    double load_start[3];
    load_average(load_start);
    std::string date = local_time_stamp();
    Tools tools;
    if (!prepare(&a, &tools)) {
        fprintf(stderr, "measure_window: cannot copy the game and its data into a scratch folder\n");
        remove_folder(tools.scratch);
        return 1;
    }

    std::vector<Pass> passes;
    std::vector<double> seconds;
    for (const Setup *setup : chosen_setups(&a)) {
        passes.emplace_back();
        Pass *pass = &passes.back();
        pass->setup = setup;
        pass->plan = a.smoke ? SMOKE_PLAN
                             : !strcmp(setup->name, "classic") || !strcmp(setup->name, "compat") ? FULL_PLAN : SHORT_PLAN;
        double started = now_seconds();
        if (!run_pass(pass, &tools)) {
            remove_folder(tools.scratch);
            return 1;
        }
        seconds.push_back(now_seconds() - started);
        printf("%-24s play %s µs, reference %s µs, %.1f s\n", setup->name, shown(play_frame_us(pass)).c_str(),
               shown(reference_frame_us(pass)).c_str(), seconds.back());
        fflush(stdout);
    }
    remove_folder(tools.scratch);

    if (!write_result(&a, passes, seconds, load_start, date)) {
        fprintf(stderr, "measure_window: cannot write %s\n", a.out.c_str());
        return 1;
    }
    if (a.smoke) {
        std::string problems = passes.empty() ? "no setup measured" : smoke_check(&passes[0]);
        if (!problems.empty()) {
            printf("FAIL: %s\n", problems.c_str());
            return 1;
        }
        printf("window benchmark smoke: ok\n");
    }
    return 0;
}
