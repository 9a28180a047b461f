#!/usr/bin/env python3
"""Hold docs/web.md's lesson for a teacher to the section it sends a class
to: each link must be one that the section reads and writes (the fields
of web/numbers-link.js, only those that differ from the starting values of
web/messages.json, in its order), and each result that a step shows must be
what the section shows for those numbers, worked out by the oracle of the
page's arithmetic (tests/numbers_oracle.py). A teacher who reveals a result
the page does not show loses the class.

The starting points' notices (what to notice, in web/messages.json) are
held the same way, and they, the lesson, the whole numbers' introduction
and docs/why.md are held to the rules they state, at the rules' boundaries:
a spacing said for a range holds over all of it, to the next power of two
and no further; a product said to wrap in a signed width is not one that
C++ leaves undefined there; one said to show a line in every width does.

Usage: tests/check_lesson.py --source DIR
  --source  the source tree: docs/web.md, docs/why.md, web/,
            tests/numbers_oracle.py
"""

import argparse
import json
import re
import sys
from fractions import Fraction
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
RESULT = re.compile(r"0x[0-9A-F]+|−?[0-9]+\.[0-9]+…?|−?[0-9]{5,}(?![⁰¹²³⁴⁵⁶⁷⁸⁹])")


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


SUPER = str.maketrans("⁰¹²³⁴⁵⁶⁷⁸⁹⁻", "0123456789-")
POWER = "[⁰¹²³⁴⁵⁶⁷⁸⁹⁻]+"  # ¹, ² and ³ are not of the run ⁰ to ⁹
# "From 2⁵³ to 2⁵⁴ double-precision numbers lie 2 apart", and a spacing
# said for an unbounded range ("above 2⁵³ ... lie 2 apart").
SPACING = re.compile(rf"\b(?:[Ff]rom|[Bb]etween) 2({POWER})(?: = \d+)? (?:to|and) "
                     rf"2({POWER}),? (double|single)[- ]precision numbers lie "
                     r"(\d+) apart")
UNBOUNDED = re.compile(rf"\b(?:[Aa]bove|[Bb]eyond|[Oo]ver) 2{POWER}[^.:;]*? lie "
                       r"\S+ apart")
SENTENCE = re.compile(r"[^.;:]+")
PRODUCT = re.compile(r"(\d+) × (\d+)")


def rule_faults(text, values):
    """The rules a text states that its numbers break."""
    faults = []
    flat = " ".join(text.split())
    for low, high, kind, apart in SPACING.findall(flat):
        low, high = int(low.translate(SUPER)), int(high.translate(SUPER))
        fmt = (numbers_oracle.BINARY64 if kind == "double"
               else numbers_oracle.BINARY32)
        # One spacing holds from a power of two to the next one only.
        spacings = {numbers_oracle.spacing(("finite", False, Fraction(2) ** k),
                                           fmt) for k in range(low, high)}
        if high <= low or spacings != {len(bin(int(apart))) - 3} or \
                2 ** (len(bin(int(apart))) - 3) != int(apart):
            faults.append(f"{flat[:60]}...: from 2^{low} to 2^{high} {kind} "
                          f"numbers do not lie {apart} apart")
    for claim in UNBOUNDED.findall(flat):
        faults.append(f"{claim}: a spacing holds up to the next power of two, "
                      "not beyond")
    for sentence in SENTENCE.findall(flat):
        products = PRODUCT.findall(sentence) or [(values["a"], values["b"])]
        answer = numbers_oracle.integers(*products[0])
        widths = [int(w) for w in re.findall(r"\b(\d+)[- ]bits?\b", sentence)]
        wraps_signed = re.search(r"\bwraps?\b", sentence) and re.search(
            r"(?<!un)signed\b", sentence) and "undefined" not in sentence
        for row in answer["rows"] if wraps_signed else []:
            if row["signed"] and row["undefined"] and row["bits"] in widths:
                faults.append(f"{sentence.strip()}: C++ leaves the signed "
                              f"{row['bits']}-bit product undefined")
        if "every width" in sentence and not all(r["agree"]
                                                 for r in answer["rows"]):
            faults.append(f"{sentence.strip()}: {products[0][0]} × "
                          f"{products[0][1]} is not the true product in "
                          "every width")
    return faults


def notice_faults(messages, starting):
    """The starting points' notices, and the whole numbers' introduction,
    held as the lesson's steps are."""
    faults = []
    for start in messages["starts"]:
        values = {**starting, **start["fields"]}
        faults += [f"the starting point {start['id']}: {fault}"
                   for fault in result_faults(start["notice"], values)
                   + rule_faults(start["notice"], values)]
    intro = messages["messages"]["section.ints-intro"]["text"]
    faults += [f"section.ints-intro: {fault}"
               for fault in rule_faults(intro.replace("**", ""), starting)]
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
            faults += rule_faults(flat, values)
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
    faults = [f"docs/web.md's lesson: {fault}" for fault in
              lesson_faults(document, fields, hold, holds, starting)]
    faults += [f"web/messages.json: {fault}"
               for fault in notice_faults(messages, starting)]
    why = (args.source / "docs" / "why.md").read_text(encoding="utf-8")
    faults += [f"docs/why.md: {fault}" for fault in rule_faults(why, starting)]
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
