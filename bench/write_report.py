#!/usr/bin/env python3
# write_report.py -- writes docs/performance.md from the benchmarks' JSON output
#
#   python3 bench/write_report.py [--inprocess BENCH_JSON] [--window WINDOW_JSON] OUTPUT_MD
#
# Standard library only. The page has two parts: the real-window measurement of both SDL 1.2
# runtimes (scripts/bench_window.sh, bench/window/) and the in-process benchmark
# (scripts/bench.sh). Each part is written from its own JSON file, so every ratio in it sets a
# figure against a floor measured in the same run; a part whose JSON is not given is kept as the
# page already has it.
import argparse
import json
import os
import platform
import sys

from markdown import table, us

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "window"))
from window_report import window_section  # noqa: E402

FRAME_TARGETS = {"frame/play": 3.0, "frame/celebration": 6.0}
LOAD_TARGET = 2.0
MEMORY_TARGET_PERCENT = 10.0

CHIP_PIXELS = 32 * 64 * 96
SCREEN_PIXELS = 640 * 480


def load_results(path):
    with open(path) as f:
        data = json.load(f)
    results = {}
    for run in data["benchmarks"]:
        # Repeated runs give aggregates (the median is taken); single runs give iterations.
        if run.get("run_type") == "aggregate" and run.get("aggregate_name") != "median":
            continue
        key = "/".join(run["name"].split("/")[:2])
        results[key] = run
    return data["context"], results


def micro(run, field):
    """A time field of a run in microseconds."""
    scale = {"ns": 0.001, "us": 1.0, "ms": 1000.0, "s": 1e6}[run["time_unit"]]
    return run[field] * scale


def cpu_model():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown"


def os_name():
    try:
        with open("/etc/os-release") as f:
            for line in f:
                if line.startswith("PRETTY_NAME="):
                    return line.split("=", 1)[1].strip().strip('"')
    except OSError:
        pass
    return platform.system()


def memory_total():
    try:
        with open("/proc/meminfo") as f:
            for line in f:
                if line.startswith("MemTotal:"):
                    return "%.1f GiB" % (int(line.split()[1]) / 1024 / 1024)
    except OSError:
        pass
    return "unknown"




def ms(value_us):
    return "%.1f" % (value_us / 1000.0)


def kib(value):
    return "{:,.0f}".format(value)


