#!/usr/bin/env python3
"""Hold each translated manual page to reading well as man-db sets it
(groff -mandoc for a UTF-8 terminal, with no macros of the page's
language), at a terminal's widths: hyphenated by its language's patterns
where groff has them (set as groff sets it when told the language, -mLANG),
and not at all where groff has none, rather than by English patterns; and a
page in Chinese or Japanese not justified (no spaces stretched between its
words) and with no space after its punctuation.

Usage: tests/check_manual_pages.py [--groff GROFF] MANUAL_PAGE...
  (each MANUAL_PAGE is man/CODE/arithdemo.1 of the build)
"""

import argparse
import re
import subprocess
import sys
from pathlib import Path

# A terminal's widths; the narrower, the more words a line breaks.
WIDTHS = ["80n", "60n", "40n"]
CJK = re.compile(r"[\u3000-\u30ff\u3400-\u9fff\uff00-\uffef]")
CJK_PUNCTUATION = "、。，：；！？）」』】"


def render(groff, page, width, *macros):
    """The page as man-db renders it, and what groff warned."""
    done = subprocess.run(
        [groff, "-k", "-Kutf-8", "-Tutf8", "-mandoc", *macros, "-ww",
         f"-rLL={width}", str(page)], capture_output=True, text=True,
        env={"LC_ALL": "C.UTF-8", "PATH": "/usr/bin:/bin"})
    text = re.sub(r".\x08", "", done.stdout)  # bold and underline
    # A line that holds one word alone (a part of a file's name, broken at
    # its slash) cannot be spread to the margin, and is left as it is: that
    # reads well. A line that cannot be broken runs past the margin, and
    # does not.
    warned = [line for line in done.stderr.splitlines()
              if not line.endswith("cannot adjust line")]
    return text, "\n".join(warned).strip()


def has_macros(groff, language):
    """Whether groff has this language's macros (hyphenation patterns)."""
    return subprocess.run([groff, f"-m{language}", "-z"], input="",
                          capture_output=True, text=True).returncode == 0


def faults(groff, page):
    code = page.parent.name
    language = code.split("_")[0]
    found = []
    for width in WIDTHS:
        text, warned = render(groff, page, width)
        if warned:
            found.append(f"{width}: groff warns: {warned}")
        lines = text.split("\n")[1:-3]  # less the header and the footer
        if has_macros(groff, language):
            own, _ = render(groff, page, width, f"-m{language}")
            if own != text:
                found.append(f"{width}: not set as groff -m{language} sets "
                             "it (its hyphenation, its line breaks)")
        else:
            broken = [x.strip() for x in lines
                      if re.search(r"[^\W\d_][‐-]$", x)]
            if broken:
                found.append(f"{width}: hyphenated, though groff has no "
                             f"patterns for {language}: {broken[0]}")
        if CJK.search(text):
            stretched = [x.strip() for x in lines
                         if re.search(r"\S {2,}\S", x.strip())]
            if stretched:
                found.append(f"{width}: justified, its spaces stretched: "
                             f"{stretched[0]}")
            spaced = [x.strip() for x in lines if re.search(
                f"[{CJK_PUNCTUATION}] ", x.strip())]
            if spaced:
                found.append(f"{width}: a space after its punctuation: "
                             f"{spaced[0]}")
    return found


def main():
    parser = argparse.ArgumentParser(
        usage=__doc__[__doc__.index("Usage:") + 7:])
    parser.add_argument("--groff", default="groff")
    parser.add_argument("pages", type=Path, nargs="+")
    args = parser.parse_args()
    failed = False
    for page in args.pages:
        found = faults(args.groff, page)
        for fault in found:
            print(f"check_manual_pages: {page}: {fault}", file=sys.stderr)
        print(f"{page.parent.name}: {'FAILED' if found else 'ok'}")
        failed = failed or bool(found)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
