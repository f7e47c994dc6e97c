// web_app_check.cpp -- the web page as an installable app that plays offline, checked in Chromium
// through its DevTools protocol: the browser's installability check, the manifest's icons, the
// page started again with the server stopped, a new build's worker taking over its cache, and
// no error on any console on the way
//
// Usage: web_app_check SITE NEXT_SITE DATA_DIR OUTPUT_DIR
// SITE is the site as scripts/web.sh writes it; NEXT_SITE the same with page.css changed and its
// worker written again, as the next build would be; DATA_DIR the data folder the site's program
// holds, whose pictures the readers of the game's screens compare with. Both sites are served on
// 127.0.0.1 (a secure context, as https is), one after the other on one port; OUTPUT_DIR gets the
// browser's profile and logs, the servers' logs, every event heard (events.log) and the pictures
// icons.png, online.png and offline.png (a round started with the server stopped and the browser
// started again).
// Exit status 0 when every check passed; each failure is a line starting with FAIL.
#include "driver.h"

#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <set>

static std::string out_dir;
static const char INSECURE_HOST[] = "quorbilatrixon.test"; // a name of 127.0.0.1 for the browser alone
static double started;

static void note(const char *what) { printf("%6.1f s  %s\n", now_seconds() - started, what); }

static int console_errors(void);
static int errors_listed;
static void stop_serving(void);

// Whatever failed, the errors the consoles showed until then may say why.
[[noreturn]] static void fail(const std::string &what)
{
    printf("FAIL: %s\n", what.c_str());
    if (!errors_listed)
        console_errors();
    devtools_stop();
    stop_serving();
    exit(1);
}

// ---- the web server: Python's, serving a folder on 127.0.0.1

static pid_t server = -1;
static int server_runs;

// Serves folder on port (0: any free one) and returns the port; the requests are logged to
// OUTPUT_DIR/server-N.log.
static int serve(const std::string &folder, int port)
{
    server_runs++;
    std::string log = out_dir + "/server-" + std::to_string(server_runs) + ".log";
    std::string said = out_dir + "/server-" + std::to_string(server_runs) + ".out";
    Launch python;
    python.args = {"python3", "-u", "-m", "http.server", std::to_string(port), "--bind", "127.0.0.1",
                   "--directory", folder};
    python.out = said;
    python.err = log;
    remove(said.c_str()); // what an earlier run's server said is no answer
    server = spawn(python);
    // "Serving HTTP on 127.0.0.1 port N (http://127.0.0.1:N/) ..."
    int found = 0;
    wait_until([&] {
        std::string text = file_text(said);
        size_t at = text.find(" port ");
        if (at != std::string::npos && text.find('\n', at) != std::string::npos)
            found = atoi(text.c_str() + at + 6);
        return found > 0 || !process_running(server);
    }, SCREEN_WAIT);
    if (found <= 0)
        fail("the web server did not start; see " + log);
    return found;
}

static void stop_serving(void)
{
    if (server > 0)
        stop_process(server);
    server = -1;
}

// ---- what the page shows, through Runtime.evaluate

static std::string page;

static std::string evaluate(const std::string &expression)
{
    std::string value;
    if (!devtools_evaluate(page, expression, &value))
        fail("in the page, " + expression + ": " + value);
    return value;
}

// The game has started: the line under it that says it is loading is hidden, the canvas holds
// more than a black picture, the ended page is not shown.
static const char GAME_RUNNING[] = R"((() => {
  const canvas = document.getElementById('canvas');
  if (!document.getElementById('status').hidden || !document.getElementById('ended').hidden) return false;
  const copy = document.createElement('canvas');
  copy.width = canvas.width;
  copy.height = canvas.height;
  const context = copy.getContext('2d', { willReadFrequently: true });
  context.drawImage(canvas, 0, 0);
  const pixels = context.getImageData(0, 0, copy.width, copy.height).data;
  let lit = 0;
  for (let i = 0; i < pixels.length; i += 4 * 7) if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 96) lit++;
  return lit > 2000;
})())";

static void load_page(const char *how, const std::string &params)
{
    int mark = devtools_event_count();
    std::string result;
    if (!devtools_call(page, how, params, &result))
        fail(std::string(how) + ": " + result);
    if (devtools_wait_event(page, "Page.loadEventFired", mark) < 0)
        fail(std::string("no load event after ") + how);
    if (!wait_until([] { return evaluate(GAME_RUNNING) == "true"; }, DEVTOOLS_WAIT, 0.1))
        fail("the game did not start after " + std::string(how) + ": the status line says " +
             evaluate("JSON.stringify(document.getElementById('status').textContent)"));
}

