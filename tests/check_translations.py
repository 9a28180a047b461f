#!/usr/bin/env python3
"""Hold the translation machinery (tools/translations.py, tools/po) to what
the documents promise of it: a translation that loses a number, a code span
or its block's shape is caught; the PO files are read as gettext reads
them; docs/why.md is cut into the very blocks that web/make-page renders;
and an English paragraph that changes shows as lagging and falls back to
English, on the page too, without breaking anything.

Usage: tests/check_translations.py --source DIR
  --source  the source tree: po/, tools/, docs/, web/make-page
"""

import argparse
import importlib.machinery
import importlib.util
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

NB = "\u00a0"
# (kind, English, translation, what the check must say, or None if sound):
# each row is a fault a translator could make, or a change a translation
# may make and must not be faulted for.
FAULTS = [
    # Word order and the language's own punctuation are free.
    ("paragraph", "The product is below 2³¹ − 1 = 2147483647, so it fits.",
     f"Le produit est inférieur à 2³¹ − 1 = 2147483647{NB}: il tient.", None),
    # One wrong digit.
    ("paragraph", "The largest is 2³¹ − 1 = 2147483647.",
     "Le plus grand est 2³¹ − 1 = 2147483648.", "numbers differ"),
    # The language's decimal comma in place of the program's point.
    ("paragraph", "c comes back as 3.140625.",
     "c revient sous la forme 3,140625.", "decimal comma"),
    # Arabic-Indic and full-width digits are not the program's.
    ("paragraph", "c is 3.14.", "c هو ٣.١٤.", "digits other than 0-9"),
    ("paragraph", "32 bits", "３２位", "digits other than 0-9"),
    # A superscript exponent, its sign, and a number's own sign.
    ("paragraph", "the spacing is 2⁴³⁻⁵² = 2⁻⁹.",
     "l'écart est de 2⁴³⁻⁵³ = 2⁻⁹.", "numbers differ"),
    ("paragraph", "read as −1794967296.", "lus comme 1794967296.",
     "numbers differ"),
    ("paragraph", "2³¹ stays 2³¹", "2³¹ devient 2^31", "numbers differ"),
    # The minus sign typed as a hyphen-minus is the same number.
    ("paragraph", "the smallest: −2³¹ = −2147483648.",
     "le plus petit : -2³¹ = -2147483648.", None),
    # A formula's operator.
    ("paragraph", "from 0 to 2³² − 1 = 4294967295", "de 0 à 2³² + 1 = 4294967295",
     "operators differ"),
    # A digit the English does not have.
    ("paragraph", "Goldberg's paper", "l'article de Goldberg (1991)",
     "numbers differ"),
    # Code stays code: neither translated nor changed, nor its marks lost.
    ("paragraph", "held as a `float`", "stocké comme un `flottant`",
     "code differ"),
    ("paragraph", "(`0x9502F900` in hexadecimal)", "(`0x9502F901` en hexadécimal)",
     "code differ"),
    ("paragraph", "`%f` rounds it", "`%f arrondit", "code differ"),
    # make-page's markup: bold kept, a block stays one line of its kind.
    ("paragraph", "**40000 × 40000 = 1600000000.** It fits.",
     "40000 × 40000 = 1600000000. Il tient.", "bold marks"),
    ("paragraph", "One line.", "Une ligne,\npuis une autre.", "a line break"),
    ("paragraph", "Lines 1 and 2.", "- Lignes 1 et 2.", "another kind of block"),
    ("heading", "The third line", "## La troisième ligne",
     "another kind of block"),
    # A table keeps its shape, its rule line and each cell's numbers.
    ("table", "| a | b |\n| --- | --- |\n| unsigned | 2500000000 |",
     "| a | b |\n| --- | --- |\n| non signé | 2500000000 |", None),
    ("table", "| a | b |\n| --- | --- |\n| unsigned | 2500000000 |",
     "| a | b |\n| --- | --- |", "shape differs"),
    ("table", "| a | b |\n| --- | --- |\n| unsigned | 2500000000 |",
     "| a | b |\n| --- | --- |\n| non signé 2500000000 |", "shape differs"),
    ("table", "| a | b |\n| --- | ---: |\n| x | 1 |",
     "| a | b |\n| --- | --- |\n| x | 1 |", "rule line differs"),
    ("table", "| d | c |\n| --- | --- |\n| 9999999827968 | 3.14 |",
     "| d | c |\n| --- | --- |\n| 3.14 | 9999999827968 |",
     "row 3, column 1: numbers differ"),
    # The figure: its words are translated, its file and numbers are not.
    ("figure", "![numbers 2⁻⁹ apart](binary64-grid.svg)",
     "![des nombres espacés de 2⁻⁹](binary64-grid.svg)", None),
    ("figure", "![numbers 2⁻⁹ apart](binary64-grid.svg)",
     "![des nombres espacés de 2⁻⁹](grille.svg)", "figure's file differs"),
    ("figure", "![numbers 2⁻⁹ apart](binary64-grid.svg)",
     "![des nombres espacés de 2⁻⁸](binary64-grid.svg)", "numbers differ"),
    ("figure", "![numbers](binary64-grid.svg)", "des nombres",
     "no longer a figure"),
    ("paragraph", "see [the tutorial](https://docs.python.org/3/tutorial/)",
     "voir [le tutoriel](https://docs.python.org/fr/3/tutorial/)",
     "links and figures differ"),
    # What CMake and the page fill in after translation.
    (None, "The whole explanation is in @ARITHDEMO_WHY@.",
     "L'explication complète est dans le fichier.", "@VARIABLES@ differ"),
    (None, "{count} lines", "{nombre} lignes", "{placeholders} differ"),
    # The manual page: a bold command is typed as it stands; an italic
    # word is one to put in, and may be translated; E<> is a character.
    (None, "B<arithdemo> waits", "B<arithdémo> attend", "bold commands"),
    (None, "reads I<file>", "lit I<fichier>", None),
    (None, "B<arithdemo E<lt>/dev/null>", "B<arithdemo /dev/null>",
     "bold commands"),
    (None, "2^31\\ -\\ 1, the largest", "2^31 - 1, le plus grand", None),
    (None, "\\fBarithdemo\\fP waits", "arithdemo attend", "groff escapes"),
    # A file the reader is sent to.
    (None, "in why.html: double-click it", "dans pourquoi.html : double-cliquez",
     "file names differ"),
    # The program's own lines stand verbatim.
    (None, " (-d+d)+c = 3.140000\n", " (-d+d)+c = 3.14\n",
     "the program's lines differ"),
]

