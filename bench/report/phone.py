# phone.py -- the phone part's table and figures of docs/performance.md, from measure_phone's JSON
#
# Standard library only; __main__.py calls phone_slots(result) and puts each into the page's slot
# of its name.
from .markdown import table

STATES = [("menu", "the menu"), ("round", "an idle round"), ("celebration", "a celebration")]


def phone_slots(result):
    rates = result["rates"]
    header = ["state, figure"] + ["slowdown %d ×" % r["rate"] for r in rates]
    rows = [["time to the menu, ms"] + ["%.0f" % r["first_frame_ms"] for r in rates]]
    for key, name in STATES:
        rows.append(["%s: frames presented a second" % name] + ["%.1f" % r[key]["fps"] for r in rates])
        rows.append(["%s: display frames a second" % name] + ["%.1f" % r[key]["display_fps"] for r in rates])
        rows.append(["%s: main thread busy" % name] + ["%.0f %%" % (100 * r[key]["busy"]) for r in rates])
    return {
        "phone-state-seconds": "%d" % result.get("state_seconds", 5),
        "phone-celebration-seconds": "%d" % result.get("celebration_seconds", 2),
        "phone-run": ["Run %s on %s (%d cores); load average %.2f, %.2f, %.2f at the end."
                      % (result["when"], result["cpu"], result["cores"], *result["load"])],
        "phone-table": table(header, rows),
    }