static std::string cache_of(const std::string &site)
{
    std::string worker = file_text(site + "/service-worker.js");
    size_t at = worker.find("\nconst CACHE = '");
    size_t end = at == std::string::npos ? at : worker.find('\'', at + 16);
    if (end == std::string::npos)
        fail("no CACHE line in " + site + "/service-worker.js");
    return worker.substr(at + 16, end - at - 16);
}

// The caches the page's origin keeps, as "name name ..."; each name is the build's and then the
// folder's address.
static std::string caches(void) { return evaluate("caches.keys().then(names => names.join(' | '))"); }

// The length of page.css as the page fetches it now (from its worker, when one controls it).
static long fetched_css_length(void)
{
    return atol(evaluate("fetch('page.css').then(r => r.text()).then(t => t.length)").c_str());
}

// ---- the checks

// With the server stopped, PLAY chosen as a player does (pointed at until it lights up, the
// press held until the menu has gone) starts a round: the board, every chip face down; a wheel's
// step over a chip then turns it.
static void play_offline(const std::string &data_dir)
{
    GameArt art;
    if (!load_game_art(data_dir, &art))
        fail("cannot read the game's pictures in " + data_dir);
    Frame frame;
    auto sees = [&](int (*reader)(const Frame *, const GameArt *)) {
        return devtools_view_grab(page, &frame) ? reader(&frame, &art) : -1;
    };
    int x, y;
    menu_item_point(ITEM_PLAY, &x, &y);
    if (!devtools_view_point(page, x, y) ||
        !wait_until([&] { return sees(sees_menu) == ITEM_PLAY; }, DEVTOOLS_WAIT, 0.05))
        fail("PLAY did not light up under the pointer; the menu reads " + std::to_string(sees(sees_menu)));
    if (!devtools_view_button(page, x, y, 1))
        fail("no press on PLAY");
    int left = wait_until([&] { return sees(sees_menu) == 0; }, DEVTOOLS_WAIT, 0.05);
    devtools_view_button(page, x, y, 0);
    if (!left)
        fail("the menu did not answer the press on PLAY");
    if (!wait_until([&] { return sees(sees_board_face_down) == 1; }, DEVTOOLS_WAIT, 0.05))
        fail("no board after PLAY with the server stopped");
    // The round takes any press, a wheel's step included, as on the desktop: a chip turns.
    chip_point(0, 0, &x, &y);
    if (!devtools_view_point(page, x, y) || !devtools_view_wheel(page, x, y, 1) ||
        !wait_until([&] { return sees(sees_board_face_down) == 0; }, DEVTOOLS_WAIT, 0.05))
        fail("a wheel's step on the board turned no chip");
}

static void installable(void)
{
    std::string result;
    if (!devtools_call(page, "Page.getInstallabilityErrors", "", &result))
        fail("Page.getInstallabilityErrors: " + result);
    std::vector<std::string> errors = json_items(json_member(result, "installabilityErrors"));
    for (const std::string &e : errors)
        printf("FAIL: not installable: %s\n", e.c_str());
    if (!errors.empty())
        fail("Chromium finds the page not installable");
    if (!devtools_call(page, "Page.getAppManifest", "", &result))
        fail("Page.getAppManifest: " + result);
    if (!json_items(json_member(result, "errors")).empty())
        fail("the manifest has errors: " + json_member(result, "errors"));
    note("installable: Chromium reports no installability error, the manifest no error");
}

// Every icon of the manifest, and the page's apple-touch-icon, loaded as the browser loads them:
// their real sizes against the sizes they are listed with.
static const char ICON_SIZES[] = R"((async () => {
  const manifest = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
  const icons = manifest.icons.map(icon => ({ src: new URL(icon.src, document.baseURI).href,
    sizes: icon.sizes, purpose: icon.purpose }));
  const touch = document.querySelector('link[rel=apple-touch-icon]');
  icons.push({ src: touch.href, sizes: touch.sizes.value, purpose: 'apple-touch-icon' });
  const seen = [];
  for (const icon of icons) {
    const image = new Image();
    image.src = icon.src;
    await image.decode();
    const type = (await fetch(icon.src)).headers.get('content-type');
    seen.push(icon.purpose + ' ' + icon.sizes + ' ' + image.naturalWidth + 'x' + image.naturalHeight + ' ' + type);
  }
  return seen.join('\n');
})())";

