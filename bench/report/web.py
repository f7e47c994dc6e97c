# web.py -- the web part's tables and figures of docs/performance.md, from measure_web's JSON
#
# Standard library only; __main__.py calls web_slots(result) and puts each into the page's slot
# of its name.
from .markdown import table


def web_slots(result):
    n, b = result["native"], result["browser"]
    total = format(sum(w["gzipped"] for w in result["weight"].values()), ",")
    fps_ratio = b["fps"] / n["fps"]
    cpu_ratio = b["cpu_ms_per_frame"] / n["cpu_ms_per_frame"]
    weights = [["`%s`" % name, format(w["bytes"], ","), format(w["gzipped"], ",")]
               for name, w in result["weight"].items()]
    return {
        "web-fps-browser": "%.1f" % b["fps"], "web-fps-native": "%.1f" % n["fps"], "web-fps-ratio": "%.2f" % fps_ratio,
        "web-cpu-browser": "%.2f" % b["cpu_ms_per_frame"], "web-cpu-native": "%.2f" % n["cpu_ms_per_frame"],
        "web-cpu-ratio": "%.2f" % cpu_ratio, "web-gzipped": total, "web-first-frame": "%.0f" % b["first_frame_ms"],
        "web-idle-seconds": "%d" % result.get("idle_seconds", 10),
        "web-run": ["Run %s on %s (%d cores); load average %.2f, %.2f, %.2f at the end."
                    % (result["when"], result["cpu"], result["cores"], *result["load"])],
        "web-idle": table(["the idle round", "native", "Chromium", "Chromium ÷ native"], [
            ["frames per second", "%.1f" % n["fps"], "%.1f" % b["fps"], "%.2f" % fps_ratio],
            ["CPU per frame, ms", "%.2f" % n["cpu_ms_per_frame"], "%.2f" % b["cpu_ms_per_frame"], "%.2f" % cpu_ratio],
        ]),
        "web-weight": table(["file", "bytes", "gzipped"], weights)[:-1] + ["| **all** | | **%s** |" % total, ""],
    }
