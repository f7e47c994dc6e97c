// measure_web.cpp -- the game's idle round in Chromium beside the native game, one right after
// the other: frames per second and CPU per frame (the whole process; for the browser all of its
// processes), the page's weight gzipped and the time from loading the page to its first frame
//
//   measure_web native --game GAME --shim FRAME_SHIM --out NATIVE_JSON
//   measure_web browser --game GAME --site SITE --native NATIVE_JSON --out JSON
//
// Each runs under tests/driver/with_xvfb.sh (scripts/bench_web.sh runs both, the native game
// first): the native game on a 16-bit screen, the browser on a 24-bit one with no window
// manager, on a copy of the site that carries bench_probe.js. The driver finds the page's game
// on the screen by the Linux program's menu, which GAME shows first on the same screen, and
// takes the page into a round as it takes the window. The second JSON, the native game's figures
// with the browser's, goes to `python3 -m bench.report --web`, which fills in the web part of
// docs/performance.md.
#include "measure.h"

#include <math.h>
#include <signal.h>
#include <string.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

#define IDLE_SECONDS 10
#define FIRST_FRAME_BOUND 120 // the page's runtime compiles and its data loads first
#define PROBE_LOG_BOUND 10    // the probe logs the frames once a second

struct Arguments {
    std::string part, game, shim, site, native, out;
};

static int fail(const char *message, const std::string &detail = "")
{
    fprintf(stderr, "measure_web: %s%s\n", message, detail.c_str());
    return 0;
}

// ---- the native game

// PLAY, then an idle round on the 16-bit X screen of DISPLAY, on the first runtime.
static int measure_native(const Arguments *a, const std::string &work, JsonOut *j)
{
    std::string copy = copy_game(work + "/game", a->game);
    if (copy.empty())
        return fail("cannot copy the game and its data");
    Launch launch;
    launch.args = {copy};
    launch.env = {"LD_PRELOAD=" + a->shim, "SDL_AUDIODRIVER=dummy"};
    launch.err = "-";
    Shimmed game;
    if (!shimmed_start(&game, launch, work + "/game.frames"))
        return fail("cannot start the game");
    int ok = start_round(SCREEN_WAIT) &&
             wait_until([&] { return last_mode(&game) == FRAME_PLAY; }, SCREEN_WAIT);
    uint64_t f0 = frame_count(&game);
    long long c0 = process_cpu_ticks(game.pid);
    double t0 = now_seconds();
    if (ok)
        pause_seconds(IDLE_SECONDS);
    uint64_t f1 = frame_count(&game);
    long long c1 = process_cpu_ticks(game.pid);
    double t1 = now_seconds();
    shimmed_kill(&game);
    if (!ok)
        return fail("the game did not start a round");
    if (f1 <= f0)
        return fail("the game drew no frames in its round");
    json_field(j, "fps", (double)(f1 - f0) / (t1 - t0));
    json_field(j, "cpu_ms_per_frame", 1000.0 * (double)(c1 - c0) / ticks_per_second() / (double)(f1 - f0));
    return 1;
}

// ---- the page in the browser

// The one or two numbers after the last mark in the log: "bench: frames 12 at 3456" gives 12
// and 3456, "bench: first frame at 94 ms" 94; how many it read.
static int last_logged(const std::string &log_path, const char *marker, double *a, double *b)
{
    std::string log = file_text(log_path);
    size_t at = log.rfind(marker);
    if (at == std::string::npos)
        return 0;
    std::string format = std::string(marker) + "%lf%*[ at,]%lf";
    return sscanf(log.c_str() + at, format.c_str(), a, b);
}

static int lines_logged(const std::string &log_path, const char *marker)
{
    std::string log = file_text(log_path);
    int n = 0;
    for (size_t at = log.find(marker); at != std::string::npos; at = log.find(marker, at + 1))
        n++;
    return n;
}

// The probe's next count of frames, and the browser's CPU time right then.
static int frames_now(const std::string &log_path, const std::vector<pid_t> &pids, double *frames, double *ms,
                      double *cpu_seconds)
{
    int before = lines_logged(log_path, "bench: frames ");
    if (!wait_until([&] { return lines_logged(log_path, "bench: frames ") > before; }, PROBE_LOG_BOUND))
        return 0;
    long long ticks = 0;
    for (pid_t pid : pids)
        ticks += std::max(process_cpu_ticks(pid), 0LL);
    *cpu_seconds = (double)ticks / ticks_per_second();
    return last_logged(log_path, "bench: frames ", frames, ms) == 2;
}

