"""Clean Debian roots for the tools that try this project as a new user or
a distribution would (tools/fresh-machine, tools/package-examples): the
mirror this machine's apt uses, a minimal root of each release made once
and kept, and a root made from it that runs a list of steps.

The mirror is the one this machine's apt sources name (apt-config says
where they are, so APT_CONFIG can point at other ones); the suites of a
release are derived from its bookworm or trixie suites, with -updates and
-security where the sources have them.

The minimal root of each release is made once, kept as a tarball in the
cache (never with a package added) and made anew after a week or when the
mirror or the way it is made changes; every root starts from a fresh copy
of it. mmdebstrap runs each root in its own mount and process namespaces,
so its /proc and /dev mounts and its processes end with it, however a step
ends. Downloaded .deb files are kept between runs, shared by every root of
a release.
"""

import argparse
import hashlib
import json
import os
import re
import shlex
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
RELEASES = {"12": "bookworm", "13": "trixie"}
# The suites of a release that a fresh installation's sources name.
SUITE_KINDS = ("", "-updates", "-security")
CACHE_DAYS = 7  # a minimal root older than this is made anew
STEP_TIMEOUT = 1800
DEFAULT_CACHE = Path("/var/cache/arithdemo-fresh-machine")
# In the cache's key: changed with the way the minimal root is made,
# so that a root made the old way is not taken.
ROOT_RECIPE = ["mmdebstrap", "--variant=minbase", "without /dev/*"]


def release(word):
    """A release as given on the command line: its number or codename."""
    for number, codename in RELEASES.items():
        if word in (number, codename):
            return number
    raise argparse.ArgumentTypeError(
        f"unknown release {word!r}; known: "
        + ", ".join(f"{n} ({c})" for n, c in RELEASES.items()))


def releases_given(parser, given, default):
    """The releases of repeated or comma-separated --release options, each
    once, in the order given."""
    numbers = []
    for words in given or [default]:
        for word in words.split(","):
            try:
                number = release(word.strip())
            except argparse.ArgumentTypeError as error:
                parser.error(str(error))
            if number not in numbers:
                numbers.append(number)
    return numbers


def add_cache_options(parser):
    parser.add_argument(
        "--cache", type=Path, metavar="DIR", default=DEFAULT_CACHE,
        help="where the minimal roots and the downloaded packages are kept "
        "(default: %(default)s)")
    parser.add_argument("--refresh", action="store_true",
                        help="make the minimal roots anew")
    parser.add_argument("--keep", action="store_true",
                        help="keep each root as a directory under /var/tmp "
                        "for a look afterwards (its /dev left empty)")


def source_files():
    """The one-line and deb822 source files that apt on this machine reads,
    where apt-config says they are."""
    shell = subprocess.run(
        ["apt-config", "shell", "LIST", "Dir::Etc::sourcelist/f",
         "DIR", "Dir::Etc::sourceparts/d"],
        check=True, capture_output=True, text=True).stdout
    where = dict(shlex.split(line)[0].split("=", 1)
                 for line in shell.splitlines() if "=" in line)
    files = [Path(where["LIST"])] if "LIST" in where else []
    if "DIR" in where:
        files += sorted(p for p in Path(where["DIR"]).glob("*")
                        if p.suffix in (".list", ".sources"))
    return [f for f in files if f.is_file()]


def one_line_entries(text):
    for line in text.splitlines():
        words = line.split("#", 1)[0].split()
        if not words or words[0] != "deb":
            continue
        options = {}
        if len(words) > 1 and words[1].startswith("["):
            # Options may be written with spaces inside the brackets.
            end = next((i for i, w in enumerate(words) if w.endswith("]")),
                       None)
            if end is None:
                continue
            for option in " ".join(words[1:end + 1])[1:-1].split():
                key, _, value = option.partition("=")
                options[key.lower()] = value
            words = [words[0]] + words[end + 1:]
        if len(words) >= 4:
            yield words[1], [words[2]], words[3:], options.get("signed-by")


