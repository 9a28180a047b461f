#!/usr/bin/env python3
"""Hold the glossary's check (tools/glossary.py, run by tools/po check) to
what docs/translating.md promises of it: tools/po check fails, naming the
file, the line and the glossary's row, on a copy of the tree where a
catalogue says a concept in another word than its glossary's, leaves out
the glossary's term where the English has the concept, names the section
"Try your own numbers" otherwise than the page's heading, or leaves a space
after a Chinese or Japanese punctuation mark; and its words are found as a
reader finds them, in each script.

Usage: tests/check_glossary.py --source DIR
"""

import argparse
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from check_translations import tree_copy  # noqa: E402  (beside this one)

# (word, text, found?): how a glossary's word is found in a translation.
OCCURS = [
    ("écart", "l'écart entre deux voisins", True),
    ("écart", "les écarts", False),  # another word: the plural has its row
    ("bit entier", "le bit entier", True),
    ("bit entier", "le bit entièrement", False),
    # A German compound, where the row says it may begin one.
    ("Gleitkomma*", "die Gleitkommaaddition", True),
    ("Gleitkomma", "die Gleitkommaaddition", False),
    # Arabic: a prefix before it, short vowels and shadda or none.
    ("فيض", "وفيض int32_t", True),
    ("فيض", "يُحدث فيضانًا", False),
    ("المتمّم الثنائي", "عتاد المتمم الثنائي", True),
    ("تساوٍ", "تساوي", False),
    # Katakana stands apart; Chinese characters are found anywhere.
    ("タイ", "（タイ）", True),
    ("タイ", "データイプ", False),
    ("平局", "是一个平局。", True),
]

# (catalogue/CODE.po, an entry's English starts so, its translation's text,
# what it becomes, what tools/po check must say): each a fault a translator
# could make.
PLANTS = [
    ("why/fr.po", "Between a power of two", "l'espacement entre deux voisins",
     "l'écart entre deux voisins", "'écart', where po/glossary/fr.csv:"),
    ("page/de.po", "a tie: to even", "genau in der Mitte: zur geraden",
     "zur geraden", "the English says 'tie', which po/glossary/de.csv:"),
    ("why/de.po", "The web page has a section", "„Eigene Zahlen ausprobieren“",
     "„Probiere deine eigenen Zahlen aus“",
     "does not name it as the page's heading does"),
    ("why/ja.po", "The web page has a section", "「自分の数で試す」",
     "「Try your own numbers」（自分の数で試す）",
     "does not name it as the page's heading does"),
    ("man/ja.po", "The output begins with", "改行で始まり、", "改行で始まり、 ",
     "a space after 、"),
    ("why/ar.po", "50000 squared as a signed", "فيضانًا", "فيضًا",
     "'فيضًا', where po/glossary/ar.csv:"),
    # The figure's neighbour in another word than its glossary's, and a
    # reason that says "fits" otherwise than the verdict beside it does.
    ("page/fr.po", "the lower neighbour", "le voisin inférieur",
     "le voisin du dessous", "'voisin du dessous', where po/glossary/fr.csv:"),
    ("page/zh_CN.po", "{type} × {type}: the product fits", "积放得下",
     "积没有超出范围", "the English says 'fits', which po/glossary/zh_CN.csv:"),
]


def check(tree):
    return subprocess.run([sys.executable, str(tree / "tools" / "po"),
                           "--root", str(tree), "check"],
                          capture_output=True, text=True)


def main():
    parser = argparse.ArgumentParser(
        usage=__doc__[__doc__.index("Usage:") + 7:])
    parser.add_argument("--source", type=Path, required=True)
    source = parser.parse_args().source.resolve()
    sys.path.insert(0, str(source / "tools"))
    import glossary
    import translations as t
    failures = []
    for word, text, found in OCCURS:
        if glossary.occurs(glossary.normal(word), glossary.normal(text)) \
                != found:
            failures.append(f"{word!r} in {text!r}: "
                            f"{'not ' if found else ''}found")
    done = check(source)
    if done.returncode != 0:
        failures.append(f"tools/po check fails on the committed files:\n"
                        f"{done.stderr}")
    with tempfile.TemporaryDirectory() as scratch:
        for number, (file, english, right, wrong, said) in enumerate(PLANTS):
            tree = tree_copy(source, Path(scratch) / str(number))
            path = tree / "po" / file
            catalogue = t.read_po(path)
            hit = [e for e in catalogue.entries if e.translated and
                   e.msgid.startswith(english) and right in e.msgstr]
            if len(hit) != 1:
                failures.append(f"po/{file}: no one translated entry of "
                                f"{english!r} to plant {wrong!r} in")
                continue
            hit[0].msgstr = hit[0].msgstr.replace(right, wrong, 1)
            path.write_text(t.format_po(catalogue), encoding="utf-8")
            done = check(tree)
            where = f"po/{file}:{hit[0].line}: "
            if done.returncode != 1 or not any(
                    line.startswith(f"po: {where}") and said in line
                    for line in done.stderr.split("\n")):
                failures.append(f"tools/po check let pass {wrong!r} in "
                                f"po/{file} (wanted {where}... {said}):\n"
                                f"{done.stderr}")
            else:
                print(f"  planted {wrong!r} in po/{file}: tools/po check "
                      "says so")
    for failure in failures:
        print(f"check_glossary: {failure}", file=sys.stderr)
    print(f"{len(OCCURS)} ways of finding a word, {len(PLANTS)} planted "
          f"faults: {'ok' if not failures else 'FAILED'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