# (PO text, what parse_po must give: {msgid: (msgstr, fuzzy)}, or the
# start of the fault it must raise), each a way a reader could misread one.
HEADER = 'msgid ""\nmsgstr "Language: fr\\n"\n\n'
PARSES = [
    # Escapes and strings continued over lines.
    (HEADER + 'msgid "a \\"b\\" \\\\ c\\n"\n"d\\te"\nmsgstr ""\n"x"\n"y"\n',
     {'a "b" \\ c\nd\te': ("xy", False)}),
    # The fuzzy flag among others, and the previous English beside it.
    (HEADER + '#, c-format, fuzzy\n#| msgid "old"\nmsgid "new"\n'
     'msgstr "nouveau"\n', {"new": ("nouveau", True)}),
    # An obsolete entry is no translation of anything now.
    (HEADER + '#~ msgid "gone"\n#~ msgstr "parti"\n\nmsgid "here"\n'
     'msgstr "ici"\n', {"here": ("ici", False)}),
    # The same English in two contexts is two entries.
    (HEADER + 'msgctxt "a"\nmsgid "x"\nmsgstr "1"\n\nmsgctxt "b"\n'
     'msgid "x"\nmsgstr "2"\n', {("a", "x"): ("1", False),
                                 ("b", "x"): ("2", False)}),
    # Entries not parted by a blank line are still two.
    (HEADER + 'msgid "one"\nmsgstr "un"\nmsgid "two"\nmsgstr "deux"\n',
     {"one": ("un", False), "two": ("deux", False)}),
    # A count's forms, each continued over lines as any string; refused out
    # of their order, or as a plain msgstr, which would lose a form.
    (HEADER + 'msgid "n"\nmsgid_plural "ns"\nmsgstr[0] "x"\n"z"\nmsgstr[1] "y"\n',
     {"n": (("xz", "y"), False)}),
    (HEADER + 'msgid "n"\nmsgid_plural "ns"\nmsgstr[1] "y"\n', "out of its order"),
    (HEADER + 'msgid "n"\nmsgid_plural "ns"\nmsgstr "y"\n', "without [N]"),
    ('msgid "a"\nmsgstr "b"\n', "no header"),
    (HEADER + 'msgid "a"\nmsgstr "b"\n\nmsgid "a"\nmsgstr "c"\n',
     "a second entry"),
    (HEADER + 'msgid "a\\q"\nmsgstr ""\n', "an unknown escape"),
    (HEADER + 'msgid a\nmsgstr ""\n', "msgid without a quoted string"),
    (HEADER + 'msgid "a"\nmsgstr "b"\nstray\n', "a line that is not PO"),
]


