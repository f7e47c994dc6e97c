// devtools.cpp -- Chromium driven through its DevTools protocol on a pipe: started headless,
// sent commands whose replies are awaited, and heard for its events
//
// With --remote-debugging-pipe the browser reads commands on its descriptor 3 and writes replies
// and events on its descriptor 4, each a JSON message ended by a NUL byte. One browser at a time.
#include "driver.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

// The browser and this side's two pipe ends, which all the functions below share. Each is -1 while
// there is no browser: devtools_start fills them and devtools_stop closes the ends and puts them
// back. Commands leave through devtools_send, and whatever comes back is read by devtools_pump and
// sorted by take_message, so nothing is heard unless some call pumps.
static pid_t browser = -1;
static int to_browser = -1, from_browser = -1;
// Set at end of file or on a failed read or write, and cleared only by devtools_start. Once set,
// devtools_send refuses to write and the waiting functions give up early instead of using up their
// bound.
static int pipe_closed;
static std::string unread; // bytes of a message not yet whole
// Not reset by devtools_start, so an id is not used again for a later browser. The first id is 1,
// which keeps every id apart from the -1 of a failed send.
static int next_id;

// Replies by the id of their command, kept until the caller takes them.
struct Reply {
    int id;
    std::string message;
};
// A reply whose caller stopped waiting, or which nobody awaits, stays here until the next
// devtools_start clears the list.
static std::vector<Reply> replies;
// Only ever appended to, even across browsers, so an index or a count taken earlier keeps its
// meaning and can serve as the starting point of a later wait.
static std::vector<DevtoolsEvent> events;

static void take_message(const std::string &message)
{
    // Only replies carry an id at the top level. A message without one is an event.
    std::string id = json_member(message, "id");
    if (!id.empty()) {
        replies.push_back({(int)json_number(id), message});
        return;
    }
    DevtoolsEvent event;
    event.method = json_string_value(json_member(message, "method"));
    event.session = json_string_value(json_member(message, "sessionId"));
    event.params = json_member(message, "params");
    events.push_back(event);
    // A service worker the browser attached to by itself (devtools_start's auto-attach): its
    // console heard too, and let run (it does not wait for us).
    if (event.method == "Target.attachedToTarget" &&
        json_string_value(json_path(event.params, "targetInfo.type")) == "service_worker") {
        // The new worker's session is named inside the params. The sessionId beside them, kept in
        // event.session, is the session the event itself came in on.
        std::string session = json_string_value(json_member(event.params, "sessionId"));
        // Sent without awaiting the replies, because this runs inside devtools_pump and
        // devtools_call would pump again from within it.
        devtools_send(session, "Runtime.enable", "");
        devtools_send(session, "Log.enable", "");
        devtools_send(session, "Runtime.runIfWaitingForDebugger", "");
    }
}

// Takes in all that has arrived and returns without waiting, which relies on from_browser being
// non-blocking. One pass may yield no message or many.
void devtools_pump(void)
{
    if (from_browser < 0)
        return;
    char buffer[65536];
    for (;;) {
        ssize_t n = read(from_browser, buffer, sizeof buffer);
        // A read of 0 means that no writer is left on the other end. EAGAIN (nothing there for
        // now) and EINTR are no failures: they end this pass below, and the next pump carries on.
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
            pipe_closed = 1;
            return;
        }
        if (n < 0)
            return;
        unread.append(buffer, (size_t)n);
        size_t end;
        // Reads do not keep to message borders. If a chunk holds one whole message, its NUL and
        // half of the next, the first is handed on and the half waits in unread for the next read.
        while ((end = unread.find('\0')) != std::string::npos) {
            std::string message = unread.substr(0, end);
            // Removed before it is handled, so that unread already starts at the next message
            // whatever take_message does.
            unread.erase(0, end + 1);
            take_message(message);
        }
    }
}

