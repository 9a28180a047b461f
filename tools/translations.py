"""arithdemo's translations: the languages of po/languages.json, the PO
files of po/ that hold each language's words, the English segments that
each catalogue is made from, and what a translation must keep of its
English. tools/po, the build's tests and web/make-page read them only
through this module; docs/translating.md says how a translator works.

The catalogues, one folder of po/ each, with its template (NAME.pot) and a
PO file per language (CODE.po):
  why      docs/why.md, split into the blocks that web/make-page renders
           (this module's extractor; msgmerge keeps the PO files)
  man      docs/arithdemo.1.in, the manual page (po4a's man module)
  readme   docs/windows-readme.txt, the Windows zips' README (po4a's text
           module)
  project  the description that project() in CMakeLists.txt gives (po4a's
           text module, on a file that holds it alone)
  page     the page's words, web/messages.json: each entry's text under
           its key as msgctxt, and each starting point's words (its label,
           its notice) under start.ID.FIELD (this module's extractor;
           msgmerge keeps the PO files)
po4a's catalogues are the documents of po/po4a.cfg.

For the page: why_blocks(code) gives docs/why.md as blocks in the order
make-page renders them, the title first, each with the markdown to render
(the translation where there is a sound one, else the English) and whether
it is translated; document(blocks) joins them into the markdown that
make-page's renderer takes whole. page_messages(code) gives the page's
words, each key's text in that language where it has a sound translation,
else its English.
"""

import json
import re
import unicodedata
from collections import Counter
from dataclasses import dataclass, field
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
PO = "po"
LANGUAGES = "po/languages.json"
WHY = "docs/why.md"
MESSAGES = "web/messages.json"


class Fault(Exception):
    """A file that cannot be read as what it should be."""


# The languages ------------------------------------------------------------

@dataclass(frozen=True)
class Language:
    code: str  # gettext's: the PO file's name, po4a's $lang
    tag: str  # BCP 47, for <html lang> and the READMEs' names
    name: str  # its own name, for a list of languages
    dir: str  # ltr or rtl
    # Its plural rule: gettext's, for the PO files' Plural-Forms, and the
    # plural category of CLDR that each of its forms (msgstr[N]) is, in
    # which the page, by Intl.PluralRules, chooses one.
    plural_forms: str = ""
    plural_categories: tuple = ()
    man: str | None = None  # its folder under /usr/share/man


KEYS = {"code", "tag", "name", "dir", "man", "plural_forms",
        "plural_categories"}
CATEGORIES = ("zero", "one", "two", "few", "many", "other")


def _language(item, code):
    if item["dir"] not in ("ltr", "rtl"):
        raise Fault(f"{LANGUAGES}: {code}'s dir is neither ltr nor rtl")
    categories = tuple(item.get("plural_categories", ()))
    count = re.fullmatch(r"nplurals=(\d+); plural=.+;",
                         item.get("plural_forms", ""))
    if not count or int(count.group(1)) != len(categories) or \
            not set(categories) <= set(CATEGORIES) or \
            "other" not in categories:
        raise Fault(f"{LANGUAGES}: {code or 'the source'}'s plural_forms and "
                    "plural_categories do not agree (nplurals=N; plural=...;"
                    f", N of {', '.join(CATEGORIES)}, other among them)")
    return {**item, "plural_categories": categories}


def languages(root=ROOT):
    """(the source language, the translations), from po/languages.json."""
    path = Path(root) / LANGUAGES
    data = json.loads(path.read_text(encoding="utf-8"))
    source = Language(code="", **_language(data["source"], ""))
    found = []
    for item in data["languages"]:
        if set(item) != KEYS:
            raise Fault(f"{LANGUAGES}: {item.get('code')} has the keys "
                        f"{sorted(item)}, not {sorted(KEYS)}")
        found.append(Language(**_language(item, item["code"])))
    codes = [language.code for language in found]
    if len(set(codes)) != len(codes):
        raise Fault(f"{LANGUAGES} names a language twice")
    return source, found


# PO files -----------------------------------------------------------------

ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "a": "\a", "b": "\b", "f": "\f",
           "v": "\v", "\\": "\\", '"': '"'}