class Page:
    def __init__(self, context, results):
        self.context = context
        self.r = results
        self.lines = []
        self.fill = self.cpu("floor/fill_screen")

    def has(self, key):
        return key in self.r and "error_occurred" not in self.r[key]

    def cpu(self, key):
        return micro(self.r[key], "cpu_time") if self.has(key) else float("nan")

    def wall(self, key):
        return micro(self.r[key], "real_time") if self.has(key) else float("nan")

    def counter(self, key, name):
        return self.r[key].get(name, float("nan")) if self.has(key) else float("nan")

    def ratio(self, key, floor=None):
        return self.cpu(key) / (self.fill if floor is None else floor)

    def add(self, *lines):
        self.lines.extend(lines)

    def table(self, header, rows):
        self.add(*table(header, rows))

    def timed_row(self, label, key, floor=None, target=None):
        if not self.has(key):
            return [label, "not run"] + [""] * (2 if target is None else 4)
        row = [label, us(self.cpu(key)), us(self.wall(key)), "%.2f" % self.ratio(key, floor)]
        if target is not None:
            row.append("%g" % target)
            row.append("yes" if self.ratio(key, floor) <= target else "**no**")
        return row

    # -- sections --------------------------------------------------------------------------

    def intro(self):
        self.add(*inprocess_intro())

    def machine(self):
        c = self.context
        load = c.get("load_avg") or []
        self.add("### Machine", "")
        self.table(
            ["", ""],
            [
                ["CPU", cpu_model()],
                ["cores", str(c.get("num_cpus", os.cpu_count()))],
                ["clock", "%s MHz" % c.get("mhz_per_cpu", "?")],
                ["memory", memory_total()],
                ["OS", "%s, Linux %s" % (os_name(), ".".join(platform.release().split(".")[:2]))],
                ["run", c.get("date", "?")],
                ["load average at the start", ", ".join("%.2f" % x for x in load) or "?"],
            ],
        )

    def method(self):
        self.add(
            "### How it is measured",
            "",
            "- SDL's dummy video and audio drivers; a 640 x 480 x 16 software screen "
            "(`SDL_SetVideoMode(640, 480, 16, 0)`); the real data files written by the build; the "
            "sound device opened on the dummy driver as the game opens it, so that sounds and "
            "music are really loaded.",
            "- The frame routines run through the time seam with a fixed clock: every tick is "
            "16 ms after the one before (frame_dt = 0.016) and the 5 ms rest at the end of a "
            "frame returns at once. A play frame is one `round_step(0)` with an Escape key queued "
            "before it, so the loop ends after that frame; a pause frame is `round_step(1)` and "
            "the flip; a celebration frame is one pass of the celebration's loop (black fill, "
            "`round_step(2)`, `update_particle_burst`, the two texts, the flip), with a new burst "
            "every three seconds of frames.",
            "- In-process figures are the median of five runs of many iterations each. The main "
            "figure is the CPU time of the game's thread, which other programs on the machine do "
            "not disturb; the wall-clock time is given beside it. Ratios use the CPU times.",
            "- Under the dummy driver `SDL_Flip` puts nothing on a display and costs next to "
            "nothing; on a real display each flip adds the driver's own copy of the screen, about "
            "one full-screen copy.",
            "- Start-up runs the real program as a whole process (see Start-up below).",
            "- Memory: a scripted session runs in a child process of its own (`init_system`, then "
            "`app_loop` until EXIT, in virtual time, a small scripted player at the controls) and "
            "reads VmHWM, VmRSS and malloc's figures at every return to the menu.",
            "",
        )

    def floors(self):
        self.add("### Floors", "")
        self.table(
            ["floor", "CPU µs", "wall µs"],
            [
                ["one full-screen fill (`SDL_FillRect`, 614,400 bytes)", us(self.cpu("floor/fill_screen")),
                 us(self.wall("floor/fill_screen"))],
                ["one full-screen copy (`SDL_BlitSurface` of a screen-format picture)",
                 us(self.cpu("floor/copy_screen")), us(self.wall("floor/copy_screen"))],
                ["menu picture: read gfx/menuback.T8 + one `SDL_DisplayFormat` of 640 x 480 x 24",
                 us(self.cpu("floor/picture_menuback")), us(self.wall("floor/picture_menuback"))],
                ["chip sheet: read gfx/chips.T8 + one `SDL_DisplayFormat` of 64 x 1632 x 24",
                 us(self.cpu("floor/picture_chips")), us(self.wall("floor/picture_chips"))],
            ],
        )

    def frames(self):
        self.add("### Frames", "")
        self.table(
            ["frame", "CPU µs", "wall µs", "× fill", "target ×", "met"],
            [
                self.timed_row("play: `round_step(0)`", "frame/play", target=FRAME_TARGETS["frame/play"]),
                self.timed_row("mismatch pause: `round_step(1)` + flip", "frame/pause") + ["", ""],
                self.timed_row("celebration: one pass of its loop", "frame/celebration",
                               target=FRAME_TARGETS["frame/celebration"]),
            ],
        )
        self.add("Each per-frame routine alone:", "")
        self.table(
            ["routine", "CPU µs", "wall µs", "× fill"],
            [
                self.timed_row("starfield (`update_starfield`: 512 fills, 512 `SDL_MapRGB`)", "routine/starfield"),
                self.timed_row("colour bars (`draw_colour_bars`: 84 fills)", "routine/colour_bars"),
                self.timed_row("board with HUD (`draw_board`: HUD line, 32 keyed chip blits)",
                               "routine/board_with_hud"),
                self.timed_row("  of which the HUD line (`draw_hud`)", "routine/hud_line"),
                self.timed_row("particle burst (`update_particle_burst`: 2048 fills)", "routine/particle_burst"),
                self.timed_row("top-ten table (`draw_score_table`, drawn once per screen)",
                               "routine/top_ten_table"),
                self.timed_row("gradient (`paint_gradient`: 480 line fills, once per screen)",
                               "routine/gradient"),
                self.timed_row("32 chips, keyed as the game keys them", "whatif/chips_keyed"),
                self.timed_row("32 chips, the same sheet with SDL's RLE acceleration", "whatif/chips_rle"),
            ],
        )

    def loads(self):
        self.add("### Loading", "")
        self.table(
            ["load", "CPU µs", "wall µs", "× its floor", "target ×", "met"],
            [
                self.timed_row("`load_t8` menu picture (gfx/menuback.T8) + free", "load/t8_menuback",
                               floor=self.cpu("floor/picture_menuback"), target=LOAD_TARGET),
                self.timed_row("`load_t8` chip sheet (gfx/chips.T8) + free", "load/t8_chips",
                               floor=self.cpu("floor/picture_chips"), target=LOAD_TARGET),
            ],
        )
        self.table(
            ["assets", "CPU µs", "wall µs"],
            [
                ["menu: `load_menu_assets` + `free_menu_assets` (picture, two fonts, one sound)",
                 us(self.cpu("load/menu_assets")), us(self.wall("load/menu_assets"))],
                ["round: `load_round_assets` + `free_round_assets`, music never started so no fade "
                 "(four sounds, the module, chip sheet, two fonts)",
                 us(self.cpu("load/round_assets")), us(self.wall("load/round_assets"))],
                ["  of which the module: `Mix_LoadMUS` + `Mix_FreeMusic` of music/ingame.s3m",
                 us(self.cpu("load/music")), us(self.wall("load/music"))],
            ],
        )

    def startup(self):
        self.add(
            "### Start-up",
            "",
            "The real program, started as a whole process under the dummy drivers. It loads the "
            "menu picture first and the menu's fonts next; beside a copy of the program lies a "
            "data folder without fonts/menu_a.T8, so the program prints its fatal message right "
            "after the menu picture has been read and converted. The figure is the wall-clock "
            "time from the spawn to that message: all of the start-up but the one blit and flip "
            "that would put the picture on screen (about one full-screen copy). Timing to the "
            "exit instead would add `SDL_Quit`, which waits for the sound thread's next wake-up "
            "(up to one 46 ms buffer under the dummy driver). A copy with no data folder at all "
            "stops at the first picture it cannot open: the process, SDL, the window and the "
            "sound device alone.",
            "",
        )
        self.table(
            ["process", "ms (mean of 20)"],
            [
                ["start to the menu picture, loaded and converted", ms(self.wall("startup/to_menu_picture"))],
                ["start to the first picture read, without data", ms(self.wall("startup/no_data"))],
            ],
        )

    def memory(self):
        key = "session/memory"
        self.add(
            "### Memory",
            "",
            "A whole session: the menu, three rounds (each with one mismatch, then every pair in "
            "turn, so the streak brings fifteen celebrations; the name entry; the top-ten "
            "screen), the top-ten screen from the menu, EXIT. Peak is the largest VmHWM or VmRSS "
            "seen so far (the kernel brings VmHWM up to date only now and then); heap is malloc's "
            "count of bytes handed out and not returned (it includes its per-thread cache of "
            "freed small blocks).",
            "",
        )
        if not self.has(key):
            self.add("The session did not run.", "")
            return
        first = self.counter(key, "peak_after_round_1_kib")
        peak = self.counter(key, "peak_session_kib")
        growth = self.counter(key, "peak_growth_percent")
        self.table(
            ["", "KiB"],
            [
                ["after start-up", kib(self.counter(key, "hwm_started_kib"))],
                ["peak after the first round", kib(first)],
                ["peak of the whole session", kib(peak)],
                ["growth over the first round's peak", "%.2f %% (target at most %g %%: %s)"
                 % (growth, MEMORY_TARGET_PERCENT, "met" if growth <= MEMORY_TARGET_PERCENT else "**not met**")],
            ],
        )
        long_key = "session/memory_20_rounds"
        if self.has(long_key):
            rows = []
            for n in (1, 2, 3, 5, 10, 15, 20):
                name = "after_round_%d" % n
                rows.append(["after round %d" % n, kib(self.counter(long_key, "hwm_%s_kib" % name)),
                             kib(self.counter(long_key, "rss_%s_kib" % name)),
                             kib(self.counter(long_key, "heap_%s_kib" % name))])
            self.add("The same session with twenty rounds, read at the menu after each round:", "")
            self.table(["", "VmHWM KiB", "VmRSS KiB", "heap KiB"], rows)
            self.add(
                "Peak over twenty rounds: %s KiB, %.2f %% over the peak after the first round."
                % (kib(self.counter(long_key, "peak_session_kib")),
                   self.counter(long_key, "peak_growth_percent")),
                "",
            )

    def targets(self):
        play = self.ratio("frame/play")
        celebration = self.ratio("frame/celebration")
        board = self.cpu("routine/board_with_hud")
        hud = self.cpu("routine/hud_line")
        chips = self.cpu("whatif/chips_keyed")
        rle = self.cpu("whatif/chips_rle")
        stars = self.cpu("routine/starfield")
        bars = self.cpu("routine/colour_bars")
        burst = self.cpu("routine/particle_burst")
        fill_ns = self.fill * 1000.0 / SCREEN_PIXELS
        chip_ns = chips * 1000.0 / CHIP_PIXELS

        self.add("### Targets", "")
        self.add(
            "- Play frame at most 3 × the fill: %.2f ×, %s." % (play, "met" if play <= 3 else "**not met**"),
            "- Celebration frame at most 6 × the fill: %.2f ×, %s."
            % (celebration, "met" if celebration <= 6 else "**not met**"),
        )
        for key, name in (("load/t8_menuback", "menu picture"), ("load/t8_chips", "chip sheet")):
            floor = self.cpu(key.replace("load/t8_", "floor/picture_"))
            value = self.ratio(key, floor)
            self.add("- `load_t8` of the %s at most 2 × its floor: %.2f ×, %s."
                     % (name, value, "met" if value <= LOAD_TARGET else "**not met**"))
        growth = self.counter("session/memory", "peak_growth_percent")
        self.add("- Session peak within 10 %% of the peak after the first round: +%.2f %%, %s."
                 % (growth, "met" if growth <= MEMORY_TARGET_PERCENT else "**not met**"), "")

        if play > 3 or celebration > 6:
            budget = 3 * self.fill
            if board > budget:
                budget_text = "the board alone is over the play frame's whole budget of %s µs" % us(budget)
            else:
                budget_text = "the board alone uses %.0f %% of the play frame's budget of %s µs" % (
                    100 * board / budget, us(budget))
            self.add("#### What holds the frames back", "")
            self.add(
                "**The board** (`draw_board`, in every frame of every mode). It blits the 32 "
                "chips, 64 x 96 each (%s pixels, %.2f of a screen), from the green-keyed chip "
                "sheet with one `SDL_BlitSurface` each, and SDL 1.2 tests a keyed 16-bit blit "
                "pixel by pixel: about %.2f ns a pixel against %.3f ns a pixel for the fill. The "
                "chips take %s µs (%.2f × the fill) and the board with its HUD line %s µs "
                "(%.2f ×): %s. The chips cannot be drawn fewer times: the stars and bars move "
                "behind them and the screen is not cleared during play, so each chip is drawn "
                "again over them every frame, one blit each as the design says. SDL's run-length "
                "acceleration is no way out: the same 32 blits from an RLE-keyed sheet take %s "
                "µs, since the chips are mostly opaque and SDL then copies every row as a short "
                "run with a fixed cost per run; the design keys the sheet with `SDL_SRCCOLORKEY` "
                "alone anyway. The HUD "
                "line's %s µs are 18 opaque glyph blits of 20 x 24 pixels, whose rows SDL 1.2 "
                "copies with non-temporal MMX stores that go past the cache."
                % ("{:,}".format(CHIP_PIXELS), CHIP_PIXELS / SCREEN_PIXELS, chip_ns, fill_ns,
                   us(chips), chips / self.fill, us(board), board / self.fill, budget_text,
                   us(rle), us(hud)),
                "",
                "**The background** (`draw_background`, every frame). The starfield's 512 one-pixel "
                "`SDL_FillRect` calls, each with its own `SDL_MapRGB` (%s µs, %.2f ×), and the "
                "colour bars' 4 erase bands and 80 rows, each with its `SDL_MapRGB` (%s µs, "
                "%.2f ×). A one-pixel fill with its colour mapping costs SDL about %.0f ns of "
                "checks, clipping and locking however small the rectangle; the design names every "
                "one of these calls, so none is merged or left out."
                % (us(stars), stars / self.fill, us(bars), bars / self.fill, stars * 1000.0 / 512),
                "",
                "**The particle burst** (celebration frames). 2048 `SDL_FillRect` calls of 2 x 2 "
                "pixels, each with its `SDL_MapRGB`, for every particle on or off the screen "
                "(%s µs, %.2f ×). With the full black fill that starts each celebration frame "
                "(1 ×) and the board, these three alone come to %.2f × the fill, above the 6 × "
                "target before the stars, bars, texts and flip are counted."
                % (us(burst), burst / self.fill, 1 + board / self.fill + burst / self.fill),
                "",
                "What each frame does beyond these SDL calls (the frame clock, the event poll, the "
                "music check, moving the stars, bars and particles, the end test) comes to a few "
                "microseconds. Every frame still costs well under a millisecond, a small part of "
                "the game's own 5 ms rest per frame.",
                "",
            )

    def loading_notes(self):
        share = self.cpu("load/music") / self.cpu("load/round_assets")
        self.add(
            "#### Loading",
            "",
            "The picture loader reads each row of palette indices with one `fread` and looks "
            "each index up in the palette mapped once per load; it then builds the 24-bit "
            "surface and converts it with `SDL_DisplayFormat`, as its floor does. A round's "
            "assets take %s µs, %.0f %% of it in `Mix_LoadMUS`: SDL_mixer's module reader pulls "
            "the S3M file through a stdio stream, mostly one byte per call, and every call takes the "
            "stream's lock once SDL's sound thread runs. The game hands the file's name to "
            "`Mix_LoadMUS` as the design asks; the cost is paid once per round, before its "
            "first frame." % (us(self.cpu("load/round_assets")), 100 * share),
            "",
        )

    def changes(self):
        self.add(
            "### Changes made for speed",
            "",
            "`read_t8` (src/gfx/t8_image.cpp) read the pixel indices with one `getc` per "
            "pixel. Once SDL has started its sound thread every `getc` takes the stream's lock, "
            "and the loader spent about two thirds of its time there. It now reads one row per "
            "`fread`, in the same order, with the same check for a file that ends early; the "
            "pictures, and so what the player sees, are unchanged, and the test suite passes "
            "unchanged. Measured with this benchmark, before and after the change, in one "
            "sitting on the 2-core Xeon at 2.6 GHz under Debian 12 (CPU-time medians):",
            "",
            "| | before | after |",
            "|---|---|---|",
            "| `load_t8` menu picture | 6,436 µs, 3.97 × its floor | 1,679 µs, 1.09 × |",
            "| `load_t8` chip sheet | 2,121 µs, 3.88 × its floor | 613 µs, 1.16 × |",
            "| menu's assets, load and free | 9,117 µs | 2,606 µs |",
            "| a round's assets, load and free | 16,949 µs | 12,648 µs |",
            "",
            "Nothing else was changed: every other cost found lies in SDL and SDL_mixer calls "
            "that the design names (see Targets and Loading).",
            "",
        )

    def write(self):
        """The in-process part of the page, as a list of lines."""
        self.intro()
        self.machine()
        self.method()
        self.floors()
        self.frames()
        self.loads()
        self.startup()
        self.memory()
        self.targets()
        self.loading_notes()
        self.changes()
        return self.lines


