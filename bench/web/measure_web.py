#!/usr/bin/env python3
# measure_web.py -- the game's idle round in Chromium beside the native game, one right after the other: frames per second and CPU per frame (the whole process; for the browser all of its
# processes), the page's weight gzipped and the time from loading the page to its first frame.
#
#   measure_web.py native --game GAME --shim FRAME_SHIM --xdrive XDRIVE --data DATA --out NATIVE_JSON
#   measure_web.py browser --site SITE --deal DEAL_POINTS --native NATIVE_JSON --out JSON
# Each runs under tests/driver/with_xvfb.sh (scripts/bench_web.sh runs both, the native game first):
# the native game on a 16-bit screen (where xdrive reads its picture exactly), the browser on a
# 24-bit one with no window manager, where xdotool clicks at the place of the menu's PLAY item
# that deal_points prints. The second JSON, the native game's figures with the browser's, goes
# to bench/write_report.py --web, which fills in the web part of docs/performance.md.
import argparse, glob, gzip, json, os, re, shutil, signal, struct, subprocess, sys, tempfile, threading, time

sys.dont_write_bytecode = True  # no cache of the module beside it in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "window"))
from measure_window import read_deal, wait_until  # noqa: E402  the deal's places, the one wait on a log

IDLE_SECONDS = 10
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


def native(args):
    """The native game on its first runtime, on the 16-bit X screen of DISPLAY: PLAY, then an idle
    round."""
    log = tempfile.NamedTemporaryFile(delete=False).name
    env = dict(os.environ, LD_PRELOAD=args.shim, QUORB_FRAME_LOG=log, SDL_AUDIODRIVER="dummy")
    game = subprocess.Popen([args.game], env=env, stderr=subprocess.DEVNULL)
    try:
        subprocess.run([args.xdrive, "data", args.data, "wait", "60", "menu", "60", "choose", "1", "60",
                        "board", "60"], check=True)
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
        first = wait_until(lambda: lines(r"bench: first frame at (\d+)"), 120, 0.1)
        if not first:
            raise SystemExit("measure_web: no first frame within 120 s")
        first = float(first[0])
        # The game's canvas: centred in the window (web/page.css), the window's place from X.
        geometry = subprocess.run(["xdotool", "search", "--name", "^Quorbilatrixon - Chromium$",
                                   "getwindowgeometry"], capture_output=True, text=True).stdout
        wx, wy = map(int, re.search(r"Position: (\d+),(\d+)", geometry).groups())
        ww, wh = map(int, re.search(r"Geometry: (\d+)x(\d+)", geometry).groups())
        em = 14  # web/page.css: 14px text, 4em under the game
        x0, y0 = wx + (ww - 640) // 2, wy + (wh - 4 * em - 480) // 2
        play = read_deal(args.deal)["item"][1]
        subprocess.run(["xdotool", "mousemove", str(x0 + play[0]), str(y0 + play[1])], check=True)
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
    parts = parser.add_subparsers(dest="part", required=True)
    native_part = parts.add_parser("native")
    for name in ("game", "shim", "xdrive", "data", "out"):
        native_part.add_argument("--" + name, required=True)
    browser_part = parts.add_parser("browser")
    for name in ("site", "deal", "native", "out"):
        browser_part.add_argument("--" + name, required=True)
    args = parser.parse_args()
    if args.part == "native":
        result = native(args)
    else:
        with open(args.native) as f:
            native_figures = json.load(f)
        result = {"native": native_figures, "browser": browser(args), "weight": weight(args.site),
                  "when": time.strftime("%Y-%m-%dT%H:%M:%S%z"), "load": os.getloadavg(),
                  "cpu": re.search(r"model name\s*: (.*)", open("/proc/cpuinfo").read()).group(1),
                  "cores": os.cpu_count(), "idle_seconds": IDLE_SECONDS}
    with open(args.out, "w") as f:
        json.dump(result, f, indent=1)


if __name__ == "__main__":
    main()
