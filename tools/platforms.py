"""The platforms of tools/platforms.toml, with all that follows from each row:
how to compile for it, how to start what was built, which Debian packages
bring both, which builds the matrix makes, and which behaviour cases its
runner cannot give. tools/matrix and tools/run-on read the table only
through this module.
"""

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
OPT_LEVELS = ["-O0", "-O2", "-O3", "-Os", "-Ofast", "-O2 -ffast-math"]
# The wine loader that each Windows architecture needs, with its package.
WINE = {"i686": ("wine32:i386", "/usr/lib/wine/wine"),
        "x86_64": ("wine64", "/usr/lib/wine/wine64")}
# How long a runner may take to start the program and bring it to its read.
SETTLE_MS = {"native": 300, "qemu": 1000, "wine": 2000, "wasi": 1000,
             "node": 1000}


@dataclass(frozen=True)
class Build:
    """One build of the matrix: a compiler and its flags, or Debian's."""
    compiler: str
    flags: tuple = ()
    debian: bool = False

    @property
    def label(self):
        return "dpkg-buildflags" if self.debian else " ".join(self.flags)


class Platform:
    def __init__(self, name, row, without):
        self.name = name
        self.triple = row["triple"]
        self.compilers = row["compilers"]
        self.runner_kind = row["runner"]
        self.link_flags = row.get("link_flags", [])
        self.crlf = row.get("line_ending", "lf") == "crlf"
        self.env = row.get("env", {})
        self.also = row.get("also", [])
        self.without = [without[key] for key in row.get("without", [])]
        self.arch = self.triple.split("-")[0]

    # What follows from the row.
    @property
    def linux(self):
        return "-linux-" in self.triple

    @property
    def windows(self):
        return self.triple.endswith("-mingw32")

    @property
    def wasm(self):
        return self.arch.startswith("wasm")

    @property
    def native(self):
        return self.runner_kind == "native"

    @property
    def static(self):
        return "-static" in self.link_flags

    @property
    def runner_family(self):
        return self.runner_kind.split("-")[0]

    @property
    def settle_ms(self):
        return SETTLE_MS[self.runner_family]

    @property
    def constants_visible(self):
        """x86 code holds its constants as plain bytes, and WebAssembly as
        LEB128 immediates; elsewhere an integer may be built from pieces
        inside instructions, where no search can see it."""
        return self.arch in ("x86_64", "i686") or self.wasm

    @property
    def program(self):
        suffix = {"wine": ".exe", "wasi": ".wasm", "node": ".js"}
        return "arithdemo" + suffix.get(self.runner_kind, "")

    @property
    def expected(self):
        name = "expected_output_crlf.txt" if self.crlf else "expected_output.txt"
        return ROOT / "tests" / name

    @property
    def left_out(self):
        """GoogleTest's negative filter for what the runner cannot give."""
        return [case for entry in self.without for case in entry["cases"]]

    def builds(self):
        def level(compiler, flags):
            if compiler == "em++":
                # This emscripten has no -Ofast; its parts stand in for it.
                flags = flags.replace("-Ofast", "-O3 -ffast-math")
            return Build(compiler, tuple(flags.split()))
        result = [level(c, flags) for c in self.compilers for flags in OPT_LEVELS]
        if self.linux:
            result += [Build(c, debian=True) for c in self.compilers]
        for extra in self.also:
            compiler, *flags = extra.split()
            result.append(Build(compiler, tuple(flags)))
        return result

    def gcc_packages(self):
        if self.windows:
            return ["g++-mingw-w64-" + self.arch.replace("_", "-")]
        if self.native and self.arch == "x86_64":
            return ["g++"]
        return ["g++-" + self.triple]

    def packages(self, compiler):
        """The Debian packages that bring the compiler and the runner."""
        if compiler == "em++":
            wanted = ["emscripten"]
        elif self.wasm:
            wanted = ["clang", "wasi-libc", "libc++-dev-wasm32",
                      "libclang-rt-dev-wasm32"]
        elif compiler == "clang++":
            wanted = ["clang"] + self.gcc_packages()
        else:
            wanted = self.gcc_packages()
        return wanted + self.runner_packages()

    def runner_packages(self):
        family = self.runner_family
        if family == "qemu":
            return ["qemu-user"]
        if family == "wine":
            return ["wine", WINE[self.arch][0]]
        if family in ("wasi", "node"):
            return ["nodejs"]
        return []

    def compiler_command(self, compiler):
        """The compiler, before any flags."""
        if compiler == "em++":
            return ["em++"]
        if compiler == "g++":
            cross = not (self.native and self.arch == "x86_64")
            return [f"{self.triple}-g++" if cross else "g++"]
        command = ["clang++"]
        if not (self.native and self.arch == "x86_64"):
            command.append("--target=" + self.triple)
        if self.windows:
            gcc = self.mingw_gcc_dir()
            command += ["-isystem", f"{gcc}/include/c++", "-isystem",
                        f"{gcc}/include/c++/{self.triple}"]
        return command

    def mingw_gcc_dir(self):
        """Debian names MinGW-w64's GCC directory 12-win32, which clang
        cannot find by itself; it needs its C++ headers and libraries."""
        found = sorted(glob.glob(f"/usr/lib/gcc/{self.triple}/*-win32"))
        return found[-1] if found else f"/usr/lib/gcc/{self.triple}/none"

    def linker_flags(self, compiler):
        if self.windows and compiler == "clang++":
            return self.link_flags + ["-L" + self.mingw_gcc_dir()]
        return self.link_flags

    def tools(self, compiler):
        """What must be on this machine to build and run with `compiler`."""
        needed = [self.compiler_command(compiler)[0]]
        family = self.runner_family
        if family == "qemu":
            needed.append(self.runner_kind)
        elif family == "wine":
            needed += ["wine", WINE[self.arch][1]]
        elif family in ("wasi", "node"):
            needed.append("node")
        return needed

    # How to start what was built.
    def runner(self):
        """The words before the program: none for a native one."""
        family = self.runner_family
        if family == "native":
            return []
        if family == "qemu":
            sysroot = [] if self.static else ["-L", f"/usr/{self.triple}"]
            return [self.runner_kind] + sysroot
        if family == "wine":
            return ["wine"]
        if family == "wasi":
            return ["node", "--no-warnings", str(ROOT / "tools" / "wasi-run")]
        return ["node", "--no-warnings"]

    def run_environment(self, base):
        env = dict(base, **self.env)
        if self.runner_family == "wine":
            env.update(WINEPREFIX=str(wine_prefix(base)), WINEDEBUG="-all",
                       WINEDLLOVERRIDES="mscoree,mshtml=")
            env.pop("DISPLAY", None)
        return env


