# markdown.py -- tables, number formats and the slot filler shared by the parts of the report
#
# Standard library only. The page's prose is written once in docs/performance.md; a writer only
# replaces what stands between a slot's two comments, `<!-- name -->` and `<!-- /name -->`: a
# table or a line on lines of their own, or a figure inside a sentence.
import re

SLOT = re.compile(r"<!-- ([\w.-]+) -->(.*?)<!-- /\1 -->", re.S)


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


def fill_page(path, values, part=None, other=None):
    """Puts each value into every slot of its name on the page; all else on the page stays. A list
    of lines fills a slot whose comments stand on lines of their own, a string one inside a line.
    A slot whose name starts with part (and not with other, a part within it that another run
    fills) and has no value gets n/a, so that it keeps no earlier figure."""
    with open(path) as f:
        text = f.read()
    seen = set()

    def one(match):
        name = match.group(1)
        ours = part and name.startswith(part) and not (other and name.startswith(other))
        if name not in values and not ours:
            return match.group(0)
        seen.add(name)
        value = values.get(name, "n/a")
        body = "\n" + "\n".join(value) + "\n" if isinstance(value, list) else value
        return "<!-- %s -->%s<!-- /%s -->" % (name, body, name)

    text = SLOT.sub(one, text)
    missing = sorted(set(values) - seen)
    if missing:
        raise SystemExit("%s has no slot for: %s" % (path, ", ".join(missing)))
    with open(path, "w") as f:
        f.write(text)
