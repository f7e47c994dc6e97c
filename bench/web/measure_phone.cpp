// measure_phone.cpp -- the web page on an emulated phone on its side, at no CPU slowdown and at
// four times, beside the native game
//
// On the menu, in an idle round and in a celebration: frames presented and shown a second, the
// main thread's busy share and its busy time per presented frame; and the time to the menu. The
// native game's frames a second and CPU per frame in the same three states come from a step of
// their own, run first on a 16-bit X screen (phone_native.cpp):
//
//   measure_phone native --game GAME --shim FRAME_SHIM --update-shim UPDATE_SHIM
//       --calendar FIXED_CALENDAR --out NATIVE_JSON
//   measure_phone --site SITE --data DATA --native NATIVE_JSON --out JSON
//
// The first runs under tests/driver/with_xvfb.sh; scripts/bench_web.sh runs both, one right
// after the other. SITE is the site scripts/web.sh writes, DATA the game's data folder (the
// driver reads the game's pictures from it to know the menu and the board). The browser runs
// headless on its DevTools pipe, so the page's part needs no X screen. Each slowdown gets a tab
// of its own that loads the page afresh, the cache and the service worker bypassed, so that both
// loads cost the same work. The second JSON, the native figures with the page's, goes to
// `python3 -m bench.report --phone`, which fills in the phone part of docs/performance.md.
#include "phone.h"

#include <math.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

#define FIRST_FRAME_BOUND 120 // at four times slower the runtime compiles for a long while

static const int RATES[] = {1, 4};

// A large phone held sideways, as the phone tests emulate it.
static const int PHONE_W = 915, PHONE_H = 412;
static const double PHONE_RATIO = 2.625;
static const char PHONE_AGENT[] = "Mozilla/5.0 (Linux; Android 14; Pixel 8 Pro) AppleWebKit/537.36 "
                                  "(KHTML, like Gecko) Chrome/126.0.0.0 Mobile Safari/537.36";

// Installed before the page's own scripts: what is put on the page's canvas (the frames the
// game presents: src/platform/web_video.cpp puts them there with putImageData; builds on
// emscripten's SDL port copied them with drawImage), the display's frames, and when the first
// frame came.
static const char PROBE[] = R"((() => {
  const seen = window.phoneBench = { frames: 0, shown: 0, first: 0 };
  const proto = CanvasRenderingContext2D.prototype;
  for (const name of ['putImageData', 'drawImage']) {
    const original = proto[name];
    proto[name] = function () {
      if (this.canvas.id === 'canvas') {
        seen.frames++;
        if (!seen.first)
          seen.first = performance.now();
      }
      return original.apply(this, arguments);
    };
  }
  const shown = () => { seen.shown++; requestAnimationFrame(shown); };
  requestAnimationFrame(shown);
})())";

static int fail(const char *message, const std::string &detail = "")
{
    fprintf(stderr, "measure_phone: %s%s\n", message, detail.c_str());
    return 0;
}

static int call(const std::string &page, const char *method, const std::string &params)
{
    std::string result;
    if (devtools_call(page, method, params, &result))
        return 1;
    return fail(method, ": " + result);
}

// The probe's counts and the page's clock: frames, display frames, first frame, now (ms).
static int probe_now(const std::string &page, double v[4])
{
    std::string value;
    if (!devtools_evaluate(page, "(() => { const s = window.phoneBench; return [s.frames, s.shown, s.first, performance.now()]; })()",
                           &value))
        return 0;
    std::vector<std::string> items = json_items(value);
    if (items.size() != 4)
        return 0;
    for (int i = 0; i < 4; i++)
        v[i] = json_number(items[(size_t)i]);
    return 1;
}

// The browser's metrics of the page's main thread: its tasks' time and its clock, in seconds.
static int metrics_now(const std::string &page, double *task, double *stamp)
{
    std::string result;
    if (!devtools_call(page, "Performance.getMetrics", "", &result))
        return fail("Performance.getMetrics: ", result);
    int found = 0;
    for (const std::string &m : json_items(json_member(result, "metrics"))) {
        std::string name = json_string_value(json_member(m, "name"));
        if (name == "TaskDuration")
            *task = json_number(json_member(m, "value")), found |= 1;
        else if (name == "Timestamp")
            *stamp = json_number(json_member(m, "value")), found |= 2;
    }
    return found == 3 ? 1 : fail("no TaskDuration or Timestamp in the page's metrics");
}

