#!/usr/bin/env python3
"""Hold docs/packaging.md's dependencies to the packaging examples, and the
examples' copies of the project's facts to their sources, so that a packager
who follows the document gets a build that the examples prove.

Usage: tests/check_packaging.py --source DIR --version VERSION
                                --description TEXT
  --source       the source tree: docs/packaging.md, packaging/, LICENSE
                 and tools/readme-command (for the README's test packages)
  --version      the version that project() gives
  --description  the description that project() gives

Checks: the document's Debian names are the Build-Depends of
packaging/debian/control, and those of its test rows are the ones marked
<!nocheck> there; those and the rows for the build and the tests are the
README's test packages; its RPM names are the
BuildRequires of packaging/arithdemo.spec; both examples name the version,
the description and LICENSE's terms.
"""

import argparse
import re
import subprocess
import sys
from pathlib import Path


def document_rows(text):
    """(Debian names, RPM names, for the tests alone?, for the build and the
    tests?) of each row of the document's table of dependencies: the names
    in backticks of its first two columns, and what its third begins
    with."""
    section = re.search(r"^## Dependencies\n(.*?)(?=^## )", text, re.S | re.M)
    if not section:
        return None
    rows = []
    for line in section.group(1).splitlines():
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if (not line.startswith("|") or len(cells) != 3
                or re.fullmatch(r"[-: ]+", cells[0]) or cells[0] == "Debian"):
            continue
        debian, rpm = ({re.split(r"[ (]", name)[0]
                        for name in re.findall(r"`([^`]+)`", cell)}
                       for cell in cells[:2])
        rows.append((debian, rpm, cells[2].startswith("tests"),
                     cells[2].startswith("the build and the tests")))
    return rows


def control_build_depends(text):
    """{name: marked <!nocheck>} of the source stanza's Build-Depends."""
    found = re.search(r"^Build-Depends:(.*?)(?=^\S)", text, re.S | re.M)
    depends = {}
    for relation in (found.group(1).split(",") if found else []):
        relation = relation.strip()
        if relation:
            name = re.match(r"[a-z0-9.+-]+", relation).group(0)
            depends[name] = "<!nocheck>" in relation
    return depends


def spec_build_requires(text):
    return {re.split(r"[\s<>=]", line.split(":", 1)[1].strip())[0]
            for line in text.splitlines()
            if line.startswith("BuildRequires:")}


def faults(source, version, description):
    found = []
    rows = document_rows((source / "docs" / "packaging.md").read_text())
    if not rows:
        return ["docs/packaging.md has no table of dependencies"]
    control = (source / "packaging" / "debian" / "control").read_text()
    specfile = (source / "packaging" / "arithdemo.spec").read_text()
    depends = control_build_depends(control)
    debian = set().union(*(row[0] for row in rows))
    tests = set().union(*(row[0] for row in rows if row[2]))
    both = set().union(*(row[0] for row in rows if row[3]))
    rpm = set().union(*(row[1] for row in rows))
    if debian != set(depends):
        found.append(f"docs/packaging.md names {sorted(debian)} for Debian; "
                     f"packaging/debian/control {sorted(depends)}")
    nocheck = {name for name, marked in depends.items() if marked}
    if tests != nocheck:
        found.append(f"docs/packaging.md's tests need {sorted(tests)}; "
                     f"control marks {sorted(nocheck)} <!nocheck>")
    readme = set(subprocess.run(
        [sys.executable, str(source / "tools" / "readme-command"),
         "--packages", "test-packages"],
        check=True, capture_output=True, text=True).stdout.split())
    # What the build needs too is a plain Build-Depends, and still one of
    # the README's test packages (which come besides the build's three).
    if tests | both != readme:
        found.append(f"docs/packaging.md's tests need {sorted(tests | both)}"
                     f"; the README's test-packages are {sorted(readme)}")
    requires = spec_build_requires(specfile)
    if rpm != requires:
        found.append(f"docs/packaging.md names {sorted(rpm)} for RPM; "
                     f"packaging/arithdemo.spec {sorted(requires)}")

    changelog = (source / "packaging" / "debian" / "changelog").read_text()
    if not changelog.startswith(f"arithdemo ({version}-"):
        found.append(f"packaging/debian/changelog's first entry is not "
                     f"{version}")
    if not re.search(rf"^Version:\s+{re.escape(version)}$", specfile, re.M):
        found.append(f"packaging/arithdemo.spec's Version is not {version}")
    if f"\nDescription: {description}\n" not in control:
        found.append("packaging/debian/control's synopsis is not the "
                     f"description: {description}")
    summary = description[:1].upper() + description[1:]
    if not re.search(rf"^Summary:\s+{re.escape(summary)}$", specfile, re.M):
        found.append("packaging/arithdemo.spec's Summary is not the "
                     f"description: {summary}")
    # The licence's terms: LICENSE after its title and copyright line, as
    # the copyright file's License paragraph holds them.
    terms = (source / "LICENSE").read_text().split("\n\n", 2)[2].strip()
    copyright = (source / "packaging" / "debian" / "copyright").read_text()
    held = re.search(r"^License: Expat\n((?: .*\n?)+)", copyright, re.M)
    shown = ("\n".join("" if line == " ." else line[1:]
                       for line in held.group(1).rstrip("\n").split("\n"))
             if held else None)
    if shown != terms:
        found.append("packaging/debian/copyright does not hold LICENSE's "
                     "terms")
    return found


def main():
    parser = argparse.ArgumentParser(
        usage=__doc__[__doc__.index("Usage:") + 7:__doc__.index("\n\n", __doc__.index("Usage:"))])
    parser.add_argument("--source", type=Path, required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--description", required=True)
    args = parser.parse_args()
    found = faults(args.source, args.version, args.description)
    for fault in found:
        print(f"check_packaging: {fault}", file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