// Writes one command and returns its id, or -1 when there is no browser to write to. The params go
// in as they are and must already be valid JSON, while method and session are quoted here. An
// empty session addresses the browser itself.
int devtools_send(const std::string &session, const std::string &method, const std::string &params)
{
    if (to_browser < 0 || pipe_closed)
        return -1;
    int id = ++next_id;
    std::string message = "{\"id\":" + std::to_string(id) + ",\"method\":" + json_quote(method);
    if (!params.empty())
        message += ",\"params\":" + params;
    if (!session.empty())
        message += ",\"sessionId\":" + json_quote(session);
    message += "}";
    // The NUL is appended as a character, so size() counts it and the loop below sends it. Without
    // it the browser would go on waiting for the end of the message.
    message += '\0';
    size_t sent = 0;
    while (sent < message.size()) {
        // A pipe may accept only part of a long message, so the rest is offered again from where
        // the last write stopped.
        ssize_t n = write(to_browser, message.data() + sent, message.size() - sent);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            pipe_closed = 1;
            return -1;
        }
        sent += (size_t)n;
    }
    return id;
}

// Sends a command and pumps until the reply with its id turns up, keeping other replies and events
// for whoever wants them. Returns 1 with the raw JSON of the reply's result, or 0 with a readable
// reason in the same string.
int devtools_call(const std::string &session, const std::string &method, const std::string &params,
                  std::string *result, double bound)
{
    result->clear();
    int id = devtools_send(session, method, params);
    if (id < 0) {
        *result = "the browser is gone";
        return 0;
    }
    std::string reply;
    // Pumps first and looks at the pipe's state last, so a reply that came just before the browser
    // closed its end is still found.
    auto answered = [&] {
        devtools_pump();
        for (size_t i = 0; i < replies.size(); i++)
            if (replies[i].id == id) {
                reply = replies[i].message;
                replies.erase(replies.begin() + (long)i);
                return 1;
            }
        return pipe_closed;
    };
    // The wait also ends when the pipe closes, so its success alone does not prove an answer; an
    // empty reply tells the two apart.
    if (!wait_until(answered, bound, 0.005) || reply.empty()) {
        *result = pipe_closed ? "the browser is gone" : "no reply to " + method;
        return 0;
    }
    std::string error = json_member(reply, "error");
    if (!error.empty()) {
        *result = json_string_value(json_member(error, "message"));
        return 0;
    }
    *result = json_member(reply, "result");
    return 1;
}

// Pumps first, so events that have already arrived are counted. Taken before an action, the count
// is the value to pass as since to devtools_wait_event, which then skips everything older.
int devtools_event_count(void)
{
    devtools_pump();
    return (int)events.size();
}

// The index must lie between 0 and devtools_event_count() - 1. The reference holds only until
// another event is stored, since the vector may then move; copy what is needed before pumping
// again.
const DevtoolsEvent &devtools_event(int index) { return events[(size_t)index]; }

// Returns the index of the first matching event at or after since, or -1 if none came within the
// bound or before the pipe closed. Events already stored count too, so one that arrived before the
// call is not missed. An empty session matches any; passing the found index + 1 looks for the next
// one.
int devtools_wait_event(const std::string &session, const std::string &method, int since,
                        double bound)
{
    int found = -1;
    auto heard = [&] {
        devtools_pump();
        for (size_t i = (size_t)(since > 0 ? since : 0); i < events.size(); i++)
            if (events[i].method == method && (session.empty() || events[i].session == session)) {
                found = (int)i;
                return 1;
            }
        return pipe_closed;
    };
    wait_until(heard, bound, 0.005);
    return found;
}

