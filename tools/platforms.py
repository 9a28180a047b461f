#!/usr/bin/env python3
"""The platforms of tools/platforms.toml, read into one object each: how to
compile for it, how to start what was built, which Debian packages bring
both, which builds the matrix makes, and which behaviour cases its runner
cannot give. All of that is in the table; this module only reads it, fills
in each platform's words ({triple} and the rest) and checks that every name
the table uses is one it defines. tools/matrix, tools/run-on and
tools/platforms-table read the table only through this module.

Run as a script, for tools/run-on: `list` prints the platforms' names;
`launcher [--text] PLATFORM` prepares what the platform's runner needs and
prints the launcher, the words that go before a program to start it there.
"""

import argparse
import fcntl
import glob
import os
import pwd
import shlex
import subprocess
import sys
import tomllib
from dataclasses import dataclass
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TABLE = ROOT / "tools" / "platforms.toml"

# The keys each kind of entry may have; a misspelt one is an error, not a
# setting silently ignored.
PLATFORM_KEYS = {"title", "note", "triple", "build_machine", "compilers",
                 "runner", "cpu", "runner_args", "link_flags", "also"}
FAMILY_KEYS = {"runs_on", "command", "tools", "packages", "arch", "settle_ms",
               "suffix", "line_ending", "debian_flags", "env", "unset",
               "prepare", "without"}
COMPILER_KEYS = {"name", "command", "packages", "link_flags", "levels",
                 "warm_first", "found", "build_machine"}


class TableError(Exception):
    """tools/platforms.toml says something this reader cannot follow."""


def expand(value, words):
    """Fills {word}s in a string, or in each string of a list or table."""
    if isinstance(value, str):
        try:
            return value.format_map(words)
        except KeyError as missing:
            raise TableError(f"{value!r}: no word {missing}") from None
    if isinstance(value, list):
        return [expand(item, words) for item in value]
    if isinstance(value, dict):
        return {key: expand(item, words) for key, item in value.items()}
    return value


def check_keys(kind, name, entry, allowed):
    unknown = sorted(set(entry) - allowed)
    if unknown:
        raise TableError(f"{kind}.{name}: unknown {', '.join(unknown)}")


@dataclass(frozen=True)
class Build:
    """One build of the matrix: a compiler, by name, and its flags, or
    Debian's flags for the platform."""
    compiler: str
    flags: tuple = ()
    debian: bool = False

    @property
    def label(self):
        return "dpkg-buildflags" if self.debian else " ".join(self.flags)


@dataclass(frozen=True)
class Compiler:
    name: str
    command: list
    packages: list
    link_flags: list
    levels: dict
    warm_first: bool


def read_compiler(key, entry, words, build_machine):
    check_keys("compiler", key, entry, COMPILER_KEYS)
    words = dict(words)
    for name, pattern in entry.get("found", {}).items():
        matches = sorted(glob.glob(expand(pattern, words)))
        # A path that cannot exist, so that what is missing is named when
        # the compiler runs.
        words[name] = matches[-1] if matches else expand(pattern, words)
    chosen = dict(entry, **entry.get("build_machine", {})) if build_machine \
        else entry
    return Compiler(name=entry["name"],
                    command=expand(chosen["command"], words),
                    packages=expand(chosen["packages"], words),
                    link_flags=expand(entry.get("link_flags", []), words),
                    levels=entry.get("levels", {}),
                    warm_first=entry.get("warm_first", False))


def user_cache(env):
    home = env.get("HOME") or pwd.getpwuid(os.getuid()).pw_dir
    cache = env.get("XDG_CACHE_HOME") or os.path.join(home, ".cache")
    return os.path.join(cache, "arithdemo")


