# window_report.py -- the real-window section of docs/performance.md, from measure_window.py's JSON
#
# Standard library only; bench/write_report.py calls window_section(data). Every figure and
# every comparison in the text comes from the JSON of one run.
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from markdown import table, us  # noqa: E402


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


def intro(data, setups):
    run = data["run"]
    total = sum(entry["seconds"] for entry in data["setups"])
    lines = [
        "## Real window: classic SDL 1.2 and sdl12-compat",
        "",
        "**This is the section to compare the runtimes with.** The in-process benchmark further down "
        "runs on SDL's dummy video driver, where a flip puts nothing on a display; here the game runs "
        "as a player runs it, in a window, and every figure includes what the runtime does to put a "
        "frame on screen.",
        "",
    ] + in_short(setups) + [
        "### How it is measured",
        "",
        "The Release build of the game runs in a 640 x 480 window of a private Xvfb server at depth "
        "16, once on classic SDL 1.2 (Debian's libsdl1.2debian, as the game is linked) and once on "
        "sdl12-compat %s (Debian's libsdl1.2-compat: SDL 1.2 on top of SDL 2, the SDL 1.2 of most "
        "current distributions), the same binary on both. Beside it runs a reference program "
        "(`bench/window/reference_window.cpp`) of the same screen that per frame polls input, fills the "
        "whole screen once, flips and rests 5 ms: the least any program of this screen does per "
        "frame. Only one program runs at a time, the others held with SIGSTOP; they take turns in "
        "slices of about a second (game, reference, game, ...), so that whatever else loads the "
        "machine weighs on all alike. A ratio to the reference is the median, over the pairs of "
        "neighbouring slices, of the game's figure over the reference's: it holds still while the "
        "absolute figures move with the machine's load. Where two runtimes or settings are compared, "
        "a second reference program runs under the other one in the same way, in slices right after "
        "the first's." % (data.get("compat_version") or ""),
        "",
        "- Frame CPU: a small preloaded library (`bench/window/frame_shim.cpp`) wraps `SDL_Flip` and "
        "reads the main thread's CPU clock (`CLOCK_THREAD_CPUTIME_ID`) when each flip returns, so a "
        "frame runs from the end of one flip to the end of the next: input, drawing, the 5 ms rest and "
        "the flip itself. The game is not changed for it. Medians over all frames of a kind.",
        "- The game is driven with XTest clicks (`tests/x11/xdrive`) and started with the robustness "
        "tests' fixed calendar preloaded, so the deal and every chip's place are known. Idle play "
        "frames come from slices in which nobody clicks; mismatch pause frames from a click on two "
        "different faces; celebration frames from pairs found in a row. The shim tells the frames "
        "apart by what the game calls before each flip: the input poll of a play frame, the nomatch "
        "sound before a pause, the combo sound before a celebration.",
        "- Idle frames per second: frames over wall-clock time within each idle slice, median over "
        "the slices. Process CPU: user and system time of the whole process from `/proc/PID/stat` "
        "over the idle slices, as a share of one core, and the same per thread from "
        "`/proc/PID/task`: the main thread, Mesa's llvmpipe threads (software OpenGL) and the rest "
        "(the sound mixing thread and SDL's helpers). Peak memory: VmHWM from `/proc/PID/status` at "
        "the end of the run, after the celebrations.",
        "- Sound goes to SDL's dummy audio driver, which still runs the mixer, so the music is mixed "
        "as on a player's machine. Xvfb has no GPU: whatever OpenGL SDL 2 uses is Mesa's llvmpipe, "
        "on the CPU. The shim costs both programs alike: three clock reads per frame and a 48 KiB "
        "record of frames.",
        "",
        "Run %s on %s (%s cores); load average %s at the start, %s at the end; %d s for all setups."
        % (run["date"], run["cpu"], run["cores"], ", ".join("%.2f" % x for x in run["load_avg_start"]),
           ", ".join("%.2f" % x for x in run.get("load_avg_end", [])), total),
        "",
    ]
    return lines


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
    lines = ["### The two runtimes side by side", ""]
    if both:
        lines += [
            "The classic and the sdl12-compat columns come from two passes, one after the other; the "
            "last column divides them and so carries any change of the machine's load between the "
            "passes. The last rows do not: during the sdl12-compat pass the reference program also "
            "ran on classic SDL 1.2, in slices right after those of the sdl12-compat reference, and "
            "they give the runtimes' ratio side by side; for the game it follows as its ratio to the "
            "reference on sdl12-compat, times the references' ratio, over its ratio to the reference "
            "on classic SDL 1.2.",
            "",
        ]
    return lines + table(header, rows)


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