QUOTED = re.compile(r'"((?:[^"\\]|\\.)*)"\s*$')
KEYWORD = re.compile(r"(msgctxt|msgid_plural|msgid|msgstr(?:\[\d+\])?)\s+(.*)$")


def unescape(text):
    out, i = [], 0
    while i < len(text):
        char = text[i]
        if char != "\\":
            out.append(char)
            i += 1
            continue
        follow = text[i + 1:i + 2]
        octal = re.match(r"[0-7]{1,3}", text[i + 1:])
        hexa = re.match(r"x([0-9A-Fa-f]{1,2})", text[i + 1:])
        if follow in ESCAPES:
            out.append(ESCAPES[follow])
            i += 2
        elif octal:
            out.append(chr(int(octal.group(0), 8)))
            i += 1 + len(octal.group(0))
        elif hexa:
            out.append(chr(int(hexa.group(1), 16)))
            i += 1 + len(hexa.group(0))
        else:
            raise ValueError(f"an unknown escape \\{follow}")
    return "".join(out)


def escape(text):
    return (text.replace("\\", "\\\\").replace('"', '\\"')
            .replace("\n", "\\n").replace("\t", "\\t").replace("\r", "\\r"))


@dataclass
class Entry:
    msgid: str
    msgstr: str = ""
    msgctxt: str | None = None
    comments: list = field(default_factory=list)  # the translator's, "# "
    extracted: list = field(default_factory=list)  # "#." from the template
    references: list = field(default_factory=list)  # "#:"
    flags: list = field(default_factory=list)  # "#,"
    previous: dict = field(default_factory=dict)  # "#|": msgctxt, msgid
    obsolete: bool = False  # "#~": its English is gone
    line: int = 0  # where it starts in its file
    # An entry that counts: its English for more than one, and its forms,
    # msgstr[0], msgstr[1]..., in the order of its file's Plural-Forms.
    msgid_plural: str | None = None
    msgstr_plural: list = field(default_factory=list)

    @property
    def fuzzy(self):
        return "fuzzy" in self.flags

    @property
    def texts(self):
        """Its translation, or each of its plural forms."""
        return list(self.msgstr_plural) if self.msgid_plural is not None \
            else [self.msgstr]

    @property
    def empty(self):
        return not any(self.texts)

    @property
    def translated(self):
        return all(self.texts) and bool(self.texts) and not self.fuzzy \
            and not self.obsolete

    @property
    def key(self):
        return (self.msgctxt, self.msgid)


@dataclass
class Catalogue:
    header: Entry
    entries: list

    def find(self, msgid, msgctxt=None):
        """The live entry for this English, or None."""
        if not hasattr(self, "_index"):
            self._index = {e.key: e for e in self.entries if not e.obsolete}
        return self._index.get((msgctxt, msgid))

    def header_field(self, name):
        for line in self.header.msgstr.split("\n"):
            key, _, value = line.partition(":")
            if key.strip().lower() == name.lower():
                return value.strip()
        return None