// A copy of the site whose page loads the probe before its own script.
static int site_with_probe(const std::string &site, const std::string &copy)
{
    std::error_code e;
    fs::copy(site, copy, fs::copy_options::recursive, e);
    if (e)
        return fail("cannot copy the site ", site);
    std::string page = file_text(copy + "/index.html");
    const std::string script = "<script src=\"page.js\">";
    size_t at = page.find(script);
    if (at == std::string::npos)
        return fail("no page.js in the page");
    page.insert(at, "<script src=\"bench_probe.js\"></script>\n");
    FILE *f = fopen((copy + "/index.html").c_str(), "wb");
    if (!f || fwrite(page.data(), 1, page.size(), f) != page.size() || fclose(f) != 0)
        return fail("cannot write the page");
    fs::copy_file(QUORB_BENCH_PROBE, copy + "/bench_probe.js", e);
    return e ? fail("cannot copy the probe") : 1;
}

struct Served {
    pid_t server = -1, browser = -1;
};

static void stop_serving(Served *s)
{
    if (s->browser > 0) {
        signal_process(s->browser, SIGTERM); // the browser closed as a player closes it
        int status;
        if (!wait_exit(s->browser, SCREEN_WAIT, &status))
            stop_process(s->browser);
        forget_child(s->browser);
    }
    if (s->server > 0) {
        stop_process(s->server);
        forget_child(s->server);
    }
}

static int open_page(const std::string &work, Served *s)
{
    Launch server = page_server(work + "/site");
    server.out = work + "/server.log";
    server.err = "-";
    s->server = spawn(server);
    remember_child(s->server);
    if (s->server <= 0 || !wait_until([&] { return served_port(server.out) > 0; }, SCREEN_WAIT))
        return fail("the page's server did not start");
    Launch browser = browser_launch("http://127.0.0.1:" + std::to_string(served_port(server.out)) + "/",
                                    work + "/profile");
    browser.out = "-";
    browser.err = work + "/browser.log";
    s->browser = spawn(browser);
    remember_child(s->browser);
    return s->browser > 0 ? 1 : fail("cannot start chromium");
}

// The Linux program's menu, as the page on this screen must show it: the picture that finds the
// game on the screen wherever the browser lays the page out.
static int linux_menu(const Arguments *a, const std::string &work, Frame *menu)
{
    std::string dir = work + "/game";
    if (copy_game(dir, a->game).empty())
        return fail("cannot copy the game and its data");
    view_top_bits(); // as view_page reads the page
    pid_t game = start_game(dir, "", 0);
    remember_child(game);
    int shown = game > 0 && wait_until([] { return look() && sees_menu(&sight.frame, &sight.art); }, SCREEN_WAIT);
    *menu = sight.frame;
    stop_process(game);
    forget_child(game);
    if (!shown)
        return fail("the Linux program showed no menu");
    return view_wait_gone(SCREEN_WAIT) ? 1 : fail("the Linux program's window stayed");
}

static int measure_browser(const Arguments *a, const std::string &work, JsonOut *j)
{
    std::string log = work + "/browser.log", profile = work + "/profile";
    static Frame menu;
    double first = 0, unused;
    int x = 0, y = 0;
    if (!site_with_probe(a->site, work + "/site") || !linux_menu(a, work, &menu))
        return 0;
    Served served;
    int ok = open_page(work, &served);
    if (ok && !wait_until([&] { return last_logged(log, "bench: first frame at ", &first, &unused) >= 1; },
                          FIRST_FRAME_BOUND))
        ok = fail("no first frame within 120 s; see ", log);
    if (ok && !wait_until([&] { return screen_find(menu, &x, &y); }, SCREEN_WAIT))
        ok = fail("the Linux program's menu is nowhere on the screen; see ", log);
    double f0 = 0, ms0 = 0, c0 = 0, f1 = 0, ms1 = 0, c1 = 0;
    if (ok) {
        view_page(PAGE_CAPTION, x, y);
        if (!start_round(SCREEN_WAIT))
            ok = fail("the page did not start a round");
    }
    if (ok) {
        std::vector<pid_t> pids = processes_with_argument(profile);
        ok = frames_now(log, pids, &f0, &ms0, &c0);
        if (ok)
            pause_seconds(IDLE_SECONDS);
        ok = ok && frames_now(log, pids, &f1, &ms1, &c1);
        // The screen at the end, to see that the round was on.
        ScreenShot screen;
        if (screen_grab(&screen))
            save_shot_png(&screen, fs::path(a->out).replace_extension("").string() + "-browser.png");
        if (!ok || f1 <= f0)
            ok = fail("the page presented no frames in its round; see ", log);
    }
    stop_serving(&served);
    if (!ok)
        return 0;
    json_key(j, "browser");
    json_begin_object(j);
    json_field(j, "fps", (f1 - f0) / ((ms1 - ms0) / 1000));
    json_field(j, "cpu_ms_per_frame", 1000 * (c1 - c0) / (f1 - f0));
    json_field(j, "first_frame_ms", first);
    json_end_object(j);
    return 1;
}

