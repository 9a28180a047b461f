#!/usr/bin/env python3
"""Hold docs/web.md's lesson for a teacher to the section it sends a class
to: each link must be one that the section reads and writes (the fields
of web/numbers-link.js, only those that differ from the starting values of
web/messages.json, in its order), and each result that a step shows must be
what the section shows for those numbers, worked out by the oracle of the
page's arithmetic (tests/numbers_oracle.py). A teacher who reveals a result
the page does not show loses the class.

Usage: tests/check_lesson.py --source DIR
  --source  the source tree: docs/web.md, web/, tests/numbers_oracle.py
"""

import argparse
import json
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import numbers_oracle  # noqa: E402

LESSON = re.compile(r"<!-- lesson:[^\n]*-->\n(.*?)<!-- lesson: end -->", re.S)
ITEM = re.compile(r"^\d+\. (.*?)(?=^\d+\. |\Z)", re.S | re.M)
LINK = re.compile(r"`index\.html(#[^`]*)`")
STEP = re.compile(r"^\s*- \*\*(Ask|Show)\b[^*]*\*\*(.*?)(?=^\s*- \*\*|\Z)",
                  re.S | re.M)
# A reader's own edit within a step: "type 3 for c".
TYPED = re.compile(r"\btype (\S+) for ([a-z]+)\b")
# A result as the page writes it: hexadecimal bits, a number with a point
# (cut short by … where the page has more digits), or a whole number of 5
# digits or more. Smaller whole numbers and powers (2³¹) are the lesson's
# own reasoning (spacings, bit counts), not results read off the page.
RESULT = re.compile(r"0x[0-9A-F]+|−?[0-9]+\.[0-9]+…?|−?[0-9]{5,}(?![⁰-⁹])")


def link_fields(source):
    """The section's fields in the order its link names them, and the holds
    it takes, as web/numbers-link.js declares them."""
    text = (source / "web" / "numbers-link.js").read_text(encoding="utf-8")
    parts = re.search(r"PARTS = \{ ints: \[([^\]]*)\], floats: \[([^\]]*)\] \}",
                      text)
    hold = re.search(r"HOLD = '(\w+)'", text)
    holds = re.search(r"HOLDS = \[([^\]]*)\]", text)
    if not (parts and hold and holds):
        raise SystemExit("web/numbers-link.js no longer declares PARTS, HOLD "
                         "and HOLDS as this check reads them")
    names = lambda s: re.findall(r"'(\w+)'", s)  # noqa: E731
    return (names(parts.group(1)) + names(parts.group(2)) + [hold.group(1)],
            hold.group(1), names(holds.group(1)))


def link_faults(fragment, fields, hold, holds, starting):
    """What keeps this fragment from being the section's own link."""
    given = {}
    for part in fragment[1:].split("&"):
        key, eq, value = part.partition("=")
        if not eq or key not in fields:
            return [f"{fragment}: {part!r} is not a field of the section"]
        if key == hold and value not in holds:
            return [f"{fragment}: {hold} is one of {', '.join(holds)}"]
        given[key] = value
    values = {**starting, **given}
    written = "&".join(f"{k}={values[k]}" for k in fields
                       if values[k] != starting[k])
    if fragment[1:] != written:
        return [f"{fragment}: the section writes these numbers as #{written}"]
    return []


def shown(values):
    """Every string of the section's answers for these values."""
    found = []

    def walk(node):
        if isinstance(node, dict):
            for v in node.values():
                walk(v)
        elif isinstance(node, list):
            for v in node:
                walk(v)
        elif isinstance(node, str):
            found.append(node)

    walk(numbers_oracle.integers(values["a"], values["b"]))
    walk(numbers_oracle.floats(values["d"], values["c"], values["hold"]))
    return found


def result_faults(step, values):
    texts = shown(values)
    faults = []
    for number in RESULT.findall(step):
        n = number.replace("\u2212", "-")
        cut = n.endswith("…")
        n = n.rstrip("…")
        if not any(t.startswith(n) if cut else t == n for t in texts):
            faults.append(f"{number}: the section shows no such result for "
                          f"{values}")
    return faults


def lesson_faults(document, fields, hold, holds, starting):
    lesson = LESSON.search(document)
    if not lesson:
        return ["docs/web.md has no lesson between its marks"]
    faults = []
    items = ITEM.findall(lesson.group(1))
    if not items:
        faults.append("the lesson has no numbered steps")
    for item in items:
        links = LINK.findall(item)
        if len(links) != 1:
            faults.append(f"a step of the lesson has {len(links)} links, "
                          f"not one: {item.splitlines()[0]}")
            continue
        faults += link_faults(links[0], fields, hold, holds, starting)
        values = {**starting}
        for part in links[0][1:].split("&"):
            key, _, value = part.partition("=")
            values[key] = value
        steps = STEP.findall(item)
        if not any(kind == "Show" for kind, _ in steps):
            faults.append(f"a step shows nothing: {item.splitlines()[0]}")
        for kind, text in steps:
            flat = " ".join(text.split())
            for value, key in TYPED.findall(flat):
                if key not in fields:
                    faults.append(f"type {value} for {key}: no such field")
                    continue
                values[key] = value
            if kind == "Show":
                faults += result_faults(flat, values)
    return faults


def main():
    parser = argparse.ArgumentParser(usage=__doc__[__doc__.index("Usage:") + 7:])
    parser.add_argument("--source", type=Path, required=True)
    args = parser.parse_args()
    fields, hold, holds = link_fields(args.source)
    messages = json.loads((args.source / "web" / "messages.json")
                          .read_text(encoding="utf-8"))
    starting = messages["starts"][0]["fields"]
    document = (args.source / "docs" / "web.md").read_text(encoding="utf-8")
    faults = lesson_faults(document, fields, hold, holds, starting)
    for fault in faults:
        print(f"docs/web.md's lesson: {fault}", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
