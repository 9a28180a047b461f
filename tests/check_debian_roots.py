#!/usr/bin/env python3
"""The clean-root tools (tools/fresh-machine, tools/package-examples) read
what they need and what their roots did as tools/debian_roots.py does, with
no root made here: the mirror from apt's sources, each scenario's result
from its steps and mmdebstrap's status, their tables of scenarios, and
what tools/package-examples makes of its scenarios' output.
"""

import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from tools_under_test import tool  # noqa: E402
import debian_roots  # noqa: E402  (tools_under_test puts tools/ on the path)
from debian_roots import Scenario  # noqa: E402


KEY = "/usr/share/keyrings/debian-archive-keyring.gpg"
# Sources in both of apt's formats, as a machine may have them; a line, the
# fault it would catch.
ONE_LINE = f"""\
# the mirror, its first line a comment
deb [arch=amd64 signed-by={KEY}] http://mirror.example/archive bookworm main contrib
deb http://mirror.example/archive bookworm-updates main
deb-src [signed-by={KEY}] http://mirror.example/archive bookworm main
deb http://other.example/apt stable main
"""
DEB822 = f"""\
Types: deb
URIs: http://security.example/debian-security
Suites: bookworm-security
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBF
 -----END PGP PUBLIC KEY BLOCK-----

# a paragraph of comments alone is no stanza

Types: deb
URIs: http://disabled.example/archive
Suites: bookworm
Components: main
Enabled: no

Types: deb
URIs: http://second.example/archive/
Suites: trixie trixie-backports
Components: main non-free-firmware
Signed-By: {KEY}
"""
ENTRIES = [
    # Options in brackets, and signed-by among them.
    ("http://mirror.example/archive", "", ("main", "contrib"), KEY),
    ("http://mirror.example/archive", "-updates", ("main",), None),
    # A key written inline is no file: apt's keyring serves.
    ("http://security.example/debian-security", "-security", ("main",), None),
    # The third stanza (the comments count for none, the disabled one for
    # one): its own Signed-By, not the first's; the trailing slash gone;
    # backports is no suite of a fresh installation.
    ("http://second.example/archive", "", ("main", "non-free-firmware"), KEY),
]


class Mirror(unittest.TestCase):
    def test_entries_from_both_formats(self):
        with tempfile.TemporaryDirectory() as scratch:
            scratch = Path(scratch)
            (scratch / "parts").mkdir()
            (scratch / "sources.list").write_text(ONE_LINE)
            (scratch / "parts" / "debian.sources").write_text(DEB822)
            (scratch / "apt.conf").write_text(
                f'Dir::Etc::sourcelist "{scratch}/sources.list";\n'
                f'Dir::Etc::sourceparts "{scratch}/parts";\n')
            saved = os.environ.get("APT_CONFIG")
            os.environ["APT_CONFIG"] = str(scratch / "apt.conf")
            try:
                entries = debian_roots.mirror_entries()
                no_main = debian_roots.no_mirror("tool", [entries[1]])
            finally:
                if saved is None:
                    del os.environ["APT_CONFIG"]
                else:
                    os.environ["APT_CONFIG"] = saved
        self.assertEqual(sorted(entries), sorted(ENTRIES))
        self.assertIsNone(debian_roots.no_mirror("tool", entries))
        self.assertIn("no Debian bookworm or trixie mirror", no_main)
        self.assertEqual(
            debian_roots.sources_for("13", ENTRIES[:2]),
            [f"deb [signed-by={KEY}] http://mirror.example/archive trixie "
             "main contrib",
             "deb http://mirror.example/archive trixie-updates main"])


def ran_root(scenarios, results, status=0, release="12"):
    """Each scenario's failure, read from a root whose steps left
    `results` ({step: (status, output)}; a step left out did not run) and
    whose mmdebstrap exited with `status`."""
    with tempfile.TemporaryDirectory() as scratch:
        scratch = Path(scratch)
        root = debian_roots.Root(scratch / "root", scratch, "user",
                                 lambda steps, folder: None)
        for scenario in scenarios:
            root.add(scenario)
        results = dict(results, release=(0, f'VERSION_ID="{release}"\n'.encode()))
        for name, (code, output) in results.items():
            (root.steps.out / f"{name}.status").write_text(f"{code}\n")
            (root.steps.out / f"{name}.log").write_bytes(output)
        return [root.failure(s, "12", status) for s in scenarios]


def assert_fault(test, found, expected):
    """The fault found is none where none is expected, and begins as
    expected where one is."""
    if expected is None:
        test.assertIsNone(found)
    else:
        test.assertIsNotNone(found)
        test.assertTrue(found.startswith(expected), found)


def says(expected):
    return lambda ran: None if ran.output == expected else f"said {ran.output!r}"


RUNS = Scenario("runs", "it runs", root="r", install=("apt-get install a",),
                commands=("first", "second"), check=says(b"done"))
FAILS = Scenario("fails", "it fails", root="r",
                 install=("apt-get install a",), commands=("third",),
                 exits="non-zero")