class Platform:
    """A row of the table with its family's and its compilers' entries, all
    words filled in."""

    def __init__(self, name, row, table):
        check_keys("platform", name, row, PLATFORM_KEYS)
        self.name = name
        self.title = row.get("title", name)
        self.note = row.get("note", "")
        self.triple = row["triple"]
        self.arch = self.triple.split("-")[0]
        self.build_machine = row.get("build_machine", False)
        self.words = {"triple": self.triple, "arch": self.arch,
                      "arch_in_package": self.arch.replace("_", "-"),
                      "root": str(ROOT)}
        if "cpu" in row:
            self.words["cpu"] = row["cpu"]

        self.family = row["runner"]
        if self.family not in table["family"]:
            raise TableError(f"platform.{name}: no family {self.family}")
        family = table["family"][self.family]
        check_keys("family", self.family, family, FAMILY_KEYS)
        for_arch = family.get("arch", {}).get(self.arch, {})
        self.runs_on = family["runs_on"]
        command = for_arch.get("command", family.get("command"))
        if command is None:
            raise TableError(f"family.{self.family}: no command for "
                             f"{self.arch}")
        self.runner_command = expand(command + row.get("runner_args", []),
                                     self.words)
        self.runner_tools = expand(family.get("tools", [])
                                   + for_arch.get("tools", []), self.words)
        self.runner_packages = expand(family.get("packages", [])
                                      + for_arch.get("packages", []),
                                      self.words)
        self.settle_ms = family["settle_ms"]
        self.program = "arithdemo" + family.get("suffix", "")
        self.crlf = family.get("line_ending", "lf") == "crlf"
        self.debian_flags = family.get("debian_flags", False)
        self.env_template = family.get("env", {})
        self.unset = family.get("unset", [])
        self.prepare = family.get("prepare")
        if self.prepare and self.prepare not in PREPARATIONS:
            raise TableError(f"family.{self.family}: no preparation "
                             f"{self.prepare}")
        self.without = []
        for key in family.get("without", []):
            if key not in table["without"]:
                raise TableError(f"family.{self.family}: no without.{key}")
            self.without.append(dict(table["without"][key], name=key))

        self.link_flags = expand(row.get("link_flags", []), self.words)
        self.also = row.get("also", [])
        self.levels = table["levels"]
        self.constants_visible = self.arch in table["constants_visible"]
        self.compilers = {}
        for key in row["compilers"]:
            if key not in table["compiler"]:
                raise TableError(f"platform.{name}: no compiler.{key}")
            compiler = read_compiler(key, table["compiler"][key], self.words,
                                     self.build_machine)
            self.compilers[compiler.name] = compiler
        for extra in self.also:
            if extra.split()[0] not in self.compilers:
                raise TableError(f"platform.{name}: {extra!r} names no "
                                 "compiler of the row")

    @property
    def expected(self):
        name = "expected_output_crlf.txt" if self.crlf else "expected_output.txt"
        return ROOT / "tests" / name

    @property
    def left_out(self):
        """GoogleTest's negative filter for what the runner cannot give."""
        return [case for entry in self.without for case in entry["cases"]]

    @property
    def env(self):
        """The variables that building and running need, set."""
        return expand(self.env_template, dict(self.words,
                                              cache=user_cache(os.environ)))

    def builds(self):
        result = []
        for name, compiler in self.compilers.items():
            for level in self.levels:
                flags = compiler.levels.get(level, level)
                result.append(Build(name, tuple(flags.split())))
        if self.debian_flags:
            result += [Build(name, debian=True) for name in self.compilers]
        for extra in self.also:
            name, *flags = extra.split()
            result.append(Build(name, tuple(flags)))
        return result

    def compiler_command(self, compiler):
        """The compiler, before any flags."""
        return self.compilers[compiler].command

    def linker_flags(self, compiler):
        return self.link_flags + self.compilers[compiler].link_flags

    def packages(self, compiler):
        """The Debian packages that bring the compiler and the runner."""
        return self.compilers[compiler].packages + self.runner_packages

    def tools(self, compiler):
        """What must be on this machine to build and run with `compiler`."""
        return [self.compiler_command(compiler)[0]] + self.runner_tools

    def run_environment(self, base):
        env = dict(base, **expand(self.env_template,
                                  dict(self.words, cache=user_cache(base))))
        for name in self.unset:
            env.pop(name, None)
        return env


# How long Wine's server stays after its last program, in seconds. Debian's,
# started by a program that finds none, stays no time at all, so the next
# program starts and boots another. Longer than the quiet spells of a matrix
# run (its last Windows build's run and its suites are often half a minute
# apart, more on two cores), so that the suites find the server booted, and
# no program meets one on its way out.
WINE_SERVER_PERSISTENCE = 600