// One state held for `hold` seconds: its figures as a JSON object under its name. The busy time
// per presented frame is what the native game's CPU per frame is set against.
static int measure_state(const std::string &page, const char *name, double hold, JsonOut *j)
{
    double p0[4], p1[4], task0 = 0, stamp0 = 0, task1 = 0, stamp1 = 0;
    if (!probe_now(page, p0) || !metrics_now(page, &task0, &stamp0))
        return fail("cannot read the page at the start of ", name);
    pause_seconds(hold);
    if (!probe_now(page, p1) || !metrics_now(page, &task1, &stamp1))
        return fail("cannot read the page at the end of ", name);
    double seconds = (p1[3] - p0[3]) / 1000;
    if (seconds <= 0 || stamp1 <= stamp0)
        return fail("no time passed in ", name);
    json_key(j, name);
    json_begin_object(j);
    json_field(j, "fps", (p1[0] - p0[0]) / seconds);
    json_field(j, "display_fps", (p1[1] - p0[1]) / seconds);
    json_field(j, "busy", (task1 - task0) / (stamp1 - stamp0));
    json_field(j, "cpu_ms_per_frame", p1[0] > p0[0] ? 1000 * (task1 - task0) / (p1[0] - p0[0]) : NAN);
    json_end_object(j);
    return 1;
}

static int menu_up(void) { return look() && sees_menu(&sight.frame, &sight.art) != 0; }

static int board_up(void) { return look() && sees_board_face_down(&sight.frame, &sight.art); }

// What the measurer knows of the board: the faces it has seen, the chips already paired.
struct Memory {
    Face face[NUM_CHIPS];
    int seen[NUM_CHIPS], paired[NUM_CHIPS];
};

// Two chips face down whose faces were seen to be the same, the skip-th such pair; 0 when none.
static int known_pair(const Memory *m, int skip, int *a, int *b)
{
    for (int i = 0; i < NUM_CHIPS; i++)
        for (int k = i + 1; k < NUM_CHIPS; k++)
            if (m->seen[i] && m->seen[k] && !m->paired[i] && !m->paired[k] &&
                same_face(&m->face[i], &m->face[k]) && skip-- == 0) {
                *a = i, *b = k;
                return 1;
            }
    return 0;
}

static int turn(int a, int b)
{
    return click_turn(a % BOARD_COLS, a / BOARD_COLS, b % BOARD_COLS, b / BOARD_COLS, SCREEN_WAIT);
}

// Two unknown chips turned and their faces remembered; a pair waited out to its score, a miss
// until both are back. *pair tells which it was.
static int turn_unknown(Memory *m, int *pair)
{
    int a = -1, b = -1;
    for (int i = 0; i < NUM_CHIPS && b < 0; i++)
        if (!m->seen[i] && !m->paired[i])
            (a < 0 ? a : b) = i;
    if (b < 0)
        return fail("the board ran out of unknown chips");
    int before = score_shown();
    if (!turn(a, b))
        return fail("a chip did not turn");
    // click_turn saw the first face steady in the latest picture.
    read_face(&sight.frame, a, &m->face[a]);
    m->seen[a] = 1;
    int watch = 0, col = b % BOARD_COLS, row = b / BOARD_COLS;
    // A miss shows the second face for a second only; a slow look may find the first chip back
    // already, and then the second stays unknown.
    if (!wait_until([&] {
            if (!look())
                return 0;
            if (chip_face_steady(col, row, &watch)) {
                read_face(&sight.frame, b, &m->face[b]);
                m->seen[b] = 1;
                return 1;
            }
            return chip_shows_back(&sight.frame, &sight.art.sheet, a);
        }, SCREEN_WAIT))
        return fail("the second chip never showed");
    *pair = m->seen[b] && same_face(&m->face[a], &m->face[b]);
    if (*pair) {
        m->paired[a] = m->paired[b] = 1;
        return wait_score_moved(before, 4 * SCREEN_WAIT) ? 1 : fail("a pair's score never showed");
    }
    return wait_miss_over(col, row, a % BOARD_COLS, a / BOARD_COLS, SCREEN_WAIT) ? 1
                                                                              : fail("a miss never turned back");
}

