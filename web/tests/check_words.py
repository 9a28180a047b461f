#!/usr/bin/env python3
"""Fail on words that the page shows and its table of messages does not
hold: every sentence a reader of the page sees is an entry of
web/messages.json, under its key, so that the page can be read in another
language by translating that one table (docs/web.md). Also fail on a key
that the page names and the table lacks, and on an entry that nothing
names (an entry format.NAME is named by the row of that name of the table
of formats, kFormats in web/numbers/binary.hpp, through the arithmetic's
answer: the name in lower case, a hyphen for each space).

And fail where a fact that has its one place is written again: a sentence
of the table (a piece of one of 12 characters or more, with two words in
it, or a text of 14 or more that is part of one) in a test of the page
(web/tests/), which must say it through words.js
so that a changed sentence changes what the test expects; a format of the
table of formats named in a script of web/, or, for one that the device
has no type for, in a message other than its own format.NAME; and a
number's minus sign (U+2212 before a digit or a value put in), a
superscript digit or x10 written by a script of web/ other than digits.js,
which writes numbers for the section.

Read in web/: every script (the text of each string and template literal),
the page's templates, index.html.in and why.html.in (their text, and the
attributes a reader is told: aria-label, alt, title, placeholder), the
style sheet's generated content, and the strings of make-page and of its
modules (web/*.py). A text reads
as words where, once markup, attributes, media queries, URLs and file names
are taken out, two words of letters stand apart by spaces (a sentence, a
label), one capitalised word stands alone (a heading), or a number is
followed by a word ("0 units").

What it lets pass, and why:
- comments, and 'use strict';
- the message of a thrown error, and one handed to an error's super(): for a
  programmer, in node or the console (where the page shows why it cannot
  run, it says so in its own words: terminal.js, numbers-page.js);
- what console.*() writes, a CSS selector given to querySelector(All),
  closest() or matches(), and a media query given to matchMedia();
- the names of keyboard keys as event.key gives them (Enter, Control, Tab);
- make-page's docstrings, its --help, and the messages it raises or exits
  with: for whoever builds the page;
- the program's name, arithdemo, and file names, which no language changes;
- the program's output and the page's module's answers, which are data in
  WebAssembly, not text of web/.
A single lowercase word in a script is let pass too: without a parser it
cannot be told from the identifiers, event names and ids around it. Those
the page shows (yes, no) are the table's, and the browser cases hold them.

Usage: web/tests/check_words.py [--web DIR]
"""

import argparse
import ast
import json
import re
import sys
from html.parser import HTMLParser
from pathlib import Path

KEY = r"[a-z]+(?:\.[a-z0-9-]+)+"
FILE_NAME = r"[\w./-]+\.(?:js|cpp|md|svg|png|html|json|wasm|css|in)\b"
TOLD = {"aria-label", "alt", "title", "placeholder", "aria-description",
        "aria-roledescription"}
KEYS_PRESSED = {"Enter", "Control", "Tab"}
# Calls whose arguments a reader never sees: as a name, or as a method of
# an object of this name.
QUIET_CALLS = {"querySelector", "querySelectorAll", "closest", "matches",
               "matchMedia", "super"}
QUIET_OBJECTS = {"console", "classList"}
# Statements whose literals a reader never sees: an error thrown, a class
# name set.
QUIET_STATEMENTS = [["throw"], ["className", "="]]


def reads_as_words(text):
    """Whether a text, as a reader would meet it, holds words."""
    text = re.sub(r"\b[a-z]+://\S+", " ", text)
    text = re.sub(r"/\*.*?\*/|//.*$", " ", text, flags=re.M | re.S)
    text = re.sub(r"'?use strict'?", " ", text)
    text = re.sub(r"<[^<>]*>?|^[^<>]*>", " ", text)  # tags, and pieces of one
    text = re.sub(r'[\w:-]+="[^"]*"', " ", text)  # attributes
    text = re.sub(r"\([\w-]+:[^)]*\)", " ", text)  # media features
    text = re.sub(FILE_NAME, " ", text)
    text = re.sub(r"\barithdemo\b", " ", text)
    if re.fullmatch(r"\s*(" + "|".join(KEYS_PRESSED) + r")\s*", text):
        return False
    return bool(re.search(r"[A-Za-z]+[,;:.]?\s+\(?[A-Za-z]+", text) or
                re.fullmatch(r"\s*[A-Z][a-z]+[.:!?]?\s*", text) or
                re.search(r"\d\s+[A-Za-z]{2,}", text))