def prepare_wine_prefix(env, launcher):
    """Makes Wine's prefix, once, under a lock, and a booted server for it.

    Wine goes on setting a new prefix up after its first program has ended,
    and a program started meanwhile may fail, so wait for its server to
    finish before calling the prefix ready. A prefix that wineboot could not
    make is not called ready, and stops the launcher: a broken one, kept,
    would fail every later run.

    Then start one server for the prefix and boot it with a program of our
    own that does nothing. The first program of a new server boots it:
    Wine's services (services.exe, winedevice.exe, explorer.exe and the
    rest) start from that program, with its environment and its standard
    error, and it waits for them. Left to the programs under test, the boot
    fell to a suite's first case, which has an environment of two variables,
    and ran on while the next case started; under load a service of that
    boot crashed into the first case's standard error. Booted here, with no
    streams, every program finds the services running and starts only
    itself."""
    wine_prefix = Path(env["WINEPREFIX"])
    wine_prefix.parent.mkdir(parents=True, exist_ok=True)
    ready = wine_prefix.parent / "wine.ready"
    quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL,
             "stdin": subprocess.DEVNULL}
    with open(wine_prefix.parent / "wine.lock", "w", encoding="utf-8") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not ready.exists():
            made = subprocess.run(["wineboot", "--init"], env=env,
                                  check=False, **quiet)
            subprocess.run(["wineserver", "--wait"], env=env, check=False,
                           **quiet)
            if made.returncode != 0:
                raise RuntimeError(f"wineboot --init failed with status "
                                   f"{made.returncode}: no Wine prefix in "
                                   f"{wine_prefix}")
            ready.touch()
    # Starts one, or finds one running and leaves it be; then the program
    # that boots it, or finds it booted (Wine lets one boot a server and the
    # others wait for it).
    subprocess.run(["wineserver", f"--persistent={WINE_SERVER_PERSISTENCE}"],
                   env=env, check=False, **quiet)
    booted = subprocess.run(launcher + ["cmd.exe", "/c", "exit"], env=env,
                            check=False, **quiet)
    if booted.returncode != 0:
        raise RuntimeError(f"{' '.join(launcher)} cmd.exe failed with status "
                           f"{booted.returncode}: Wine cannot start a program "
                           f"in {wine_prefix}")


# What a family's `prepare` may name: made before its first program.
PREPARATIONS = {"wine-prefix": prepare_wine_prefix}


def load():
    table = tomllib.loads(TABLE.read_text(encoding="utf-8"))
    return [Platform(name, row, table)
            for name, row in table["platform"].items()]


def named(name):
    for platform in load():
        if platform.name == name:
            return platform
    raise KeyError(name)


def launcher(name):
    """The words that go before a program to start it on the platform: an
    env(1) call where the runner needs variables, then the runner's
    command; none for a native program. What the runner needs is prepared
    first."""
    platform = named(name)
    env = platform.run_environment(os.environ)
    if platform.prepare:
        PREPARATIONS[platform.prepare](env, platform.runner_command)
    # Every variable the runner needs, even one that ours already holds: the
    # suite starts some cases with an environment of their own.
    changes = [f"-u{k}" for k in platform.unset]
    changes += [f"{k}={env[k]}" for k in platform.env_template]
    return (["env"] + changes if changes else []) + platform.runner_command


def main(argv):
    parser = argparse.ArgumentParser(
        prog="tools/platforms.py",
        description="Read tools/platforms.toml for tools/run-on.")
    commands = parser.add_subparsers(dest="command", required=True)
    commands.add_parser("list", help="the platforms' names, one a line")
    words = commands.add_parser(
        "launcher", help="prepare the platform's runner and print the words "
        "to put before a program, each ended by a NUL")
    words.add_argument("--text", action="store_true",
                       help="print them as one line for a shell instead")
    words.add_argument("platform")
    args = parser.parse_args(argv)
    if args.command == "list":
        print("\n".join(p.name for p in load()))
        return 0
    try:
        found = launcher(args.platform)
    except KeyError:
        sys.stderr.write(f"run-on: no platform {args.platform}; "
                         "see tools/run-on --list\n")
        return 2
    except RuntimeError as error:
        sys.stderr.write(f"run-on: {args.platform}: {error}\n")
        return 2
    if args.text:
        print(" ".join(shlex.quote(word) for word in found))
    else:
        sys.stdout.write("".join(word + "\0" for word in found))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