def load(path, name):
    loader = importlib.machinery.SourceFileLoader(name, str(path))
    found = importlib.util.spec_from_loader(name, loader)
    module = importlib.util.module_from_spec(found)
    loader.exec_module(module)
    return module


def fault_cases(t):
    failures = []
    for kind, english, translation, expected in FAULTS:
        found = t.faults(english, translation, kind,
                         [" (-d+d)+c = 3.140000"])
        said = "; ".join(found)
        if expected is None and found:
            failures.append(f"{translation!r} faulted: {said}")
        elif expected is not None and expected not in said:
            failures.append(f"{translation!r}: expected {expected!r}, "
                            f"got {said or 'no fault'}")
    return failures


def parse_cases(t):
    failures = []
    for text, expected in PARSES:
        try:
            catalogue = t.parse_po(text, "case")
        except t.Fault as error:
            if not isinstance(expected, str) or expected not in str(error):
                failures.append(f"{text!r}: {error}")
            continue
        if isinstance(expected, str):
            failures.append(f"{text!r}: read, not refused ({expected})")
            continue
        got = {(e.msgid if e.msgctxt is None else (e.msgctxt, e.msgid)):
               (e.msgstr if e.msgid_plural is None else
                tuple(e.msgstr_plural), e.fuzzy) for e in catalogue.entries
               if not e.obsolete}
        again = t.parse_po(t.format_po(catalogue), "written")
        if got != expected:
            failures.append(f"{text!r}: read as {got}")
        elif [vars(e) | {"line": 0} for e in again.entries] != \
                [vars(e) | {"line": 0} for e in catalogue.entries]:
            failures.append(f"{text!r}: not the same once written")
    return failures


def committed_files(t, source):
    """Every committed PO file: written again it reads the same, and where
    gettext is installed its counts are msgfmt's."""
    failures = []
    msgfmt = shutil.which("msgfmt")
    for path in sorted((source / "po").glob("*/*.po")):
        catalogue = t.read_po(path)
        again = t.parse_po(t.format_po(catalogue), "written")
        if [(e.key, e.texts, e.flags, e.obsolete) for e in again.entries] != \
                [(e.key, e.texts, e.flags, e.obsolete)
                 for e in catalogue.entries]:
            failures.append(f"{path}: not the same once written")
        if not msgfmt:
            continue
        live = [e for e in catalogue.entries if not e.obsolete]
        ours = (sum(e.translated for e in live),
                sum(e.fuzzy and not e.empty for e in live),
                sum(e.empty for e in live))
        said = subprocess.run([msgfmt, "--statistics", "-o", "/dev/null",
                               path], capture_output=True, text=True,
                              env={"LC_ALL": "C"}).stderr
        counts = []
        for word in ("translated", "fuzzy", "untranslated"):
            found = [int(n) for n, w in
                     (p.split()[:2] for p in said.strip(" .\n").split(", "))
                     if w.startswith(word)]
            counts.append(found[0] if found else 0)
        if tuple(counts) != ours:
            failures.append(f"{path}: msgfmt counts {counts} (translated, "
                            f"fuzzy, untranslated), this reader {ours}")
    return failures


def same_blocks_as_make_page(t, source):
    """The English cut into segments and put together again renders as
    docs/why.md itself; the French renders, each block in its language."""
    failures = []
    page = load(source / "web" / "make-page", "make_page")
    english = (source / "docs" / "why.md").read_text(encoding="utf-8")
    if page.section_html(t.document(t.blocks(english)), [], "") != \
            page.section_html(english, [], ""):
        failures.append("docs/why.md's segments, put together again, do not "
                        "render as docs/why.md")
    # Each segment is of a shape its own check accepts: a paragraph one
    # line, a table's rows each a line.
    for segment in t.why_segments(english):
        for fault in t.faults(segment.text, segment.text, segment.kind):
            failures.append(f"docs/why.md:{segment.line}: {fault}")
    french = t.why_blocks("fr", source)
    page.section_html(t.document(french), [], "")
    for block in french:
        if block.translated == (block.markdown == block.english):
            failures.append(f"a {block.state} block shows "
                            f"{'English' if block.translated else 'a translation'}"
                            f": {block.markdown[:60]}")
    return failures


