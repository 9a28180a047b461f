#!/usr/bin/env python3
"""tools/matrix fails a row, and the run, whose behaviour suite did not run
to a clean report, on every runner family of tools/platforms.toml.

The cross tool chains are not on the machine that runs the tests, so each
row is built by a stand-in that leaves a passing build, and run-on by one
that gives no launcher: what is under test is how the matrix runs the suite
and reads what became of it, with one platform of each family (the families
differ in the cases they leave out, which the matrix lists first). Each
suite below fails as a real one can; a suite that passes must pass, so that
the failures are the suites' own.
"""

import contextlib
import io
import os
import stat
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from tools_under_test import ROOT, tool  # noqa: E402

matrix = tool("matrix")
platforms = matrix.platforms

# A suite that does what GoogleTest does: lists, for --gtest_list_tests, a
# case for each pattern of the filter, and writes a report of one case.
# EXIT and FAILURE change what it reports and how it exits.
SUITE = """\
#!{python}
import json, sys
args = dict(a.split("=", 1) for a in sys.argv[1:] if "=" in a)
if "--gtest_list_tests" in sys.argv:
    for pattern in filter(None, args["--gtest_filter"].split(":")):
        group, case = pattern.replace("*", "Any").split(".", 1)
        print(group + ".\\n  " + case)
    sys.exit(0)
case = {{"name": "Case", "result": "COMPLETED"}}
if {failure!r}:
    case["failures"] = [{{"failure": {failure!r}}}]
with open(args["--gtest_output"][len("json:"):], "w") as report:
    json.dump({{"testsuites": [{{"name": "Group", "testsuite": [case]}}]}}, report)
sys.exit({exit})
"""

# Each way a suite can fail, and what the matrix must say of it. A row, the
# fault it would catch.
FAILING = [
    # The run that was lost: a suite that cannot list its cases raised in
    # the matrix's thread, and the row of every family with leave-outs
    # (Wine, WASI, node) stayed "ok"; the others showed NO REPORT.
    ("/bin/false", None, "exited with 1"),
    # A crash before any report is written.
    ("#!/bin/sh\nkill -SEGV $$\n", None, "killed by signal 11"),
    # A report with no failing case from a suite that exited with 1 (a
    # fault in a fixture's tear-down, say): the status counts too.
    (SUITE.format(python=sys.executable, failure="", exit=1), None,
     "exited with 1, though its report names no failing case"),
    # A failing case in the report.
    (SUITE.format(python=sys.executable, failure="wanted 0, got 1", exit=1),
     None, "wanted 0, got 1"),
    # run-on cannot say how the platform starts (a preparation that fails):
    # what run_suite raises fails the row.
    (SUITE.format(python=sys.executable, failure="", exit=0),
     "#!/bin/sh\necho 'no such platform' >&2\nexit 2\n", "CalledProcessError"),
]
PASSING = SUITE.format(python=sys.executable, failure="", exit=0)
NO_LAUNCHER = "#!/bin/sh\n"


def one_of_each_family():
    chosen = {}
    for platform in platforms.load():
        chosen.setdefault(platform.family, platform)
    return list(chosen.values())