int devtools_start(const std::string &profile, const std::string &log,
                   const std::vector<std::string> &more_flags)
{
    int commands[2], answers[2];
    // Close-on-exec keeps this side's ends out of programs started later, where a stray copy would
    // hold a pipe open.
    if (pipe2(commands, O_CLOEXEC) != 0)
        return 0;
    if (pipe2(answers, O_CLOEXEC) != 0) {
        close(commands[0]);
        close(commands[1]);
        return 0;
    }
    // A browser that dies must not take the test with it on the next write.
    signal(SIGPIPE, SIG_IGN);
    Launch chromium;
    chromium.args = {"chromium", "--headless=new"};
    // Chromium's sandbox refuses to run as root; as anyone else it stays on.
    if (geteuid() == 0)
        chromium.args.push_back("--no-sandbox");
    for (const char *flag : {"--test-type", "--disable-gpu", "--disable-background-networking",
                             "--disable-component-update", "--disable-sync", "--no-first-run",
                             "--no-default-browser-check", "--disable-quic", "--password-store=basic",
                             "--window-size=1280,800", "--enable-logging=stderr", "--v=0",
                             "--remote-debugging-pipe"})
        chromium.args.push_back(flag);
    chromium.args.push_back("--user-data-dir=" + profile);
    chromium.args.insert(chromium.args.end(), more_flags.begin(), more_flags.end());
    chromium.args.push_back("about:blank");
    chromium.err = log;
    chromium.out = "-";
    // The order matters: the reading end of the command pipe is for descriptor 3, the writing end
    // of the answer pipe for descriptor 4.
    chromium.fds = {commands[0], answers[1]};
    browser = spawn(chromium);
    // The child's ends are closed here whether or not it started. While this process held
    // answers[1] itself, a dead browser would never show as end of file.
    close(commands[0]);
    close(answers[1]);
    to_browser = commands[1];
    from_browser = answers[0];
    // Only the reading end becomes non-blocking. Writes may still block until the browser has made
    // room.
    fcntl(from_browser, F_SETFL, fcntl(from_browser, F_GETFL) | O_NONBLOCK);
    pipe_closed = 0;
    unread.clear();
    replies.clear();
    if (browser <= 0) {
        // With no process to ask or wait for, this only closes the two pipe ends and resets the
        // state.
        devtools_stop();
        return 0;
    }
    // The first reply says the browser listens; service workers are attached as they start.
    std::string result;
    if (!devtools_call("", "Browser.getVersion", "", &result) ||
        !devtools_call("", "Target.setAutoAttach",
                       "{\"autoAttach\":true,\"waitForDebuggerOnStart\":false,\"flatten\":true,"
                       "\"filter\":[{\"type\":\"service_worker\",\"exclude\":false}]}",
                       &result)) {
        fprintf(stderr, "devtools: the browser does not answer: %s\n", result.c_str());
        devtools_stop();
        return 0;
    }
    return 1;
}

int devtools_running(void) { return browser > 0 && process_running(browser) && !pipe_closed; }

// Asks the browser to close, gives it time to exit, and stops the process only if it has not. The
// pipes are closed last because the request needs them. With no browser running it does nothing
// harmful, so it also serves the failure paths of devtools_start.
void devtools_stop(void)
{
    if (browser > 0 && !pipe_closed) {
        std::string result;
        devtools_call("", "Browser.close", "", &result, 10);
    }
    int status;
    if (browser > 0 && !wait_exit(browser, 20, &status))
        stop_process(browser);
    if (to_browser >= 0)
        close(to_browser);
    if (from_browser >= 0)
        close(from_browser);
    browser = -1;
    to_browser = from_browser = -1;
    pipe_closed = 1;
}

// Opens a tab, attaches to it and returns the session that the other page functions take, or an
// empty string on failure. The session is handed out only once each domain has confirmed its
// enable, since a domain sends its events only after that.
std::string devtools_open_page(const std::string &url)
{
    std::string result;
    if (!devtools_call("", "Target.createTarget", "{\"url\":" + json_quote(url) + "}", &result))
        return "";
    // Kept as raw JSON with its quotes still on, so it can be pasted into the next command
    // unquoted.
    std::string target = json_member(result, "targetId");
    if (!devtools_call("", "Target.attachToTarget", "{\"targetId\":" + target + ",\"flatten\":true}",
                       &result))
        return "";
    std::string session = json_string_value(json_member(result, "sessionId"));
    for (const char *domain : {"Page.enable", "Runtime.enable", "Log.enable", "Network.enable", "Audits.enable"})
        if (!devtools_call(session, domain, "", &result))
            return "";
    return session;
}

