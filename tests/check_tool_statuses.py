#!/usr/bin/env python3
"""The shell tools stop where what they run fails, rather than go on as if
it had passed: the places where a status was lost, each planted to fail
(CI's own stages: check_ci_stages.py, beside this).

A status is lost in bash inside the words of another command (`cmd $(read)`,
`for x in $(read)`) and in the eval of an empty command. Each tool runs here
in a scratch tree, beside stand-ins for the tools and commands it calls,
which log what they were asked; a stand-in of tools/readme-command fails for
one mark at a time.
"""

import os
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

# Prints, for NAME, a command that logs that it ran, and for --packages
# NAME, a package named after it; fails for the mark $FAIL_MARK.
README_COMMAND = """\
#!/bin/sh
[ "$1" = --packages ] && { packages=yes; shift; }
if [ "$1" = "$FAIL_MARK" ]; then
    echo "readme-command: no document marks a command $1" >&2
    exit 1
fi
if [ -n "$packages" ]; then echo "package-of-$1"; else echo "echo ran $1 >> '$LOG'"; fi
"""
LOGS = "#!/bin/sh\necho \"${0##*/} $*\" >> \"$LOG\"\nexit ${STUB_STATUS:-0}\n"


class Scratch:
    """A tree with the named files of this one copied in, and stand-ins."""

    def __init__(self, test, copied, stubs, path_stubs=()):
        made = tempfile.TemporaryDirectory(prefix="arithdemo-statuses-")
        test.addCleanup(made.cleanup)
        self.top = Path(made.name)
        for name in copied:
            (self.top / name).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(ROOT / name, self.top / name)
        self.bin = self.top / "bin"
        for name, text in list(stubs.items()) + [(f"bin/{n}", LOGS)
                                                 for n in path_stubs]:
            path = self.top / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
            path.chmod(0o755)
        self.log = self.top / "log"

    def run(self, command, **env):
        self.log.write_text("")
        ran = subprocess.run(
            command, cwd=self.top, capture_output=True, text=True,
            stdin=subprocess.DEVNULL, timeout=120,
            env=dict(os.environ, LOG=str(self.log),
                     PATH=f"{self.bin}:{os.environ['PATH']}", **env))
        return ran.returncode, self.log.read_text().splitlines(), ran.stderr


class Release(unittest.TestCase):
    """tools/release installs the web zip's packages that docs/web.md names:
    where that read fails, it stops before installing anything."""

    def test_a_failed_read_stops_the_release(self):
        scratch = Scratch(self, ["tools/release", "tools/version",
                                 "CMakeLists.txt"], {
            "tools/readme-command": README_COMMAND,
            "tools/install-packages": LOGS})
        # The control: the read works, the packages are installed (and the
        # stand-in's failure ends the release there).
        status, log, stderr = scratch.run(["tools/release", "--unreleased"],
                                          FAIL_MARK="", STUB_STATUS="1")
        self.assertNotEqual(status, 0)
        self.assertEqual(len(log), 1, stderr)
        self.assertTrue(log[0].endswith(" package-of-web-zip-packages"), log)
        status, log, stderr = scratch.run(["tools/release", "--unreleased"],
                                          FAIL_MARK="web-zip-packages")
        self.assertNotEqual(status, 0)
        self.assertIn("marks a command web-zip-packages", stderr)
        self.assertEqual(log, [])


class WindowsImports(unittest.TestCase):
    """tools/check-release's check that a Windows program imports only
    Windows' own DLLs, taken from the tool as it stands, with stand-ins for
    objdump: one that cannot read the file must fail it."""

    OBJDUMPS = [
        ("\tDLL Name: KERNEL32.dll\n\tDLL Name: msvcrt.dll\n", 0, True),
        ("\tDLL Name: KERNEL32.dll\n\tDLL Name: libstdc++-6.dll\n", 0, False),
        # The lost status: the loop over its words saw no DLL, and passed.
        ("", 1, False),
        ("file format pei-x86-64\n", 0, False),
    ]

    def test_an_unreadable_program_fails(self):
        text = (ROOT / "tools" / "check-release").read_text()
        start = text.index("only_system_dlls() {")
        function = text[start:text.index("\n}\n", start) + 3]
        with tempfile.TemporaryDirectory() as scratch:
            objdump = Path(scratch) / "objdump"
            for printed, code, passes in self.OBJDUMPS:
                with self.subTest(printed=printed, status=code):
                    objdump.write_text(
                        f"#!/bin/sh\nprintf '%s' '{printed}'\nexit {code}\n")
                    objdump.chmod(0o755)
                    ran = subprocess.run(
                        ["bash", "-c", "set -euo pipefail\n" + function
                         + 'only_system_dlls "$0" program.exe', str(objdump)],
                        capture_output=True, text=True)
                    self.assertEqual(ran.returncode == 0, passes,
                                     ran.stdout + ran.stderr)


class Format(unittest.TestCase):
    """tools/format --check fails where it cannot list the sources, rather
    than pass over the files it did not list."""

    def test_a_failed_listing_fails_the_check(self):
        scratch = Scratch(self, ["tools/format", "src/arithdemo.cpp",
                                 "tests/process.hpp"], {},
                          path_stubs=["clang-format"])
        (scratch.top / "web").mkdir()
        status, log, stderr = scratch.run(["tools/format", "--check"])
        self.assertEqual(status, 0, stderr)
        self.assertEqual(log, ["clang-format --dry-run --Werror "
                               "src/arithdemo.cpp tests/process.hpp"])
        (scratch.top / "web").rmdir()
        status, log, stderr = scratch.run(["tools/format", "--check"])
        self.assertNotEqual(status, 0)
        self.assertIn("web", stderr)
        self.assertEqual(log, [])


class Version(unittest.TestCase):
    """The version's one reader fails where project() names none, rather
    than name every artefact arithdemo--..."""

    def test_the_version_or_a_failure(self):
        with tempfile.TemporaryDirectory() as scratch:
            tree = Path(scratch)
            for text, printed in [
                    ("project(arithdemo VERSION 2.10.3\n  DESCRIPTION x)\n",
                     "2.10.3"),
                    ("project(arithdemo\n  VERSION 2.10.3)\n", None),
                    ("project(other VERSION 1.0)\n", None)]:
                with self.subTest(text=text):
                    (tree / "CMakeLists.txt").write_text(text)
                    ran = subprocess.run([ROOT / "tools" / "version", tree],
                                         capture_output=True, text=True)
                    if printed is None:
                        self.assertEqual(ran.returncode, 1)
                        self.assertEqual(ran.stdout, "")
                    else:
                        self.assertEqual((ran.returncode, ran.stdout),
                                         (0, printed + "\n"))


if __name__ == "__main__":
    unittest.main()
