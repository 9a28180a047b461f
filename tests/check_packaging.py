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
packaging/debian/control, and those of the rows that the tests alone need
are the ones marked <!nocheck> there; those of every row that the tests
need (alone or besides the build) are the README's test packages; its RPM
names are the BuildRequires of the RPM specfile in packaging/, and those
that the tests alone need its BuildRequires under the tests' %bcond; both
examples name the version, the description and LICENSE's terms, and the
Debian example's doc-base the description.
"""

import argparse
import re
import subprocess
import sys
from pathlib import Path


def document_rows(text):
    """(Debian names, RPM names, for what) of each row of the document's
    table of dependencies: the names in backticks of its first two columns,
    and "tests" for a row that the tests alone need, "both" for one that
    the build needs and the tests too (its text names "tests:" after the
    build's need), "build" for the rest."""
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
        need = cells[2]
        rows.append((debian, rpm, "tests" if need.startswith("tests")
                     else "both" if "; tests:" in need else "build"))
    return rows


def spec_test_requires(text):
    """The BuildRequires under the specfile's %bcond for the tests: those
    between %if %{with tests} and its %endif."""
    block = re.search(r"^%if %\{with tests\}\n(.*?)^%endif", text,
                      re.M | re.S)
    return spec_build_requires(block.group(1)) if block else set()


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
    tests = set().union(*(row[0] for row in rows if row[2] == "tests"))
    for_tests = set().union(*(row[0] for row in rows if row[2] != "build"))
    rpm = set().union(*(row[1] for row in rows))
    rpm_tests = set().union(*(row[1] for row in rows if row[2] == "tests"))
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
    if for_tests != readme:
        found.append(f"docs/packaging.md's tests need {sorted(for_tests)}; "
                     f"the README's test-packages are {sorted(readme)}")
    requires = spec_build_requires(specfile)
    if rpm != requires:
        found.append(f"docs/packaging.md names {sorted(rpm)} for RPM; "
                     f"packaging/arithdemo.spec {sorted(requires)}")
    under_bcond = spec_test_requires(specfile)
    if rpm_tests != under_bcond:
        found.append(f"docs/packaging.md's tests alone need "
                     f"{sorted(rpm_tests)} for RPM; the specfile "
                     f"names {sorted(under_bcond)} under %if %{{with tests}}")

    changelog = (source / "packaging" / "debian" / "changelog").read_text()
    if not changelog.startswith(f"arithdemo ({version}-"):
        found.append(f"packaging/debian/changelog's first entry is not "
                     f"{version}")
    if not re.search(rf"^Version:\s+{re.escape(version)}$", specfile, re.M):
        found.append(f"packaging/arithdemo.spec's Version is not {version}")
    doc_base = (source / "packaging" / "debian"
                / "arithdemo.doc-base").read_text()
    if description not in " ".join(doc_base.split()):
        found.append("packaging/debian/arithdemo.doc-base's Abstract does not "
                     f"name the description: {description}")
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