def js_texts(code):
    """Each string literal and template text of JavaScript source, with its
    line, and whether it stands where no reader sees it."""
    out = []
    stack = []  # for each open bracket: whether what it holds is quiet
    statement = None  # the depth of a quiet statement being read
    seen = ["", "", ""]  # the tokens so far: names, keywords, punctuators
    i = 0
    line = 1

    def quiet():
        return (statement is not None) or any(stack)

    def literal(text, at):
        # An object's key (after { or , and before :) names, and is not read.
        after = code[i:].lstrip()
        key = seen[-1] in ("{", ",") and after.startswith(":")
        out.append((text, at, quiet() or key))

    while i < len(code):
        c = code[i]
        if c == "\n":
            line += 1
            i += 1
        elif c.isspace():
            i += 1
        elif code.startswith("//", i):
            i = code.find("\n", i) if "\n" in code[i:] else len(code)
        elif code.startswith("/*", i):
            end = code.index("*/", i) + 2
            line += code.count("\n", i, end)
            i = end
        elif c in "'\"":
            j = i + 1
            while code[j] != c:
                j += 2 if code[j] == "\\" else 1
            text = code[i + 1:j]
            i = j + 1
            literal(text, line)
            seen.append("literal")
        elif c == "`":
            # A template's text, with {} where a value goes in; the code in
            # each ${...} is read as code.
            j = i + 1
            pieces = []
            start = j
            while code[j] != "`":
                if code[j] == "\\":
                    j += 2
                elif code.startswith("${", j):
                    pieces.append(code[start:j])
                    depth = 1
                    k = j + 2
                    while depth:
                        if code[k] in "'\"`":
                            # a literal inside a value: read on, as a whole
                            quote = code[k]
                            k += 1
                            while code[k] != quote:
                                k += 2 if code[k] == "\\" else 1
                        elif code[k] == "{":
                            depth += 1
                        elif code[k] == "}":
                            depth -= 1
                        k += 1
                    inner = code[j + 2:k - 1]
                    for text, at, was_quiet in js_texts(inner):
                        out.append((text, line + at - 1, was_quiet or quiet()))
                    start = j = k
                else:
                    j += 1
            pieces.append(code[start:j])
            at = line
            line += code.count("\n", i, j)
            i = j + 1
            literal("{}".join(pieces), at)
            seen.append("literal")
        elif c == "/" and (seen[-1] in ("", "return", "typeof", "case") or
                           (len(seen[-1]) == 1 and
                            seen[-1] in "(,=:[!&|?{};+-*%<>~^")):
            j = i + 1
            in_class = False
            while code[j] != "/" or in_class:
                if code[j] == "\\":
                    j += 1
                elif code[j] == "[":
                    in_class = True
                elif code[j] == "]":
                    in_class = False
                j += 1
            i = j + 1
            while i < len(code) and code[i].isalpha():
                i += 1
            seen.append("literal")
        elif c.isalnum() or c in "_$":
            j = i
            while j < len(code) and (code[j].isalnum() or code[j] in "_$"):
                j += 1
            seen.append(code[i:j])
            i = j
        else:
            if c in "([{":
                stack.append(bool(stack and stack[-1]) or (c == "(" and (
                    seen[-1] in QUIET_CALLS or
                    (seen[-2] == "." and seen[-3] in QUIET_OBJECTS))))
            elif c in ")]}":
                if stack:
                    stack.pop()
                if statement is not None and len(stack) < statement:
                    statement = None
            elif c == ";" and statement == len(stack):
                statement = None
            seen.append(c)
            i += 1
        if statement is None and any(seen[-len(s):] == s
                                     for s in QUIET_STATEMENTS):
            statement = len(stack)
    return out


def js_faults(path):
    faults = []
    for text, line, was_quiet in js_texts(path.read_text(encoding="utf-8")):
        if not was_quiet and not re.fullmatch(KEY, text) and \
                reads_as_words(text):
            faults.append(f"{path.name}:{line}: {text!r}")
    return faults


