"""One term for one concept: each language's glossary (po/glossary/CODE.csv)
and what its catalogues must keep of it. tools/po check reports what this
finds; docs/translating.md tells a translator how the glossary is read.

A glossary is a CSV file with the columns
  english  the English words of the concept, " | " between its spellings
           (empty: the row only names words to avoid)
  term     the language's term for it
  forms    other forms of the term that count as using it (plural, case,
           a verb), " | " between them
  avoid    words the language must not use for it, " | " between them
  note     what the concept is, for the translator
A translated entry whose English has the concept must have the term or one
of its forms (or, in a title that the English quotes, keep the English
words); no translated entry may have a word to avoid. Every entry
whose English names the section "Try your own numbers" must name it as the
page's heading of it does (its entry section.title), and no translation may
leave a space after a Chinese or Japanese punctuation mark, which stands
for one.

Words are compared as a reader reads them: letters case-folded, Arabic's
short vowels and shadda left out (a term with them matches a text without,
and the other way), code spans and {placeholders} left out. A word of
Latin, Arabic or katakana letters is found whole (an Arabic one may take the
letters of a prefix, و, ال, ب, before it), or as the start of a longer one
where it ends in * (a German compound: Gleitkomma*); one of Chinese
characters wherever it stands.
"""

import csv
import re
import unicodedata
from dataclasses import dataclass
from pathlib import Path

FOLDER = "po/glossary"
COLUMNS = ["english", "term", "forms", "avoid", "note"]
CATALOGUES = ["page", "why", "man", "readme", "project"]
# The page's heading of the section, whose words name it everywhere.
SECTION = "section.title"
# A space after one of these stands where none is read.
CJK_PUNCTUATION = "、。，．：；！？）」』】〕"


@dataclass
class Term:
    english: list
    term: str
    forms: list
    avoid: list
    note: str
    line: int


def _cells(text):
    return [x.strip() for x in text.split("|") if x.strip()]


def read(path):
    """A glossary's rows, in its order."""
    with open(path, newline="", encoding="utf-8") as stream:
        rows = list(csv.reader(stream))
    if not rows or rows[0] != COLUMNS:
        raise ValueError(f"{path}: its first row is not "
                         f"{','.join(COLUMNS)}")
    out = []
    for number, row in enumerate(rows[1:], 2):
        if not any(row):
            continue
        if len(row) != len(COLUMNS) or not row[1].strip():
            raise ValueError(f"{path}:{number}: a row needs its "
                             f"{len(COLUMNS)} columns and a term")
        english, term, forms, avoid, note = row
        out.append(Term(_cells(english), term.strip(), _cells(forms),
                        _cells(avoid), note.strip(), number))
    return out


def _script(char):
    """The script of a letter, where words of it stand apart."""
    if not char or not char.isalpha():
        return None
    name = unicodedata.name(char, "")
    for script in ("LATIN", "ARABIC", "KATAKANA"):
        if name.startswith(script):
            return script
    return None


def normal(text):
    """A text as words are compared: NFC, case-folded, without Arabic's
    short vowels, shadda and tatweel."""
    text = unicodedata.normalize("NFC", text).casefold()
    return "".join(c for c in text if not (
        "\u064b" <= c <= "\u065f" or c in "\u0670\u0640"))


def occurs(word, text):
    """Whether the word (normal) stands whole in the text (normal); one
    that ends in * may begin a longer word (Gleitkomma* in
    Gleitkommaaddition)."""
    prefix = word.endswith("*")
    word = word.rstrip("*")
    start = 0
    while (at := text.find(word, start)) >= 0:
        start = at + 1
        before = text[at - 1] if at else ""
        after = text[at + len(word):at + len(word) + 1]
        first, last = _script(word[0]), _script(word[-1])
        if last and not prefix and _script(after) == last:
            continue
        if first and first != "ARABIC" and _script(before) == first:
            continue
        return True
    return False


def _readable(text):
    """A text less what is not words: code spans and {placeholders}."""
    return normal(re.sub(r"`[^`]*`|\{[A-Za-z_]\w*\}", " ", text))


def _english_has(variant, english):
    return re.search(rf"(?<![\w'-]){re.escape(variant.casefold())}"
                     r"(?![\w-])", english) is not None


def faults(root, code, catalogues):
    """What the catalogues of a language (name: translations.Catalogue)
    hold against its glossary: a list of problems, each naming its file
    and line."""
    root = Path(root)
    path = root / FOLDER / f"{code}.csv"
    problems = []
    terms = read(path) if path.exists() else []
    if not path.exists():
        problems.append(f"{FOLDER}/{code}.csv: missing: each language keeps "
                        "a glossary (docs/translating.md)")
    page = catalogues.get("page")
    title = next((e for e in page.entries if e.msgctxt == SECTION),
                 None) if page else None
    section = title.msgid if title else None
    name = title.msgstr if title and title.translated else None
    for catalogue, parsed in catalogues.items():
        where = f"po/{catalogue}/{code}.po"
        for entry in parsed.entries:
            if not entry.translated:
                continue
            english = " ".join(
                [entry.msgid, getattr(entry, "msgid_plural", None) or ""])
            english = re.sub(r"`[^`]*`|\{[A-Za-z_]\w*\}", " ", english)
            english = english.casefold()
            for text in translated_texts(entry):
                said = _readable(text)
                at = f"{where}:{entry.line}"
                for term in terms:
                    hit = next((v for v in term.english
                                if _english_has(v, english)), None)
                    # A title quoted in English, kept in English.
                    if hit and hit.casefold() in " ".join(
                            re.findall(r'"[^"]*"', entry.msgid)).casefold() \
                            and hit.casefold() in text.casefold():
                        hit = None
                    if hit and not any(occurs(normal(w), said) for w in
                                       [term.term, *term.forms]):
                        problems.append(
                            f"{at}: the English says {hit!r}, which "
                            f"{FOLDER}/{code}.csv:{term.line} says as "
                            f"{term.term!r}: the translation has neither "
                            "it nor a form of it")
                    for word in term.avoid:
                        if occurs(normal(word), said):
                            problems.append(
                                f"{at}: {word!r}, where {FOLDER}/{code}.csv:"
                                f"{term.line} says {term.term!r}")
                if name and section and entry is not title and \
                        _english_has(section, english) and (
                            normal(name) not in normal(text) or
                            normal(section) != normal(name) and
                            normal(section) in normal(text)):
                    problems.append(
                        f"{at}: the English names the section "
                        f"{section!r}; the translation does not name it "
                        f"as the page's heading does, {name!r}, alone")
                for mark in CJK_PUNCTUATION:
                    # Not the space before a table's next cell.
                    if re.search(rf"{re.escape(mark)} +(?![ |\n]|$)", text):
                        problems.append(f"{at}: a space after {mark}, where "
                                        "none is read")
                        break
    return problems


def translated_texts(entry):
    """An entry's translation, or each of its plural forms."""
    forms = getattr(entry, "msgstr_plural", None)
    return list(forms) if forms else [entry.msgstr]