def tree_copy(source, into):
    for name in ("CMakeLists.txt", "docs/why.md", "docs/arithdemo.1.in",
                 "docs/windows-readme.txt", "tests/expected_output.txt",
                 "tools/po", "tools/translations.py", "tools/glossary.py",
                 "web/make-page", "web/explanation.py",
                 "web/messages.json"):
        (into / name).parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(source / name, into / name)
    shutil.copytree(source / "po", into / "po")
    return into


def po(tree, *verb, path=None):
    """tools/po on a tree; with path, that PATH alone (a machine that lacks
    what is not on it)."""
    env = dict(os.environ, PATH=path) if path is not None else None
    return subprocess.run([sys.executable, str(tree / "tools" / "po"),
                           "--root", str(tree), *verb],
                          capture_output=True, text=True, env=env)


def without_po4a(scratch):
    """A PATH with gettext's tools and nothing else: a machine without
    po4a."""
    folder = scratch / "gettext-only"
    folder.mkdir(exist_ok=True)
    for tool in ("msgmerge", "msgfmt"):
        found = shutil.which(tool)
        if found and not (folder / tool).exists():
            (folder / tool).symlink_to(found)
    return str(folder)


def blocks_of(path):
    """A PO file's entries as the text that holds each."""
    return path.read_text(encoding="utf-8").rstrip("\n").split("\n\n")


def po_texts(tree):
    return {p.relative_to(tree): p.read_text(encoding="utf-8")
            for p in sorted((tree / "po").rglob("*")) if p.is_file()}


CONTINUED = re.compile(r'(?:#~\| |#\| |#~ )?"(.*)"')


def unwrapped(text):
    """A PO file's text with every string on one line, as a PO editor set
    not to wrap writes it."""
    lines = []
    for line in text.split("\n"):
        more = CONTINUED.fullmatch(line)
        if more and lines and lines[-1].endswith('"'):
            lines[-1] = lines[-1][:-1] + more.group(1) + '"'
        else:
            lines.append(line)
    return "\n".join(lines)


def entries(catalogue):
    return [vars(e) | {"line": 0} for e in [catalogue.header,
                                             *catalogue.entries]]


def one_form(t, source, scratch):
    """A catalogue re-wrapped by another writer (gettext's own, as msgmerge
    and a PO editor write; every string on one line) fails tools/po check,
    naming it alone; tools/po normalize writes it back as committed, and a
    second run changes nothing."""
    failures = []
    tree = tree_copy(source, scratch / "rewrapped")
    path = tree / "po" / "man" / "fr.po"
    planted = {path: unwrapped(path.read_text(encoding="utf-8"))}
    msgcat = shutil.which("msgcat")
    if msgcat:
        page = tree / "po" / "page" / "ja.po"
        planted[page] = subprocess.run(
            [msgcat, "--width=60", page], capture_output=True, text=True,
            env=dict(os.environ, LC_ALL="C.UTF-8"), check=True).stdout
    for where, text in planted.items():
        if text == where.read_text(encoding="utf-8"):
            failures.append(f"{where.relative_to(tree)}: the plant changed "
                            "nothing")
        if entries(t.parse_po(text)) != entries(t.read_po(where)):
            failures.append(f"{where.relative_to(tree)}: the plant changed "
                            "its entries, not only its form")
        where.write_text(text, encoding="utf-8")
    done = po(tree, "check")
    named = {str(p.relative_to(tree)) for p in planted}
    said = {line.removeprefix("po: ").split(":")[0]
            for line in done.stderr.splitlines() if "not in the form" in line}
    if done.returncode != 1 or said != named:
        failures.append(f"tools/po check on {sorted(named)} re-wrapped: "
                        f"exit {done.returncode}, names {sorted(said)}:\n"
                        f"{done.stderr}")
    done = po(tree, "normalize")
    for where in planted:
        name = where.relative_to(tree)
        if where.read_text(encoding="utf-8") != \
                (source / name).read_text(encoding="utf-8"):
            failures.append(f"tools/po normalize did not write {name} back "
                            "as committed")
        if str(name) not in done.stdout:
            failures.append(f"tools/po normalize does not name {name}")
    if po_texts(tree) != po_texts(source):
        failures.append("tools/po normalize left po/ otherwise than "
                        "committed")
    again = po(tree, "normalize")
    if again.returncode != 0 or again.stdout:
        failures.append(f"a second tools/po normalize wrote: {again.stdout}"
                        f"{again.stderr}")
    return failures