def wine_prefix(env):
    home = env.get("HOME") or pwd.getpwuid(os.getuid()).pw_dir
    cache = env.get("XDG_CACHE_HOME") or os.path.join(home, ".cache")
    return Path(cache) / "arithdemo" / "wine"


def prepare(platform, env):
    """Makes what the runner needs before its first program: Wine's prefix,
    once, under a lock. Wine goes on setting the prefix up after its first
    program has ended, and a program started meanwhile may fail, so wait
    for its server to finish before calling the prefix ready. Then keep one
    server for the prefix until half a minute after its last program: by
    default it exits 3 s after, and a program that starts while it is
    going may fail to start ("ShellExecuteEx failed")."""
    if platform.runner_family != "wine":
        return
    prefix = Path(env["WINEPREFIX"])
    prefix.parent.mkdir(parents=True, exist_ok=True)
    ready = prefix.parent / "wine.ready"
    with open(prefix.parent / "wine.lock", "w", encoding="utf-8") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not ready.exists():
            quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL,
                     "stdin": subprocess.DEVNULL}
            subprocess.run(["wineboot", "--init"], env=env, check=False, **quiet)
            subprocess.run(["wineserver", "--wait"], env=env, check=False,
                           **quiet)
            ready.touch()
    # Starts one, or finds one running and leaves it be.
    subprocess.run(["wineserver", "--persistent=30"], env=env, check=False,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   stdin=subprocess.DEVNULL)


def load():
    table = tomllib.loads(TABLE.read_text(encoding="utf-8"))
    return [Platform(name, row, table["without"])
            for name, row in table["platform"].items()]


def named(name):
    for platform in load():
        if platform.name == name:
            return platform
    raise KeyError(name)


def prefix(name):
    """The words that go before a program to start it on the platform: an
    env(1) call where the runner needs variables, then the runner; none for
    a native program. What the runner needs is prepared first."""
    platform = named(name)
    env = platform.run_environment(os.environ)
    prepare(platform, env)
    changes = [f"-u{k}" for k in os.environ if k not in env]
    changes += [f"{k}={v}" for k, v in env.items() if os.environ.get(k) != v]
    return (["env"] + changes if changes else []) + platform.runner()


def main(argv):
    """For tools/run-on: `list`, or `prefix [--text] PLATFORM`: the prefix's
    words each ended by a NUL, or with --text as one line for a shell."""
    if argv[:1] == ["list"]:
        print("\n".join(p.name for p in load()))
        return 0
    text = argv[1:2] == ["--text"]
    if argv[:1] == ["prefix"] and len(argv) == 2 + text:
        try:
            words = prefix(argv[-1])
        except KeyError:
            sys.stderr.write(f"run-on: no platform {argv[-1]}; "
                             "see tools/run-on --list\n")
            return 2
        if text:
            print(" ".join(shlex.quote(word) for word in words))
        else:
            sys.stdout.write("".join(word + "\0" for word in words))
        return 0
    sys.stderr.write("usage: platforms.py list | prefix [--text] PLATFORM\n")
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