// The icons side by side on a light and a dark ground, the maskable one also cut to a circle of
// its safe zone as a round launcher cuts it.
static const char SHOW_ICONS[] = R"((async () => {
  const box = document.createElement('div');
  box.id = 'icon-check';
  box.style.cssText = 'position:fixed;left:0;top:0;width:1280px;height:560px;z-index:9;display:flex;' +
    'flex-wrap:wrap;align-items:center;gap:16px;padding:16px;box-sizing:border-box;background:#ddd';
  const manifest = await (await fetch('manifest.json')).json();
  const sources = manifest.icons.map(icon => icon.src);
  sources.push(document.querySelector('link[rel=apple-touch-icon]').getAttribute('href'));
  const images = [];
  for (const ground of ['#ddd', '#111']) {
    for (const src of sources) {
      const image = document.createElement('img');
      image.src = src;
      image.style.cssText = 'width:' + (src.indexOf('512') >= 0 ? 256 : 'auto') + 'px;background:' + ground;
      box.appendChild(image);
      images.push(image);
    }
  }
  const cut = document.createElement('img');
  cut.src = manifest.icons.find(icon => icon.purpose === 'maskable').src;
  cut.style.cssText = 'width:256px;clip-path:circle(40%)';
  box.appendChild(cut);
  images.push(cut);
  document.body.appendChild(box);
  await Promise.all(images.map(image => image.decode()));
  return images.length;
})())";

static void icons(void)
{
    std::string seen = json_string_value(evaluate(ICON_SIZES));
    const char *want[] = {"any 192x192 192x192 image/png", "any 512x512 512x512 image/png",
                          "maskable 512x512 512x512 image/png",
                          "apple-touch-icon 180x180 180x180 image/png"};
    std::set<std::string> lines;
    size_t start = 0;
    while (start < seen.size()) {
        size_t end = seen.find('\n', start);
        if (end == std::string::npos)
            end = seen.size();
        lines.insert(seen.substr(start, end - start));
        start = end + 1;
    }
    for (const char *w : want)
        if (!lines.count(w))
            fail(std::string("no icon ") + w + " among those the page lists:\n" + seen);
    if (lines.size() != sizeof want / sizeof want[0])
        fail("the page lists other icons:\n" + seen);
    evaluate(SHOW_ICONS);
    std::string picture = out_dir + "/icons.png";
    if (!devtools_screenshot(page, "{\"x\":0,\"y\":0,\"width\":1280,\"height\":560,\"scale\":1}", picture))
        fail("no picture of the icons");
    evaluate("document.getElementById('icon-check').remove(), true");
    note("icons: 192, 512, the maskable 512 and the 180 touch icon load at their sizes (icons.png)");
}

// Until the page's registration has an active worker that is activated.
static void wait_worker_active(void)
{
    const char *state = "navigator.serviceWorker.getRegistration().then(r => String(r && r.active && r.active.state))";
    if (!wait_until([&] { return evaluate(state) == "\"activated\""; }, DEVTOOLS_WAIT, 0.1))
        fail("the service worker was not activated: " + evaluate(state));
}

// What the browser fetched for the page from a moment on: no request failed, and each was served
// by the worker when from_worker is set.
static void requests_since(int mark, int from_worker, const char *when)
{
    int responses = 0;
    for (int i = mark; i < devtools_event_count(); i++) {
        const DevtoolsEvent &e = devtools_event(i);
        if (e.session != page)
            continue;
        if (e.method == "Network.loadingFailed")
            fail(std::string("a request failed ") + when + ": " + e.params);
        if (e.method != "Network.responseReceived")
            continue;
        responses++;
        std::string url = json_string_value(json_path(e.params, "response.url"));
        if (from_worker && json_path(e.params, "response.fromServiceWorker") != "true")
            fail(std::string("not served by the worker ") + when + ": " + url);
        long status = (long)json_number(json_path(e.params, "response.status"));
        if (status != 200)
            fail(std::string("status ") + std::to_string(status) + " " + when + ": " + url);
    }
    if (responses < 5)
        fail(std::string("only ") + std::to_string(responses) + " responses " + when);
}