def deb822_entries(text):
    for stanza in re.split(r"\n\s*\n", text):
        fields, key = {}, None
        for line in stanza.splitlines():
            if line.startswith("#"):
                continue
            if line[:1] in (" ", "\t") and key:
                fields[key] += "\n" + line.strip()
            elif ":" in line:
                key, _, value = line.partition(":")
                key = key.strip().lower()
                fields[key] = value.strip()
        if ("deb" not in fields.get("types", "").split()
                or fields.get("enabled", "yes").lower() == "no"):
            continue
        signed_by = fields.get("signed-by")
        if signed_by and "\n" in signed_by:
            signed_by = None  # a key written inline; apt's keyring serves
        for uri in fields.get("uris", "").split():
            yield (uri, fields.get("suites", "").split(),
                   fields.get("components", "").split(), signed_by)


def mirror_entries():
    """(uri, kind, components, signed-by) for each suite of the Debian
    releases known here that this machine's sources name; kind is '' for
    the release itself, or -updates or -security."""
    families = "|".join(RELEASES.values())
    found = []
    for path in source_files():
        try:
            text = path.read_text()
        except OSError:
            continue
        entries = (deb822_entries if path.suffix == ".sources"
                   else one_line_entries)(text)
        for uri, suites, components, signed_by in entries:
            for suite in suites:
                match = re.fullmatch(rf"(?:{families})(-[a-z]+)?", suite)
                kind = match and (match.group(1) or "")
                entry = (uri.rstrip("/"), kind, tuple(components), signed_by)
                if match and kind in SUITE_KINDS and entry not in found:
                    found.append(entry)
    return found


def no_mirror(tool, entries):
    """The complaint of a tool when the sources name no Debian mirror, or
    None when they do."""
    if any(kind == "" for _, kind, _, _ in entries):
        return None
    where = ", ".join(str(f) for f in source_files()) or "none found"
    return (f"{tool}: this machine's apt sources name no Debian "
            f"{' or '.join(RELEASES.values())} mirror (read: {where}); the "
            "minimal roots come from the mirror apt uses here")


def sources_for(number, entries):
    """The one-line sources of a release, from the mirror's entries."""
    codename = RELEASES[number]
    lines = []
    for uri, kind, components, signed_by in entries:
        options = f"[signed-by={signed_by}] " if signed_by else ""
        line = f"deb {options}{uri} {codename}{kind} {' '.join(components)}"
        if line not in lines:
            lines.append(line)
    return lines


def prepare(tool):
    """What every run needs first: root, mmdebstrap, and signals that end
    the run (a CI time-out or a ^C must still stop mmdebstrap, which then
    unmounts). Returns an exit status to stop with, or None."""
    if os.geteuid() != 0:
        print(f"{tool} needs root (mmdebstrap, chroot, mount)",
              file=sys.stderr)
        return 1
    for sig in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(sig, lambda number, _: sys.exit(128 + number))
    subprocess.run([str(ROOT / "tools" / "install-packages"), "mmdebstrap"],
                   check=True)
    return None


def run(command, **kwargs):
    print("+", " ".join(command), flush=True)
    return subprocess.run(command, check=True, **kwargs)


def namespace_inits(pid):
    """The processes below pid that are the first of a process namespace:
    killing one ends every process in its namespace."""
    parents = {}
    for proc in Path("/proc").iterdir():
        if not proc.name.isdigit():
            continue
        try:
            status = (proc / "status").read_text()
        except OSError:
            continue
        fields = dict(line.split(":", 1) for line in status.splitlines()
                      if ":" in line)
        parents[int(proc.name)] = (int(fields["PPid"]),
                                   fields.get("NSpid", "").split())
    inits = []
    for child, (parent, nspid) in parents.items():
        if len(nspid) > 1 and nspid[-1] == "1":
            while parent > 1 and parent != pid:
                parent = parents.get(parent, (0, []))[0]
            if parent == pid:
                inits.append(child)
    return inits


def mmdebstrap(arguments, work, timeout):
    """Runs mmdebstrap with its temporary root under work. A time-out or a
    signal to this script ends the root's processes at once, and mmdebstrap
    then unmounts and removes its root."""
    command = ["mmdebstrap", "--mode=unshare"] + arguments
    print("+", " ".join(shlex.quote(a) for a in command), flush=True)
    env = dict(os.environ, TMPDIR=str(work))
    env.pop("APT_CONFIG", None)
    process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                               start_new_session=True)
    try:
        return process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        print(f"mmdebstrap took over {timeout} s: stopped", file=sys.stderr)
        return 124
    finally:
        if process.poll() is None:
            for init in namespace_inits(process.pid):
                os.kill(init, signal.SIGKILL)
            process.terminate()
            try:
                process.wait(timeout=60)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()


