# markdown.py -- tables and number formats shared by the performance page's writers
#
# Standard library only; imported by write_report.py and window/window_report.py.


def table(header, rows):
    """A Markdown table as a list of lines, followed by an empty line."""
    lines = ["| " + " | ".join(header) + " |", "|" + "|".join("---" for _ in header) + "|"]
    lines += ["| " + " | ".join(row) + " |" for row in rows]
    return lines + [""]


def us(value):
    """Microseconds, with as many digits as the size of the figure deserves."""
    if value is None or value != value:
        return "n/a"
    if value >= 1000:
        return "{:,.0f}".format(value)
    if value >= 100:
        return "%.0f" % value
    if value >= 10:
        return "%.1f" % value
    return "%.2f" % value