def _page_sentence(t, tree):
    """A word more in a sentence of web/messages.json (on its one line)."""
    path = tree / "web" / "messages.json"
    raw = path.read_text(encoding="utf-8")
    message = next(m for m in t.page_strings(tree)
                   if not m.key.startswith("start.") and " " in m.text
                   and json.dumps(m.text, ensure_ascii=False) in raw)
    old = json.dumps(message.text, ensure_ascii=False)
    path.write_text(raw.replace(old, old.replace(" ", " now ", 1), 1),
                    encoding="utf-8")
    return f'msgctxt "{message.key}"'


def _why_sentence(t, tree):
    """A sentence more in a paragraph of docs/why.md, on a line of its own,
    so that every block after it starts a line further on."""
    path = tree / "docs" / "why.md"
    text = path.read_text(encoding="utf-8")
    segment = next(s for s in t.why_segments(text) if s.kind == "paragraph")
    lines = text.split("\n")
    lines.insert(segment.line, "One sentence more.")
    path.write_text("\n".join(lines), encoding="utf-8")
    return "One sentence more."


# (the change, its catalogue, whether to run it without po4a too)
SENTENCES = [("a sentence of web/messages.json", _page_sentence, "page", True),
             ("a sentence of docs/why.md, one line more", _why_sentence,
              "why", False)]


def one_sentence(t, source, scratch):
    """After one sentence of the English changes, tools/po update changes
    its catalogue's template and the sentence's entry in each of its PO
    files, and nothing else (so the committed files are what it writes),
    with po4a as without it (then saying what it left); a second run
    changes nothing."""
    if not shutil.which("msgmerge"):
        print("  not run: gettext is not installed")
        return []
    failures = []
    runs = [("with po4a" if shutil.which("po4a") else "as found", None),
            ("without po4a", without_po4a(scratch))]
    for what, change, name, both in SENTENCES:
        shown = {}
        for how, path in runs[:2 if both else 1]:
            label = f"{what}, {how}"
            tree = tree_copy(source, scratch / f"sentence-{name}-{len(shown)}")
            marker = change(t, tree)
            before = po_texts(tree)
            done = po(tree, "update", path=path)
            if done.returncode != 0:
                failures.append(f"{label}: tools/po update failed:\n"
                                f"{done.stderr}")
                continue
            if path is not None and \
                    "po4a is not installed" not in done.stderr:
                failures.append(f"{label}: tools/po update does not say "
                                f"what it left:\n{done.stderr}")
            after = po_texts(tree)
            changed = sorted(n for n in after if before.get(n) != after[n])
            own = sorted(n for n in after if n.parts[1] == name
                         and n.suffix in (".po", ".pot"))
            if changed != own:
                failures.append(f"{label}: tools/po update changed "
                                f"{[str(n) for n in changed]}, not po/{name}/"
                                "alone")
            for file in changed:
                gone = [b for b in before[file].rstrip("\n").split("\n\n")
                        if b not in after[file]]
                came = [b for b in after[file].rstrip("\n").split("\n\n")
                        if b not in before[file]]
                if len(gone) != 1 or len(came) != 1 or \
                        marker not in came[0]:
                    failures.append(f"{label}: in {file}, {len(gone)} "
                                    f"entries became {len(came)}, not the "
                                    "changed one alone")
            shown[how] = {n: after[n] for n in changed}
            again = po(tree, "update", path=path)
            if again.returncode != 0 or po_texts(tree) != after:
                failures.append(f"{label}: a second tools/po update changed "
                                "po/")
        if len(shown) == 2 and len(set(map(str, shown.values()))) != 1:
            failures.append(f"{what}: tools/po update wrote po/{name}/ "
                            "otherwise without po4a than with it")
    return failures


