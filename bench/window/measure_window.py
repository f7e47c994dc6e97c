#!/usr/bin/env python3
# measure_window.py -- the real game in a real X window on each SDL 1.2 runtime, against a reference
#
#   python3 measure_window.py --game GAME --shim FRAME_SHIM --calendar FIXED_CALENDAR
#       --xdrive XDRIVE --reference REFERENCE_WINDOW --deal DEAL_POINTS --out RESULT_JSON
#       [--compat-lib DIR] [--setups NAME,...] [--smoke]
#
# Standard library only. Run under tests/driver/with_xvfb.sh with XVFB_SCREEN=1980x500x16, a
# private X screen wide enough for three windows side by side. For each setup (a runtime, and
# for sdl12-compat some of its settings) it starts the reference program and the game side by
# side, both with the frame shim preloaded and the game with the fixed calendar, so that the deal
# is known (deal_points prints its chips' places and the menu's); a setup with a baseline also
# runs the reference program under the baseline setup. Only one program runs at a time: the
# others are held with SIGSTOP, and they take turns in short slices (game, reference, baseline,
# game, ...), so that whatever else loads the machine weighs on all alike. The game's slices are
# idle play, mismatch pauses and celebrations, reached with clicks through xdrive, which also
# waits on the window until each is over. --compat-lib names the library folder of the
# sdl12-compat runtime (scripts/sdl12_compat.sh prints it); without it only the classic runtime
# is measured.
# --smoke is the quick check that ctest runs: a few short slices on the classic runtime, and
# exit status 1 unless every kind of frame was seen. The JSON goes to bench/write_report.py.
import argparse
import json
import os
import platform
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time

# frame_log.h
HEADER = struct.Struct("<QQ")
RECORD = struct.Struct("<QIIII")
LOG_SIZE = 2048
OTHER, PLAY, PAUSE, CELEBRATION = 0, 1, 2, 3

# The three windows side by side on the X screen, so that none hides another.
GAME_POSITION = "0,0"
REFERENCE_POSITION = "660,0"
BASELINE_POSITION = "1320,0"
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")

# Each setup is one runtime with the settings that differ from a player's default. A setup with
# a baseline also runs the reference program as that other setup has it, in slices of its own
# right after the reference's, so that the two setups' floors are compared side by side.
SETUPS = [
    {"name": "classic", "label": "classic SDL 1.2", "compat": False, "env": {}},
    {"name": "compat", "label": "sdl12-compat", "compat": True, "env": {}, "baseline": "classic"},
    {"name": "compat_software", "label": "sdl12-compat, SDL_RENDER_DRIVER=software", "compat": True,
     "env": {"SDL_RENDER_DRIVER": "software"}, "baseline": "compat"},
    {"name": "compat_software_no_gl", "label": "sdl12-compat, SDL_RENDER_DRIVER=software "
     "SDL_FRAMEBUFFER_ACCELERATION=0", "compat": True,
     "env": {"SDL_RENDER_DRIVER": "software", "SDL_FRAMEBUFFER_ACCELERATION": "0"}, "baseline": "compat"},
    {"name": "compat_vsync", "label": "sdl12-compat, SDL12COMPAT_SYNC_TO_VBLANK=1", "compat": True,
     "env": {"SDL12COMPAT_SYNC_TO_VBLANK": "1"}, "baseline": "compat"},
    {"name": "compat_gl_scaling_off", "label": "sdl12-compat, SDL12COMPAT_OPENGL_SCALING=0", "compat": True,
     "env": {"SDL12COMPAT_OPENGL_SCALING": "0"}, "baseline": "compat"},
]

# How many slices of each kind a setup gets, and how long an idle or reference slice lasts.
FULL = {"idle": 8, "mismatch": 4, "celebration": 3, "slice": 1.0}
SHORT = {"idle": 4, "mismatch": 2, "celebration": 2, "slice": 1.0}
SMOKE = {"idle": 1, "mismatch": 1, "celebration": 1, "slice": 0.5}
SETTLE = 0.1  # seconds after SIGCONT before a slice starts: the frame that was held ends first


def now_ns():
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC)