// Errors on any console the browser let us hear, the pages' and the workers', and whatever the
// browser reports the pages use that it deprecates. Every event heard
// goes to OUTPUT_DIR/events.log, one a line, cut short.
static int console_errors(void)
{
    FILE *log = fopen((out_dir + "/events.log").c_str(), "w");
    for (int i = 0; log && i < devtools_event_count(); i++) {
        const DevtoolsEvent &e = devtools_event(i);
        fprintf(log, "%s %s %.400s\n", e.session.empty() ? "browser" : e.session.c_str(),
                e.method.c_str(), e.params.c_str());
    }
    if (log)
        fclose(log);
    errors_listed = 1;
    int errors = 0;
    for (int i = 0; i < devtools_event_count(); i++) {
        const DevtoolsEvent &e = devtools_event(i);
        std::string what;
        if (e.method == "Runtime.exceptionThrown") {
            what = json_path(e.params, "exceptionDetails.exception.description");
            if (what.empty())
                what = json_path(e.params, "exceptionDetails.text");
        } else if (e.method == "Runtime.consoleAPICalled") {
            std::string type = json_string_value(json_member(e.params, "type"));
            if (type == "error" || type == "assert" || type == "warning") {
                std::vector<std::string> args = json_items(json_member(e.params, "args"));
                what = type + ":";
                for (const std::string &a : args)
                    what += " " + json_member(a, "value");
                if (type == "warning") {
                    printf("note: a console warning: %s\n", what.c_str());
                    what.clear();
                }
            }
        } else if (e.method == "Audits.issueAdded" &&
                   json_string_value(json_path(e.params, "issue.code")) == "DeprecationIssue") {
            // What the page uses that the browser will drop (an unload handler, for one).
            what = "deprecated: " +
                   json_string_value(json_path(e.params, "issue.details.deprecationIssueDetails.type"));
        } else if (e.method == "Log.entryAdded") {
            std::string level = json_string_value(json_path(e.params, "entry.level"));
            std::string text = json_string_value(json_path(e.params, "entry.text")) + " " +
                               json_string_value(json_path(e.params, "entry.url"));
            if (level == "error")
                what = "log: " + text;
            else if (level == "warning")
                printf("note: a log warning: %s\n", text.c_str());
        }
        if (!what.empty()) {
            printf("FAIL: on a console: %s\n", what.c_str());
            errors++;
        }
    }
    return errors;
}