// A celebration begun: faces learnt two unknown chips at a time until two pairs are known, then
// one pair and at once the other, the second of a streak. Returns once its last chip is tapped.
static int start_celebration(void)
{
    Memory m = {};
    int streak = 0; // the last turn was a pair: the next pair celebrates
    for (int turns = 0; turns < NUM_CHIPS; turns++) {
        int a, b;
        if (streak && known_pair(&m, 0, &a, &b))
            return turn(a, b) ? 1 : fail("a chip did not turn");
        if (known_pair(&m, 1, &a, &b)) {
            known_pair(&m, 0, &a, &b);
            int before = score_shown();
            if (!turn(a, b) || !wait_score_moved(before, 4 * SCREEN_WAIT))
                return fail("a known pair did not score");
            m.paired[a] = m.paired[b] = 1;
            streak = 1;
            continue;
        }
        if (!turn_unknown(&m, &streak))
            return 0;
    }
    return fail("no two pairs learnt on the board");
}

static int celebration_up(void) { return look() && sees_celebration(&sight.frame, &sight.art); }

// A tab as the phone, slowed down by rate, the page loaded afresh in it.
static std::string open_phone(const std::string &address, int rate)
{
    std::string page = devtools_open_page("about:blank");
    if (page.empty()) {
        fail("no tab for the phone");
        return "";
    }
    char metrics[320], throttle[64];
    snprintf(metrics, sizeof metrics,
             "{\"width\":%d,\"height\":%d,\"deviceScaleFactor\":%g,\"mobile\":true,"
             "\"screenWidth\":%d,\"screenHeight\":%d,"
             "\"screenOrientation\":{\"type\":\"landscapePrimary\",\"angle\":90}}",
             PHONE_W, PHONE_H, PHONE_RATIO, PHONE_W, PHONE_H);
    snprintf(throttle, sizeof throttle, "{\"rate\":%d}", rate);
    int mark = devtools_event_count();
    if (!call(page, "Emulation.setDeviceMetricsOverride", metrics) ||
        !call(page, "Emulation.setTouchEmulationEnabled", "{\"enabled\":true,\"maxTouchPoints\":5}") ||
        !call(page, "Emulation.setUserAgentOverride",
              "{\"userAgent\":" + json_quote(PHONE_AGENT) + ",\"platform\":\"Linux armv8l\"}") ||
        !call(page, "Emulation.setFocusEmulationEnabled", "{\"enabled\":true}") ||
        !call(page, "Network.setCacheDisabled", "{\"cacheDisabled\":true}") ||
        !call(page, "Network.setBypassServiceWorker", "{\"bypass\":true}") ||
        !call(page, "Performance.enable", "") ||
        !call(page, "Emulation.setCPUThrottlingRate", throttle) ||
        !call(page, "Page.addScriptToEvaluateOnNewDocument", "{\"source\":" + json_quote(PROBE) + "}") ||
        !call(page, "Page.navigate", "{\"url\":" + json_quote(address) + "}"))
        return "";
    if (devtools_wait_event(page, "Page.loadEventFired", mark, FIRST_FRAME_BOUND) < 0) {
        fail("the page did not load on the phone");
        return "";
    }
    return page;
}

// The menu, an idle round and a celebration at one slowdown.
static int measure_rate(const std::string &address, int rate, JsonOut *j)
{
    std::string page = open_phone(address, rate);
    if (page.empty())
        return 0;
    view_on_page(page);
    double p[4] = {0, 0, 0, 0};
    int ok = wait_until([&] { return probe_now(page, p) && p[2] > 0; }, FIRST_FRAME_BOUND);
    if (!ok)
        fail("no first frame on the phone");
    if (ok && !wait_until(menu_up, FIRST_FRAME_BOUND))
        ok = fail("no menu on the phone");
    json_begin_object(j);
    json_field(j, "rate", rate);
    json_field(j, "first_frame_ms", p[2]);
    ok = ok && measure_state(page, "menu", STATE_SECONDS, j);
    if (ok) {
        int x, y;
        menu_item_point(ITEM_PLAY, &x, &y);
        if (!devtools_view_touch(page, x, y, 1) || !devtools_view_touch(page, x, y, 0) ||
            !wait_until(board_up, SCREEN_WAIT))
            ok = fail("a tap on PLAY showed no board");
    }
    ok = ok && measure_state(page, "round", STATE_SECONDS, j);
    // The window opens as the last chip is tapped and must close inside the celebration's three
    // seconds: a look after it that finds the celebration gone spoils the figures.
    ok = ok && start_celebration() && measure_state(page, "celebration", CELEBRATION_SECONDS, j);
    if (ok && !celebration_up())
        ok = fail("the celebration was over before its figures were");
    json_end_object(j);
    view_on_page("");
    devtools_close_page(page);
    return ok;
}