def parse_po(text, name="PO file"):
    """A PO file as a Catalogue, its plural entries' forms among them."""
    entries = []
    current = None
    last = None  # (entry or the previous dict, keyword) the strings go to

    def start(number):
        nonlocal current
        if current is None:
            current = Entry(msgid=None, line=number)
        return current

    def finish():
        nonlocal current, last
        if current is not None:
            if current.msgid is None:
                raise Fault(f"{name}:{current.line}: comments with no msgid")
            entries.append(current)
        current, last = None, None

    for number, raw in enumerate(text.split("\n"), 1):
        line = raw.strip()
        try:
            if not line:
                finish()
                continue
            obsolete = line.startswith("#~")
            if obsolete:
                line = line[2:].strip()
                if not line:
                    continue
                if line.startswith("|"):  # "#~|": an obsolete one's previous
                    line = "#" + line
            if line.startswith("#|"):
                entry = start(number)
                entry.obsolete = entry.obsolete or obsolete
                rest = line[2:].strip()
                match = KEYWORD.match(rest)
                if match and match.group(1) in ("msgctxt", "msgid",
                                                "msgid_plural"):
                    value = QUOTED.fullmatch(match.group(2))
                    if not value:
                        raise ValueError("a #| line without its string")
                    entry.previous[match.group(1)] = unescape(value.group(1))
                    last = (entry.previous, match.group(1))
                elif QUOTED.fullmatch(rest) and last and \
                        last[0] is entry.previous:
                    entry.previous[last[1]] += unescape(
                        QUOTED.fullmatch(rest).group(1))
                else:
                    raise ValueError(f"a #| line that is not a previous "
                                     f"msgid: {raw}")
                continue
            if line.startswith("#"):
                if current is not None and current.msgid is not None:
                    finish()
                entry = start(number)
                entry.obsolete = entry.obsolete or obsolete
                mark, rest = line[1:2], line[2:].strip()
                if mark == ".":
                    entry.extracted.append(rest)
                elif mark == ":":
                    entry.references += rest.split()
                elif mark == ",":
                    entry.flags += [f.strip() for f in rest.split(",")
                                    if f.strip()]
                else:
                    entry.comments.append(line[1:].removeprefix(" "))
                last = None
                continue
            match = KEYWORD.match(line)
            if match:
                keyword, rest = match.groups()
                value = QUOTED.fullmatch(rest)
                if not value:
                    raise ValueError(f"{keyword} without a quoted string")
                if current is not None and current.msgid is not None and \
                        keyword in ("msgctxt", "msgid"):
                    finish()
                entry = start(number)
                entry.obsolete = entry.obsolete or obsolete
                form = re.fullmatch(r"msgstr\[(\d+)\]", keyword)
                if form:
                    index = int(form.group(1))
                    if entry.msgid_plural is None or \
                            index != len(entry.msgstr_plural):
                        raise ValueError(f"{keyword} out of its order, or "
                                         "with no msgid_plural")
                    entry.msgstr_plural.append(unescape(value.group(1)))
                    last = (entry.msgstr_plural, index)
                    continue
                if keyword == "msgstr" and entry.msgid_plural is not None:
                    raise ValueError("a plural entry's msgstr without [N]")
                setattr(entry, keyword, unescape(value.group(1)))
                last = (entry, keyword)
                continue
            value = QUOTED.fullmatch(line)
            if value and last is not None and last[0] is current:
                setattr(current, last[1],
                        getattr(current, last[1]) + unescape(value.group(1)))
                continue
            if value and last is not None and current is not None and \
                    last[0] is current.msgstr_plural:
                current.msgstr_plural[last[1]] += unescape(value.group(1))
                continue
            raise ValueError(f"a line that is not PO: {raw}")
        except ValueError as error:
            raise Fault(f"{name}:{number}: {error}") from None
    finish()
    for entry in entries:  # fuzzy first, as gettext's tools put it; once each
        entry.flags = sorted(dict.fromkeys(entry.flags),
                             key=lambda flag: flag != "fuzzy")
    headers = [e for e in entries if e.msgid == "" and e.msgctxt is None
               and not e.obsolete]
    if len(headers) != 1 or entries[0] is not headers[0]:
        raise Fault(f"{name}: no header entry (msgid \"\") first")
    seen = set()
    for entry in entries[1:]:
        if entry.obsolete:
            continue
        if entry.key in seen:
            raise Fault(f"{name}:{entry.line}: a second entry for the same "
                        f"msgid: {entry.msgid[:60]}")
        seen.add(entry.key)
    return Catalogue(header=entries[0], entries=entries[1:])


def read_po(path):
    path = Path(path)
    return parse_po(path.read_text(encoding="utf-8"), str(path))


# The one form of every PO file and template of po/: what format_po writes,
# whoever wrote the file before (msgmerge, po4a, a PO editor), so that a
# changed sentence changes its entry alone. A string is one line where it
# fits in WIDTH columns and holds no line break but at its end; else an
# empty first string, then its pieces, each ending after a \\n or a run of
# spaces.
WIDTH = 79
SPACES = re.compile(r"(?<=[^ ]) +(?=[^ ])")


def _cut(piece, room):
    """Where to break a piece of a string: after the last run of spaces
    that ends within room, else after the first one beyond it, else not."""
    ends = [m.end() for m in SPACES.finditer(piece)]
    within = [end for end in ends if end <= room]
    if within:
        return within[-1]
    return next((end for end in ends if end > room), len(piece))


