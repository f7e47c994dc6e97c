# __main__.py -- the report writer's command line
#
#   python3 -B -m bench.report [--inprocess BENCH_JSON] [--window WINDOW_JSON] [--web WEB_JSON] [--phone PHONE_JSON]
#       [--phone-before PHONE_JSON] PAGE_MD
#
# Run from the top of the tree (-B: no bytecode cache in the source tree). The page's prose is
# written in the page itself; this fills in its tables and the figures marked in its text
# (markdown.py's slots) for each part whose JSON is given, and leaves every other part as it
# stands. --phone-before writes the phone part's second table, of a run on the old web build, from
# its kept JSON (bench/web/phone-before-emscripten-port.json). With --inprocess the exit status
# is 1 when a target of the Targets list is not met; the phone's targets are only written down.
import argparse
import json
import sys

from .inprocess import inprocess_slots
from .markdown import fill_page
from .phone import phone_slots
from .web import web_slots
from .window import window_slots


def load_json(path):
    with open(path) as f:
        return json.load(f)


def main():
    parser = argparse.ArgumentParser(prog="python3 -m bench.report",
                                     description="Fills in docs/performance.md from the benchmarks' JSON output.")
    parser.add_argument("--inprocess", help="Google Benchmark JSON of quorb_bench")
    parser.add_argument("--window", help="JSON of bench/window's measure_window")
    parser.add_argument("--web", help="JSON of bench/web's measure_web")
    parser.add_argument("--phone", help="JSON of bench/web's measure_phone")
    parser.add_argument("--phone-before", help="JSON of bench/web's measure_phone on the old web build")
    parser.add_argument("page", help="the page to fill in")
    args = parser.parse_args()

    missed = []
    if args.window:
        fill_page(args.page, window_slots(load_json(args.window)), part="win-")
    if args.web:
        fill_page(args.page, web_slots(load_json(args.web)))
    if args.phone:
        fill_page(args.page, phone_slots(load_json(args.phone)), part="phone-", other="phone-before-")
    if args.phone_before:
        fill_page(args.page, phone_slots(load_json(args.phone_before), "phone-before-"), part="phone-before-")
    if args.inprocess:
        slots, missed = inprocess_slots(load_json(args.inprocess))
        fill_page(args.page, slots)
    for target in missed:
        print("target not met: " + target, file=sys.stderr)
    return 1 if missed else 0


sys.exit(main())