class Program:
    """A program under the frame shim, held or let run with SIGSTOP and SIGCONT."""

    def __init__(self, name, command, env, scratch):
        self.name = name
        self.log_path = os.path.join(scratch, name + ".frames")
        env = dict(env, QUORB_FRAME_LOG=self.log_path)
        self.stderr = open(os.path.join(scratch, name + ".stderr"), "w")
        self.process = subprocess.Popen(command, env=env, cwd=scratch, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=self.stderr)
        self.pid = self.process.pid

    def hold(self):
        os.kill(self.pid, signal.SIGSTOP)

    def run(self):
        os.kill(self.pid, signal.SIGCONT)

    def alive(self):
        return self.process.poll() is None

    def count(self):
        try:
            with open(self.log_path, "rb") as f:
                return HEADER.unpack(f.read(HEADER.size))[0]
        except (OSError, struct.error):
            return 0

    def frames(self, first, end):
        """Records first..end-1 as (end_ns, frame_cpu_ns, flip_cpu_ns, flip_wall_ns, mode)."""
        first = max(first, end - LOG_SIZE)
        records = []
        with open(self.log_path, "rb") as f:
            data = f.read()
        for i in range(first, end):
            offset = HEADER.size + (i % LOG_SIZE) * RECORD.size
            records.append(RECORD.unpack_from(data, offset))
        return records

    def last_mode(self):
        n = self.count()
        return self.frames(n - 1, n)[0][4] if n else None

    def cpu_ticks(self):
        with open("/proc/%d/stat" % self.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])  # utime and stime, fields 14 and 15

    def thread_ticks(self):
        """CPU ticks so far of each thread: {thread id: (kind, ticks)}."""
        threads = {}
        for tid in os.listdir("/proc/%d/task" % self.pid):
            try:
                with open("/proc/%d/task/%s/stat" % (self.pid, tid)) as f:
                    text = f.read()
            except OSError:
                continue  # ended meanwhile
            name = text[text.index("(") + 1:text.rindex(")")]
            fields = text.rsplit(")", 1)[1].split()
            kind = "main" if int(tid) == self.pid else "llvmpipe" if name.startswith("llvmpipe") else "other"
            threads[tid] = (kind, int(fields[11]) + int(fields[12]))
        return threads

    def status(self, key):
        with open("/proc/%d/status" % self.pid) as f:
            for line in f:
                if line.startswith(key + ":"):
                    return int(line.split()[1])
        return 0

    def gl_driver_loaded(self):
        with open("/proc/%d/maps" % self.pid) as f:
            maps = f.read()
        return any(name in maps for name in ("swrast_dri", "libGLX_mesa", "libLLVM", "libEGL_mesa"))

    def end(self, polite):
        """Asks the program to end (polite() does the asking), then kills it if it will not."""
        if self.alive():
            self.run()
            try:
                polite()
            except SystemExit as failure:  # then it is killed below
                print(failure, file=sys.stderr)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.stderr.close()
        return self.process.returncode


def wait_until(test, seconds, step=0.02):
    """The one wait on what only a log tells (xdrive waits on the game's window): until test()
    gives a true value, which it returns; None when the bound passes first."""
    deadline = time.monotonic() + seconds
    while True:
        value = test()
        if value or time.monotonic() >= deadline:
            return value or None
        time.sleep(step)