def _strings(keyword, text, prefix=""):
    """A keyword and its string, in the one form."""
    escaped = escape(text)
    one = f'{prefix}{keyword} "{escaped}"'
    if len(one) <= WIDTH and "\\n" not in escaped[:-2]:
        return [one]
    lines = [f'{prefix}{keyword} ""']
    room = WIDTH - len(prefix) - 2
    for piece in re.split(r"(?<=\\n)", escaped):
        while len(piece) > room:
            cut = _cut(piece, room)
            if cut >= len(piece):
                break
            lines.append(f'{prefix}"{piece[:cut]}"')
            piece = piece[cut:]
        if piece:
            lines.append(f'{prefix}"{piece}"')
    return lines


def format_entry(entry):
    prefix = "#~ " if entry.obsolete else ""
    lines = [f"# {c}".rstrip() for c in entry.comments]
    lines += [f"#. {c}".rstrip() for c in entry.extracted]
    if entry.references:
        lines.append("#: " + " ".join(entry.references))
    if entry.flags:
        lines.append("#, " + ", ".join(entry.flags))
    for keyword in ("msgctxt", "msgid", "msgid_plural"):
        if keyword in entry.previous:
            lines += _strings(keyword, entry.previous[keyword],
                              prefix="#~| " if entry.obsolete else "#| ")
    if entry.msgctxt is not None:
        lines += _strings("msgctxt", entry.msgctxt, prefix)
    lines += _strings("msgid", entry.msgid, prefix)
    if entry.msgid_plural is not None:
        lines += _strings("msgid_plural", entry.msgid_plural, prefix)
        for index, form in enumerate(entry.msgstr_plural):
            lines += _strings(f"msgstr[{index}]", form, prefix)
    else:
        lines += _strings("msgstr", entry.msgstr, prefix)
    return "\n".join(lines)


def format_po(catalogue):
    """The catalogue as a PO file, in the one form."""
    return "\n\n".join(format_entry(e) for e in
                       [catalogue.header, *catalogue.entries]) + "\n"


def normal_form(text, name="PO file"):
    """A PO file's text in the one form, its entries unchanged; the same
    text for a file already in it."""
    return format_po(parse_po(text, name))


def po_files(root=ROOT):
    """Every template and PO file of po/, in name order."""
    folder = Path(root) / PO
    return sorted([*folder.glob("*/*.pot"), *folder.glob("*/*.po")])


# docs/why.md's segments ---------------------------------------------------

# As web/make-page tells its blocks apart.
FIGURE = re.compile(r"!\[([^]]*)\]\(([^)\s]+)\)")
HEADING = re.compile(r"## ([^\n#]+)")
UNRENDERED = ("#", "-", "```", ">")
# What each kind tells its translator, in the template.
KIND_NOTES = {
    "title": "the explanation's title",
    "heading": "a heading of the explanation",
    "paragraph": "a paragraph: however long, no line break (\\n) in it",
    "table": "a table: keep its rows, its columns and its rule line "
             "(| --- |); translate the words of its cells, and keep every "
             "number and `code` in its cell",
    "figure": "the figure: translate the words in [ ], which describe it "
              "to those who cannot see it; keep the file name in ( )",
}


@dataclass
class Segment:
    """One block of docs/why.md as make-page sees it, and its msgid."""
    kind: str
    text: str  # the msgid: the block less its heading marks
    line: int  # where it starts in docs/why.md

    def markdown(self, text=None):
        """The block as markdown, with this text or its own."""
        text = self.text if text is None else text
        return {"title": "# ", "heading": "## "}.get(self.kind, "") + text


def why_segments(markdown):
    """docs/why.md as web/make-page splits it: the '# ' title line, then
    blocks between blank lines; a paragraph's lines joined by single
    spaces, a table's rows one a line."""
    title, _, body = markdown.partition("\n")
    if not title.startswith("# "):
        raise Fault(f"{WHY} does not open with its '# ' heading")
    segments = [Segment("title", title[2:].strip(), 1)]
    cursor = 0
    for raw in re.split(r"\n\s*\n", body):
        block = raw.strip()
        if not block:
            continue
        cursor = body.index(block, cursor)
        line = body.count("\n", 0, cursor) + 2
        cursor += len(block)
        lines = block.splitlines()
        heading = HEADING.fullmatch(block)
        if heading:
            segments.append(Segment("heading", heading.group(1), line))
        elif FIGURE.fullmatch(block):
            segments.append(Segment("figure", block, line))
        elif lines[0].startswith("|"):
            segments.append(Segment(
                "table", "\n".join(x.strip() for x in lines), line))
        elif lines[0].startswith(UNRENDERED):
            raise Fault(f"{WHY}:{line}: a block that the page does not "
                        f"render: {lines[0]}")
        else:
            segments.append(Segment(
                "paragraph", " ".join(x.strip() for x in lines), line))
    return segments