def planted_digit(t, source, scratch):
    """tools/po check passes on the committed files and fails on a copy of
    one with a wrong digit, naming the file."""
    failures = []
    done = po(source, "check")
    if done.returncode != 0:
        failures.append(f"tools/po check fails on the committed files:\n"
                        f"{done.stderr}")
    for catalogue, right, wrong in (("why", "2147483647", "2147483648"),
                                    ("man", "1600000000", "1600000001")):
        tree = tree_copy(source, scratch / f"planted-{catalogue}")
        path = tree / "po" / catalogue / "fr.po"
        parsed = t.read_po(path)
        hit = [e for e in parsed.entries if e.translated and right in e.msgstr]
        if not hit:
            failures.append(f"po/{catalogue}/fr.po has no translated {right} "
                            "to plant a wrong digit in")
            continue
        hit[0].msgstr = hit[0].msgstr.replace(right, wrong, 1)
        path.write_text(t.format_po(parsed), encoding="utf-8")
        done = po(tree, "check")
        if done.returncode != 1 or f"po/{catalogue}/fr.po" not in done.stderr \
                or "numbers differ" not in done.stderr:
            failures.append(f"tools/po check passed a wrong digit ({wrong}) "
                            f"in po/{catalogue}/fr.po:\n{done.stderr}")
        if catalogue == "why":
            states = {b.state for b in t.why_blocks("fr", tree)}
            if "faulty" not in states:
                failures.append("the page's blocks show a translation with "
                                "a wrong digit")
    return failures


def page_words_fall_back(t, source, scratch):
    """On a copy whose Simplified Chinese catalogue has one translated
    message made fuzzy and another emptied, and one starting point's label
    made fuzzy, make-page shows them in English, marked lang="en" (and
    dir="ltr" on a right-to-left page), the label on its button, counts
    them among the words it reports in English, and keeps every other
    translation as it is."""
    tree = tree_copy(source, scratch / "page-lag")
    path = tree / "po" / "page" / "zh_CN.po"
    parsed = t.read_po(path)
    done = [e for e in parsed.entries if e.translated and e.msgctxt and
            not e.msgctxt.startswith("start.") and "{" not in e.msgid]
    labels = [e for e in parsed.entries if e.translated and e.msgctxt and
              e.msgctxt.startswith("start.") and
              e.msgctxt.endswith(".label") and e.msgstr != e.msgid]
    if len(done) < 3 or len(labels) < 2:
        return ["po/page/zh_CN.po has too few translated messages to lag"]
    fuzzy, empty, kept = done[:3]
    fuzzy.flags.append("fuzzy")
    empty.msgstr = ""
    label, kept_label = labels[:2]
    label.flags.append("fuzzy")
    path.write_text(t.format_po(parsed), encoding="utf-8")
    page = load(tree / "web" / "make-page", "make_page_lag")
    texts, starts = page.messages()
    words, english = page.localised(texts, "zh_CN")
    failures = []
    for entry in (fuzzy, empty):
        if entry.msgctxt not in english or words[entry.msgctxt] != entry.msgid:
            failures.append(f"{entry.msgctxt}, lagging, is not shown in "
                            "English")
    if kept.msgctxt in english or words[kept.msgctxt] != kept.msgstr:
        failures.append(f"{kept.msgctxt}, translated, lost its translation")
    keys = [e.msgctxt for e in (fuzzy, empty, kept)]
    template = "".join(f"<p>{{{{{key}}}}}</p>" for key in keys)
    for direction, mark in (("ltr", ' lang="en"'),
                            ("rtl", ' lang="en" dir="ltr"')):
        lang = page.PageLanguage("zh_CN", "zh-Hans", direction, "", "")
        shown = page.words_in(template, "a test", words, {}, english,
                              page.english_mark(lang))
        for entry in (fuzzy, empty):
            if f"<span{mark}>{page.markup(entry.msgid)}</span>" not in shown:
                failures.append(f"{entry.msgctxt} is not marked{mark} on a "
                                f"{direction} page: {shown}")
        if f"<p>{page.markup(kept.msgstr)}</p>" not in shown:
            failures.append(f"{kept.msgctxt}'s translation is marked as "
                            f"English: {shown}")
        buttons = page.start_buttons(starts, words, english,
                                     page.english_mark(lang)).split("\n")
        for entry, marked in ((label, True), (kept_label, False)):
            start = entry.msgctxt.split(".")[1]
            button = next((b for b in buttons
                           if f'data-start="{start}"' in b), "")
            text = entry.msgid if marked else entry.msgstr
            if (f"<button type=\"button\"{mark} " in button) != marked or \
                    f">{page.markup(text)}</button>" not in button:
                failures.append(f"{entry.msgctxt}, "
                                f"{'lagging' if marked else 'translated'}, "
                                f"is not shown so on a {direction} page: "
                                f"{button}")
    if label.msgctxt not in english:
        failures.append(f"{label.msgctxt}, lagging, is not counted among "
                        "the words shown in English")
    return failures