// ---- the page's weight

static long gzipped_size(const std::string &bytes)
{
    z_stream z = {};
    // As gzip -9 writes it: window bits 31 put the gzip header and trailer around the stream.
    if (deflateInit2(&z, 9, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return -1;
    std::vector<unsigned char> out(deflateBound(&z, bytes.size()) + 64);
    z.next_in = (Bytef *)bytes.data();
    z.avail_in = (uInt)bytes.size();
    z.next_out = out.data();
    z.avail_out = (uInt)out.size();
    int done = deflate(&z, Z_FINISH) == Z_STREAM_END;
    long size = (long)z.total_out;
    deflateEnd(&z);
    return done ? size : -1;
}

// What a host serves of the site, file by file: the licences and the README only sit beside it.
static void write_weight(JsonOut *j, const std::string &site)
{
    std::vector<std::string> files;
    std::error_code e;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(site, e)) {
        std::string path = entry.path().string();
        std::string relative = fs::relative(entry.path(), site).string();
        if (!entry.is_regular_file() || relative[0] == '.' || relative.find("/.") != std::string::npos ||
            path.find("/licences/") != std::string::npos ||
            (path.size() >= 9 && path.compare(path.size() - 9, 9, "README.md") == 0))
            continue;
        files.push_back(relative);
    }
    std::sort(files.begin(), files.end());
    json_key(j, "weight");
    json_begin_object(j);
    for (const std::string &name : files) {
        std::string bytes = file_text(site + "/" + name);
        json_key(j, name.c_str());
        json_begin_object(j);
        json_field(j, "bytes", (double)bytes.size());
        json_field(j, "gzipped", (double)gzipped_size(bytes));
        json_end_object(j);
    }
    json_end_object(j);
}

// ---- the two parts

static int read_arguments(int argc, char **argv, Arguments *a)
{
    const Flag flags[] = {
        {"--game", &a->game, 1, NULL},     {"--shim", &a->shim, 1, NULL}, {"--site", &a->site, 1, NULL},
        {"--native", &a->native, 1, NULL}, {"--out", &a->out, 1, NULL},
    };
    if (argc < 2 || !read_flags(argc, argv, 2, flags, (int)(sizeof flags / sizeof flags[0])) || a->out.empty())
        return 0;
    a->part = argv[1];
    if (a->part == "native")
        return !a->game.empty() && !a->shim.empty();
    return a->part == "browser" && !a->game.empty() && !a->site.empty() && !a->native.empty();
}

static int run(const Arguments *a, const std::string &work, JsonOut *j)
{
    json_begin_object(j);
    if (a->part == "native") {
        if (!measure_native(a, work, j))
            return 0;
    } else {
        std::string native = file_text(a->native);
        if (native.empty())
            return fail("no native figures in ", a->native);
        json_key(j, "native");
        json_raw(j, native);
        if (!measure_browser(a, work, j))
            return 0;
        write_weight(j, a->site);
        json_run_facts(j);
        json_field(j, "idle_seconds", IDLE_SECONDS);
    }
    json_end_object(j);
    return 1;
}

int main(int argc, char **argv)
{
    Arguments a;
    if (!read_arguments(argc, argv, &a)) {
        fprintf(stderr, "usage: measure_web native --game GAME --shim FRAME_SHIM --out NATIVE_JSON\n"
                        "       measure_web browser --game GAME --site SITE --native NATIVE_JSON --out JSON\n");
        return 2;
    }
    end_children_on_signal("measure_web");
    if (!display_connect()) {
        fprintf(stderr, "measure_web: no X display; run it under tests/driver/with_xvfb.sh\n");
        return 1;
    }
    std::string work = make_scratch_folder("quorb-web-");
    JsonOut j;
    int ok = !work.empty() && json_open(&j, a.out);
    if (ok) {
        ok = run(&a, work, &j);
        ok = json_close(&j) && ok;
    }
    remove_folder(work);
    if (!ok)
        fprintf(stderr, "measure_web: no figures written to %s\n", a.out.c_str());
    return ok ? 0 : 1;
}