# A template's references name the file alone, not the line: a paragraph
# that gains a line would otherwise change the reference of every entry
# after it, in the template and in every PO file. The entries come in the
# document's order, and the page's under their keys.


def why_template(segments, path=WHY):
    """The why catalogue's template: one entry a segment, each with what
    its kind asks of the translator."""
    header = Entry(msgid="", flags=["fuzzy"], msgstr=HEADER_TEMPLATE)
    entries, index = [], {}
    for segment in segments:
        if segment.text in index:  # the same English twice: one entry
            continue
        entry = Entry(msgid=segment.text,
                      extracted=[f"type: {segment.kind}",
                                 KIND_NOTES[segment.kind]],
                      references=[path])
        index[segment.text] = entry
        entries.append(entry)
    return Catalogue(header=header, entries=entries)


HEADER_TEMPLATE = (
    "Project-Id-Version: arithdemo\n"
    "Report-Msgid-Bugs-To: \n"
    "PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\n"
    "Last-Translator: FULL NAME <EMAIL@ADDRESS>\n"
    "Language-Team: LANGUAGE <LL@li.org>\n"
    "Language: \n"
    "MIME-Version: 1.0\n"
    "Content-Type: text/plain; charset=UTF-8\n"
    "Content-Transfer-Encoding: 8bit\n")


def new_catalogue(language, version, what, date):
    """An empty PO file for a language that has none yet, for po4a or
    msgmerge to fill with the template's entries."""
    header = HEADER_TEMPLATE.replace("arithdemo\n", f"arithdemo {version}\n")
    for name, value in (("PO-Revision-Date", date),
                        ("Last-Translator", "none"),
                        ("Language-Team", "none"),
                        ("Language", language.code)):
        header = re.sub(rf"^{name}: .*$", f"{name}: {value}", header,
                        flags=re.M)
    header += f"Plural-Forms: {language.plural_forms}\n"
    return Catalogue(header=Entry(
        msgid="", msgstr=header,
        comments=[f"{language.name}: arithdemo's {what}."]), entries=[])


# What a translation must keep ---------------------------------------------

SUPERSCRIPT = "⁰¹²³⁴⁵⁶⁷⁸⁹⁺⁻"
SUBSCRIPT = "₀₁₂₃₄₅₆₇₈₉"
# A number as the program, C and Python write it: ASCII digits, the point,
# hexadecimal, an exponent (1e13, 2^31, 2⁴³⁻⁵²), a base (1.1₂), and its
# sign where the sign belongs to it (−2147483648, not the minus of 2³² − 1).
NUMBER = re.compile(
    r"(?:(?<![\w)\]])[−-])?"
    r"(?:0[xX][0-9A-Fa-f]+|[0-9]+(?:\.[0-9]+)?(?:[eE][+-]?[0-9]+)?)"
    rf"(?:\^-?[0-9]+)?[{SUPERSCRIPT}]*[{SUBSCRIPT}]*")
CODE = re.compile(r"`([^`]+)`")
LINK = re.compile(r"!?\[([^\]]*)\]\(([^)\s]+)\)")
URL = re.compile(r"https?://[^\s>)]+")
FILE = re.compile(r"(?<![\w/.-])/?(?:[\w-]+/)*[\w-]+(?:\.[\w-]+)*"
                  r"\.(?:exe|txt|html|md|svg|png|cpp|hpp|js|css|zip|deb|gz|in)"
                  r"(?![\w/-])|(?<![\w/])/(?:[\w.-]+/)+[\w.-]+", re.ASCII)