def why_counts(report):
    """tools/po status's table of the why catalogue: {code: {state: n}}."""
    lines = report.partition("\nwhy:")[2].split("\n")[1:]
    rows = []
    for line in lines:
        if not line.startswith("  "):
            break  # the next catalogue's table
        rows.append(line.split())
    states = ("translated", "fuzzy", "untranslated", "missing", "faulty")
    return {row[0]: dict(zip(states, map(int, row[1:]))) for row in rows
            if len(row) == 6 and all(n.isdigit() for n in row[1:])}


def changed_english(t, source, scratch):
    """An English paragraph that French has translated changes: each
    language that had translated it lags by one more (missing until
    tools/po update, fuzzy after it) than before the change, whatever it
    lagged by already, the report names it, and it shows that paragraph in
    English, the rest as before."""
    failures = []
    tree = tree_copy(source, scratch / "changed")
    why = tree / "docs" / "why.md"
    updates = shutil.which("msgmerge")
    codes = [lang.code for lang in t.languages(tree)[1]]
    before = {code: {b.english: b for b in t.why_blocks(code, tree)}
              for code in codes}
    chosen = next((e for e, b in before["fr"].items()
                   if b.translated and b.kind == "paragraph"), None)
    if chosen is None:
        return ["po/why/fr.po translates no paragraph of docs/why.md"]
    lagging = [code for code in codes if before[code][chosen].translated]
    done = po(tree, "status")
    if done.returncode != 0:
        failures.append(f"tools/po status fails on the committed files:\n"
                        f"{done.stderr}")
    baseline = why_counts("\n" + done.stdout)
    # The paragraph's first line gains a word, as an edit of the English.
    text = why.read_text(encoding="utf-8").split("\n")
    line = next(s.line for s in t.why_segments("\n".join(text))
                if s.text == chosen)
    text[line - 1] += " (now)"
    why.write_text("\n".join(text), encoding="utf-8")
    steps = [("missing", None)]
    if updates:
        steps.append(("fuzzy", "update"))
    for state, verb in steps:
        if verb:
            done = po(tree, verb)
            if done.returncode != 0:
                failures.append(f"tools/po {verb} failed:\n{done.stderr}")
                continue
        done = po(tree, "status")
        # Before the update the template is behind the English: a fault of
        # the tree. After it the French lags, which is none.
        stale = "po/why/why.pot is behind the English" in done.stderr
        if (done.returncode, stale) != ((1, True) if verb is None
                                        else (0, False)):
            failures.append(f"tools/po status ({state}) exits "
                            f"{done.returncode}:\n{done.stderr}")
        report = done.stdout.partition("Lagging")[2]
        counts = why_counts("\n" + done.stdout)
        said = [line for line in report.split("\n")[1:]
                if line.startswith("  ")]
        print(f"  after the change ({state}), tools/po status says these "
              "lag:\n" + "\n".join(f"  {line}" for line in said))
        for code in codes:
            was, now = baseline.get(code, {}), counts.get(code, {})
            grew = {k: now.get(k, 0) - was.get(k, 0) for k in was}
            expected = dict.fromkeys(grew, 0)
            if code in lagging:
                expected.update({"translated": -1, state: 1})
            elif state == "missing":  # its untranslated entry is gone too
                expected.update({"untranslated": -1, state: 1})
            if grew != expected:
                failures.append(f"tools/po status: {code}'s counts changed "
                                f"by {grew}, not {expected}")
            if code in lagging and f"  {code}: why: " not in report:
                failures.append(f"tools/po status does not name {code} as "
                                f"lagging:\n{done.stdout}")
        for code in lagging:
            blocks = t.why_blocks(code, tree)
            changed = [b for b in blocks if " (now)" in b.english]
            still = [b for b in blocks if b.translated]
            if len(changed) != 1 or changed[0].state != state or \
                    changed[0].markdown != changed[0].english:
                failures.append(f"{code}, after the change ({state}): the "
                                "paragraph does not fall back to English")
            if len(still) != sum(b.translated
                                 for b in before[code].values()) - 1:
                failures.append(f"{code}, after the change ({state}): other "
                                "paragraphs lost their translation")
            page = load(tree / "web" / "make-page", f"make_page_{state}")
            page.section_html(t.document(blocks), [], "")
    if updates:
        entry = next((e for e in t.read_po(tree / "po" / "why" / "fr.po")
                      .entries if e.fuzzy and " (now)" in e.msgid), None)
        if entry is None:
            return failures + ["no fuzzy entry for the changed paragraph "
                               "in po/why/fr.po"]
        if " ".join(entry.previous.get("msgid", "").split()) != \
                " ".join(chosen.split()):
            failures.append("the fuzzy entry does not keep its old English "
                            "(#| msgid) for the translator")
    return failures


