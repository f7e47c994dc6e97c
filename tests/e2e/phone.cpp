// phone.cpp -- the web page in Chromium as a phone or a tablet shows it: the site served on this
// machine, the browser headless on its DevTools pipe, each tab emulating a device's screen, its
// touch and its browser
#include "bot.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <filesystem>

// Wider than high, which is what phone_emulate takes for landscape; at 2.625 device pixels to a
// CSS pixel its 915 x 412 view is about 2402 x 1082 device pixels.
const PhoneScreen LANDSCAPE_PHONE = {"landscape_phone", 915, 412, 2.625, PHONE};

// The one web server of this process, set by phone_serve and cleared by phone_stop, so each
// phone_serve needs its phone_stop before the next.
static pid_t server;

// What a phone's and a tablet's Chromium say they are.
static const char PHONE_AGENT[] = "Mozilla/5.0 (Linux; Android 14; Pixel 8 Pro) AppleWebKit/537.36 "
                                  "(KHTML, like Gecko) Chrome/126.0.0.0 Mobile Safari/537.36";
// Unlike the phone's, this one lacks the word Mobile, by which a site can tell a tablet from a
// phone.
static const char TABLET_AGENT[] = "Mozilla/5.0 (Linux; Android 14; SM-X710) AppleWebKit/537.36 "
                                   "(KHTML, like Gecko) Chrome/126.0.0.0 Safari/537.36";

// Installed before the page's own scripts: the mouse events the document gets, counted in the
// capture phase before anything can stop them, and what reaches the name field.
static const char WATCH_PAGE[] = R"((() => {
  const seen = window.phoneSeen = { mouse: 0, field: [] };
  for (const type of ['mousemove', 'mousedown', 'mouseup', 'click', 'contextmenu'])
    window.addEventListener(type, () => seen.mouse++, true);
  document.addEventListener('DOMContentLoaded', () => {
    const field = document.getElementById('namefield');
    field.addEventListener('keydown', e => seen.field.push('keydown ' + e.keyCode), true);
    field.addEventListener('input', e => seen.field.push('input ' + e.inputType + ' ' + e.data), true);
  });
})())";

// Returns the site's address, or an empty string with a test failure recorded. A failure leaves
// running whatever had already started, so the caller has to call phone_stop then too.
std::string phone_serve(const std::string &site, const std::string &out_dir)
{
    std::error_code e;
    std::filesystem::create_directories(out_dir, e);
    Launch serving = page_server(site);
    serving.out = out_dir + "/server.out";
    serving.err = out_dir + "/server.log";
    // The port is read from this file, and one left by an earlier run would name a port that is no
    // longer served.
    remove(serving.out.c_str());
    server = spawn(serving);
    int port = 0;
    // Ends early when the server has exited, so one that dies at once fails here without using up
    // the whole of SCREEN_WAIT.
    wait_until([&] {
        port = served_port(serving.out);
        return port > 0 || !process_running(server);
    }, SCREEN_WAIT);
    if (port <= 0) {
        ADD_FAILURE() << "the web server did not start; see " << serving.err;
        return "";
    }
    // Emptied before each start, so no cache or stored page data carries over from an earlier run.
    std::string profile = out_dir + "/profile";
    std::filesystem::remove_all(profile, e);
    if (!devtools_start(profile, out_dir + "/browser.log")) {
        ADD_FAILURE() << "Chromium did not start on its DevTools pipe; see " << out_dir << "/browser.log";
        return "";
    }
    return "http://127.0.0.1:" + std::to_string(port) + "/";
}

void phone_stop(void)
{
    // The view lets go of its tab before the browser that holds the tab is stopped.
    view_on_page("");
    devtools_stop();
    stop_process(server);
    server = 0;
}

// Gives 0 after recording the failure, with the reply as its text, so callers can chain calls with
// && and stop at the first that fails.
static int call(const std::string &page, const char *method, const std::string &params)
{
    std::string result;
    if (devtools_call(page, method, params, &result))
        return 1;
    ADD_FAILURE() << method << ": " << result;
    return 0;
}

