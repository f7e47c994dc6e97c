# window.py -- the real-window part's tables and figures of docs/performance.md, from measure_window's JSON
#
# Standard library only; __main__.py calls window_slots(data) and puts each into the page's slot
# of its name. Every figure comes from the JSON of one run.
from .markdown import table, us


def mb(kib):
    return "n/a" if not kib else "%.1f" % (kib / 1024.0)


def num(value, digits=1):
    return "n/a" if value is None else "%.*f" % (digits, value)


def times(value):
    return "n/a" if value is None else "%.2f" % value


def over(a, b):
    return a / b if a is not None and b else None


def percent_change(new, old):
    if new is None or not old:
        return "n/a"
    change = 100.0 * (new - old) / old
    return "%+.0f %%" % change


class Setup:
    """One setup's figures, read with short names."""

    def __init__(self, entry):
        self.entry = entry
        self.label = entry["label"]
        self.game = entry["game"]
        self.ref = entry["reference"]
        self.ratio = entry["ratios"]

    def frame(self, kind, field="frame_us"):
        return self.game[kind][field]

    def cpu(self):
        return self.game["play"]["process_cpu_percent"]

    def thread_cpu(self, kind):
        return self.game["play"]["thread_cpu_percent"].get(kind, 0.0)

    def peak(self):
        return self.game["process"]["peak_kib"]

    def ref_idle(self, field):
        return self.ref["idle"][field]

    def floor(self, field):
        """This setup's reference over its baseline's, side by side; None without a baseline."""
        return self.ratio.get("floor_over_baseline", {}).get(field)


def by_name(data):
    return {entry["name"]: Setup(entry) for entry in data["setups"]}


def through_references(setups, field):
    """The game's idle figure on sdl12-compat over classic SDL 1.2, from factors each measured side by
    side: its ratio to the reference on sdl12-compat, the references' ratio, and the inverse of its
    ratio to the reference on classic SDL 1.2."""
    classic, compat = setups.get("classic"), setups.get("compat")
    if not classic or not compat:
        return None
    parts = (compat.ratio["play"][field], compat.floor(field), classic.ratio["play"][field])
    return parts[0] * parts[1] / parts[2] if all(parts) else None


def side_by_side(setups):
    classic, compat = setups.get("classic"), setups.get("compat")
    columns = [s for s in (classic, compat) if s]
    both = classic is not None and compat is not None

    def row(label, values, ratio_of=None, fmt=us):
        cells = [label] + [fmt(v) for v in values]
        if both:
            cells.append(times(over(ratio_of[1], ratio_of[0])) if ratio_of else "")
        return cells

    def figure(label, get, fmt=us):
        values = [get(s) for s in columns]
        return row(label, values, values if both else None, fmt)

    def blank(label):
        return [label] + [""] * (len(columns) + (1 if both else 0))

    rows = [
        blank("**the game**"),
        figure("play frame, CPU µs", lambda s: s.frame("play")),
        figure("  of which `SDL_Flip`", lambda s: s.frame("play", "flip_us")),
        figure("mismatch pause frame, CPU µs", lambda s: s.frame("pause")),
        figure("celebration frame, CPU µs", lambda s: s.frame("celebration")),
        figure("  of which `SDL_Flip`", lambda s: s.frame("celebration", "flip_us")),
        figure("idle frames per second", lambda s: s.frame("play", "fps"), num),
        figure("wall-clock time in `SDL_Flip` of a play frame, µs", lambda s: s.frame("play", "flip_wall_us")),
        figure("process CPU while a round idles, % of one core", lambda s: s.cpu(), num),
        figure("  main thread", lambda s: s.thread_cpu("main"), num),
        figure("  llvmpipe threads (software OpenGL)", lambda s: s.thread_cpu("llvmpipe"), num),
        figure("  other threads (sound, SDL)", lambda s: s.thread_cpu("other"), num),
        figure("peak memory (VmHWM), MB", lambda s: s.peak() / 1024.0, num),
        figure("threads", lambda s: float(s.game["process"]["threads"]), lambda v: "%d" % v),
        blank("**the reference program**"),
        figure("frame, CPU µs", lambda s: s.ref_idle("frame_us")),
        figure("  of which `SDL_Flip`", lambda s: s.ref_idle("flip_us")),
        figure("frames per second", lambda s: s.ref_idle("fps"), num),
        figure("process CPU, % of one core", lambda s: s.ref_idle("process_cpu_percent"), num),
        figure("peak memory (VmHWM), MB", lambda s: s.ref["process"]["peak_kib"] / 1024.0, num),
        blank("**game ÷ reference** (paired slices)"),
        figure("play frame", lambda s: s.ratio["play"]["frame"], times),
        figure("mismatch pause frame", lambda s: s.ratio["pause"]["frame"], times),
        figure("celebration frame", lambda s: s.ratio["celebration"]["frame"], times),
        figure("idle frames per second", lambda s: s.ratio["play"]["fps"], times),
        figure("process CPU while idle", lambda s: s.ratio["play"]["process_cpu"], times),
    ]
    if both and compat.floor("frame"):
        def side(label, value):
            return [label, "", "", times(value)]
        rows += [
            blank("**sdl12-compat ÷ classic, side by side**"),
            side("reference program: frame CPU", compat.floor("frame")),
            side("reference program: `SDL_Flip` CPU", compat.floor("flip")),
            side("reference program: frames per second", compat.floor("fps")),
            side("reference program: process CPU", compat.floor("process_cpu")),
            side("game, through the references: play frame", through_references(setups, "frame")),
            side("game, through the references: process CPU while idle",
                 through_references(setups, "process_cpu")),
        ]
    header = [""] + [s.label for s in columns] + (["compat ÷ classic"] if both else [])
    return table(header, rows)