PLACEHOLDER = re.compile(r"\{[A-Za-z_][\w.]*\}")
CMAKE_VAR = re.compile(r"@[A-Z_][A-Z0-9_]*@")
# The manual page as po4a writes it: bold is what one types, as it stands
# (man-pages(7)); italic is a word to put in, which a translation may
# translate; E<> is a character; and groff's escapes, less the spaces.
BOLD = re.compile(r"B<(?:[^<>]|E<[^<>]*>)*>")
ITALIC = re.compile(r"I<([^<>]*)>")
CHARACTER = re.compile(r"E<[^<>]*>")
GROFF = re.compile(r"\\(?:f[A-Z0-9]|f\[[^\]]*\]|\(..|\[[^\]]*\]|\*.|-|e)")
OPERATORS = "=×+/<>≤≥≈÷−"
# The markup that make-page renders; a translation that drops or adds one
# would break the page or leave stray marks on it.
MARKS = {"**": "bold marks (**)", "*": "stray marks (*)",
         "`": "code marks (`)"}
DISPATCH = ("#", "-", "```", ">", "|", "![")


def held(text, lines=()):
    """What a translation of this text must keep, each as a multiset:
    word order changes from language to language, these do not."""
    found = {}
    for line in lines:  # the program's own lines, verbatim
        if line.strip() and line.strip() in text:
            found.setdefault("the program's lines", Counter())[line.strip()] \
                += text.count(line.strip())
            text = text.replace(line.strip(), " ")
    found["code"] = Counter(CODE.findall(text))
    text = CODE.sub(" ", text)
    targets = [target for _, target in LINK.findall(text)]
    text = LINK.sub(r" \1 ", text)  # a link's words are translated
    found["links and figures"] = Counter(targets + URL.findall(text))
    text = URL.sub(" ", text)
    found["@VARIABLES@"] = Counter(CMAKE_VAR.findall(text))
    text = CMAKE_VAR.sub(" ", text)
    found["{placeholders}"] = Counter(PLACEHOLDER.findall(text))
    found["bold commands (B<>)"] = Counter(BOLD.findall(text))
    text = BOLD.sub(" ", text)
    found["italic marks (I<>)"] = Counter({"I<>": len(ITALIC.findall(text))})
    text = ITALIC.sub(r" \1 ", text)
    found["characters (E<>)"] = Counter(CHARACTER.findall(text))
    text = CHARACTER.sub(" ", text)
    found["groff escapes"] = Counter(GROFF.findall(text))
    found["file names"] = Counter(FILE.findall(text))
    text = FILE.sub(" ", text)
    found["numbers"] = Counter(
        m.group(0).replace("-", "−", 1) if m.group(0)[0] == "-"
        else m.group(0) for m in NUMBER.finditer(text))
    text = NUMBER.sub(" ", text)
    found["operators"] = Counter(c for c in text if c in OPERATORS)
    for mark, name in MARKS.items():
        found[name] = Counter({mark: text.count(mark)})
        text = text.replace(mark, " ")
    return {k: v for k, v in found.items() if +v}


def _difference(english, translation):
    out = []
    for name in sorted(set(english) | set(translation)):
        a, b = english.get(name, Counter()), translation.get(name, Counter())
        if a == b:
            continue
        lost = ", ".join(sorted((a - b).elements()))
        added = ", ".join(sorted((b - a).elements()))
        words = [f"{name} differ"]
        if lost:
            words.append(f"English has {lost}")
        if added:
            words.append(f"the translation has {added}")
        out.append("; ".join(words))
    return out


def _rows(table):
    return [[c.strip() for c in row.strip().strip("|").split("|")]
            for row in table.split("\n")]