static int run(const std::string &site, const std::string &native, const std::string &work, JsonOut *j)
{
    Launch server = page_server(site);
    server.out = work + "/server.out";
    server.err = work + "/server.log";
    pid_t served = spawn(server);
    remember_child(served);
    int port = 0;
    wait_until([&] { return (port = served_port(server.out)) > 0 || !process_running(served); }, SCREEN_WAIT);
    int ok = port > 0 ? 1 : fail("the page's server did not start");
    if (ok && !devtools_start(work + "/profile", work + "/browser.log"))
        ok = fail("Chromium did not start on its DevTools pipe");
    json_begin_object(j);
    json_key(j, "native");
    json_raw(j, native);
    json_key(j, "rates");
    json_begin_list(j);
    std::string address = "http://127.0.0.1:" + std::to_string(port) + "/";
    for (int rate : RATES)
        ok = ok && measure_rate(address, rate, j);
    json_end_list(j);
    json_run_facts(j);
    json_field(j, "state_seconds", STATE_SECONDS);
    json_field(j, "celebration_seconds", CELEBRATION_SECONDS);
    json_end_object(j);
    if (!ok)
        fail("see ", work + "/browser.log");
    devtools_stop();
    stop_process(served);
    forget_child(served);
    return ok;
}

// The native part: its figures alone, for the page's part to carry.
static int run_native(const std::string &game, const std::string &shim, const std::string &update_shim,
                      const std::string &calendar, const std::string &work, JsonOut *j)
{
    if (!display_connect())
        return fail("no X display; run the native part under tests/driver/with_xvfb.sh");
    json_begin_object(j);
    int ok = measure_native_states(game, shim, update_shim, calendar, work, j);
    const char *screen = getenv("XVFB_SCREEN");
    json_field(j, "screen", std::string(screen ? screen : ""));
    json_end_object(j);
    return ok;
}

int main(int argc, char **argv)
{
    std::string site, data, native, game, shim, update_shim, calendar, out;
    const Flag flags[] = {{"--site", &site, 1, NULL},   {"--data", &data, 1, NULL},
                          {"--native", &native, 1, NULL}, {"--game", &game, 1, NULL},
                          {"--shim", &shim, 1, NULL},   {"--update-shim", &update_shim, 1, NULL},
                          {"--calendar", &calendar, 1, NULL}, {"--out", &out, 1, NULL}};
    int native_part = argc > 1 && std::string(argv[1]) == "native";
    int usable = read_flags(argc, argv, 1 + native_part, flags, (int)(sizeof flags / sizeof flags[0])) &&
                 !out.empty() &&
                 (native_part ? !game.empty() && !shim.empty() && !update_shim.empty() && !calendar.empty()
                              : !site.empty() && !data.empty() && !native.empty());
    if (!usable) {
        fprintf(stderr, "usage: measure_phone native --game GAME --shim FRAME_SHIM --update-shim UPDATE_SHIM "
                        "--calendar FIXED_CALENDAR --out NATIVE_JSON\n"
                        "       measure_phone --site SITE --data DATA --native NATIVE_JSON --out JSON\n");
        return 2;
    }
    end_children_on_signal("measure_phone");
    std::string native_figures;
    if (!native_part) {
        native_figures = file_text(native);
        if (native_figures.empty()) {
            fprintf(stderr, "measure_phone: no native figures in %s\n", native.c_str());
            return 1;
        }
        if (!sight_load(data)) {
            fprintf(stderr, "measure_phone: cannot read the game's pictures in %s\n", data.c_str());
            return 1;
        }
    }
    std::string work = make_scratch_folder("quorb-phone-");
    JsonOut j;
    int ok = !work.empty() && json_open(&j, out);
    if (ok) {
        ok = native_part ? run_native(game, shim, update_shim, calendar, work, &j) : run(site, native_figures, work, &j);
        ok = json_close(&j) && ok;
    }
    if (ok)
        remove_folder(work);
    else
        fprintf(stderr, "measure_phone: no figures written to %s (the logs kept in %s)\n", out.c_str(),
                work.c_str());
    return ok ? 0 : 1;
}
