#!/usr/bin/env python3
# measure_web.py -- the game's idle round in Chromium beside the native game, in one run: frames per second and CPU per frame (the whole process; for the browser all of its
# processes), the page's weight gzipped and the time from loading the page to its first frame.
#
#   measure_web.py --site SITE --game GAME --shim FRAME_SHIM --xdrive XDRIVE --data DATA --out JSON
# The JSON goes to bench/write_report.py --web, which fills in the web part of docs/performance.md.
# DISPLAY names a 24-bit X screen with no window manager for the browser, where xdotool clicks;
# the native game gets a 16-bit screen of its own.
import argparse, glob, gzip, json, os, re, shutil, signal, struct, subprocess, sys, tempfile, threading, time

IDLE_SECONDS = 10
PLAY = (334, 213)  # the menu's PLAY item in the game's picture (tests/e2e/bot_steps.cpp)
TICKS = os.sysconf("SC_CLK_TCK")


def process_cpu(pids):
    """User and system seconds of these processes and their threads."""
    total = 0
    for pid in pids:
        try:
            with open("/proc/%d/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total / TICKS


def chromium_pids(profile):
    pids = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/cmdline" % entry, "rb") as f:
                    if profile.encode() in f.read():
                        pids.append(int(entry))
            except OSError:
                pass
    return pids


def wait_for(predicate, seconds, what):
    end = time.time() + seconds
    while time.time() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.1)
    raise SystemExit("measure_web: no %s within %d s" % (what, seconds))


def native(args):
    """The native game on its first runtime, on an X screen of its own at the game's depth of 16
    (where xdrive reads its picture exactly): PLAY, then an idle round."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x16", "-nolisten", "tcp"],
                            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as f:
        display = ":" + f.readline().strip()
    log = tempfile.NamedTemporaryFile(delete=False).name
    env = dict(os.environ, DISPLAY=display, LD_PRELOAD=args.shim, QUORB_FRAME_LOG=log, SDL_AUDIODRIVER="dummy")
    game = subprocess.Popen([args.game], env=env, stderr=subprocess.DEVNULL)
    try:
        subprocess.run([args.xdrive, "data", args.data, "wait", "60", "menu", "60", "choose", "1", "60",
                        "board", "60"], check=True, env=dict(os.environ, DISPLAY=display))
        time.sleep(1)

        def frames():
            with open(log, "rb") as f:
                return struct.unpack("<Q", f.read(8))[0]
        f0, c0, t0 = frames(), process_cpu([game.pid]), time.time()
        time.sleep(IDLE_SECONDS)
        f1, c1, t1 = frames(), process_cpu([game.pid]), time.time()
    finally:
        game.kill()
        game.wait()
        xvfb.kill()
        xvfb.wait()
        os.unlink(log)
    return {"fps": (f1 - f0) / (t1 - t0), "cpu_ms_per_frame": 1000 * (c1 - c0) / (f1 - f0)}


def browser(args):
    """The page in Chromium, served from a copy of the site with the benchmark's probe."""
    work = tempfile.mkdtemp()
    site = os.path.join(work, "site")
    shutil.copytree(args.site, site)
    with open(os.path.join(site, "index.html")) as f:
        page = f.read()
    page = page.replace('<script src="page.js">', '<script src="bench_probe.js"></script>\n<script src="page.js">')
    with open(os.path.join(site, "index.html"), "w") as f:
        f.write(page)
    shutil.copy(os.path.join(os.path.dirname(__file__), "bench_probe.js"), site)
    server = subprocess.Popen([sys.executable, "-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
                               "--directory", site], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    port = re.search(r"port (\d+)", server.stdout.readline()).group(1)
    profile = os.path.join(work, "profile")
    log_path = os.path.join(work, "browser.log")
    log = open(log_path, "w")
    chrome = subprocess.Popen(["chromium", "--no-sandbox", "--test-type", "--kiosk", "--disable-gpu",
                               "--disable-background-networking", "--disable-component-update", "--disable-sync",
                               "--no-first-run", "--no-default-browser-check", "--disable-quic",
                               "--password-store=basic", "--user-data-dir=" + profile, "--enable-logging=stderr",
                               "--v=0", "http://127.0.0.1:%s/" % port], stderr=log, stdout=subprocess.DEVNULL)
    try:
        def lines(pattern):
            with open(log_path, errors="replace") as f:
                return re.findall(pattern, f.read())
        first = float(wait_for(lambda: lines(r"bench: first frame at (\d+)"), 120, "first frame")[0])
        # The game's canvas: centred in the window (web/page.css), the window's place from X.
        geometry = subprocess.run(["xdotool", "search", "--name", "^Quorbilatrixon - Chromium$",
                                   "getwindowgeometry"], capture_output=True, text=True).stdout
        wx, wy = map(int, re.search(r"Position: (\d+),(\d+)", geometry).groups())
        ww, wh = map(int, re.search(r"Geometry: (\d+)x(\d+)", geometry).groups())
        em = 14  # web/page.css: 14px text, 4em under the game
        x0, y0 = wx + (ww - 640) // 2, wy + (wh - 4 * em - 480) // 2
        subprocess.run(["xdotool", "mousemove", str(x0 + PLAY[0]), str(y0 + PLAY[1])], check=True)
        time.sleep(1)
        subprocess.run(["xdotool", "mousedown", "1"], check=True)
        time.sleep(1)
        subprocess.run(["xdotool", "mouseup", "1"], check=True)
        time.sleep(2)

        def frames():
            counts = lines(r"bench: frames (\d+) at (\d+)")
            return (int(counts[-1][0]), float(counts[-1][1])) if counts else (0, 0.0)
        pids = chromium_pids(profile)
        f0, ms0 = frames()
        c0 = process_cpu(pids)
        time.sleep(IDLE_SECONDS)
        f1, ms1 = frames()
        c1 = process_cpu(pids)
        # The screen at the end, to see that the round was on.
        subprocess.run(["import", "-window", "root", os.path.splitext(args.out)[0] + "-browser.png"])
        if f1 <= f0:
            raise SystemExit("measure_web: the page presented no frames in its round; see " + log_path)
    finally:
        chrome.send_signal(signal.SIGTERM)
        chrome.wait()
        server.kill()
        server.wait()
    shutil.rmtree(work, ignore_errors=True)
    wall = (ms1 - ms0) / 1000
    return {"fps": (f1 - f0) / wall, "cpu_ms_per_frame": 1000 * (c1 - c0) / (f1 - f0),
            "first_frame_ms": first}


def weight(site):
    files = {}
    for path in sorted(glob.glob(os.path.join(site, "**"), recursive=True)):
        if os.path.isfile(path) and "/licences/" not in path and not path.endswith("README.md"):
            with open(path, "rb") as f:
                data = f.read()
            files[os.path.relpath(path, site)] = {"bytes": len(data), "gzipped": len(gzip.compress(data, 9, mtime=0))}
    return files


def main():
    parser = argparse.ArgumentParser()
    for name in ("site", "game", "shim", "xdrive", "data", "out"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()
    result = {"native": native(args), "browser": browser(args), "weight": weight(args.site),
              "when": time.strftime("%Y-%m-%dT%H:%M:%S%z"), "load": os.getloadavg(),
              "cpu": re.search(r"model name\s*: (.*)", open("/proc/cpuinfo").read()).group(1),
              "cores": os.cpu_count(), "idle_seconds": IDLE_SECONDS}
    with open(args.out, "w") as f:
        json.dump(result, f, indent=1)


if __name__ == "__main__":
    main()