// Callers hold only a session, but closing needs the target, so the session is first asked which
// target it belongs to.
int devtools_close_page(const std::string &session)
{
    std::string result;
    if (!devtools_call(session, "Target.getTargetInfo", "", &result))
        return 0;
    std::string target = json_path(result, "targetInfo.targetId");
    return devtools_call("", "Target.closeTarget", "{\"targetId\":" + target + "}", &result);
}

// Runs an expression in the page, waiting for it if it gives a promise. The value is JSON text: 1
// + 1 gives 2, while a string comes with its quotes and needs json_string_value. On failure the
// value holds the reason instead.
int devtools_evaluate(const std::string &session, const std::string &expression, std::string *value,
                      double bound)
{
    std::string result;
    if (!devtools_call(session, "Runtime.evaluate",
                       "{\"expression\":" + json_quote(expression) +
                           ",\"awaitPromise\":true,\"returnByValue\":true}",
                       &result, bound)) {
        *value = result;
        return 0;
    }
    // An exception in the page still comes as a successful reply, so it has to be looked for here.
    // A thrown Error has a description; a thrown plain value has none, and the general text is
    // used.
    std::string thrown = json_member(result, "exceptionDetails");
    if (!thrown.empty()) {
        std::string text = json_string_value(json_path(thrown, "exception.description"));
        *value = text.empty() ? json_string_value(json_member(thrown, "text")) : text;
        return 0;
    }
    *value = json_path(result, "result.value");
    return 1;
}

static int base64_digit(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    return c == '+' ? 62 : c == '/' ? 63 : -1;
}

// The clip is a ready JSON object, or empty for the whole viewport. Returns 1 only if the decoded
// picture was written completely.
int devtools_screenshot(const std::string &session, const std::string &clip, const std::string &path)
{
    std::string result;
    std::string params = "{\"format\":\"png\"";
    if (!clip.empty())
        params += ",\"clip\":" + clip;
    params += "}";
    if (!devtools_call(session, "Page.captureScreenshot", params, &result))
        return 0;
    std::string data = json_string_value(json_member(result, "data"));
    std::string bytes;
    unsigned bits = 0;
    int have = 0;
    // Each digit adds six bits, and a byte leaves as soon as eight are there. For "TWFu", T (19)
    // and W (22) make 1238 in twelve bits; shifted right by 4 that is 77, the letter M, and four
    // bits stay for the next byte. Padding is skipped, and older bits running off the top of the
    // word no longer matter.
    for (char c : data) {
        int digit = base64_digit(c);
        if (digit < 0)
            continue;
        bits = bits << 6 | (unsigned)digit;
        have += 6;
        if (have >= 8) {
            have -= 8;
            bytes += (char)(bits >> have & 0xff);
        }
    }
    FILE *file = fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    int ok = !bytes.empty() && fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so that the file is closed even after a short write. Its own result
    // counts because buffered data may fail to reach the disk only then.
    return fclose(file) == 0 && ok;
}

// Where the game's canvas lies on the page, in CSS pixels, and how many of them a pixel of the
// game's picture takes.
struct PageCanvas {
    double left, top, scale;
};

// Measures the canvas as laid out now. One 1280 CSS pixels wide gives a scale of 2, which serves
// both directions. A canvas without width fails, as no point could be placed on it.
static int canvas_place(const std::string &session, PageCanvas *where)
{
    std::string value;
    if (!devtools_evaluate(session, "(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
                                    " return [r.left, r.top, r.width / 640]; })()",
                           &value))
        return 0;
    std::vector<std::string> items = json_items(value);
    if (items.size() != 3)
        return 0;
    where->left = json_number(items[0]);
    where->top = json_number(items[1]);
    where->scale = json_number(items[2]);
    return where->scale > 0;
}