class Pass:
    """One setup measured: its game, its reference program and the slices they took in turn."""

    def __init__(self, args, setup, scratch, deal):
        self.args = args
        self.setup = setup
        self.deal = deal
        self.scratch = scratch
        self.slices = {"idle": [], "mismatch": [], "celebration": [], "reference": [], "baseline": []}
        baseline = [s for s in SETUPS if s["name"] == setup.get("baseline")]
        self.baseline_setup = baseline[0] if baseline else None
        self.baseline = None

    def environment(self, position, preload, setup=None):
        setup = setup or self.setup
        env = dict(os.environ)
        env.update(SDL_VIDEO_X11_NODIRECTCOLOR="1", SDL_AUDIODRIVER="dummy",
                   SDL_VIDEO_WINDOW_POS=position, HOME=self.scratch, XDG_DATA_HOME=self.scratch,
                   LD_PRELOAD=preload,
                   ASAN_OPTIONS=(env.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0").lstrip(":"))
        if setup["compat"]:
            env["LD_LIBRARY_PATH"] = self.args.compat_lib + (":" + env["LD_LIBRARY_PATH"]
                                                             if env.get("LD_LIBRARY_PATH") else "")
        env.update(setup["env"])
        return env

    def drive(self, *commands):
        """xdrive's steps, each waiting on what the window shows; it reads the window with the
        game's own data folder."""
        env = dict(os.environ)
        env.pop("LD_PRELOAD", None)
        data = os.path.join(os.path.dirname(self.args.game), "Data")
        result = subprocess.run([self.args.xdrive, "data", data] + [str(c) for c in commands], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if result.returncode != 0:
            raise SystemExit("measure_window: xdrive %s: %s" % (" ".join(map(str, commands)), result.stderr.strip()))

    def clicks(self, pair, *then):
        """Both chips of a pair of [x, y, col, row] points: the second click once the first chip
        shows its face, since the game reads the pointer when it handles the press; then the
        steps in then."""
        first, second = pair[:4], pair[4:]
        self.drive("click", first[0], first[1], "face", first[2], first[3], 30,
                   "click", second[0], second[1], *then)

    def start(self):
        name = self.setup["name"]
        self.reference = Program(name + "-reference", [self.args.reference],
                                 self.environment(REFERENCE_POSITION, self.args.shim), self.scratch)
        if not wait_until(lambda: self.reference.count() > 10, 30):
            raise SystemExit("measure_window: the reference program drew no frames on %s" % name)
        self.reference.hold()
        if self.baseline_setup:
            self.baseline = Program(name + "-baseline", [self.args.reference],
                                    self.environment(BASELINE_POSITION, self.args.shim, self.baseline_setup),
                                    self.scratch)
            if not wait_until(lambda: self.baseline.count() > 10, 30):
                raise SystemExit("measure_window: the baseline reference drew no frames on %s" % name)
            self.baseline.hold()
        self.game = Program(name + "-game", [self.args.game],
                            self.environment(GAME_POSITION, self.args.shim + ":" + self.args.calendar), self.scratch)
        self.drive("wait", 30, "menu", 30, "choose", 1, 30, "board", 30)
        self.game.hold()

    def take_slice(self, program, kind, action):
        program.run()
        time.sleep(SETTLE)
        first, ticks, threads, start = program.count(), program.cpu_ticks(), program.thread_ticks(), now_ns()
        action()
        end, ticks_end, threads_end, stop = program.count(), program.cpu_ticks(), program.thread_ticks(), now_ns()
        program.hold()
        by_kind = {}
        for tid, (thread_kind, thread_ticks) in threads_end.items():
            if tid in threads:
                by_kind[thread_kind] = by_kind.get(thread_kind, 0) + thread_ticks - threads[tid][1]
        self.slices[kind].append({"frames": program.frames(first, end), "ticks": ticks_end - ticks,
                                  "thread_ticks": by_kind, "wall_ns": stop - start})

    def reference_slice(self, with_baseline=False):
        self.take_slice(self.reference, "reference", lambda: time.sleep(self.args.plan["slice"]))
        if with_baseline and self.baseline:
            self.take_slice(self.baseline, "baseline", lambda: time.sleep(self.args.plan["slice"]))

    def event_slice(self, kind, points, mode, *until):
        """Clicks, and xdrive waits until the window shows the turn over (until); by then the
        frames of the mode have come and gone again."""
        def action():
            first = self.game.count()
            self.clicks(points, *until)
            # The play frame that xdrive saw may still be in its flip (with vsync until the
            # display's refresh), its record not yet in the log.
            played = wait_until(lambda: self.game.last_mode() == PLAY, 10)
            seen = any(r[4] == mode for r in self.game.frames(first, self.game.count()))
            if not played or not seen:
                raise SystemExit("measure_window: no %s frames on %s" % (kind, self.setup["name"]))
        self.take_slice(self.game, kind, action)

    def measure(self):
        plan = self.args.plan
        faces = self.deal["pair"]
        for _ in range(plan["idle"]):
            self.take_slice(self.game, "idle", lambda: time.sleep(plan["slice"]))
            self.reference_slice(with_baseline=True)
        # The first chip of face 15 and the first of face 16 never match; the miss is over when
        # both have turned back.
        mismatch = faces[15][:4] + faces[16][:4]
        for _ in range(plan["mismatch"]):
            self.event_slice("mismatch", mismatch, PAUSE, "turn", mismatch[2], mismatch[3], mismatch[6], mismatch[7], 30)
            self.reference_slice()
        # A first pair starts the streak; every pair after it is celebrated, and the celebration
        # is over when the score line shows the streak's score with no celebration on.
        self.game.run()
        self.clicks(faces[1], "score", streak_score(1), 30)
        self.game.hold()
        for face in range(2, 2 + plan["celebration"]):
            self.event_slice("celebration", faces[face], CELEBRATION, "score", streak_score(face), 30)
            self.reference_slice()

    def finish(self):
        """Figures that are read once, then both programs end."""
        facts = {}
        programs = [("game", self.game), ("reference", self.reference)]
        if self.baseline:
            programs.append(("baseline", self.baseline))
        for key, program in programs:
            facts[key] = {"peak_kib": program.status("VmHWM"), "rss_kib": program.status("VmRSS"),
                          "threads": program.status("Threads"), "gl_driver_loaded": program.gl_driver_loaded()}
        facts["game"]["exit_status"] = self.game.end(lambda: self.drive("key", "F10", "gone", 10))
        for key, program in programs[1:]:
            facts[key]["exit_status"] = program.end(lambda: os.kill(program.pid, signal.SIGTERM))
        return facts

    def abandon(self):
        for program in (getattr(self, "game", None), getattr(self, "reference", None), self.baseline):
            if program and program.alive():
                program.process.kill()
                program.process.wait()


# -- figures ---------------------------------------------------------------------------------------

def median(values):
    return statistics.median(values) if values else None


def us(ns):
    return None if ns is None else ns / 1000.0


def slice_figures(one, mode):
    """Medians of one slice's frames of a mode (None for every mode), and its frame rate."""
    frames = [r for r in one["frames"] if (mode is None or r[4] == mode) and r[1] > 0]
    if not frames:
        return None
    times = [r[0] for r in frames]
    fps = (len(times) - 1) * 1e9 / (times[-1] - times[0]) if len(times) > 2 else None
    return {"frame": median([r[1] for r in frames]), "flip": median([r[2] for r in frames]),
            "draw": median([r[1] - r[2] for r in frames]), "flip_wall": median([r[3] for r in frames]),
            "fps": fps, "count": len(frames), "process_cpu": 100.0 * one["ticks"] / CLOCK_TICKS / (one["wall_ns"] / 1e9)}


def summary(slices, mode):
    per_slice = [f for f in (slice_figures(s, mode) for s in slices) if f]
    pooled = [r for s in slices for r in s["frames"] if (mode is None or r[4] == mode) and r[1] > 0]
    ticks = sum(s["ticks"] for s in slices)
    wall = sum(s["wall_ns"] for s in slices) / 1e9
    thread_ticks = {}
    for s in slices:
        for kind, value in s["thread_ticks"].items():
            thread_ticks[kind] = thread_ticks.get(kind, 0) + value
    return {
        "frames": len(pooled),
        "frame_us": us(median([r[1] for r in pooled])),
        "flip_us": us(median([r[2] for r in pooled])),
        "draw_us": us(median([r[1] - r[2] for r in pooled])),
        "flip_wall_us": us(median([r[3] for r in pooled])),
        "fps": median([f["fps"] for f in per_slice if f["fps"]]),
        "process_cpu_percent": 100.0 * ticks / CLOCK_TICKS / wall if wall else None,
        "thread_cpu_percent": {kind: 100.0 * value / CLOCK_TICKS / wall for kind, value in thread_ticks.items()}
        if wall else {},
        "per_slice": per_slice,
    }


def paired_ratios(slices, next_slices, mode, field):
    """Each slice (its frames of mode) over the slice that followed it; the median of the ratios."""
    ratios = []
    for one, following in zip(slices, next_slices):
        g, r = slice_figures(one, mode), slice_figures(following, None)
        if g and r and g[field] and r[field]:
            ratios.append(g[field] / r[field])
    return median(ratios)


def figures(one_pass, facts):
    s = one_pass.slices
    refs = s["reference"]
    # Reference slices follow the idle slices first, then the mismatches, then the celebrations.
    n_idle, n_mismatch = len(s["idle"]), len(s["mismatch"])
    by_kind = {"idle": refs[:n_idle], "mismatch": refs[n_idle:n_idle + n_mismatch],
               "celebration": refs[n_idle + n_mismatch:]}
    game = {
        "play": summary(s["idle"], PLAY),
        "pause": summary(s["mismatch"], PAUSE),
        "celebration": summary(s["celebration"], CELEBRATION),
    }
    ratios = {}
    for kind, mode, name in (("idle", PLAY, "play"), ("mismatch", PAUSE, "pause"),
                             ("celebration", CELEBRATION, "celebration")):
        ratios[name] = {field: paired_ratios(s[kind], by_kind[kind], mode, field) for field in ("frame", "flip")}
    for field in ("fps", "process_cpu"):
        ratios["play"][field] = paired_ratios(s["idle"], by_kind["idle"], PLAY, field)
    result = {
        "game": dict(game, process=facts["game"]),
        "reference": dict(summary(refs, None), idle=summary(by_kind["idle"], None), process=facts["reference"]),
        "ratios": ratios,
    }
    # The reference under this setup over the reference under the baseline's, side by side.
    if s["baseline"]:
        result["baseline"] = dict(summary(s["baseline"], None), setup=one_pass.baseline_setup["name"],
                                  process=facts["baseline"])
        result["ratios"]["floor_over_baseline"] = {
            field: paired_ratios(by_kind["idle"], s["baseline"], None, field)
            for field in ("frame", "flip", "fps", "process_cpu")}
    return result


# -- the run ---------------------------------------------------------------------------------------

def streak_score(pairs):
    """The score after the pairs of a streak: 10 for each pair, 30 for each pair before it."""
    return 10 * pairs + 30 * pairs * (pairs - 1) // 2


def read_deal(program):
    """The chips of each pair and the menu items' places, from deal_points."""
    deal = {"pair": {}, "item": {}}
    for line in subprocess.run([program], check=True, capture_output=True, text=True).stdout.splitlines():
        words = line.split()
        deal[words[0]][int(words[1])] = [int(w) for w in words[2:]]
    return deal


def machine():
    model = platform.processor() or "unknown"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return {"cpu": model, "cores": os.cpu_count(), "date": time.strftime("%Y-%m-%dT%H:%M:%S%z"),
            "load_avg_start": list(os.getloadavg())}


def compat_version(folder):
    names = [n for n in os.listdir(folder) if n.startswith("libSDL-1.2.so.")] if folder else []
    longest = max(names, key=len) if names else ""
    return longest[len("libSDL-1.2.so."):] or None


def smoke_check(result):
    problems = []
    one = result["setups"][0]
    for name in ("play", "pause", "celebration"):
        if not one["game"][name]["frames"]:
            problems.append("no %s frames" % name)
    if not one["reference"]["frames"]:
        problems.append("no reference frames")
    if one["game"]["play"]["frame_us"] is not None and one["game"]["play"]["frame_us"] <= 0:
        problems.append("play frames without CPU time")
    return problems


def stop_on_signal(number, frame):
    raise SystemExit("measure_window: stopped by signal %d" % number)  # the clean-up still runs


def main():
    for number in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, stop_on_signal)
    parser = argparse.ArgumentParser(description="The real game in a real window against a reference program.")
    for name in ("game", "shim", "calendar", "xdrive", "reference", "deal", "out"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--compat-lib", default="")
    parser.add_argument("--setups", default="")
    parser.add_argument("--smoke", action="store_true")
    args = parser.parse_args()
    for name in ("game", "shim", "calendar", "xdrive", "reference", "deal", "out", "compat_lib"):
        if getattr(args, name):
            setattr(args, name, os.path.abspath(getattr(args, name)))

    names = args.setups.split(",") if args.setups else [s["name"] for s in SETUPS]
    if args.smoke:
        names = ["classic"]
    setups = [s for s in SETUPS if s["name"] in names and (args.compat_lib or not s["compat"])]
    if not os.environ.get("DISPLAY"):
        raise SystemExit("measure_window: no X display; run it under tests/driver/with_xvfb.sh")
    deal = read_deal(args.deal)
    result = {"run": machine(), "screen": os.environ.get("XVFB_SCREEN", ""),
              "compat_version": compat_version(args.compat_lib), "smoke": args.smoke, "setups": []}

    scratch = tempfile.mkdtemp(prefix="quorb-window-", dir="/dev/shm" if os.path.isdir("/dev/shm") else None)
    try:
        for setup in setups:
            args.plan = SMOKE if args.smoke else (FULL if setup["name"] in ("classic", "compat") else SHORT)
            started = time.monotonic()
            one = Pass(args, setup, scratch, deal)
            try:
                one.start()
                one.measure()
                facts = one.finish()
            finally:
                one.abandon()
            entry = dict(name=setup["name"], label=setup["label"], env=setup["env"], plan=args.plan,
                         seconds=round(time.monotonic() - started, 1), **figures(one, facts))
            result["setups"].append(entry)
            print("%-24s play %s µs, reference %s µs, %s s" % (
                setup["name"], fmt(entry["game"]["play"]["frame_us"]), fmt(entry["reference"]["frame_us"]),
                entry["seconds"]), flush=True)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    result["run"]["load_avg_end"] = list(os.getloadavg())
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with open(args.out, "w") as f:
        json.dump(result, f, indent=1)
    if args.smoke:
        problems = smoke_check(result)
        if problems:
            print("FAIL: " + "; ".join(problems))
            return 1
        print("window benchmark smoke: ok")
    return 0


def fmt(value):
    return "-" if value is None else "%.0f" % value


if __name__ == "__main__":
    sys.exit(main())