PASSED = {"install-0": (0, b""), "runs-0": (0, b""), "runs-1": (0, b"done"),
          "fails-0": (1, b"")}

# What the roots left, and what each scenario's result must be; a row, the
# fault it would catch.
ROOTS = [
    ({}, 0, "12", [None, None]),
    # mmdebstrap's own failure, after the steps had run (a set-up that
    # failed, a fetch): its status was dropped, and the root passed.
    ({}, 1, "12", ["mmdebstrap failed with status 1"] * 2),
    # Steps that did not run count as failed, not as passed.
    ({"runs-1": None}, 1, "12",
     ["the root could not be made (mmdebstrap: status 1)",
      "mmdebstrap failed with status 1"]),
    ({"install-0": (100, b"E: Unable to locate package a\n")}, 0, "12",
     ["step install-0 failed with status 100"] * 2),
    ({"runs-0": (2, b"make: *** error: no rule\n")}, 0, "12",
     ["step runs-0 failed with status 2: make: *** error: no rule", None]),
    ({"runs-1": (0, b"not yet")}, 0, "12", ["said b'not yet'", None]),
    ({"fails-0": (0, b"")}, 0, "12",
     [None, "step fails-0 passed, where it must fail"]),
    ({}, 0, "13", ["the root is not Debian 12: VERSION_ID=\"13\""] * 2),
]


class Results(unittest.TestCase):
    def test_each_scenario_from_its_steps_and_its_root(self):
        for changed, status, release, wanted in ROOTS:
            with self.subTest(changed=changed, status=status):
                results = {name: result for name, result
                           in dict(PASSED, **changed).items() if result}
                failures = ran_root([RUNS, FAILS], results, status, release)
                for failure, expected in zip(failures, wanted):
                    assert_fault(self, failure, expected)

    def test_a_root_that_had_more_packages_is_refused(self):
        more = Scenario("more", "", root="r",
                        install=("apt-get install --no-install-recommends a b",))
        fewer = Scenario("fewer", "", root="r",
                         install=("apt-get install a",))
        other = Scenario("other", "", root="s", install=("apt-get install a",))
        self.assertEqual(debian_roots.unproven([fewer, more, other]), [])
        self.assertEqual(debian_roots.unproven([more, fewer]), [
            "fewer: its root (r) has had b, which its lines do not name"])


class Tables(unittest.TestCase):
    """The two tools' scenarios, filled in as they fill them."""

    def test_fresh_machine_reads_every_marked_command(self):
        fresh = tool("fresh-machine")
        documents = fresh.Documents()
        scenarios = [s.filled(documents) for s in fresh.SCENARIOS]
        marked = subprocess.run([fresh.README_COMMAND, "--list"], check=True,
                                capture_output=True, text=True).stdout.split()
        # A command newly marked in a document needs a scenario.
        self.assertEqual(sorted(set(marked) - documents.read), [])
        self.assertEqual(debian_roots.unproven(scenarios), [])
        for scenario in scenarios:
            for text in scenario.install:
                self.assertRegex(text, r"^apt-get install ")

    def test_package_examples_fills_every_word(self):
        examples = tool("package-examples")
        words = examples.words("1.2.3", ENTRIES)
        scenarios = [s.filled(words) for s in examples.SCENARIOS]
        self.assertEqual(debian_roots.unproven(scenarios), [])
        self.assertIn('("mirror.example", 80)', scenarios[1].commands[0])
        self.assertEqual(scenarios[2].folder, "arithdemo-1.2.3")


# What a build printed: CMake's command line, then make's lines.
CONFIGURED = b"cmake .. -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF\n"
PROGRAM = (b"[ 50%] Building CXX object "
           b"CMakeFiles/arithdemo.dir/src/arithdemo.cpp.o\n")
SUITE = (b"[ 60%] Building CXX object "
         b"tests/CMakeFiles/numbers_cli.dir/numbers_cli.cpp.o\n")
PASSED_SUITE = b"100% tests passed, 0 tests failed out of 61\n"
SUMMARY = b"autopkgtest [12:00:00]: @@@@@@@@@@@@@@@@@@@@ summary\n"