# (what a copy of the tree is planted with, the file that tools/po status
# must then name as out of step with the English); the first, a lagging
# translation alone, must pass.
def _fuzzy_in_french(tree, t):
    path = tree / "po" / "page" / "fr.po"
    catalogue = t.read_po(path)
    next(e for e in catalogue.entries if e.translated).flags.append("fuzzy")
    path.write_text(t.format_po(catalogue), encoding="utf-8")


def _note_changed(tree, t):
    path = tree / "web" / "messages.json"
    table = json.loads(path.read_text(encoding="utf-8"))
    entry = next(e for e in table["messages"].values() if e.get("note"))
    entry["note"] += " (changed)"
    path.write_text(json.dumps(table, ensure_ascii=False, indent=2),
                    encoding="utf-8")


def _entry_dropped(tree, t):
    path = tree / "po" / "page" / "de.po"
    catalogue = t.read_po(path)
    catalogue.entries = catalogue.entries[1:]
    path.write_text(t.format_po(catalogue), encoding="utf-8")


def _manual_changed(tree, t):
    path = tree / "docs" / "arithdemo.1.in"
    text = path.read_text(encoding="utf-8")
    path.write_text(text.replace(" the ", " the very ", 1), encoding="utf-8")


STALE = [
    ("a French entry made fuzzy", _fuzzy_in_french, None),
    ("a translator's note changed in web/messages.json", _note_changed,
     "po/page/page.pot is behind the English"),
    ("an entry dropped from po/page/de.po", _entry_dropped,
     "po/page/de.po is not merged with po/page/page.pot"),
    ("a sentence of docs/arithdemo.1.in changed", _manual_changed,
     "po/man/man.pot is behind the English"),
]


def stale_trees(t, source, scratch):
    """tools/po status fails on a tree out of step with its English, naming
    the file; never on a lagging translation."""
    failures = []
    for number, (what, plant, named) in enumerate(STALE):
        if plant is _manual_changed and not shutil.which("po4a"):
            print(f"  not run: {what} (po4a is not installed)")
            continue
        tree = tree_copy(source, scratch / f"stale-{number}")
        plant(tree, t)
        done = po(tree, "status")
        if named is None and done.returncode != 0:
            failures.append(f"{what}: tools/po status fails:\n{done.stderr}")
        elif named is not None and (done.returncode != 1
                                    or named not in done.stderr):
            failures.append(f"{what}: tools/po status exits "
                            f"{done.returncode} and does not say "
                            f"{named!r}:\n{done.stderr}")
    return failures


def main():
    parser = argparse.ArgumentParser(
        usage=__doc__[__doc__.index("Usage:") + 7:])
    parser.add_argument("--source", type=Path, required=True)
    args = parser.parse_args()
    source = args.source.resolve()
    sys.path.insert(0, str(source / "tools"))
    import translations as t
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        for name, check in (("faults", lambda: fault_cases(t)),
                            ("PO reader", lambda: parse_cases(t)),
                            ("committed PO files",
                             lambda: committed_files(t, source)),
                            ("make-page's blocks",
                             lambda: same_blocks_as_make_page(t, source)),
                            ("the page's words, lagging",
                             lambda: page_words_fall_back(t, source,
                                                          Path(scratch))),
                            ("a planted wrong digit",
                             lambda: planted_digit(t, source, Path(scratch))),
                            ("a changed English paragraph",
                             lambda: changed_english(t, source,
                                                     Path(scratch))),
                            ("a tree out of step with its English",
                             lambda: stale_trees(t, source, Path(scratch))),
                            ("one writer for every PO file",
                             lambda: one_form(t, source, Path(scratch))),
                            ("one sentence changed, then tools/po update",
                             lambda: one_sentence(t, source,
                                                  Path(scratch)))):
            found = check()
            print(f"{name}: {'ok' if not found else 'FAILED'}")
            failures += [f"{name}: {f}" for f in found]
    for failure in failures:
        print(f"check_translations: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