def cost_notes(setups):
    classic, compat = setups.get("classic"), setups.get("compat")
    if not classic or not compat:
        return ["Only one of the two runtimes was measured in this run; `bash scripts/bench_window.sh` "
                "measures both.", ""]
    flip_extra = compat.frame("play", "flip_us") - classic.frame("play", "flip_us")
    draw_c, draw_k = classic.frame("play", "draw_us"), compat.frame("play", "draw_us")
    cel_c, cel_k = classic.frame("celebration", "draw_us"), compat.frame("celebration", "draw_us")
    llvm = compat.thread_cpu("llvmpipe")
    main_k = compat.thread_cpu("main")
    ref_peak_c = classic.ref["process"]["peak_kib"]
    ref_peak_k = compat.ref["process"]["peak_kib"]
    lines = [
        "### What sdl12-compat's cost is made of",
        "",
        "**The flip.** On classic SDL 1.2 a flip hands the 16-bit screen to the X server through "
        "shared memory: %s µs of the main thread's CPU. sdl12-compat's flip copies the screen into a "
        "streaming texture of SDL 2's renderer (converting 16-bit pixels to the texture's format), and "
        "the renderer draws that texture with OpenGL and swaps: %s µs, %s µs more per frame, %.0f %% of "
        "its play frame. Under Xvfb that OpenGL is Mesa's llvmpipe, which works on the CPU, in the "
        "main thread and in rasterizer threads of its own, which took %s %% of a core while a round "
        "idled, against %s %% for the main thread. The reference program pays the same: its flip "
        "takes %s µs on sdl12-compat and %s µs on classic SDL 1.2, and it uses %s %% of a core against "
        "%s %%. The flip also waits: a play frame spends %s µs of wall-clock time in it on "
        "sdl12-compat against %s µs on classic SDL 1.2, which with the 5 ms rest brings the idle frame "
        "rate from %s down to %s frames a second."
        % (us(classic.frame("play", "flip_us")), us(compat.frame("play", "flip_us")), us(flip_extra),
           100.0 * compat.frame("play", "flip_us") / compat.frame("play"), num(llvm), num(main_k),
           us(compat.ref_idle("flip_us")), us(classic.ref_idle("flip_us")),
           num(compat.ref_idle("process_cpu_percent")), num(classic.ref_idle("process_cpu_percent")),
           us(compat.frame("play", "flip_wall_us")), us(classic.frame("play", "flip_wall_us")),
           num(classic.frame("play", "fps"), 0), num(compat.frame("play", "fps"), 0)),
        "",
        "**The drawing.** Everything of a frame but the flip (input, the game's fills and blits, the "
        "rest) takes %s µs of CPU on sdl12-compat against %s µs on classic SDL 1.2 in a play frame "
        "(%s), and %s µs against %s µs in a celebration frame (%s), which adds 2048 particle fills "
        "to every frame: every SDL 1.2 call goes through sdl12-compat's wrapper to SDL 2's own fill "
        "and blit routines."
        % (us(draw_k), us(draw_c), percent_change(draw_k, draw_c), us(cel_k), us(cel_c),
           percent_change(cel_k, cel_c)),
        "",
        "**Memory.** The game peaks at %s MB on sdl12-compat against %s MB on classic SDL 1.2, and the "
        "reference program at %s MB against %s MB: the difference comes with the runtime, not with the "
        "game. With OpenGL in use the process maps Mesa's driver and the LLVM compiler that llvmpipe "
        "builds its code with (`/proc/PID/maps` shows them loaded; see the last column but one of the "
        "table below)."
        % (mb(compat.peak()), mb(classic.peak()), mb(ref_peak_k), mb(ref_peak_c)),
        "",
        "**The game's own share.** Over the reference program the game costs %s × in a play frame on "
        "classic SDL 1.2 and %s × on sdl12-compat: on sdl12-compat the runtime's floor is so high that "
        "the game's own drawing is a small part of every frame."
        % (times(classic.ratio["play"]["frame"]), times(compat.ratio["play"]["frame"])),
        "",
    ]
    return lines


SETTING_ORDER = ["classic", "compat", "compat_software", "compat_software_no_gl", "compat_vsync",
                 "compat_gl_scaling_off"]


