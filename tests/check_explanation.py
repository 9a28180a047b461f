#!/usr/bin/env python3
"""Hold web/explanation.py, the renderer of the page's explanation, to what
a reader of the page must see: docs/why.md's markup as HTML and nothing
else (any other markup fails the build, rather than show as stray marks),
its tables readable as cards on a phone, its figure with the drawings that
lie beside it, the blocks a translation lacks marked English, and, on a
right-to-left page, each formula set apart to read left to right, and
nothing else set apart.

Small fixtures of markdown, and a folder of drawings made for the test; the
renderer of the whole docs/why.md is held by the build of the page itself
and by tests/check_translations.py.

Usage: tests/check_explanation.py
"""

import sys
import tempfile
import unittest
from pathlib import Path
from unittest import mock

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "web"))
import explanation  # noqa: E402  (web/ is no package)

LRI, PDI = "\u2066", "\u2069"

EXPLANATION = """# Why **these** results

The first line of a paragraph
and its second, `src/arithdemo.cpp` & more.

## A part

| value | as held |
| --- | ---: |
| d | `9999999827968` |

![The grid of doubles](grid.svg)
"""


class Markup(unittest.TestCase):
    def test_bold_and_code_rendered_and_the_rest_escaped(self):
        self.assertEqual(explanation.markup("a **b** `c<d` & e"),
                         "a <strong>b</strong> <code>c&lt;d</code> &amp; e")

    def test_other_markup_fails(self):
        # A link, an emphasis or a stray mark would show as marks on the page.
        for text in ("see [the page](web.md)", "an *emphasis*",
                     "a stray ` mark", "**bold** and **unclosed"):
            with self.subTest(text=text), self.assertRaises(ValueError):
                explanation.markup(text)


class Section(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        self.docs = Path(scratch.name)
        # No narrow dark drawing; the French page has its own narrow one.
        for name in ("grid.svg", "grid-narrow.svg", "grid-dark.svg",
                     "grid-narrow.fr.svg"):
            (self.docs / name).write_text("<svg/>", encoding="utf-8")
        patch = mock.patch.object(explanation, "DOCS", self.docs)
        patch.start()
        self.addCleanup(patch.stop)

    def render(self, markdown=EXPLANATION, **options):
        figures = []
        out = explanation.section_html(markdown, figures, "(width < 40em)",
                                       **options)
        return out.split("\n"), figures

    def test_each_block_as_the_page_shows_it(self):
        lines, _ = self.render()
        self.assertEqual(
            lines[0], '<h2 id="why">Why <strong>these</strong> results</h2>')
        # A paragraph's lines are one paragraph; the program's name points
        # at the program the page shows.
        self.assertEqual(lines[1], '<p>The first line of a paragraph and its '
                         'second, <a href="#source"><code>src/arithdemo.cpp'
                         '</code></a> &amp; more.</p>')
        # The page's own heading is an h2: its parts' are h3s.
        self.assertEqual(lines[2], "<h3>A part</h3>")

    def test_a_table_reads_as_cards_on_a_phone(self):
        lines, _ = self.render()
        table = "\n".join(lines[3:lines.index("</tbody></table>") + 1])
        self.assertIn('<th role="columnheader">value</th>\n'
                      '<th role="columnheader">as held</th>', table)
        # Each cell is led by its column's heading, which a screen reader,
        # reading the table's own, skips.
        self.assertIn('<tr role="row"><td role="cell"><span class="heading" '
                      'aria-hidden="true">value</span> d</td><td role="cell">'
                      '<span class="heading" aria-hidden="true">as held'
                      '</span> <code>9999999827968</code></td></tr>', table)

    def test_a_figure_with_the_drawings_beside_it(self):
        lines, figures = self.render()
        self.assertEqual(
            lines[-1], '<p><picture><source media="(width < 40em)" '
            'srcset="grid-narrow.svg"><source media="(prefers-color-scheme: '
            'dark)" srcset="grid-dark.svg"><img src="grid.svg" '
            'alt="The grid of doubles"></picture></p>')
        self.assertEqual(figures, [("grid-narrow.svg", "grid-narrow.svg"),
                                   ("grid-dark.svg", "grid-dark.svg"),
                                   ("grid.svg", "grid.svg")])
        # In French, its own drawing where docs/ has one, else the English.
        lines, figures = self.render(lang="fr")
        self.assertIn('srcset="grid-narrow.fr.svg"', lines[-1])
        self.assertIn('<img src="grid.svg"', lines[-1])
        self.assertIn(("grid-narrow.fr.svg", "grid-narrow.fr.svg"), figures)

    def test_blocks_a_translation_lacks_are_marked_english(self):
        # The title is block 0, then the paragraph, the part, the table.
        lines, _ = self.render(english={0, 3}, mark=' lang="en" dir="ltr"')
        self.assertTrue(
            lines[0].startswith('<h2 id="why" lang="en" dir="ltr">'))
        self.assertTrue(lines[1].startswith("<p>"))
        self.assertEqual(lines[3], '<table role="table" lang="en" dir="ltr">')

    def test_what_it_does_not_render_fails(self):
        for block in ("- a list", "```\ncode\n```", "> a quotation",
                      "### a deeper heading",
                      # no rule line; a column without a heading
                      "| a | b |\n| c | d |", "| | b |\n| --- | --- |"):
            with self.subTest(block=block), self.assertRaises(ValueError):
                self.render(f"# Why\n\n{block}\n")
        with self.assertRaises(ValueError):
            self.render("Why, with no heading\n\nA paragraph.\n")


class RightToLeft(unittest.TestCase):
    CASES = [
        # A formula reads left to right as one piece, signs, powers and all.
        ("2³¹ − 1 = 2147483647 fits",
         f"{LRI}2³¹ − 1 = 2147483647{PDI} fits"),
        ("2^−3 and 1e+16", f"{LRI}2^−3{PDI} and {LRI}1e+16{PDI}"),
        ("−1794967296.", f"{LRI}−1794967296{PDI}."),
        # The sentence's brackets and point stay the sentence's.
        ("(d + c as a sum)", f"({LRI}d + c{PDI} as a sum)"),
        ("(−d + d) + c = 3.140000.",
         f"{LRI}(−d + d) + c = 3.140000{PDI}."),
        # The conjunction و may stand just before a number.
        ("و2³¹", f"و{LRI}2³¹{PDI}"),
        # A bare number and a lone letter keep their order unaided; a name
        # is no formula.
        ("the bare 2147483647 and the letter d", None),
        ("int8_t, x86 and binary64", None),
    ]

    def test_each_formula_and_nothing_else_set_apart(self):
        for text, expected in self.CASES:
            with self.subTest(text=text):
                self.assertEqual(explanation.isolate(text), expected or text)

    def test_html_set_apart_outside_its_tags_and_code(self):
        self.assertEqual(
            explanation.isolate_numbers('<p class="x-1">−d + c and '
                                        '<code>-1 + 2</code> &lt; 2³¹</p>'),
            f'<p class="x-1">{LRI}−d + c{PDI} and <code>-1 + 2</code> &lt; '
            f"{LRI}2³¹{PDI}</p>")

    def test_the_grammar_reads_alike_in_javascript(self):
        # web/sentences.js is given the same patterns: ASCII, with \\u
        # escapes, which both languages read as the same characters.
        for name, pattern in explanation.ISOLATE.items():
            with self.subTest(name=name):
                self.assertTrue(pattern.isascii(), pattern)


if __name__ == "__main__":
    unittest.main()
