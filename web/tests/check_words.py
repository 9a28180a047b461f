#!/usr/bin/env python3
"""Fail on words that the page shows and its table of messages does not
hold: every sentence a reader of the page sees is an entry of
web/messages.json, under its key, so that the page can be read in another
language by translating that one table (docs/web.md). Also fail on a key
that the page names and the table lacks, and on an entry that nothing
names.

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


def key_faults(web, keys):
    """Keys named that the table lacks, and entries that nothing names."""
    parts = {key.split(".")[0] for key in keys}
    named = set()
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
    faults += key_faults(web, set(table["messages"]))
    if faults:
        print("Words of the page that web/messages.json does not hold (add "
              "each to it, and name it by its key):", file=sys.stderr)
        print("\n".join(f"  {fault}" for fault in faults), file=sys.stderr)
        sys.exit(1)
    print(f"every word of the page is one of the {len(table['messages'])} "
          "entries of web/messages.json, and each is named")


if __name__ == "__main__":
    main()
