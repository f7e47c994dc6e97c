# inprocess.py -- the in-process part's tables and figures of docs/performance.md, from quorb_bench's
# Google Benchmark JSON
#
# Standard library only; __main__.py calls inprocess_slots(data) and puts each into the page's slot
# of its name. Every ratio sets a figure against a floor measured in the same run.
import os
import platform

from .markdown import table, us

FRAME_TARGETS = {"frame/play": 3.0, "frame/celebration": 6.0}
LOAD_TARGET = 2.0
MEMORY_TARGET_PERCENT = 10.0

CHIP_PIXELS = 32 * 64 * 96
SCREEN_PIXELS = 640 * 480

# The rows of the floors' and the routines' tables: label, benchmark.
FLOORS = [
    ("one full-screen fill (`SDL_FillRect`, 614,400 bytes)", "floor/fill_screen"),
    ("one full-screen copy (`SDL_BlitSurface` of a screen-format picture)", "floor/copy_screen"),
    ("menu picture: read gfx/menuback.T8 + one `SDL_DisplayFormat` of 640 x 480 x 24", "floor/picture_menuback"),
    ("chip sheet: read gfx/chips.T8 + one `SDL_DisplayFormat` of 64 x 1632 x 24", "floor/picture_chips"),
]
ROUTINES = [
    ("starfield (`update_starfield`: 512 fills, 512 `SDL_MapRGB`)", "routine/starfield"),
    ("colour bars (`draw_colour_bars`: 84 fills)", "routine/colour_bars"),
    ("board with HUD (`draw_board`: HUD line, 32 keyed chip blits)", "routine/board_with_hud"),
    ("  of which the HUD line (`draw_hud`)", "routine/hud_line"),
    ("particle burst (`update_particle_burst`: 2048 fills)", "routine/particle_burst"),
    ("top-ten table (`draw_score_table`, drawn once per screen)", "routine/top_ten_table"),
    ("gradient (`paint_gradient`: 480 line fills, once per screen)", "routine/gradient"),
    ("32 chips, keyed as the game keys them", "whatif/chips_keyed"),
    ("32 chips, the same sheet with SDL's RLE acceleration", "whatif/chips_rle"),
]


def load_results(data):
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


def met(value, target):
    return value <= target  # a figure that is missing (nan) does not meet its target