// Works on a page already open as well: calling it again with width and height exchanged turns the
// device. A square screen counts as portrait.
int phone_emulate(const std::string &page, const PhoneScreen &screen)
{
    int mobile = screen.device != DESKTOP;
    int landscape = screen.width > screen.height;
    char metrics[320];
    snprintf(metrics, sizeof metrics,
             "{\"width\":%d,\"height\":%d,\"deviceScaleFactor\":%g,\"mobile\":%s,"
             "\"screenWidth\":%d,\"screenHeight\":%d,"
             "\"screenOrientation\":{\"type\":\"%s\",\"angle\":%d}}",
             screen.width, screen.height, screen.ratio, mobile ? "true" : "false", screen.width,
             screen.height, landscape ? "landscapePrimary" : "portraitPrimary", landscape ? 90 : 0);
    // A desktop turns touch off explicitly, so a tab that was a phone before does not keep it.
    return call(page, "Emulation.setDeviceMetricsOverride", metrics) &&
           call(page, "Emulation.setTouchEmulationEnabled",
                mobile ? "{\"enabled\":true,\"maxTouchPoints\":5}" : "{\"enabled\":false}");
}

std::string phone_open(const PhoneScreen &screen, const std::string &address)
{
    // The tab opens blank so that the screen, the agent and the watching script are all in place
    // before the site's first request and first script; set later, they would miss the page's
    // start.
    std::string page = devtools_open_page("about:blank");
    if (page.empty()) {
        ADD_FAILURE() << "no tab for " << screen.name;
        return "";
    }
    // NULL for a desktop, which keeps the browser's own agent.
    const char *agent = screen.device == PHONE ? PHONE_AGENT : screen.device == TABLET ? TABLET_AGENT : NULL;
    if (!phone_emulate(page, screen) ||
        (agent && !call(page, "Emulation.setUserAgentOverride",
                        "{\"userAgent\":" + json_quote(agent) + ",\"platform\":\"Linux armv8l\"}")) ||
        // Headless, no tab has the focus a phone's one tab has; the name field needs it to take text.
        !call(page, "Emulation.setFocusEmulationEnabled", "{\"enabled\":true}") ||
        !call(page, "Page.addScriptToEvaluateOnNewDocument", "{\"source\":" + json_quote(WATCH_PAGE) + "}"))
        return "";
    // Counted before navigating, so that a load finishing before the wait begins is still found,
    // and the blank page's own load is not taken for it.
    int mark = devtools_event_count();
    if (!call(page, "Page.navigate", "{\"url\":" + json_quote(address) + "}"))
        return "";
    if (devtools_wait_event(page, "Page.loadEventFired", mark) < 0) {
        ADD_FAILURE() << "the page did not load as " << screen.name;
        return "";
    }
    return page;
}

// For "field" the events come one to a line, such as "keydown 65" and then "input insertText a";
// any other word gives the count of mouse events as text. Both start afresh with each document
// loaded.
std::string phone_page_seen(const std::string &page, const char *what)
{
    std::string value;
    std::string expression = std::string("(() => { const s = window.phoneSeen; return String(") +
                             (std::string(what) == "field" ? "s.field.join('\\n')" : "s.mouse") + "); })()";
    // The prefix keeps a failed evaluation from passing for a count or an empty field.
    if (!devtools_evaluate(page, expression, &value))
        return "unknown: " + value;
    return json_string_value(value);
}

int phone_launch(Bot *b, const PhoneScreen &screen, const std::string &address, std::string *page)
{
    // Taken before the tab opens, so times measured from the launch include loading the page.
    b->launch = now_seconds();
    // The game runs inside the tab here, so there is no game process to wait for or stop.
    b->pid = 0;
    b->was_full_screen = 0;
    *page = phone_open(screen, address);
    if (page->empty())
        return 0;
    // From here on, looking and pressing through the view act on this tab.
    view_on_page(*page);
    bot_log(b, "the page open as a %d x %d screen at %g device pixels a pixel", screen.width,
            screen.height, screen.ratio);
    return 1;
}