def faults(msgid, msgstr, kind=None, lines=()):
    """What is wrong with a translation: every difference from its English
    in what it must keep, and, for a block of docs/why.md (kind), in the
    shape that make-page renders. Empty if it is sound."""
    found = []
    foreign = sorted({c for c in msgstr
                      if unicodedata.category(c) == "Nd" and c not in
                      "0123456789"})
    if foreign:
        found.append("digits other than 0-9: " + " ".join(foreign)
                     + " (every number keeps the program's ASCII digits)")
    if re.search(r"[0-9],[0-9]", msgstr) and not re.search(r"[0-9],[0-9]",
                                                            msgid):
        found.append("a decimal comma: numbers keep the point, as the "
                     "program prints them")
    if kind == "table":
        english, translation = _rows(msgid), _rows(msgstr)
        if [len(r) for r in english] != [len(r) for r in translation]:
            return found + [
                f"the table's shape differs: English has "
                f"{[len(r) for r in english]} cells a row, the translation "
                f"{[len(r) for r in translation]}"]
        if len(english) > 1 and \
                msgstr.split("\n")[1].strip() != msgid.split("\n")[1]:
            found.append("the table's rule line differs")
        for r, (a_row, b_row) in enumerate(zip(english, translation), 1):
            for c, (a, b) in enumerate(zip(a_row, b_row), 1):
                found += [f"row {r}, column {c}: {f}" for f in
                          _difference(held(a, lines), held(b, lines))]
        return found
    found += _difference(held(msgid, lines), held(msgstr, lines))
    if kind == "message" and msgstr.count("\n") != msgid.count("\n"):
        # The figure draws each line of its text boxes as a row of its
        # own, sized for the English's rows.
        found.append(f"line breaks differ: English has {msgid.count(chr(10))}"
                     f", the translation {msgstr.count(chr(10))}")
    if kind in ("title", "heading", "paragraph"):
        if "\n" in msgstr:
            found.append("a line break: the block is one line")
        if msgstr.lstrip().startswith(DISPATCH):
            found.append("it starts with a mark that makes it another kind "
                         "of block: " + msgstr.lstrip()[:3])
    if kind == "figure":
        a, b = FIGURE.fullmatch(msgid), FIGURE.fullmatch(msgstr)
        if not b:
            found.append("it is no longer a figure, ![words](file)")
        elif a and a.group(2) != b.group(2):
            found.append("the figure's file differs")
    return found


def entry_kind(entry):
    """The kind of block a why entry is, from its template's comment."""
    for comment in entry.extracted:
        if comment.startswith("type: ") and comment[6:] in KIND_NOTES:
            return comment[6:]
    return None


# The page's blocks --------------------------------------------------------

@dataclass
class Block:
    kind: str
    english: str  # the English block's markdown, as make-page splits it
    markdown: str  # what to render: the translation's, or the English
    translated: bool
    # translated; fuzzy (its English changed, or the translator is unsure);
    # untranslated; missing (no entry for this English: it changed and the
    # PO files were not updated yet); faulty (it breaks what it must keep)
    state: str
    faults: list = field(default_factory=list)


def blocks(markdown, catalogue=None, lines=()):
    """docs/why.md's blocks, each from its translation in the catalogue
    where that is translated and sound, else from the English."""
    out = []
    for segment in why_segments(markdown):
        entry = catalogue.find(segment.text) if catalogue else None
        state, problems = "missing", []
        if entry is not None:
            state = ("fuzzy" if entry.fuzzy else
                     "untranslated" if not entry.msgstr else "translated")
        if state == "translated":
            problems = faults(segment.text, entry.msgstr, segment.kind, lines)
            if problems:
                state = "faulty"
        good = state == "translated"
        out.append(Block(
            kind=segment.kind, english=segment.markdown(),
            markdown=segment.markdown(entry.msgstr if good else None),
            translated=good, state=state, faults=problems))
    return out


def document(blocks_):
    """The blocks as one markdown text, the title first: what make-page's
    renderer takes whole."""
    return blocks_[0].markdown + "\n\n" + "\n\n".join(
        b.markdown for b in blocks_[1:]) + "\n"


def program_lines(root=ROOT):
    return (Path(root) / "tests" / "expected_output.txt").read_text(
        encoding="ascii").split("\n")


def why_blocks(code, root=ROOT):
    """docs/why.md's blocks in the language of this gettext code (English
    where it has no PO file, or for code "en" or None)."""
    root = Path(root)
    path = root / PO / "why" / f"{code}.po"
    catalogue = read_po(path) if code and path.exists() else None
    return blocks((root / WHY).read_text(encoding="utf-8"), catalogue,
                  program_lines(root))


# The page's words ---------------------------------------------------------