class Template(HTMLParser):
    """The text and the told attributes of an HTML template."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.texts = []
        self.raw = 0

    def handle_starttag(self, tag, attrs):
        if tag in ("script", "style"):
            self.raw += 1
        for name, value in attrs:
            if name in TOLD and value:
                self.texts.append((value, self.getpos()[0]))

    def handle_endtag(self, tag):
        if tag in ("script", "style"):
            self.raw -= 1

    def handle_data(self, data):
        if not self.raw:
            self.texts.append((data, self.getpos()[0]))


def template_faults(path):
    parser = Template()
    parser.feed(path.read_text(encoding="utf-8"))
    faults = []
    for text, line in parser.texts:
        rest = re.sub(r"\{\{" + KEY + r"\}\}|@[A-Z_]+@", " ", text)
        rest = re.sub(FILE_NAME + r"|\barithdemo\b", " ", rest)
        if re.search(r"[A-Za-z]{2,}", rest):
            faults.append(f"{path.name}:{line}: {' '.join(text.split())!r}")
    return faults


def css_faults(path):
    faults = []
    css = re.sub(r"/\*.*?\*/", "", path.read_text(encoding="utf-8"),
                 flags=re.S)
    for match in re.finditer(r"content:\s*([^;}]*)", css):
        for text in re.findall(r'"([^"]*)"', match.group(1)):
            if re.search(r"[A-Za-z]{2,}", text):
                faults.append(f"{path.name}: content {text!r}")
    return faults


def python_faults(path):
    """The strings of make-page, or of a module of it, but for its
    docstrings and what it says to whoever builds the page."""
    tree = ast.parse(path.read_text(encoding="utf-8"))
    quiet = set()
    for node in ast.walk(tree):
        if isinstance(node, (ast.Module, ast.FunctionDef, ast.ClassDef)):
            body = node.body
            if body and isinstance(body[0], ast.Expr) and \
                    isinstance(body[0].value, ast.Constant):
                quiet.add(id(body[0].value))
        told = isinstance(node, ast.Raise) or (
            isinstance(node, ast.Call) and
            getattr(node.func, "attr", getattr(node.func, "id", "")) in
            ("exit", "error", "print", "add_argument", "ArgumentParser"))
        if told:
            quiet.update(id(inner) for inner in ast.walk(node))
    faults = []
    for node in ast.walk(tree):
        if isinstance(node, ast.Constant) and isinstance(node.value, str) and \
                id(node) not in quiet and reads_as_words(node.value):
            faults.append(f"{path.name}:{node.lineno}: {node.value!r}")
    return faults


def key_faults(web, keys, formats):
    """Keys named that the table lacks, and entries that nothing names."""
    parts = {key.split(".")[0] for key in keys}
    named = {format_key(name) for name in formats} & keys
    for path in sorted(web.glob("*.js")):
        for text, _, _ in js_texts(path.read_text(encoding="utf-8")):
            if re.fullmatch(KEY, text) and text.split(".")[0] in parts and \
                    not re.fullmatch(FILE_NAME, text):
                named.add(text)
    for path in sorted(web.glob("*.html.in")):
        named.update(re.findall(r"\{\{(" + KEY + r")\}\}",
                                path.read_text(encoding="utf-8")))
    return ([f"named, and not in messages.json: {key}"
             for key in sorted(named - keys)] +
            [f"in messages.json, and named nowhere: {key}"
             for key in sorted(keys - named)])


TESTS = ("tests/*.js", "tests/host/*.js")
FORMAT_PART = "format."
FORMAT_ROW = re.compile(r'\{"([^"]+)",\s*\d+,\s*\d+,\s*Device::(\w+)')
NUMBER_TEXT = "digits.js"
# Scripts that read a power as digits.js writes it, and write none:
# sentences.js, for the plural form of a count shown as d.ddd…×10ᵉ.
POWER_READERS = ("sentences.js",)
# A number's minus sign (before a digit, a value put in, or at the end of a
# literal, for one to come), a superscript digit or minus, or x10.
MINUS = r"(?:\u2212|\\u2212)(?=[0-9]|\{\}|$)"
POWER = (r"[\u2070\u00b9\u00b2\u00b3\u2074-\u207b]|\\u(?:2070|00b9|00b2|00b3|"
         r"207[4-9ab])|(?:\u00d7|\\u00d7)10")


def table_formats(web):
    """The table of formats' rows: each name, and whether the device has a
    type for it."""
    text = (web / "numbers" / "binary.hpp").read_text(encoding="utf-8")
    table = re.search(r"kFormats\[\] = \{(.*?)\n\};", text, re.S)
    rows = FORMAT_ROW.findall(table.group(1)) if table else []
    if not rows:
        raise SystemExit("web/numbers/binary.hpp has no kFormats rows that "
                         "this check reads")
    return {name: device != "none" for name, device in rows}


def format_key(name):
    return FORMAT_PART + name.lower().replace(" ", "-")


def unescaped(text):
    """A JavaScript literal's text as the engine reads it."""
    def one(match):
        code = match.group(1) or match.group(2)
        if code:
            return chr(int(code, 16))
        return {"n": "\n", "t": "\t"}.get(match.group(3), match.group(3))
    return re.sub(r"\\(?:u\{([0-9a-fA-F]+)\}|u([0-9a-fA-F]{4})|(.))", one,
                  text)