def settings_table(setups, order):
    rows = []
    for name in order:
        s = setups.get(name)
        if not s:
            continue
        env = s.entry["env"]
        label = "classic SDL 1.2" if name == "classic" else (
            " ".join("`%s=%s`" % item for item in env.items()) if env else "sdl12-compat as installed")
        rows.append([label, us(s.frame("play")), us(s.frame("play", "flip_us")), us(s.frame("celebration")),
                     num(s.frame("play", "fps")), num(s.cpu()), num(s.thread_cpu("llvmpipe")),
                     mb(s.peak()), "yes" if s.game["process"]["gl_driver_loaded"] else "no"]
                    + [times(floor_against_installed(setups, name, field)) for field in ("frame", "process_cpu", "fps")]
                    + [times(s.ratio["play"]["frame"])])
    header = ["setup", "play frame µs", "of which flip", "celebration frame µs", "idle fps", "process CPU %",
              "of which llvmpipe %", "peak MB", "OpenGL driver loaded", "reference: frame CPU ÷ as installed",
              "reference: process CPU ÷ as installed", "reference: fps ÷ as installed", "play frame ÷ reference"]
    return table(header, rows)


def floor_against_installed(setups, name, field):
    """The reference under a setup over the reference under sdl12-compat as installed, side by side."""
    if name == "compat":
        return 1.0
    s = setups.get(name)
    if name == "classic":
        compat = setups.get("compat")
        value = compat.floor(field) if compat else None
        return 1.0 / value if value else None
    return s.floor(field) if s and s.entry.get("baseline", {}).get("setup") == "compat" else None


SETTING_ORDER = ["classic", "compat", "compat_software", "compat_software_no_gl", "compat_vsync",
                 "compat_gl_scaling_off"]


def run_line(data):
    run = data["run"]
    total = sum(entry["seconds"] for entry in data["setups"])
    return ("Run %s on %s (%s cores); load average %s at the start, %s at the end; %d s for all setups."
            % (run["date"], run["cpu"], run["cores"], ", ".join("%.2f" % x for x in run["load_avg_start"]),
               ", ".join("%.2f" % x for x in run.get("load_avg_end", [])), total))