class PackageChecks(unittest.TestCase):
    """What tools/package-examples reads in its scenarios' output: a row,
    the output, and the start of the fault it must find (None: none)."""

    def setUp(self):
        self.examples = tool("package-examples")

    def check(self, rows, check, release="13"):
        for outputs, status, expected in rows:
            with self.subTest(outputs=outputs, status=status):
                assert_fault(self, check(debian_roots.Ran(
                    list(outputs), status, None, release)), expected)

    def test_a_build_without_tests(self):
        # The build's log, then the comparison of its package (no output).
        self.check([
            ([CONFIGURED + PROGRAM, b""], 0, None),
            # debhelper 13.11.4 passed no BUILD_TESTING=OFF under nocheck,
            # and the tests' programs were compiled.
            ([CONFIGURED.replace(b" -DBUILD_TESTING=OFF", b"") + PROGRAM
              + SUITE, b""], 0, "the build log shows no -DBUILD_TESTING=OFF"),
            ([CONFIGURED + PROGRAM + SUITE, b""], 0,
             "the build compiled tests"),
            ([CONFIGURED + PROGRAM + PASSED_SUITE, b""], 0, "the build ran"),
            # A log that shows nothing built proves nothing.
            ([CONFIGURED, b""], 0, "the build log shows no compiling"),
        ], self.examples.nocheck_built_no_test)

    def test_the_rpm_without_tests_requires_none_of_theirs(self):
        built = CONFIGURED + PROGRAM
        self.check([
            ([built, b"cmake >= 3.20\ngcc-c++\nmake\npo4a\npython3\n"], 0,
             None),
            ([built, b"cmake >= 3.20\ngtest-devel\nmake\n"], 0,
             "the source RPM still requires the tests' ['gtest-devel']"),
            ([built, b"error: open of x.src.rpm failed\n"], 0,
             "the source RPM's requirements"),
            ([built + SUITE, b"cmake\n"], 0, "the build compiled tests"),
        ], self.examples.without_tests)

    def test_each_translated_page_carries_its_language(self):
        english = b" /usr/share/man/man1/arithdemo.1.gz\n"
        french = b"fr /usr/share/man/fr/man1/arithdemo.1.gz\n"
        brazil = b"pt /usr/share/man/pt_BR/man1/arithdemo.1.gz\n"
        self.check([
            ([PASSED_SUITE, b" /usr/bin/arithdemo\n" + english + french
              + brazil], 0, None),
            # No %find_lang: FILELANGS empty for every page.
            ([PASSED_SUITE,
              english + b" /usr/share/man/fr/man1/arithdemo.1.gz\n"], 0,
             "manual pages tagged with the wrong language: "
             "/usr/share/man/fr/man1/arithdemo.1.gz (no language)"),
            ([PASSED_SUITE, english + b"de /usr/share/man/pt_BR/man1/a.1\n"
              + french], 0, "manual pages tagged with the wrong language"),
            ([PASSED_SUITE, english], 0, "no manual page tagged %lang(fr)"),
            ([PASSED_SUITE, b" /usr/bin/arithdemo\n"], 0,
             "rpm listed no manual page"),
            ([b"", english + french], 0, "the build did not run the suite"),
        ], self.examples.languages_tagged)

    def test_autopkgtest_passes_every_test_of_the_control_file(self):
        names = self.examples.test_names()
        self.assertGreater(len(names), 0)
        passed = SUMMARY + b"".join(f"{name:20} PASS\n".encode()
                                    for name in names)
        self.check([
            ([passed], 0, None),
            ([passed.replace(b"PASS", b"FAIL non-zero exit status 1", 1)], 4,
             f"autopkgtest did not pass {names[0]} (FAIL)"),
            # A test that did not run at all is no pass.
            ([SUMMARY + passed.split(b"\n", 2)[2]], 0,
             f"autopkgtest did not pass {names[0]} (not run)"),
            # What a test printed before the summary does not count.
            ([passed.replace(SUMMARY, b"") + SUMMARY], 0,
             "autopkgtest did not pass"),
            ([passed], 16, "autopkgtest exited with 16"),
        ], self.examples.autopkgtest_passed)

    def test_tags_accepted_on_the_release_they_show_on(self):
        with tempfile.TemporaryDirectory() as scratch:
            accepted = Path(scratch) / "accepted-tags"
            accepted.write_text(
                "# tool releases tag why\n"
                "lintian  12,13  no-homepage-field  a reason\n"
                "lintian  12     newer-standards-version  Debian 12's\n"
                "rpmlint  13     no-signature  not lintian's\n")
            saved, self.examples.ACCEPTED = self.examples.ACCEPTED, accepted
            try:
                homepage = b"P: arithdemo source: no-homepage-field\n"
                newer = (b"W: arithdemo source: newer-standards-version "
                         b"4.7.2 (current is 4.6.2)\n")
                check = self.examples.accepted_by("lintian")
                self.check([([homepage + newer], 1, None)], check, "12")
                self.check([
                    ([homepage], 0, None),
                    # Accepted on 12 alone.
                    ([homepage + newer], 1, "1 lintian tags that "
                     "packaging/accepted-tags does not accept on Debian 13"),
                    ([b"E: arithdemo: some-new-tag\n" + homepage], 1,
                     "1 lintian tags"),
                    ([b"lintian: fatal error\n"], 2,
                     "packaging/accepted-tags accepts lintian tags on Debian "
                     "13 that lintian did not print there: no-homepage-field"),
                ], check, "13")
                # An entry whose tag no longer shows on its release.
                self.check([([homepage], 0, "packaging/accepted-tags accepts "
                             "lintian tags on Debian 12 that lintian did not "
                             "print there: newer-standards-version")],
                           check, "12")
            finally:
                self.examples.ACCEPTED = saved

    def test_the_tests_depends_are_read_from_the_control_file(self):
        depends = self.examples.test_depends()
        self.assertNotIn("@", depends)
        self.assertIn("libgtest-dev", depends)
        self.assertFalse(
            [name for name in depends if " " in name or "(" in name], depends)


if __name__ == "__main__":
    unittest.main()
