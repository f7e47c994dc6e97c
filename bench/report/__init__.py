# bench/report -- fills in the figures of docs/performance.md from the benchmarks' JSON output
#
# The one job left to Python in the benchmarks: quorb_bench (Google Benchmark), measure_window and
# measure_web write JSON, and this package turns it into the page's tables and figures. Run it
# from the top of the tree (see __main__.py). Standard library only.