def runtime_figures(setups):
    """The figures in the text that compare the two runtimes: n/a unless both were measured."""
    classic, compat = setups.get("classic"), setups.get("compat")
    if not classic or not compat:
        return {}
    flip_c, flip_k = classic.frame("play", "flip_us"), compat.frame("play", "flip_us")
    draw_c, draw_k = classic.frame("play", "draw_us"), compat.frame("play", "draw_us")
    cel_c, cel_k = classic.frame("celebration", "draw_us"), compat.frame("celebration", "draw_us")
    return {
        "win-ref-frame": times(compat.floor("frame")), "win-ref-cpu": times(compat.floor("process_cpu")),
        "win-game-frame": times(through_references(setups, "frame")),
        "win-game-cpu": times(through_references(setups, "process_cpu")),
        "win-peak-compat": mb(compat.peak()), "win-peak-classic": mb(classic.peak()),
        "win-own-classic": times(classic.ratio["play"]["frame"]),
        "win-own-compat": times(compat.ratio["play"]["frame"]),
        "win-flip-classic": us(flip_c), "win-flip-compat": us(flip_k), "win-flip-extra": us(flip_k - flip_c),
        "win-flip-share": "%.0f" % (100.0 * flip_k / compat.frame("play")),
        "win-llvmpipe": num(compat.thread_cpu("llvmpipe")), "win-main": num(compat.thread_cpu("main")),
        "win-ref-flip-compat": us(compat.ref_idle("flip_us")), "win-ref-flip-classic": us(classic.ref_idle("flip_us")),
        "win-ref-cpu-compat": num(compat.ref_idle("process_cpu_percent")),
        "win-ref-cpu-classic": num(classic.ref_idle("process_cpu_percent")),
        "win-flip-wall-compat": us(compat.frame("play", "flip_wall_us")),
        "win-flip-wall-classic": us(classic.frame("play", "flip_wall_us")),
        "win-fps-classic": num(classic.frame("play", "fps"), 0), "win-fps-compat": num(compat.frame("play", "fps"), 0),
        "win-draw-compat": us(draw_k), "win-draw-classic": us(draw_c),
        "win-draw-change": percent_change(draw_k, draw_c),
        "win-cel-compat": us(cel_k), "win-cel-classic": us(cel_c), "win-cel-change": percent_change(cel_k, cel_c),
        "win-ref-peak-compat": mb(compat.ref["process"]["peak_kib"]),
        "win-ref-peak-classic": mb(classic.ref["process"]["peak_kib"]),
    }


# Each setting's note in the text, by the short name its figures' slots carry.
SETTING_NOTES = {"compat_software_no_gl": "nogl", "compat_software": "sw", "compat_vsync": "vsync",
                 "compat_gl_scaling_off": "scaling"}


def setting_figures(setups):
    """Each setting's figures in its note, beside sdl12-compat as installed."""
    compat = setups.get("compat")
    values = {}
    if compat:
        values.update({"win-compat-cpu": num(compat.cpu()), "win-compat-play": us(compat.frame("play")),
                       "win-compat-fps": num(compat.frame("play", "fps"))})
    for name, short in SETTING_NOTES.items():
        s = setups.get(name)
        if not s:
            continue
        values.update({
            "win-%s-ref-cpu" % short: times(s.floor("process_cpu")),
            "win-%s-ref-frame" % short: times(s.floor("frame")),
            "win-%s-ref-fps" % short: times(s.floor("fps")), "win-%s-cpu" % short: num(s.cpu()),
            "win-%s-play" % short: us(s.frame("play")), "win-%s-fps" % short: num(s.frame("play", "fps")),
            "win-%s-peak" % short: mb(s.peak()),
        })
        gl = s.game["process"]["gl_driver_loaded"]
        if name == "compat_software_no_gl":
            values["win-nogl-map"] = "yet one was found in the process's map" if gl else "none in the process's map"
        if name == "compat_software":
            values["win-sw-map"] = "" if gl else " (yet no OpenGL driver was found loaded)"
    best = setups.get("compat_software_no_gl")
    if best and best.floor("process_cpu"):
        values.update({"win-best-cpu": times(best.floor("process_cpu")), "win-best-peak": mb(best.peak())})
    return values


def window_slots(data):
    """The real-window part's slots; the slots of the part that this run did not measure get n/a."""
    setups = by_name(data)
    values = runtime_figures(setups)
    values.update(setting_figures(setups))
    values.update({"win-compat-version": data.get("compat_version") or "", "win-run": [run_line(data)],
                   "win-runtimes": side_by_side(setups), "win-settings": settings_table(setups, SETTING_ORDER)})
    return values