class Page:
    def __init__(self, context, results):
        self.context = context
        self.r = results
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

    def timed_row(self, label, key, floor=None, target=None):
        if not self.has(key):
            return [label, "not run"] + [""] * (2 if target is None else 4)
        row = [label, us(self.cpu(key)), us(self.wall(key)), "%.2f" % self.ratio(key, floor)]
        if target is not None:
            row.append("%g" % target)
            row.append("yes" if self.ratio(key, floor) <= target else "**no**")
        return row

    def cpu_wall(self, label, key):
        return [label, us(self.cpu(key)), us(self.wall(key))]

    # -- the slots, by section ---------------------------------------------------------------

    def machine(self):
        c = self.context
        load = c.get("load_avg") or []
        return {"in-machine": table(["", ""], [
            ["CPU", cpu_model()],
            ["cores", str(c.get("num_cpus", os.cpu_count()))],
            ["clock", "%s MHz" % c.get("mhz_per_cpu", "?")],
            ["memory", memory_total()],
            ["OS", "%s, Linux %s" % (os_name(), ".".join(platform.release().split(".")[:2]))],
            ["run", c.get("date", "?")],
            ["load average at the start", ", ".join("%.2f" % x for x in load) or "?"],
        ])}

    def floors(self):
        return {"in-floors": table(["floor", "CPU µs", "wall µs"], [self.cpu_wall(*row) for row in FLOORS])}

    def frames(self):
        return {
            "in-frames": table(["frame", "CPU µs", "wall µs", "× fill", "target ×", "met"], [
                self.timed_row("play: `round_step(0)`", "frame/play", target=FRAME_TARGETS["frame/play"]),
                self.timed_row("mismatch pause: `round_step(1)` + flip", "frame/pause") + ["", ""],
                self.timed_row("celebration: one pass of its loop", "frame/celebration",
                               target=FRAME_TARGETS["frame/celebration"]),
            ]),
            "in-routines": table(["routine", "CPU µs", "wall µs", "× fill"],
                                 [self.timed_row(*row) for row in ROUTINES]),
        }

    def loads(self):
        return {
            "in-loads": table(["load", "CPU µs", "wall µs", "× its floor", "target ×", "met"], [
                self.timed_row("`load_t8` menu picture (gfx/menuback.T8) + free", "load/t8_menuback",
                               floor=self.cpu("floor/picture_menuback"), target=LOAD_TARGET),
                self.timed_row("`load_t8` chip sheet (gfx/chips.T8) + free", "load/t8_chips",
                               floor=self.cpu("floor/picture_chips"), target=LOAD_TARGET),
            ]),
            "in-assets": table(["assets", "CPU µs", "wall µs"], [
                self.cpu_wall("menu: `load_menu_assets` + `free_menu_assets` (picture, two fonts, one sound)",
                              "load/menu_assets"),
                self.cpu_wall("round: `load_round_assets` + `free_round_assets`, music never started so no "
                              "fade (four sounds, the module, chip sheet, two fonts)", "load/round_assets"),
                self.cpu_wall("  of which the module: `Mix_LoadMUS` + `Mix_FreeMusic` of music/ingame.s3m",
                              "load/music"),
            ]),
        }

    def startup(self):
        return {"in-startup": table(["process", "ms (mean of 20)"], [
            ["start to the menu picture, loaded and converted", ms(self.wall("startup/to_menu_picture"))],
            ["start to the first picture read, without data", ms(self.wall("startup/no_data"))],
        ])}

    def memory(self):
        key, long_key = "session/memory", "session/memory_20_rounds"
        slots = {"in-memory": ["The session did not run.", ""], "in-memory-20": ["Not run.", ""],
                 "in-peak-20": "n/a", "in-growth-20": "n/a"}
        if self.has(key):
            growth = self.counter(key, "peak_growth_percent")
            slots["in-memory"] = table(["", "KiB"], [
                ["after start-up", kib(self.counter(key, "hwm_started_kib"))],
                ["peak after the first round", kib(self.counter(key, "peak_after_round_1_kib"))],
                ["peak of the whole session", kib(self.counter(key, "peak_session_kib"))],
                ["growth over the first round's peak", "%.2f %% (target at most %g %%: %s)"
                 % (growth, MEMORY_TARGET_PERCENT, "met" if growth <= MEMORY_TARGET_PERCENT else "**not met**")],
            ])
        if self.has(long_key):
            rows = []
            for n in (1, 2, 3, 5, 10, 15, 20):
                name = "after_round_%d" % n
                rows.append(["after round %d" % n, kib(self.counter(long_key, "hwm_%s_kib" % name)),
                             kib(self.counter(long_key, "rss_%s_kib" % name)),
                             kib(self.counter(long_key, "heap_%s_kib" % name))])
            slots["in-memory-20"] = table(["", "VmHWM KiB", "VmRSS KiB", "heap KiB"], rows)
            slots["in-peak-20"] = kib(self.counter(long_key, "peak_session_kib"))
            slots["in-growth-20"] = "%.2f" % self.counter(long_key, "peak_growth_percent")
        return slots

    def targets(self):
        """The Targets list's figures, and the names of the targets not met."""
        play = self.ratio("frame/play")
        celebration = self.ratio("frame/celebration")
        growth = self.counter("session/memory", "peak_growth_percent")
        slots = {"in-target-play": "%.2f" % play, "in-target-celebration": "%.2f" % celebration,
                 "in-target-memory": "+%.2f" % growth}
        missed = []
        if not met(play, FRAME_TARGETS["frame/play"]):
            missed.append("play frame %.2f × the fill" % play)
        if not met(celebration, FRAME_TARGETS["frame/celebration"]):
            missed.append("celebration frame %.2f × the fill" % celebration)
        for key, name in (("load/t8_menuback", "menu picture"), ("load/t8_chips", "chip sheet")):
            floor = self.cpu(key.replace("load/t8_", "floor/picture_"))
            value = self.ratio(key, floor)
            slots["in-target-" + key.replace("load/t8_", "")] = "%.2f" % value
            if not met(value, LOAD_TARGET):
                missed.append("`load_t8` of the %s %.2f × its floor" % (name, value))
        if not met(growth, MEMORY_TARGET_PERCENT):
            missed.append("session peak +%.2f %%" % growth)
        return slots, missed

    def holding_back(self):
        board = self.cpu("routine/board_with_hud")
        hud = self.cpu("routine/hud_line")
        chips = self.cpu("whatif/chips_keyed")
        stars = self.cpu("routine/starfield")
        bars = self.cpu("routine/colour_bars")
        burst = self.cpu("routine/particle_burst")
        budget = 3 * self.fill
        if board > budget:
            budget_text = "is over the play frame's whole budget of %s µs" % us(budget)
        else:
            budget_text = "uses %.0f %% of the play frame's budget of %s µs" % (100 * board / budget, us(budget))
        burst_sum = 1 + board / self.fill + burst / self.fill
        return {
            "in-chip-ns": "%.2f" % (chips * 1000.0 / CHIP_PIXELS),
            "in-fill-ns": "%.3f" % (self.fill * 1000.0 / SCREEN_PIXELS),
            "in-chips": us(chips), "in-chips-x": "%.2f" % (chips / self.fill),
            "in-board": us(board), "in-board-x": "%.2f" % (board / self.fill),
            "in-board-budget": budget_text,
            "in-chips-rle": us(self.cpu("whatif/chips_rle")), "in-hud": us(hud),
            "in-stars": us(stars), "in-stars-x": "%.2f" % (stars / self.fill),
            "in-bars": us(bars), "in-bars-x": "%.2f" % (bars / self.fill),
            "in-one-fill-ns": "%.0f" % (stars * 1000.0 / 512),
            "in-burst": us(burst), "in-burst-x": "%.2f" % (burst / self.fill),
            "in-burst-sum": "%.2f" % burst_sum,
            "in-burst-side": "above" if burst_sum > FRAME_TARGETS["frame/celebration"] else "within",
        }

    def loading_notes(self):
        share = self.cpu("load/music") / self.cpu("load/round_assets")
        return {"in-round-assets": us(self.cpu("load/round_assets")), "in-music-share": "%.0f" % (100 * share)}

    def slots(self):
        """Every slot of the in-process part, and the targets not met."""
        slots = {}
        for part in (self.machine, self.floors, self.frames, self.loads, self.startup, self.memory,
                     self.holding_back, self.loading_notes):
            slots.update(part())
        targets, missed = self.targets()
        slots.update(targets)
        return slots, missed


def inprocess_slots(data):
    """Every slot of the in-process part, and the targets of the Targets list not met."""
    context, results = load_results(data)
    return Page(context, results).slots()