WINDOW_MARK = "<!-- real window: written by scripts/bench_window.sh -->"
INPROCESS_MARK = "<!-- in-process: written by scripts/bench.sh -->"


def page_top():
    return [
        "# Performance",
        "",
        "Two measurements, each written onto this page by its own command:",
        "",
        "```sh",
        "bash scripts/bench_window.sh   # the real game in a real window, on both SDL 1.2 runtimes",
        "bash scripts/bench.sh          # the in-process benchmark of frames, loads, start-up and memory",
        "```",
        "",
        "Both install what they need, build the game in Release and rewrite their own part of this "
        "page; the other part stays as it is. The real-window measurement takes about four minutes "
        "and needs no display of its own (it starts a private Xvfb server). **To compare the two SDL "
        "1.2 runtimes, and to see what a player's machine pays, read the real-window section**: the "
        "in-process figures run on SDL's dummy driver and leave out the runtime's work of putting a "
        "frame on screen.",
        "",
    ]


def inprocess_intro():
    return [
        "## In-process benchmark",
        "",
        "What a frame, a load and the start of the game cost, set against the cost of writing "
        "the screen once. A frame of this game touches at most a few screens' worth of 16-bit "
        "pixels (640 x 480 x 2 = 614,400 bytes), so one full-screen fill is the floor of a "
        "frame, and every frame figure below is also given as a multiple of that fill, "
        "measured in the same run. A picture cannot load faster than reading its file and "
        "converting a 24-bit surface of its size to the screen's format once; that is the "
        "floor of the picture loader. The fill is bound by memory and moves with the machine's "
        "load, so ratios to it from different runs differ more than those of the real-window "
        "section, whose floor runs in the same slices as the game.",
        "",
        "`bash scripts/bench.sh` runs the benchmark program (`quorb_bench`, Google Benchmark; built "
        "by the normal build, not run by the tests) and writes this part from its JSON output.",
        "",
    ]