def setting_notes(setups):
    compat = setups.get("compat")
    if not compat:
        return []
    lines = [
        "### What a player on sdl12-compat can set",
        "",
        "sdl12-compat and SDL 2 read a few environment variables (sdl12-compat's README lists its "
        "own). Each setup below is a pass of its own, with the reference program under the same "
        "settings; the passes run one after the other, at different moments of the machine's load, "
        "so their absolute figures differ by load as well as by setting. The three columns of the "
        "reference over sdl12-compat as installed do not: in each pass a second reference program ran "
        "as installed, in slices right after those of the setting's reference, and these columns are "
        "the medians of the paired ratios. `SDL12COMPAT_OPENGL_SCALING=0` changes nothing on this "
        "game's path and serves as the control: its ratios show how close to 1 an ineffective "
        "setting comes out.",
        "",
    ]
    lines += settings_table(setups, SETTING_ORDER)

    def change(name):
        s = setups.get(name)
        if not s:
            return None
        return ("side by side with the reference as installed, the reference program's process CPU × %s, "
                "its frame CPU × %s, its frame rate × %s; in the game's own pass, process CPU %s %% of a "
                "core (as installed: %s %%), play frame %s µs (%s µs), %s idle frames per second (%s), "
                "peak memory %s MB (%s MB)"
                % (times(s.floor("process_cpu")), times(s.floor("frame")), times(s.floor("fps")),
                   num(s.cpu()), num(compat.cpu()), us(s.frame("play")), us(compat.frame("play")),
                   num(s.frame("play", "fps")), num(compat.frame("play", "fps")), mb(s.peak()),
                   mb(compat.peak())))

    notes = []
    text = change("compat_software_no_gl")
    if text:
        s = setups["compat_software_no_gl"]
        notes.append(
            "- `SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0`: SDL 2 draws the texture "
            "with its own software renderer into a window surface that goes to the X server through "
            "shared memory, as classic SDL 1.2 does; no OpenGL driver is loaded (%s). Measured: %s."
            % ("none in the process's map" if not s.game["process"]["gl_driver_loaded"] else
               "yet one was found in the process's map", text))
    text = change("compat_software")
    if text:
        s = setups["compat_software"]
        notes.append(
            "- `SDL_RENDER_DRIVER=software` alone: the renderer is SDL 2's software one, but SDL 2 "
            "still puts the window surface on screen through an OpenGL texture (its framebuffer "
            "acceleration), so the picture goes through both%s. Measured: %s."
            % ("" if s.game["process"]["gl_driver_loaded"] else " (yet no OpenGL driver was found loaded)", text))
    text = change("compat_vsync")
    if text:
        notes.append(
            "- `SDL12COMPAT_SYNC_TO_VBLANK=1`: the renderer waits for the display's refresh at each "
            "present, which holds the frame rate to the display's refresh rate. The game's "
            "animations follow the clock, not the frame count, so they run at the same speed. "
            "Measured: %s." % text)
    text = change("compat_gl_scaling_off")
    if text:
        notes.append(
            "- `SDL12COMPAT_OPENGL_SCALING=0`: applies only to programs that ask SDL 1.2 for an "
            "OpenGL screen, which this game does not, so nothing in its path changes: the control. "
            "Measured: %s." % text)
    lines += notes + [""]
    lines.append(
        "On a machine with a GPU, SDL 2's OpenGL renderer runs on the GPU's driver instead of "
        "llvmpipe, so the llvmpipe threads' share above is work that the driver hands to the GPU; "
        "what remains on the CPU there is not measured here: the measurement always runs under its "
        "own Xvfb server, which has no GPU on any machine.")
    lines.append("")
    return lines


def in_short(setups):
    """The findings in a few lines, for a reader who reads no further."""
    classic, compat = setups.get("classic"), setups.get("compat")
    if not classic or not compat or not compat.floor("frame"):
        return []
    lines = ["**In short.** Side by side, sdl12-compat costs the bare reference program %s × the frame "
             "CPU and %s × the process CPU of classic SDL 1.2, and the game %s × and %s × (through the "
             "references); the game peaks at %s MB of memory against %s MB. Nearly all of it is the "
             "runtime's way of putting a frame on screen, which the reference program pays as well: "
             "over it, the game's play frame costs %s × on sdl12-compat."
             % (times(compat.floor("frame")), times(compat.floor("process_cpu")),
                times(through_references(setups, "frame")), times(through_references(setups, "process_cpu")),
                mb(compat.peak()), mb(classic.peak()), times(compat.ratio["play"]["frame"]))]
    best = setups.get("compat_software_no_gl")
    if best and best.floor("process_cpu"):
        lines[0] += (" Without a GPU (as under Xvfb), `SDL_RENDER_DRIVER=software "
                     "SDL_FRAMEBUFFER_ACCELERATION=0` in the game's environment took the runtime's "
                     "process CPU to %s × that of sdl12-compat as installed, and the game's peak memory "
                     "to %s MB."
                     % (times(best.floor("process_cpu")), mb(best.peak())))
    return lines + [""]


def window_section(data):
    setups = by_name(data)
    lines = intro(data, setups)
    if not setups:
        return lines + ["No setup was measured.", ""]
    lines += side_by_side(setups)
    lines += cost_notes(setups)
    lines += setting_notes(setups)
    return lines
