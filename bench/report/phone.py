# phone.py -- the phone part's tables and figures of docs/performance.md, from measure_phone's JSON
#
# Standard library only; __main__.py calls phone_slots(result) for the run just made and
# phone_slots(result, "phone-before-") for the kept run on the old web build, and puts each
# value into the page's slot of its name. The table sets the page at each slowdown beside the
# native game in the menu, an idle round and a celebration; the targets are checked against the
# same figures.
from .markdown import table

STATES = [("menu", "the menu"), ("round", "an idle round"), ("celebration", "a celebration")]

DISPLAY_FPS = 60        # the display the page is meant for
CELEBRATION_SHARE = 0.9  # of the display's frames, presented in a celebration at 4 × slowdown
ROUND_BUSY = 0.40        # the main thread's most in an idle round at 4 × slowdown
CPU_RATIO = 2.0          # the page's CPU per presented frame at 1 × over the native game's, at most


def figure(value, form):
    return "n/a" if value is None or value != value else form % value


def at_rate(result, rate):
    for r in result["rates"]:
        if r["rate"] == rate:
            return r
    return None


def cpu_ratio(result, key):
    """The page's main-thread time per presented frame at 1 × over the native game's CPU per frame."""
    page, native = at_rate(result, 1), result.get("native", {}).get(key)
    if not page or not native or page[key].get("cpu_ms_per_frame") is None or not native["cpu_ms_per_frame"]:
        return None
    return page[key]["cpu_ms_per_frame"] / native["cpu_ms_per_frame"]


def met(held):
    return "met" if held else "not met"


def target_lines(result):
    lines = []
    slow = at_rate(result, 4)
    if slow:
        fps, least = slow["celebration"]["fps"], CELEBRATION_SHARE * DISPLAY_FPS
        lines.append("- A celebration at 4 × slowdown presents %.1f frames a second; target at least %.0f "
                     "(%.1f of the display's %d): %s." % (fps, least, CELEBRATION_SHARE, DISPLAY_FPS, met(fps >= least)))
        busy = slow["round"]["busy"]
        lines.append("- An idle round at 4 × slowdown keeps the main thread %.0f %% busy; target at most %.0f %%: %s."
                     % (100 * busy, 100 * ROUND_BUSY, met(busy <= ROUND_BUSY)))
    for key, name in STATES:
        ratio = cpu_ratio(result, key)
        if ratio is not None:
            lines.append("- In %s at 1 ×, the page's CPU per presented frame is %.1f × the native game's CPU per "
                         "frame; target at most %.0f ×: %s." % (name, ratio, CPU_RATIO, met(ratio <= CPU_RATIO)))
    return lines


def phone_slots(result, prefix="phone-"):
    rates = result["rates"]
    native = result.get("native", {})
    header = ["state, figure", "native"] + ["page, slowdown %d ×" % r["rate"] for r in rates] + \
             ["page at 1 × ÷ native"]
    blank = [""]
    rows = [["time to the menu, ms", "-"] + ["%.0f" % r["first_frame_ms"] for r in rates] + blank]
    for key, name in STATES:
        n = native.get(key, {})
        rows.append(["%s: frames presented a second" % name, figure(n.get("fps"), "%.1f")] +
                    ["%.1f" % r[key]["fps"] for r in rates] + blank)
        rows.append(["%s: display frames a second" % name, "-"] +
                    ["%.1f" % r[key]["display_fps"] for r in rates] + blank)
        rows.append(["%s: main thread busy" % name, "-"] +
                    ["%.0f %%" % (100 * r[key]["busy"]) for r in rates] + blank)
        rows.append(["%s: CPU per presented frame, ms" % name, figure(n.get("cpu_ms_per_frame"), "%.3f")] +
                    [figure(r[key].get("cpu_ms_per_frame"), "%.2f") for r in rates] +
                    [figure(cpu_ratio(result, key), "%.1f")])
    holds = result.get("state_seconds", 5), result.get("celebration_seconds", 2)
    slots = {
        prefix + "run": ["Run %s on %s (%d cores); load average %.2f, %.2f, %.2f at the end; each state held "
                         "%d s, the celebration measured over %d s." % (result["when"], result["cpu"], result["cores"],
                                                                     *result["load"], *holds)],
        prefix + "table": table(header, rows),
        prefix + "targets": target_lines(result),
    }
    if prefix == "phone-":  # the prose's figures are the current run's
        slots.update({"phone-state-seconds": "%d" % holds[0], "phone-celebration-seconds": "%d" % holds[1]})
    return slots
