#!/usr/bin/env python3
"""Hold the copies of facts that the documents show to their one source, so
that a reader never sees four lines or a description that the program and
its packages no longer have.

Usage: tests/check_copies.py --expected FILE --readme FILE --manual FILE
                             --why FILE --description TEXT
  --expected     the program's exact output (tests/expected_output.txt)
  --readme       README.md, whose example must be those lines, and whose
                 first paragraph must hold the description
  --manual       the manual page's source, whose example must be those lines
  --why          the explanation, which must say the signed square of 50000
                 in the words that README.md says it
  --description  the description that project() gives
"""

import argparse
import re
import sys
from pathlib import Path


def readme_faults(text, lines, description):
    faults = []
    example = re.search(r"^```text\n(.*?)^```$", text, re.S | re.M)
    if not example:
        faults.append("README.md has no ```text example of the output")
    elif example.group(1).split("\n")[:-1] != lines:
        faults.append("README.md's example is not the program's output")
    first = text.split("\n\n")[1] if "\n\n" in text else ""
    if description not in " ".join(first.split()):
        faults.append(f"README.md's first paragraph does not give the "
                      f"description: {description}")
    return faults


def signed_square_faults(readme, why):
    """A learner who reads both must not meet the wrap-around said two ways:
    README.md's sentence that gives it stands word for word in why.md."""
    flat = " ".join(readme.split("## ", 1)[0].split())
    said = [s for s in re.findall(r"[^.:]*?−1794967296\.", flat)]
    if len(said) != 1:
        return ["README.md's first screen does not say, in one sentence, what "
                "the signed square of 50000 reads as (−1794967296)"]
    if said[0].strip() not in " ".join(why.split()):
        return [f"why.md does not say the signed square as README.md does: "
                f"{said[0].strip()}"]
    return []


def manual_faults(text, lines):
    example = re.search(r"^\.nf\n(.*?)^\.fi$", text, re.S | re.M)
    shown = example.group(1).replace("\\-", "-").split("\n")[:-1] if example else None
    if shown != lines[1:]:
        return ["the manual page's example is not the program's output"]
    return []


def main():
    parser = argparse.ArgumentParser(usage=__doc__[__doc__.index("Usage:") + 7:])
    for option in ("--expected", "--readme", "--manual", "--why"):
        parser.add_argument(option, type=Path, required=True)
    parser.add_argument("--description", required=True)
    args = parser.parse_args()

    # The output starts with a line break and ends without one: as lines, an
    # empty first line, then the four.
    lines = args.expected.read_bytes().decode("ascii").split("\n")
    faults = readme_faults(args.readme.read_text(encoding="utf-8"), lines,
                           args.description)
    faults += manual_faults(args.manual.read_text(encoding="utf-8"), lines)
    faults += signed_square_faults(args.readme.read_text(encoding="utf-8"),
                                   args.why.read_text(encoding="utf-8"))
    for fault in faults:
        print(f"check_copies: {fault}", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