def minimal_root(cache, number, sources, refresh):
    """A tarball of a minimal root of the release, made once and then
    reused while the sources and the recipe stay the same."""
    codename = RELEASES[number]
    key = hashlib.sha256(json.dumps([ROOT_RECIPE, sources]).encode())
    tarball = cache / f"{codename}-minbase-{key.hexdigest()[:12]}.tar"
    fresh = (tarball.exists() and not refresh
             and time.time() - tarball.stat().st_mtime < CACHE_DAYS * 86400)
    if fresh:
        print(f"minimal root: cached, {tarball}", flush=True)
        return tarball
    cache.mkdir(parents=True, exist_ok=True)
    started = time.monotonic()
    with tempfile.TemporaryDirectory(dir=cache) as work:
        Path(work).chmod(0o755)  # apt's _apt user reads the lists there
        made = Path(work) / "root.tar"
        status = mmdebstrap(["--variant=minbase", codename, str(made)]
                            + sources, work, STEP_TIMEOUT)
        if status != 0:
            return None
        # mmdebstrap makes /dev itself in every root it starts from this.
        partial = Path(work) / "root-without-dev.tar"
        with open(made, "rb") as whole, open(partial, "wb") as out:
            run(["mmtarfilter", "--path-exclude=/dev/*"], stdin=whole,
                stdout=out)
        for old in cache.glob(f"{codename}-minbase*.tar"):
            old.unlink()
        partial.replace(tarball)
    print(f"minimal root: made in {time.monotonic() - started:.0f} s, "
          f"{tarball}", flush=True)
    return tarball


class Steps:
    """The customize hooks of one root, each a short sh script with the
    root's path as $1. Each step's output goes to a file as well as to the
    log, and its status to another, so that every step runs and the checks
    come afterwards. The root has an ordinary user, and apt in it answers
    yes and installs no Recommends."""

    def __init__(self, out, debs, user):
        self.out, self.debs, self.user = out, debs, user
        self.scripts = [
            # As a user answers yes at apt-get's prompt; no Recommends, as
            # the documents promise that their commands need none of them.
            "printf '%s\\n' 'APT::Get::Assume-Yes \"true\";' "
            "'APT::Install-Recommends \"false\";' "
            '> "$1/etc/apt/apt.conf.d/90fresh-machine"',
            f'chroot "$1" useradd --create-home --shell /bin/bash {user}',
        ]
        # So that a root of another release cannot pass for this one.
        self.step("release", "the root's release",
                  "grep '^VERSION_ID=' \"$1/etc/os-release\"")

    def hooks(self):
        """The scripts written out, as mmdebstrap's hook options."""
        options = []
        for number, script in enumerate(self.scripts):
            path = self.out / f"hook-{number:02}.sh"
            path.write_text(script + "\n")
            options.append(f'--customize-hook=sh {shlex.quote(str(path))} "$1"')
        return options

    def raw(self, script):
        """A script that prepares the root and whose output is no step's."""
        self.scripts.append(script)

    def step(self, name, heading, script):
        """A step that always lets the root go on; its status is read
        afterwards."""
        log, status = (shlex.quote(str(self.out / f"{name}.{what}"))
                       for what in ("log", "status"))
        self.scripts.append(
            f"echo; echo {shlex.quote('== ' + heading)}\n"
            f"{{\n{script}\necho $? > {status}\n}} < /dev/null 2>&1 "
            f"| tee {log}\necho")

    def apt(self, name, line, heading=None):
        """Root types apt-get update and an apt-get line (or any command
        that installs); the packages downloaded are kept for the next run
        (linked, where the cache is on the same file system)."""
        debs = shlex.quote(str(self.debs))
        self.step(name, heading or f"(root) {line}", f"""\
archives="$1/var/cache/apt/archives"
for deb in {debs}/*.deb; do
    [ -e "$deb" ] || continue
    ln -f "$deb" "$archives/" 2>/dev/null || cp "$deb" "$archives/"
done
chroot "$1" apt-get -q update > /dev/null &&
    chroot "$1" sh -c {shlex.quote(line)} > /dev/null
code=$?
for deb in "$archives"/*.deb; do
    kept={debs}/"${{deb##*/}}"
    [ -e "$deb" ] && [ ! -e "$kept" ] || continue
    # Whole files only, replaced at once: another run may be reading one.
    ln "$deb" "$kept" 2>/dev/null ||
        {{ cp "$deb" "$kept.$$" && mv "$kept.$$" "$kept"; }}
done
(exit $code)""")

    def unpack(self, directory, tarball, strip=0):
        """A tarball's files in the user's home, owned by the user."""
        home = f'"$1/home/{self.user}/{directory}"'
        self.scripts.append(
            f"mkdir -p {home} && tar -C {home} --strip-components={strip} "
            f"-xf {shlex.quote(str(tarball))} "
            f'&& chroot "$1" chown -R {self.user}:{self.user} '
            f"/home/{self.user}")

    def as_user(self, name, command, directory, offline=False, heading=None):
        """A command as the user would type it, in a login shell with
        standard input at its end; offline, in a network namespace of its
        own, which has no interface but loopback (down)."""
        typed = f"cd ~/{directory} && {command}"
        cut = "unshare --net " if offline else ""
        self.step(name, heading or f"({self.user}) {typed}",
                  f'timeout {STEP_TIMEOUT} {cut}chroot "$1" runuser -l '
                  f"{self.user} -c {shlex.quote(typed)}")

    def fetch(self, path, to):
        """Copies a file or folder of the root, when it is there, to the
        host, before the root goes."""
        self.scripts.append(
            f'[ ! -e "$1"/{shlex.quote(path)} ] || '
            f'cp -a "$1"/{shlex.quote(path)} {shlex.quote(str(to))}')

    def result(self, name):
        """The step's status and output, or None where it did not run."""
        try:
            status = int((self.out / f"{name}.status").read_text())
        except (OSError, ValueError):
            return None
        return status, (self.out / f"{name}.log").read_bytes()

    def check_release(self, number):
        """Why the root is not the release it stands for, or None."""
        if self.result("release") is None:
            return "the root could not be made"
        found = re.search(rb'VERSION_ID="?([0-9]+)', self.result("release")[1])
        if not found or found.group(1).decode() != number:
            return (f"the root is not Debian {number}: "
                    f"{self.result('release')[1].decode(errors='replace').strip()}")
        return None