// Gives the picture as one string, row by row, with four hex digits a pixel in the same 5-6-5
// packing as rgb565: pure green becomes 07e0. The padding keeps each pixel four digits wide, which
// devtools_view_grab relies on. A canvas of another size gives an empty string.
static const char CANVAS_PIXELS[] = R"((() => {
  const canvas = document.getElementById('canvas');
  if (canvas.width !== 640 || canvas.height !== 480) return '';
  // Read through a copy of its own, so that the page's canvas is never read back.
  const copy = document.createElement('canvas');
  copy.width = 640;
  copy.height = 480;
  const context = copy.getContext('2d', { willReadFrequently: true });
  context.drawImage(canvas, 0, 0);
  const data = context.getImageData(0, 0, 640, 480).data;
  const rows = [];
  for (let y = 0; y < 480; y++) {
    let row = '';
    for (let x = 0; x < 640; x++) {
      const i = 4 * (640 * y + x);
      row += (((data[i] >> 3) << 11) | ((data[i + 1] >> 2) << 5) | (data[i + 2] >> 3)).toString(16).padStart(4, '0');
    }
    rows.push(row);
  }
  return rows.join('');
})())";

int devtools_view_grab(const std::string &session, Frame *f)
{
    std::string value;
    if (!devtools_evaluate(session, CANVAS_PIXELS, &value))
        return 0;
    std::string hex = json_string_value(value);
    // Guards the walk below, which reads four characters for every pixel of the frame, and catches
    // the empty string of a canvas that has the wrong size.
    if (hex.size() != (size_t)VIEW_W * VIEW_H * 4)
        return 0;
    const char *p = hex.c_str();
    for (int y = 0; y < VIEW_H; y++)
        for (int x = 0; x < VIEW_W; x++, p += 4) {
            // Copied out and ended with a zero because strtoul would otherwise run on into the
            // digits of the following pixels.
            char digits[5] = {p[0], p[1], p[2], p[3], 0};
            f->px[y][x] = (uint16_t)strtoul(digits, NULL, 16);
        }
    return 1;
}

// One mouse event at (x, y) of the game's picture: "mouseMoved", "mousePressed", "mouseReleased".
static int mouse_event(const std::string &session, const char *type, int x, int y)
{
    // Looked up anew for every event, so a canvas that has moved or been resized since the last
    // one is still hit.
    PageCanvas c;
    if (!canvas_place(session, &c))
        return 0;
    char params[256];
    // The half aims at the middle of a game pixel: with left 10 and scale 2, x = 5 covers 20 to 22
    // and the event goes to 21. The buttons field is the set held down, so it is 1 for a press and
    // 0 for a release or a move.
    snprintf(params, sizeof params,
             "{\"type\":\"%s\",\"x\":%.1f,\"y\":%.1f,\"button\":\"%s\",\"buttons\":%d,\"clickCount\":%d}",
             type, c.left + (x + 0.5) * c.scale, c.top + (y + 0.5) * c.scale,
             strcmp(type, "mouseMoved") == 0 ? "none" : "left", strcmp(type, "mousePressed") == 0,
             strcmp(type, "mouseMoved") == 0 ? 0 : 1);
    std::string result;
    return devtools_call(session, "Input.dispatchMouseEvent", params, &result);
}

int devtools_view_point(const std::string &session, int x, int y)
{
    return mouse_event(session, "mouseMoved", x, y);
}

int devtools_view_button(const std::string &session, int x, int y, int down)
{
    return mouse_event(session, down ? "mousePressed" : "mouseReleased", x, y);
}

// Each step is 100 CSS pixels of scrolling, downwards when positive: -2 steps send a deltaY of
// -200.
int devtools_view_wheel(const std::string &session, int x, int y, int steps)
{
    PageCanvas c;
    if (!canvas_place(session, &c))
        return 0;
    char params[256];
    snprintf(params, sizeof params, "{\"type\":\"mouseWheel\",\"x\":%.1f,\"y\":%.1f,\"deltaX\":0,\"deltaY\":%d}",
             c.left + (x + 0.5) * c.scale, c.top + (y + 0.5) * c.scale, steps * 100);
    std::string result;
    return devtools_call(session, "Input.dispatchMouseEvent", params, &result);
}