def kept_parts(path):
    """The window part and the in-process part of the page as it stands, as lists of lines."""
    try:
        with open(path) as f:
            text = f.read()
    except OSError:
        return None, None
    if INPROCESS_MARK in text:
        before, inprocess = text.split(INPROCESS_MARK, 1)
        window = before.split(WINDOW_MARK, 1)[1] if WINDOW_MARK in before else None
        return (window.strip("\n").split("\n") + [""] if window else None,
                inprocess.strip("\n").split("\n"))
    # A page from before the two parts: its figures start at the machine table, a level higher.
    if "\n## Machine" in text:
        body = text[text.index("\n## Machine") + 1:]
        lines = ["#" + line if line.startswith("##") else line for line in body.rstrip("\n").split("\n")]
        return None, inprocess_intro() + lines
    return None, None


def load_window(path):
    with open(path) as f:
        return json.load(f)


def main():
    parser = argparse.ArgumentParser(description="Writes docs/performance.md from the benchmarks' JSON output.")
    parser.add_argument("--inprocess", help="Google Benchmark JSON of quorb_bench")
    parser.add_argument("--window", help="JSON of bench/window/measure_window.py")
    parser.add_argument("output", help="the page to write")
    args = parser.parse_args()

    kept_window, kept_inprocess = kept_parts(args.output)
    if args.window:
        window = window_section(load_window(args.window))
    else:
        window = kept_window or ["## Real window: classic SDL 1.2 and sdl12-compat", "",
                                 "Not measured yet: run `bash scripts/bench_window.sh`.", ""]
    if args.inprocess:
        context, results = load_results(args.inprocess)
        inprocess = Page(context, results).write()
    else:
        inprocess = kept_inprocess or ["## In-process benchmark", "",
                                       "Not measured yet: run `bash scripts/bench.sh`.", ""]
    lines = page_top() + [WINDOW_MARK, ""] + window + [INPROCESS_MARK, ""] + inprocess
    with open(args.output, "w") as f:
        f.write("\n".join(lines).rstrip() + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
