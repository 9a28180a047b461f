"""Clean Debian roots for the tools that try this project as a new user or
a distribution would (tools/fresh-machine, tools/package-examples): the
mirror this machine's apt uses, a minimal root of each release made once
and kept, roots made from it that run a list of steps, and the run of a
tool's scenarios in them. What a tool proves is its list of Scenarios,
each one entry: its name, its root, what root installs and the user types,
and what must show; run_tool runs them on each release asked for, and
reads each one's result from its steps and from mmdebstrap's own status.

The mirror is the one this machine's apt sources name, as apt-get
indextargets lists them (so APT_CONFIG can point at other ones); the suites
of a release are derived from its bookworm or trixie suites, with -updates
and -security where the sources have them.

The minimal root of each release is made once, kept as a tarball in the
cache (never with a package added) and made anew after a week or when the
mirror or the way it is made changes; every root starts from a fresh copy
of it. mmdebstrap runs each root in its own mount and process namespaces,
so its /proc and /dev mounts and its processes end with it, however a step
ends. Downloaded .deb files are kept between runs, shared by every root of
a release.
"""

import argparse
import dataclasses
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


def parse_args(tool, description, argv, default):
    """The options of a clean-root tool: the releases, from repeated or
    comma-separated --release options, each once, in the order given; and
    where the roots are kept."""
    parser = argparse.ArgumentParser(
        prog=tool, description=description,
        formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument(
        "--release", action="append", metavar="RELEASE[,RELEASE...]",
        help="a Debian release to try, 12 (bookworm) or 13 (trixie); may be "
        "given again or as a comma-separated list, each one tried in turn "
        f"(default: {default})")
    parser.add_argument(
        "--cache", type=Path, metavar="DIR", default=DEFAULT_CACHE,
        help="where the minimal roots and the downloaded packages are kept "
        "(default: %(default)s)")
    parser.add_argument("--refresh", action="store_true",
                        help="make the minimal roots anew")
    parser.add_argument("--keep", action="store_true",
                        help="keep each root as a directory under /var/tmp "
                        "for a look afterwards (its /dev left empty)")
    args = parser.parse_args(argv)
    numbers = []
    for words in args.release or [default]:
        for word in words.split(","):
            try:
                number = release(word.strip())
            except argparse.ArgumentTypeError as error:
                parser.error(str(error))
            if number not in numbers:
                numbers.append(number)
    args.release = numbers
    args.cache = args.cache.resolve()
    return args


def source_entry_signed_by(entry):
    """The Signed-By of the source entry that apt-get indextargets names as
    FILE:N (the Nth stanza of a deb822 file, the Nth line of a one-line
    one): the one thing of a source that indextargets does not give. None
    where the entry names none, or holds its key inline (apt's keyring
    serves)."""
    path, _, number = entry.rpartition(":")
    try:
        text = Path(path).read_text()
    except OSError:
        return None
    if path.endswith(".sources"):
        stanzas = [stanza for stanza in (
            re.sub(r"(?m)^#.*(\n|$)", "", stanza)
            for stanza in re.split(r"\n[ \t]*\n", text)) if stanza.strip()]
        found = re.search(r"(?im)^signed-by:[ \t]*(.*)$((?:\n[ \t].*)*)",
                          stanzas[int(number) - 1])
        if not found or found.group(2).strip():
            return None
        return found.group(1).strip() or None
    options = re.match(r"\s*deb\s+\[([^\]]*)\]",
                       text.splitlines()[int(number) - 1])
    for option in options.group(1).split() if options else []:
        key, _, value = option.partition("=")
        if key.lower() == "signed-by":
            return value
    return None


def mirror_entries():
    """(uri, kind, components, signed-by) for each suite of the Debian
    releases known here that this machine's sources name, as apt-get
    indextargets lists them (whether or not apt-get update has fetched
    them); kind is '' for the release itself, or -updates or -security."""
    listed = subprocess.run(
        ["apt-get", "indextargets", "--no-release-info", "--format",
         "$(TARGET_OF)\t$(REPO_URI)\t$(RELEASE)\t$(COMPONENT)\t"
         "$(SOURCESENTRY)"],
        check=True, capture_output=True, text=True).stdout
    families = "|".join(RELEASES.values())
    found = {}
    for line in listed.splitlines():
        target_of, uri, suite, component, entry = line.split("\t")
        match = re.fullmatch(rf"(?:{families})(-[a-z]+)?", suite)
        kind = match and (match.group(1) or "")
        if target_of != "deb" or not match or kind not in SUITE_KINDS:
            continue
        components = found.setdefault(
            (uri.rstrip("/"), kind, source_entry_signed_by(entry)), [])
        if component not in components:
            components.append(component)
    return [(uri, kind, tuple(components), signed_by)
            for (uri, kind, signed_by), components in found.items()]


def no_mirror(tool, entries):
    """The complaint of a tool when the sources name no Debian mirror, or
    None when they do."""
    if any(kind == "" for _, kind, _, _ in entries):
        return None
    return (f"{tool}: this machine's apt sources name no Debian "
            f"{' or '.join(RELEASES.values())} mirror (apt-get indextargets "
            "lists none); the minimal roots come from the mirror apt uses "
            "here")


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

    def apt(self, name, line):
        """Root types apt-get update and an apt-get line (or any command
        that installs); the packages downloaded are kept for the next run
        (linked, where the cache is on the same file system)."""
        debs = shlex.quote(str(self.debs))
        self.step(name, f"(root) {line}", f"""\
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

    def unpack(self, directory, tarball):
        """A tarball's files in a folder of the user's home, owned by the
        user."""
        home = f'"$1/home/{self.user}/{directory}"'
        self.scripts.append(
            f"mkdir -p {home} && tar -C {home} "
            f"-xf {shlex.quote(str(tarball))} "
            f'&& chroot "$1" chown -R {self.user}:{self.user} '
            f"/home/{self.user}")

    def as_user(self, name, command, directory, offline=False, by=None):
        """A command as the user (or `by`, root say) would type it in the
        folder of the user's home, in a login shell with standard input at
        its end; offline, in a network namespace of its own, which has no
        interface but loopback (down)."""
        home = "~/" if by in (None, self.user) else f"~{self.user}/"
        by = by or self.user
        typed = f"cd {home}{directory} && {command}"
        cut = "unshare --net " if offline else ""
        self.step(name, f"({by}) {typed}",
                  f'timeout {STEP_TIMEOUT} {cut}chroot "$1" runuser -l '
                  f"{by} -c {shlex.quote(typed)}")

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


# Scenarios: what a tool proves, each one entry.

@dataclasses.dataclass(frozen=True)
class Scenario:
    """One thing a tool proves in a clean root. `name` names its steps;
    `shows` is what it proves, as --help and its result line say it; it
    runs in the root named `root`, after the scenarios before it there.
    Root types each of its `install` lines (apt-get lines, less a leading
    sudo) that the root has not had yet; they must name every package the
    root has had by then, so that it runs with its own packages alone.
    Then the user (or root, where `by` says so) types its `commands` in
    `folder` of the user's home, each in a login shell, offline in a
    network namespace of its own where asked.
    Every step must pass, but the last command `exits` "non-zero" where it
    must fail, or as its check says ("checked"); then `check` reads what
    the commands printed (a Ran) and says why it does not show what it
    must, or None. `fetch` is a path of the root to copy out for the check.
    Its texts are filled in with a tool's words."""
    name: str
    shows: str
    root: str
    install: tuple = ()
    commands: tuple = ()
    folder: str = "."
    check: object = None
    exits: str = "zero"
    offline: bool = False
    fetch: str = None
    by: str = None

    def filled(self, words):
        """The scenario with its words, {name}, filled in from `words`."""
        fill = lambda text: text.format_map(words)  # noqa: E731
        return dataclasses.replace(
            self, install=tuple(re.sub(r"^sudo ", "", fill(line))
                                for line in self.install),
            commands=tuple(fill(command) for command in self.commands),
            folder=fill(self.folder))


@dataclasses.dataclass
class Ran:
    """What a scenario's commands printed, the last one's alone as `output`
    (and its exit status as `status`), where what it fetched from the root
    is, and the release of the root ("12")."""
    outputs: list
    status: int
    fetched: Path = None
    release: str = None

    @property
    def output(self):
        return self.outputs[-1]


def listing(scenarios):
    """The scenarios, for a tool's --help."""
    return "\n".join(f"  {number}. ({scenario.root}) {scenario.shows}"
                     for number, scenario in enumerate(scenarios, 1))


def packages(line):
    """The packages that an apt-get line (or a chain of them) installs; a
    build-dep counts as one, by its source."""
    found = set()
    for part in line.split("&&"):
        words = part.split()
        if words[:2] == ["apt-get", "build-dep"]:
            found.add(" ".join(words[1:]))
        elif words[:2] == ["apt-get", "install"]:
            found.update(w for w in words[2:] if not w.startswith("-"))
    return found


def unproven(scenarios):
    """Each scenario that would run with packages its lines do not name:
    its root has had them from a scenario before it."""
    had, faults = {}, []
    for scenario in scenarios:
        own = set().union(*(packages(line) for line in scenario.install))
        extra = had.setdefault(scenario.root, set()) - own
        if extra:
            faults.append(f"{scenario.name}: its root ({scenario.root}) has "
                          f"had {', '.join(sorted(extra))}, which its lines "
                          "do not name")
        had[scenario.root] |= own
    return faults


def said(output):
    """A tool's own "error:" line in a step's output, which says more than
    CMake's report of it, or its first line naming an error."""
    found = (re.search(rb"^.*\berror: .*$", output, re.M)
             or re.search(rb"^.*\berror\b.*$", output, re.M | re.I))
    return f": {found.group(0).decode(errors='replace').strip()}" if found \
        else ""


class Root:
    """The steps of one root, and which of them each scenario's result
    is."""

    def __init__(self, out, debs, user, given):
        out.mkdir()
        self.steps = Steps(out, debs, user)
        self.given, self.folders, self.typed, self.of = given, set(), {}, {}

    def add(self, scenario):
        """The scenario's steps, after those of the root so far."""
        installs = []
        for line in scenario.install:
            if line not in self.typed:
                self.typed[line] = f"install-{len(self.typed)}"
                self.steps.apt(self.typed[line], line)
            installs.append(self.typed[line])
        if scenario.folder not in self.folders:
            self.folders.add(scenario.folder)
            self.given(self.steps, scenario.folder)
        commands = [f"{scenario.name}-{number}"
                    for number in range(len(scenario.commands))]
        for name, command in zip(commands, scenario.commands):
            self.steps.as_user(name, command, scenario.folder,
                               offline=scenario.offline, by=scenario.by)
        fetched = None
        if scenario.fetch:
            fetched = self.steps.out / f"fetched-{scenario.name}"
            self.steps.fetch(scenario.fetch, fetched)
        self.of[scenario.name] = installs, commands, fetched

    def failure(self, scenario, number, status):
        """Why the scenario failed, or None. mmdebstrap's own status counts
        for every scenario of the root: a set-up of the root that failed
        failed them all."""
        installs, commands, fetched = self.of[scenario.name]
        results = [self.steps.result(name) for name in installs + commands]
        if None in results:
            return ("the root could not be made"
                    + (f" (mmdebstrap: status {status})" if status else ""))
        wrong = self.steps.check_release(number)
        if wrong:
            return wrong
        last = len(results) - 1
        for at, (name, (code, output)) in enumerate(
                zip(installs + commands, results)):
            if code != 0 and (at < last or scenario.exits == "zero"):
                return f"step {name} failed with status {code}{said(output)}"
        if scenario.exits == "non-zero" and results[last][0] == 0:
            return f"step {commands[-1]} passed, where it must fail"
        why = scenario.check and scenario.check(
            Ran([output for _, output in results[len(installs):]],
                results[last][0], fetched, number))
        if why:
            return why
        if status != 0:
            return f"mmdebstrap failed with status {status}"
        return None


def try_release(number, entries, args, scenarios, user, given):
    """Every scenario in roots of one release: (what it shows, why it
    failed or None) for each."""
    codename = RELEASES[number]
    print(f"\n==== Debian {number} ({codename})", flush=True)
    sources = sources_for(number, entries)
    tarball = minimal_root(args.cache, number, sources, args.refresh)
    debs = args.cache / f"archives-{codename}"
    debs.mkdir(parents=True, exist_ok=True)
    labels = [f"Debian {number}: {scenario.shows}" for scenario in scenarios]
    if tarball is None:
        return [(label, "the minimal root could not be made")
                for label in labels]
    with tempfile.TemporaryDirectory(dir=args.cache) as work:
        work = Path(work)
        work.chmod(0o755)  # apt's _apt user reads the root's lists there
        roots = {}
        for scenario in scenarios:
            if scenario.root not in roots:
                roots[scenario.root] = Root(work / f"root-{len(roots)}",
                                            debs, user, given)
            roots[scenario.root].add(scenario)
        statuses = {name: try_root(tarball, sources, root.steps, work,
                                   args.keep)
                    for name, root in roots.items()}
        failures = [roots[s.root].failure(s, number, statuses[s.root])
                    for s in scenarios]
        leave_if_mounted(work)
    return list(zip(labels, failures))


def run_tool(tool, args, user, plan, give):
    """A clean-root tool's run, on each release asked for: `plan(entries)`
    gives its scenarios, filled in, from the mirror's entries; `give(work)`
    makes, under work, what the user is given, and returns the hook that
    puts it in a folder of a root when a scenario first types there. Prints
    each result and returns the exit status: 0 when every scenario passes
    on every release, 1 when one fails, 2 when there is no mirror."""
    entries = mirror_entries()
    complaint = no_mirror(tool, entries)
    if complaint:
        print(complaint, file=sys.stderr)
        return 2
    scenarios = plan(entries)
    faults = unproven(scenarios)
    if faults:
        print(f"{tool}: " + "; ".join(faults), file=sys.stderr)
        return 1
    stop = prepare(tool)
    if stop is not None:
        return stop
    results, times = [], []
    with tempfile.TemporaryDirectory(prefix="arithdemo-roots-") as work:
        work = Path(work)
        work.chmod(0o755)
        given = give(work)
        for number in args.release:
            started = time.monotonic()
            results += try_release(number, entries, args, scenarios, user,
                                   given)
            times.append((number, time.monotonic() - started))
    print()
    for what, failure in results:
        print(f"{'FAILED' if failure else 'ok'}: {what}"
              + (f": {failure}" if failure else ""))
    for number, seconds in times:
        print(f"Debian {number} ({RELEASES[number]}) took {seconds:.0f} s")
    failed = sum(1 for _, failure in results if failure)
    print(f"{len(results) - failed} passed, {failed} failed")
    return 1 if failed else 0