// One touch event at (x, y) of the game's picture: "touchStart" and "touchMove" with the one
// finger there, "touchEnd" and "touchCancel" with no finger left on the glass.
static int touch_event(const std::string &session, const char *type, int x, int y)
{
    PageCanvas c;
    if (!canvas_place(session, &c))
        return 0;
    char params[256];
    // The id stays 1 from start to end, so the moves belong to the finger that was put down. The
    // other two types list no points, and x and y go unused.
    if (strcmp(type, "touchStart") == 0 || strcmp(type, "touchMove") == 0)
        snprintf(params, sizeof params,
                 "{\"type\":\"%s\",\"touchPoints\":[{\"x\":%.2f,\"y\":%.2f,\"id\":1,"
                 "\"radiusX\":4,\"radiusY\":4,\"force\":1}]}",
                 type, c.left + (x + 0.5) * c.scale, c.top + (y + 0.5) * c.scale);
    else
        snprintf(params, sizeof params, "{\"type\":\"%s\",\"touchPoints\":[]}", type);
    std::string result;
    return devtools_call(session, "Input.dispatchTouchEvent", params, &result);
}

int devtools_view_touch(const std::string &session, int x, int y, int down)
{
    return touch_event(session, down ? "touchStart" : "touchEnd", x, y);
}

int devtools_view_touch_move(const std::string &session, int x, int y)
{
    return touch_event(session, "touchMove", x, y);
}

int devtools_view_touch_cancel(const std::string &session)
{
    return touch_event(session, "touchCancel", 0, 0);
}

// The text arrives in whatever has the focus, as from an input method, without key events. Keys
// the page must see as keys go through devtools_key.
int devtools_insert_text(const std::string &session, const std::string &text)
{
    std::string result;
    return devtools_call(session, "Input.insertText", "{\"text\":" + json_quote(text) + "}", &result);
}

// The keys a phone's keyboard sends as keys of their own rather than as text.
struct KeyName {
    const char *key;
    int code;
    // What the key types; empty for a key that types nothing, which also decides the kind of event
    // devtools_key sends.
    const char *text;
};
static const KeyName KEY_NAMES[] = {
    {"Enter", 13, "\r"},
    {"Backspace", 8, ""},
};

// Presses and releases one key of KEY_NAMES; an unknown name fails before anything is sent.
int devtools_key(const std::string &session, const char *key)
{
    const KeyName *k = NULL;
    for (const KeyName &name : KEY_NAMES)
        if (strcmp(name.key, key) == 0)
            k = &name;
    if (!k) {
        fprintf(stderr, "devtools: no key %s\n", key);
        return 0;
    }
    // The name serves as both key and code, which holds for the keys in the table. A letter would
    // need a separate code, as its key "a" goes with the code "KeyA".
    std::string common = ",\"key\":" + json_quote(k->key) + ",\"code\":" + json_quote(k->key) +
                         ",\"windowsVirtualKeyCode\":" + std::to_string(k->code) +
                         ",\"nativeVirtualKeyCode\":" + std::to_string(k->code);
    std::string typed = *k->text ? ",\"text\":" + json_quote(k->text) +
                                       ",\"unmodifiedText\":" + json_quote(k->text)
                                 : "";
    std::string result;
    // A key with text is sent as keyDown, which also enters the text; one without is sent as
    // rawKeyDown. The release follows only if the press was answered without an error.
    return devtools_call(session, "Input.dispatchKeyEvent",
                         "{\"type\":\"" + std::string(*k->text ? "keyDown" : "rawKeyDown") + "\"" +
                             common + typed + "}",
                         &result) &&
           devtools_call(session, "Input.dispatchKeyEvent", "{\"type\":\"keyUp\"" + common + "}", &result);
}
