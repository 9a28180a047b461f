#!/usr/bin/env python3
"""Hold tests/check_lesson.py, the check of the teacher's lesson, to the
faults it is there to catch, on lessons of one step each: a result the page
does not show (a whole number's first digits alone, a decimal's digits cut
where the page's differ), a link that is not the section's own, a result
after the reader's own edit, a spacing stated past its power of two. A
lesson that the page bears out passes. The section's fields and starting
numbers are the tree's own.

Usage: tests/check_lesson_checker.py
"""

import json
import sys
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tests"))
import check_lesson  # noqa: E402

SQUARE = "`index.html#a=46341&b=46341`"
TENTH = "`index.html#d=0.1&c=0.2&hold=double`"
LOST = "`index.html#d=1e16&c=1`"

# A step of a lesson, and the start of the one fault it must give (None: it
# passes).
CASES = [
    (f"**Square.** {SQUARE}\n   - **Show** the true square, 2147488281; the"
     "\n     signed row reads −2147479015.", None),
    # The first digits of a whole number are another number.
    (f"**Square.** {SQUARE}\n   - **Show** the square, 21474882.",
     "21474882: the section shows no such result"),
    (f"**Square.** {SQUARE}\n   - **Show** the signed row, −214747901.",
     "−214747901: the section shows no such result"),
    # A decimal cut short (…) is the start of the page's digits; uncut, it
    # is all of them.
    (f"**Tenth.** {TENTH}\n   - **Show** d as held, 0.1000000000000000055….",
     None),
    (f"**Tenth.** {TENTH}\n   - **Show** d as held, 0.1000000000000000056….",
     "0.1000000000000000056…: the section shows no such result"),
    (f"**Tenth.** {TENTH}\n   - **Show** d as held, 0.1000000000000000055.",
     "0.1000000000000000055: the section shows no such result"),
    # The section writes its link in its own order.
    ("**Square.** `index.html#b=46341&a=46341`\n   - **Show** 2147488281.",
     "#b=46341&a=46341: the section writes these numbers as "
     "#a=46341&b=46341"),
    # A result after the reader's own edit is the section's for the edit.
    (f"**Lost.** {LOST}\n   - **Show:** type 3 for c; −d + (d + c) prints "
     "4.000000.", None),
    (f"**Lost.** {LOST}\n   - **Show:** type 3 for c; −d + (d + c) prints "
     "5.000000.", "5.000000: the section shows no such result"),
    (f"**Lost.** {LOST}\n   - **Show** it: from 2⁵³ to 2⁵⁵ double-precision "
     "numbers lie 2 apart.", "from 2^53 to 2^55 double numbers do not lie 2"),
    (f"**Lost.** {LOST}\n   - **Ask:** what will it print?",
     "a step shows nothing"),
]


class Lesson(unittest.TestCase):
    def setUp(self):
        self.fields = check_lesson.link_fields(ROOT)
        messages = json.loads((ROOT / "web" / "messages.json")
                              .read_text(encoding="utf-8"))
        self.starting = messages["starts"][0]["fields"]

    def faults(self, step):
        document = ("<!-- lesson: a test -->\n\n1. " + step +
                    "\n\n<!-- lesson: end -->\n")
        return check_lesson.lesson_faults(document, *self.fields,
                                          self.starting)

    def test_each_fault_and_only_it(self):
        for step, fault in CASES:
            with self.subTest(step=step):
                faults = self.faults(step)
                if fault is None:
                    self.assertEqual(faults, [])
                else:
                    self.assertEqual(len(faults), 1, faults)
                    self.assertIn(fault, faults[0])

    def test_a_document_without_a_lesson_fails(self):
        self.assertEqual(check_lesson.lesson_faults(
            "no lesson here", *self.fields, self.starting),
            ["docs/web.md has no lesson between its marks"])


if __name__ == "__main__":
    unittest.main()