class Matrix(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory(prefix="arithdemo-matrix-test-")
        self.addCleanup(scratch.cleanup)
        self.work = Path(scratch.name)
        self.families = one_of_each_family()
        self.assertGreater(len(self.families), 1)

    def script(self, name, text):
        if text.startswith("/"):
            return Path(text)
        path = self.work / name
        path.write_text(text)
        path.chmod(path.stat().st_mode | stat.S_IXUSR)
        return path

    def run_matrix(self, suite, run_on=NO_LAUNCHER, raising=None):
        """The rows, the report's text and the exit status of a matrix run
        with the suite, over one platform of each family."""
        def build_and_run(platform, build, source, work):
            if raising:
                raise raising
            exe = work / matrix.slug(platform, build) / platform.program
            exe.parent.mkdir(parents=True, exist_ok=True)
            exe.touch()
            return matrix.Row(platform, build, output="ok", status=0,
                              scan=matrix.constants.Outcome(
                                  matrix.constants.Scan.CLEAN), exe=exe)

        saved = matrix.build_and_run, matrix.RUN_ON
        self.addCleanup(setattr, matrix, "build_and_run", saved[0])
        self.addCleanup(setattr, matrix, "RUN_ON", saved[1])
        matrix.build_and_run = build_and_run
        matrix.RUN_ON = self.script("run-on", run_on)
        jobs = [(p, next(b for b in p.builds() if b.flags == ("-O2",)))
                for p in self.families]
        rows = matrix.schedule(jobs, ROOT / "src" / "arithdemo.cpp",
                               self.work / "builds", 4,
                               self.script("suite", suite))
        printed = io.StringIO()
        with contextlib.redirect_stdout(printed):
            stale = matrix.report(rows, [], True)
        return rows, printed.getvalue(), matrix.exit_status(rows, [], stale)

    def test_a_passing_suite_passes_every_family(self):
        rows, printed, status = self.run_matrix(PASSING)
        self.assertEqual([r.result for r in rows],
                         [matrix.Result.PASSED] * len(rows), printed)
        self.assertEqual(status, 0, printed)
        self.assertIn(f"{len(rows)} passed, 0 failed", printed)

    def test_a_failing_suite_fails_every_family_and_the_run(self):
        for suite, run_on, said in FAILING:
            with self.subTest(suite=suite.splitlines()[-2:], said=said):
                rows, printed, status = self.run_matrix(
                    suite, run_on or NO_LAUNCHER)
                for row in rows:
                    self.assertEqual(row.result,
                                     matrix.Result.BEHAVIOUR_FAILED,
                                     f"{row.platform.name}:\n{printed}")
                self.assertEqual(status, 1, printed)
                self.assertIn(f"0 passed, {len(rows)} failed", printed)
                for row in rows:
                    self.assertRegex(
                        printed, f"BEHAVIOUR FAILED: {row.platform.name} ")
                self.assertEqual(printed.count(said), len(rows), printed)
                self.assertNotIn("STALE", printed)

    def test_a_step_that_raises_fails_its_row(self):
        rows, printed, status = self.run_matrix(
            PASSING, raising=OSError("no such compiler"))
        self.assertEqual([r.result for r in rows],
                         [matrix.Result.ERROR] * len(rows), printed)
        self.assertEqual(status, 1, printed)
        self.assertEqual(printed.count("OSError: no such compiler"),
                         len(rows), printed)


class WinePrefix(unittest.TestCase):
    """A Wine prefix is called ready, and kept as such in the user's cache
    for every later run, only when wineboot made it; one it could not make
    stops the launcher, which every Wine program and suite waits for. Before
    the launcher returns, a program of its own has booted the server that
    the programs will find, with no streams of theirs."""

    def prepare(self, scratch, wineboot=0, loader=0):
        """Runs the preparation with stand-ins for Wine's tools, each of
        which logs its words and where its standard streams go; returns the
        log, and what the preparation raised."""
        stubs = Path(scratch) / "bin"
        stubs.mkdir()
        log = Path(scratch) / "log"
        for name, code in [("wineboot", wineboot), ("wineserver", 0),
                           ("loader", loader)]:
            (stubs / name).write_text(
                "#!/bin/sh\n"
                f"echo {name} \"$*\" $(readlink /proc/$$/fd/0 /proc/$$/fd/1"
                f" /proc/$$/fd/2) >>{log}\nexit {code}\n")
            (stubs / name).chmod(0o755)
        env = dict(os.environ, WINEPREFIX=f"{scratch}/cache/wine",
                   PATH=f"{stubs}:{os.environ['PATH']}")
        raised = None
        try:
            platforms.prepare_wine_prefix(env, [str(stubs / "loader")])
        except RuntimeError as error:
            raised = error
        return log.read_text().splitlines(), raised

    def test_ready_only_when_made(self):
        for status in (0, 1):
            with self.subTest(wineboot=status), \
                    tempfile.TemporaryDirectory() as scratch:
                _, raised = self.prepare(scratch, wineboot=status)
                self.assertEqual(raised is not None, status != 0)
                if raised:
                    self.assertRegex(str(raised), "wineboot")
                self.assertEqual(
                    (Path(scratch) / "cache" / "wine.ready").exists(),
                    status == 0)

    def test_the_server_is_booted_before_the_launcher_returns(self):
        # The fault: the first case of a suite booted the server, so Wine's
        # services wrote into that case's standard error and the next case
        # started during the boot.
        null = " ".join(["/dev/null"] * 3)
        with tempfile.TemporaryDirectory() as scratch:
            log, raised = self.prepare(scratch)
        self.assertIsNone(raised)
        persistent = [i for i, line in enumerate(log)
                      if line.startswith("wineserver --persistent=")]
        booted = [i for i, line in enumerate(log)
                  if line == f"loader cmd.exe /c exit {null}"]
        self.assertTrue(persistent and booted, log)
        self.assertLess(persistent[0], booted[0], log)

    def test_a_program_that_cannot_start_stops_the_launcher(self):
        with tempfile.TemporaryDirectory() as scratch:
            _, raised = self.prepare(scratch, loader=1)
        self.assertRegex(str(raised), "Wine cannot start a program")


class Launcher(unittest.TestCase):
    """The launcher names every variable its runner needs, even one that
    the caller's environment holds already: the suite starts some cases
    with an environment of its own (two locale variables), and those ran in
    another prefix, or none."""

    def test_names_the_variables_that_ours_holds(self):
        # A family that sets variables and needs no preparation.
        platform = next(p for p in platforms.load()
                        if p.env_template and not p.prepare)
        saved = dict(os.environ)
        self.addCleanup(lambda: (os.environ.clear(), os.environ.update(saved)))
        os.environ.update(platform.env)
        words = platforms.launcher(platform.name)
        for name, value in platform.env.items():
            self.assertIn(f"{name}={value}", words)


if __name__ == "__main__":
    unittest.main()
