"""The explanation, docs/why.md, as the HTML that web/make-page writes into
the page in each language (a translation's blocks put together by
tools/translations.py) and into why.html alone, so that the two cannot
differ; and, for a right-to-left page, the one grammar of a formula
(ISOLATE), which sets each formula of a text apart to read left to right.

Only what docs/why.md uses is understood (its heading, its parts' '## '
headings, paragraphs, **bold**, `code`, tables and one figure); anything
else fails the build rather than show up as stray marks on the page. A
figure is its drawing in docs/, with the drawings for a narrow screen, the
dark scheme and the page's language that lie beside it.

Its tests: tests/check_explanation.py.
"""

import html
import re
from pathlib import Path

DOCS = Path(__file__).resolve().parent.parent / "docs"

# When the page shows each of a figure's other drawings beside it in docs/;
# the first that matches wins. The narrow one fits a phone's width.
DARK = "(prefers-color-scheme: dark)"


def markup(text):
    """A text's **bold** and `code` as HTML; any other markup fails."""
    text = html.escape(text, quote=False)
    text = re.sub(r"`([^`]+)`", r"<code>\1</code>", text)
    text = re.sub(r"\*\*(.+?)\*\*", r"<strong>\1</strong>", text)
    rest = re.sub(r"<code>.*?</code>|</?strong>", "", text)
    if re.search(r"[*`]|\[.*\]\(", rest):
        raise ValueError(f"markup that the page does not render: {text}")
    return text


def inline(text):
    """A text of the explanation, as HTML."""
    # The page holds the source: point at it.
    return markup(text).replace(
        "<code>src/arithdemo.cpp</code>",
        '<a href="#source"><code>src/arithdemo.cpp</code></a>')


def cells(row):
    return [cell.strip() for cell in row.strip().strip("|").split("|")]


def table(lines):
    """On a narrow screen the rows stand as cards, each cell led by its
    column's heading (hidden from screen readers, which have the table's
    own); the roles keep the table a table when CSS lays it out so."""
    head, rule, *body = lines
    if not re.fullmatch(r"[|\s:-]+", rule):
        raise ValueError(f"a table without its rule line: {lines[0]}")
    heads = [inline(cell) for cell in cells(head)]
    if not all(heads):
        raise ValueError(f"a table with a column that has no heading: {head}")
    out = ['<table role="table">', '<thead role="rowgroup"><tr role="row">']
    out += [f'<th role="columnheader">{h}</th>' for h in heads]
    out.append('</tr></thead><tbody role="rowgroup">')
    for row in body:
        out.append('<tr role="row">' + "".join(
            f'<td role="cell"><span class="heading" aria-hidden="true">{h}'
            f'</span> {inline(c)}</td>' for h, c in zip(heads, cells(row)))
            + "</tr>")
    out.append("</tbody></table>")
    return "\n".join(out)


def picture(alt, path, figures, narrow, tag=None):
    """The figure, with the drawings for a narrow screen and the dark
    scheme that lie beside it, each chosen by the browser; for a page in
    the language of `tag`, each drawing in that language where docs/ has
    it (NAME.TAG.svg, tools/grid-figure), else the English one."""
    source = Path(path)
    out = ["<picture>"]
    variants = [("-narrow-dark", f"{narrow} and {DARK}"), ("-narrow", narrow),
                ("-dark", DARK), ("", None)]
    for suffix, media in variants:
        variant = source.with_name(f"{source.stem}{suffix}{source.suffix}")
        own = variant.with_name(f"{variant.stem}.{tag}{variant.suffix}")
        if tag and (DOCS / own).exists():
            variant = own
        elif not (DOCS / variant).exists():
            continue
        figures.append((str(variant), variant.name))
        if media:
            out.append(f'<source media="{media}" '
                       f'srcset="{html.escape(variant.name)}">')
        else:
            out.append(f'<img src="{html.escape(variant.name)}" '
                       f'alt="{html.escape(alt)}">')
    out.append("</picture>")
    return "".join(out)


def section_html(markdown, figures, narrow, english=(), mark=' lang="en"',
                 lang=None):
    """The explanation as HTML, its heading as the section's; the figures it
    shows are added to `figures` (path in docs/, name on the page), each
    with its narrow drawing for a screen that `narrow` matches, and drawn in
    the language of the tag `lang` where docs/ has its drawings. `english`,
    for a page in another language, holds the index of each block (the
    title is 0) shown in English for want of a translation: it is marked
    English (`mark`), so that a screen reader reads it as English, and a
    right-to-left page sets it left to right."""
    title, _, body = markdown.partition("\n")
    if not title.startswith("# "):
        raise ValueError("docs/why.md does not open with its '# ' heading")
    blocks = [b.strip() for b in re.split(r"\n\s*\n", body) if b.strip()]

    def tag(name, index, attributes=""):
        return f"<{name}{attributes}{mark if index in english else ''}>"
    out = [tag("h2", 0, ' id="why"') + f"{inline(title[2:])}</h2>"]
    for index, block in enumerate(blocks, 1):
        lines = block.splitlines()
        figure = re.fullmatch(r"!\[([^]]*)\]\(([^)\s]+)\)", block)
        part = re.fullmatch(r"## ([^\n#]+)", block)
        if part:
            # The section's own heading is an h2, so its parts' are h3s.
            out.append(f"{tag('h3', index)}{inline(part.group(1))}</h3>")
        elif figure:
            out.append(f"{tag('p', index)}"
                       f"{picture(*figure.groups(), figures, narrow, lang)}</p>")
        elif lines[0].startswith("|"):
            out.append(table(lines).replace(
                '<table role="table">', tag("table", index, ' role="table"'),
                1))
        elif lines[0].startswith(("#", "-", "```", ">")):
            raise ValueError(f"a block that the page does not render: "
                             f"{lines[0]}")
        else:
            out.append(f"{tag('p', index)}"
                       f"{inline(' '.join(x.strip() for x in lines))}</p>")
    return "\n".join(out)