def sentence_pieces(table):
    """Each piece of the table's sentences that a test could copy, and the
    entry it is of: the text between the values put in, markup and line
    breaks, of 12 characters or more, with two words of letters in it."""
    texts = []
    for key, entry in table["messages"].items():
        if not key.startswith(FORMAT_PART):
            texts += [(key, entry[form]) for form in ("text", "one")
                      if form in entry]
    for start in table["starts"]:
        texts += [(f"start.{start['id']}.{field}", start[field])
                  for field in ("label", "notice", "question")
                  if start.get(field)]
    pieces = {}
    for key, text in texts:
        for piece in re.split(r"\{\w+\}|\*\*|`|\n", text):
            piece = piece.strip(" .,:;()")
            if len(piece) >= 12 and \
                    len(re.findall(r"[^\W\d_]{2,}", piece)) >= 2:
                pieces.setdefault(piece, key)
    return pieces


def copy_faults(web, table):
    """A sentence of the table, or a piece of one, in a test of the page; or
    a text of a test that is a part of one (of 14 characters or more: a
    shorter phrase is as likely the test's own words)."""
    pieces = sentence_pieces(table)
    faults = []
    for pattern in TESTS:
        for path in sorted(web.glob(pattern)):
            code = path.read_text(encoding="utf-8")
            for text, line, _ in js_texts(code):
                text = unescaped(text)
                part = re.sub(FILE_NAME, " ", text).strip(" .,:;()")
                part = part if len(part) >= 14 and \
                    len(re.findall(r"[^\W\d_]{2,}", part)) >= 2 else None
                for piece, key in pieces.items():
                    if piece in text or (part and part in piece):
                        faults.append(
                            f"{path.relative_to(web)}:{line}: a copy of "
                            f"{key}: {piece!r} (say it through words.js)")
                        break
    return faults


def format_faults(web, table, formats):
    """A format of the table of formats named outside it."""
    faults = []
    names = {name: re.compile(rf"(?<![\w-]){re.escape(name)}(?![\w-])")
             for name in formats}
    for path in sorted(web.glob("*.js")):
        for text, line, _ in js_texts(path.read_text(encoding="utf-8")):
            text = re.sub(FILE_NAME, " ", unescaped(text))
            faults += [f"{path.name}:{line}: names the format {name!r}, which "
                       "is the table of formats' (read it from the "
                       "arithmetic's answer)"
                       for name, found in names.items() if found.search(text)]
    for key, entry in table["messages"].items():
        said = " ".join(entry.get(form, "")
                        for form in ("text", "one", "note"))
        faults += [f"messages.json: {key} names the format {name!r}, which "
                   "is a row of the table of formats alone (the answer gives "
                   "its name)"
                   for name, found in names.items()
                   if not formats[name] and key != format_key(name)
                   and found.search(said)]
    return faults


def number_faults(web):
    """A number's minus sign or power written by a script but digits.js."""
    faults = []
    for path in sorted(web.glob("*.js")):
        if path.name == NUMBER_TEXT:
            continue
        for text, line, _ in js_texts(path.read_text(encoding="utf-8")):
            if re.search(MINUS, text) or (path.name not in POWER_READERS
                                          and re.search(POWER, text)):
                faults.append(f"{path.name}:{line}: {text!r} writes a "
                              f"number's sign or power, which is "
                              f"{NUMBER_TEXT}'s")
    return faults


def main():
    parser = argparse.ArgumentParser(
        description=__doc__.split("\n\n", maxsplit=1)[0])
    parser.add_argument("--web", type=Path,
                        default=Path(__file__).resolve().parent.parent,
                        help="the page's sources (default: this web/)")
    web = parser.parse_args().web
    table = json.loads((web / "messages.json").read_text(encoding="utf-8"))
    faults = []
    for path in sorted(web.glob("*.js")):
        faults += js_faults(path)
    for path in sorted(web.glob("*.html.in")):
        faults += template_faults(path)
    faults += css_faults(web / "style.css")
    for path in [web / "make-page", *sorted(web.glob("*.py"))]:
        faults += python_faults(path)
    formats = table_formats(web)
    faults += key_faults(web, set(table["messages"]), formats)
    copies = (copy_faults(web, table) + format_faults(web, table, formats) +
              number_faults(web))
    if faults:
        print("Words of the page that web/messages.json does not hold (add "
              "each to it, and name it by its key):", file=sys.stderr)
        print("\n".join(f"  {fault}" for fault in faults), file=sys.stderr)
    if copies:
        print("Facts written again outside their one place:",
              file=sys.stderr)
        print("\n".join(f"  {fault}" for fault in copies), file=sys.stderr)
    if faults or copies:
        sys.exit(1)
    print(f"every word of the page is one of the {len(table['messages'])} "
          "entries of web/messages.json, and each is named; no test copies "
          "one, no script names a format, and only digits.js writes a "
          "number's sign or power")


if __name__ == "__main__":
    main()