int main(int argc, char **argv)
{
    if (argc != 5) {
        fprintf(stderr, "usage: web_app_check SITE NEXT_SITE DATA_DIR OUTPUT_DIR\n");
        return 2;
    }
    std::string site = argv[1], next_site = argv[2], data_dir = argv[3];
    out_dir = argv[4];
    started = now_seconds();
    std::string cache = cache_of(site), next_cache = cache_of(next_site);
    if (cache == next_cache)
        fail("the next build's worker names the same cache, " + cache);
    long css = (long)file_text(site + "/page.css").size();
    long next_css = (long)file_text(next_site + "/page.css").size();

    int port = serve(site, 0);
    std::string address = "http://127.0.0.1:" + std::to_string(port) + "/";
    // The same server under a name that is not this machine's own: as a host on the network
    // is, it is no secure context.
    std::string insecure = "http://" + std::string(INSECURE_HOST) + ":" + std::to_string(port) + "/";
    std::string profile = out_dir + "/profile";
    std::vector<std::string> flags = {"--host-resolver-rules=MAP " + std::string(INSECURE_HOST) + " 127.0.0.1"};
    std::error_code ignored;
    std::filesystem::remove_all(profile, ignored);
    if (!devtools_start(profile, out_dir + "/browser.log", flags))
        fail("Chromium did not start on the DevTools pipe; see " + out_dir + "/browser.log");
    page = devtools_open_page("about:blank");
    if (page.empty())
        fail("no page to open the game in");
    note("Chromium listens on its DevTools pipe");

    // 0. Where no service worker can run, the page plays as it always has: nothing registered,
    //    nothing kept.
    int mark = devtools_event_count();
    load_page("Page.navigate", "{\"url\":" + json_quote(insecure) + "}");
    requests_since(mark, 0, "on an address that is no secure context");
    std::string kept = evaluate("[window.isSecureContext, 'serviceWorker' in navigator, typeof caches].join(' ')");
    if (kept != "\"false false undefined\"")
        fail("on an address that is no secure context the page has (secure, worker, caches) " + kept);
    for (int i = mark; i < devtools_event_count(); i++)
        if (devtools_event(i).method == "Network.requestWillBeSent" &&
            devtools_event(i).params.find("service-worker.js") != std::string::npos)
            fail("the page asked for its worker where none can run");
    note("no secure context: the game runs without a worker, as before");

    // 1. The first visit: the game from the network, the worker installed beside it.
    mark = devtools_event_count();
    load_page("Page.navigate", "{\"url\":" + json_quote(address) + "}");
    requests_since(mark, 0, "on the first visit");
    wait_worker_active();
    std::string names = caches();
    if (names != json_quote(cache + " " + address))
        fail("after the first visit the caches are " + names + ", not the build's one, " + cache);
    note("first visit: the game runs, the worker is active with the build's cache");

    // 2. Again, now under the worker: every file from its cache.
    mark = devtools_event_count();
    load_page("Page.reload", "");
    if (evaluate("navigator.serviceWorker.controller !== null") != "true")
        fail("the worker does not control the page after a reload");
    requests_since(mark, 1, "under the worker");
    note("reloaded: the worker controls the page and serves every file");
    installable();
    icons();
    devtools_screenshot(page, "", out_dir + "/online.png");

    // 3. The server stopped: the page starts again from the worker's cache alone.
    stop_serving();
    mark = devtools_event_count();
    load_page("Page.reload", "");
    requests_since(mark, 1, "with the server stopped");
    note("offline: the page reloaded with the server stopped, the game runs");
    // The browser closed and started again, as a player comes back to the game another day.
    devtools_stop();
    if (!devtools_start(profile, out_dir + "/browser-again.log", flags))
        fail("Chromium did not start again; see " + out_dir + "/browser-again.log");
    page = devtools_open_page("about:blank");
    if (page.empty())
        fail("no page to open the game in after the browser started again");
    mark = devtools_event_count();
    load_page("Page.navigate", "{\"url\":" + json_quote(address) + "}");
    requests_since(mark, 1, "with the server stopped and the browser started again");
    note("offline: the browser started again, the game runs from the worker's cache");
    play_offline(data_dir);
    if (!devtools_screenshot(page, "", out_dir + "/offline.png"))
        fail("no picture of the page offline");
    note("offline: PLAY starts a round, a wheel's step turns a chip (offline.png)");

    // 4. The next build on the same address. Its worker installs beside the one in control and
    //    waits: the open page goes on with its own build's files.
    serve(next_site, port);
    evaluate("navigator.serviceWorker.getRegistration().then(r => r.update()).then(() => true)");
    const char *waiting = "navigator.serviceWorker.getRegistration().then(r => String(r.waiting && r.waiting.state))";
    if (!wait_until([&] { return evaluate(waiting) == "\"installed\""; }, DEVTOOLS_WAIT, 0.1))
        fail("the next build's worker did not install: " + evaluate(waiting));
    names = caches();
    if (names.find(next_cache + " ") == std::string::npos || names.find(cache + " ") == std::string::npos)
        fail("with the next build installed and waiting, the caches are " + names);
    if (fetched_css_length() != css)
        fail("the open page fetched page.css of another build than its own");
    note("next build: its worker installed and waits; the open page keeps its own build's files");

    // 5. The page closed and opened again: the next build's worker takes over and deletes the
    //    old cache; the page is the next build's, whole.
    if (!devtools_close_page(page))
        fail("the page did not close");
    page = devtools_open_page("about:blank");
    if (page.empty())
        fail("no page to open the game in again");
    load_page("Page.navigate", "{\"url\":" + json_quote(address) + "}");
    wait_worker_active();
    std::string only_next = json_quote(next_cache + " " + address);
    if (!wait_until([&] { return caches() == only_next; }, DEVTOOLS_WAIT, 0.1))
        fail("after the next build took over the caches are " + caches() + ", not " + only_next);
    if (evaluate("navigator.serviceWorker.controller !== null") != "true")
        fail("no worker controls the page of the next build");
    if (fetched_css_length() != next_css)
        fail("the page of the next build fetched another page.css than the next build's");
    note("next build in control: its cache alone, the old one deleted");

    int errors = console_errors();
    stop_serving();
    devtools_stop();
    if (errors)
        fail(std::to_string(errors) + " errors on the consoles");
    note("no error on any console");
    printf("web app: ok\n");
    return 0;
}