def try_root(tarball, sources, steps, work, keep):
    """One root from a fresh copy of the minimal root, with the steps run
    in it; kept as a directory when asked."""
    target = "/dev/null"
    if keep:
        target = tempfile.mkdtemp(prefix="arithdemo-fresh-", dir="/var/tmp")
    arguments = ["--variant=custom", "--skip=update",
                 f"--setup-hook=tar-in {tarball} /"]
    arguments += steps.hooks()
    status = mmdebstrap(arguments + ["", target] + sources, work,
                        4 * STEP_TIMEOUT)
    if keep:
        print(f"kept: {target}")
    if status != 0:
        print("mmdebstrap failed; the steps it did not reach count as "
              "failed", file=sys.stderr, flush=True)
    return status


def leave_if_mounted(work):
    """Removing work while a root's mount is still under it would reach
    through into what is mounted: stop at once instead."""
    still = [line.split()[1] for line in
             Path("/proc/self/mounts").read_text().splitlines()
             if line.split()[1].startswith(str(work) + "/")]
    if still:
        print(f"still mounted, so {work} is left: {still}", file=sys.stderr)
        os._exit(1)


def release_work(cache, number, entries, refresh):
    """The sources, the minimal root's tarball (None where it could not be
    made) and the shared folder of downloaded packages of a release."""
    sources = sources_for(number, entries)
    tarball = minimal_root(cache, number, sources, refresh)
    debs = cache / f"archives-{RELEASES[number]}"
    debs.mkdir(parents=True, exist_ok=True)
    return sources, tarball, debs


def repository_files(work):
    """A tarball of the repository's files as a clone of the current work
    would have them."""
    listed = subprocess.run(["git", "-C", str(ROOT), "ls-files", "-z"],
                            check=True, capture_output=True).stdout
    files = [f for f in listed.decode().split("\0")
             if f and (ROOT / f).is_file()]
    tarball = work / "repository.tar"
    subprocess.run(["tar", "-C", str(ROOT), "--null", "--files-from=-",
                    "-cf", str(tarball)],
                   input="\0".join(files).encode(), check=True)
    return tarball