# Right to left: a formula that a right-to-left paragraph would break apart
# or reorder (a sign, an exponent, a grouping, a binary number's groups of
# four, whose spaces would read right to left) is set apart to read left to
# right, as the program and the formulas of every language's school books
# write them. A formula is a term, or terms with operators between them; a
# term is a number, a single letter that names a value (d, c, a, b, k), a
# value that a script shows as an element of its own (\0N\0 until then), or
# a part already set apart (by an isolate, or in a drawing an embedding:
# web/sentences.js), with signs and opening brackets before it and
# closing ones after it. Neither a bare number (a run of digits and points,
# which the bidirectional algorithm keeps whole) nor a lone letter is set
# apart. A number ends with a digit, or the … of digits left out: the
# sentence's own point or comma stays the sentence's. Not a part of a name
# (int8_t, x86, binary64) nor of a longer number; an Arabic letter may stand
# just before one, as the conjunction و does.
#
# Written once, here, as a pattern that Python and JavaScript read alike
# (ASCII, \u escapes, a one-character lookbehind): the page's sentences.js
# is given it with the section's words (numbers-data.TAG.js), and a drawing
# in node by web/make-page --words.
_SUPER = r"\u2070\u00b9\u00b2\u00b3\u2074-\u2079"
_DIGIT = rf"[0-9{_SUPER}]"
_NUMBER = (rf"{_DIGIT}(?:[0-9.,{_SUPER}\u207b]*{_DIGIT})?(?:\u2026|e[+-]?[0-9]+)?"
           rf"(?: {_DIGIT}+)*")
_LETTER = r"(?<![A-Za-z0-9_])[A-Za-z](?![A-Za-z0-9_])"
_SET_APART = r"\u2066[^\u2066-\u2069]*\u2069|\u202a[^\u202a-\u202e]*\u202c"
_ATOM = rf"(?:{_NUMBER}|{_LETTER}|\x00[0-9]+\x00|{_SET_APART})"
_TERM = rf"[(\u2212+-]*{_ATOM}\)*"
# Between terms, an operator, with spaces or a line break around it: a
# drawing's sentence may break its line there ("exact d + c\n= d + 3.14").
_OPERATOR = (r"[ \u00a0\n]*[\u2212+\u00d7\u00f7=\u2260<>\u2264\u2265\u2248/*^\u00b7-]"
             r"[ \u00a0\n]*")
ISOLATE = {
    "formula": (rf"(?<![0-9A-Za-z_.{_SUPER}\u207b]){_TERM}(?:{_OPERATOR}{_TERM})*"
                rf"(?![0-9A-Za-z_{_SUPER}])"),
    "bare": rf"[0-9.,]+|[A-Za-z]|\x00[0-9]+\x00|{_SET_APART}",
}
FORMULA = re.compile(ISOLATE["formula"])
BARE = re.compile(ISOLATE["bare"])


def trimmed(text, start, end):
    """The part of a formula found that is the formula: a bracket it does
    not close at its start, or one it does not open at its end, is the
    sentence's ("(0.1 as a double)")."""
    def count(c):
        return text[start:end].count(c)
    while text[start:start + 1] == "(" and count("(") > count(")"):
        start += 1
    while text[end - 1:end] == ")" and count(")") > count("("):
        end -= 1
    return start, end


def isolate(text):
    """A plain text with each formula set apart as left to right."""
    out, at = [], 0
    for match in FORMULA.finditer(text):
        start, end = trimmed(text, *match.span())
        if end > start and not BARE.fullmatch(text[start:end]):
            # Unicode's left-to-right isolate, which a span with dir="ltr"
            # would be too, in 6 bytes rather than 23.
            out += [text[at:start], "\u2066", text[start:end], "\u2069"]
            at = end
    return "".join(out) + text[at:]


def isolate_numbers(fragment):
    """HTML with each formula of its text, outside its tags and code, set
    apart as left to right, for a right-to-left page."""
    out, depth = [], 0
    for piece in re.split(r"(<[^>]+>)", fragment):
        if piece.startswith("<"):
            if re.match(r"<code\b", piece):
                depth += 1
            elif piece.startswith("</code"):
                depth -= 1
            out.append(piece)
        elif depth:
            out.append(piece)
        else:
            out.append(html.escape(isolate(html.unescape(piece)), quote=False))
    return "".join(out)