# What a starting point's words are, for their translator; a starting
# point's other fields (its id, the numbers it puts in, the part its
# question is about) are not words.
START_NOTES = {
    "label": "A starting point of \"Try your own numbers\": the words of "
             "its button. Keep its numbers and signs as they are.",
    "notice": "A starting point of \"Try your own numbers\": what the "
              "learner should notice once it is chosen.",
}
START_DATA = ("id", "fields", "part")


@dataclass
class Message:
    key: str  # web/messages.json's key, or start.ID.FIELD: the msgctxt
    text: str  # the English: the msgid
    note: str | None  # what the translator is told
    # An entry that counts: the name of its count, and its English for
    # more than one (msgid_plural); `text` is then its English for one.
    count: str | None = None
    plural: str | None = None


def page_strings(root=ROOT):
    """The page's words as web/messages.json has them, in its order: its
    messages, then each starting point's words."""
    table = json.loads((Path(root) / MESSAGES).read_text(encoding="utf-8"))
    out = [Message(key, entry.get("one", entry["text"]), entry.get("note"),
                   entry.get("count"), entry["text"] if "one" in entry
                   else None)
           for key, entry in table["messages"].items()]
    for start in table.get("starts", []):
        for name, value in start.items():
            if name in START_DATA or not isinstance(value, str):
                continue
            out.append(Message(
                f"start.{start['id']}.{name}", value,
                START_NOTES.get(name, f"A starting point's {name}.")))
    keys = [m.key for m in out]
    if len(set(keys)) != len(keys):
        raise Fault(f"{MESSAGES}: a starting point's words share a key with "
                    "another message")
    return out


def page_template(messages, path=MESSAGES):
    """The page catalogue's template: one entry a message, its key as its
    msgctxt, its note for the translator, and, where it has a {name},
    python-brace-format, so that msgfmt --check holds the names too."""
    header = Entry(msgid="", flags=["fuzzy"], msgstr=HEADER_TEMPLATE +
                   "Plural-Forms: nplurals=INTEGER; plural=EXPRESSION;\n")
    entries = []
    for message in messages:
        note = [message.note] if message.note else []
        if message.plural is not None:
            note.append(f"A count, {{{message.count}}}: one form for each "
                        "of the language's plural forms (Plural-Forms).")
        entries.append(Entry(
            msgid=message.text, msgctxt=message.key, extracted=note,
            references=[path],
            flags=["python-brace-format"]
            if PLACEHOLDER.search(message.text) else [],
            msgid_plural=message.plural,
            msgstr_plural=["", ""] if message.plural is not None else []))
    return Catalogue(header=header, entries=entries)


def page_messages(code, root=ROOT):
    """The page's words in the language of this gettext code: {key: (text,
    translated)}, the text its translation where that is translated and
    sound, else the English (for a missing, untranslated, fuzzy or faulty
    entry, for a language with no PO file, and for code "en" or None)."""
    root = Path(root)
    path = root / PO / "page" / f"{code}.po"
    catalogue = read_po(path) if code and path.exists() else None
    lines = program_lines(root)
    categories = _categories(code, root)
    out = {}
    for message in page_strings(root):
        entry = catalogue.find(message.text, message.key) if catalogue \
            else None
        good = entry is not None and entry.translated and not \
            entry_faults(entry, "message", lines) and \
            (entry.msgid_plural is None) == (message.plural is None) and \
            (message.plural is None or
             len(entry.msgstr_plural) == len(categories))
        if message.plural is None:
            out[message.key] = (entry.msgstr if good else message.text, good)
        elif good:
            out[message.key] = ({"count": message.count, **dict(
                zip(categories, entry.msgstr_plural))}, True)
        else:
            out[message.key] = ({"count": message.count, "one": message.text,
                                 "other": message.plural}, False)
    return out


def _categories(code, root):
    """The plural categories of a language's forms, msgstr[0] first."""
    source, others = languages(root)
    return next((lang.plural_categories for lang in others
                 if lang.code == code), source.plural_categories)


def entry_faults(entry, kind=None, lines=()):
    """faults() of an entry's translation, each of its plural forms held
    to its English for more than one."""
    if entry.msgid_plural is None:
        return faults(entry.msgid, entry.msgstr, kind, lines)
    return [f"msgstr[{index}]: {fault}"
            for index, form in enumerate(entry.msgstr_plural)
            for fault in faults(entry.msgid_plural, form, kind, lines)]
