#!/usr/bin/env python3
"""CI's stages that read the documents' commands stop where a read fails:
one was lost inside the words of another command, and the eval of the
empty command passed, so a stage ran nothing and passed. .ci/run runs here
in a scratch tree with the stand-ins of check_tool_statuses.py. The source
tarball has no .ci/, and no such test.
"""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from check_tool_statuses import LOGS, README_COMMAND, Scratch  # noqa: E402


class CiStages(unittest.TestCase):
    """.ci/run's stages that read the documents: a read that fails stops
    the stage, and what the stage would have run after it does not run."""

    # The stage, the mark whose read fails, and the first thing it must not
    # have run; a mark of None is the control, where all of it must run.
    STAGES = [
        ("tests", None, None),
        ("tests", "run-packages", "install-packages"),
        ("tests", "test-packages", "install-packages"),
        # The one that passed having run nothing: eval of an empty command.
        ("tests", "test", "ran test"),
        ("web", None, None),
        ("web", "web-packages", "install-packages"),
        ("web", "web-test", "ran web-test"),
        ("sanitize", None, None),
        ("sanitize", "test-packages", "install-packages"),
        ("lint", None, None),
        ("lint", "test-packages", "install-packages"),
    ]
    RUNS = {"tests": ["ran test"], "web": ["ran web-test"],
            "sanitize": ["cmake --workflow --preset sanitize"],
            "lint": ["format --check", "cmake --workflow --preset lint"]}

    def test_a_failed_read_stops_the_stage(self):
        scratch = Scratch(self, [".ci/run"], {
            "tools/readme-command": README_COMMAND,
            "tools/install-packages": LOGS, "tools/format": LOGS},
            path_stubs=["cmake"])
        for stage, mark, first_unrun in self.STAGES:
            with self.subTest(stage=stage, failing=mark):
                status, log, stderr = scratch.run(
                    [".ci/run", stage], FAIL_MARK=mark or "")
                if mark is None:
                    self.assertEqual(status, 0, stderr)
                    self.assertTrue(log[0].startswith("install-packages "
                                                      "package-of-"), log)
                    self.assertEqual(log[1:], self.RUNS[stage])
                    continue
                self.assertNotEqual(status, 0, log)
                self.assertIn(f"marks a command {mark}", stderr)
                self.assertFalse(
                    [line for line in log if line.startswith(first_unrun)],
                    log)


if __name__ == "__main__":
    unittest.main()
