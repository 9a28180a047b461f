#!/usr/bin/env python3
"""Hold what the page's arithmetic says of C++'s integer multiplication to
the compiler: for every integer case of the oracle's table, each width's
product is computed as plain C++ under UndefinedBehaviorSanitizer
(tests/numbers_ubsan.cpp), and the native build's answer
(tests/numbers_cli.cpp) must say "undefined" exactly where UBSan reports a
signed integer overflow, "promoted" where the product's type is not the
width's, and, where it is defined, "narrowed" and the product as C++ has
them.

Usage: tests/numbers_ubsan.py --cli PROGRAM --ubsan PROGRAM
  --cli    the native build of the arithmetic
  --ubsan  tests/numbers_ubsan.cpp, built with -fsanitize=undefined
"""

import argparse
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from numbers_oracle import CASES  # noqa: E402

REPORT = "runtime error: signed integer overflow"


def compiled(ubsan, rows):
    """What C++ does with each row: (undefined, promoted, narrowed,
    product), one process a case, so that no report is held back as a
    repeat of an earlier one at the same place."""
    lines = "".join(f"{r['type']} {r['a']} {r['b']}\n" for r in rows)
    run = subprocess.run([ubsan], input=lines.encode("ascii"),
                         capture_output=True, check=False,
                         env=dict(os.environ, UBSAN_OPTIONS="halt_on_error=0:"
                                  "print_stacktrace=0"))
    if run.returncode != 0:
        raise SystemExit(f"numbers_ubsan: {run.stderr.decode()[:300]}")
    found = []
    for block in run.stderr.decode().split("row ")[1:]:
        result = [line for line in block.splitlines()
                  if line.startswith("result ")]
        _, promoted, narrowed, product = result[0].split()
        found.append((REPORT in block, promoted == "1", narrowed == "1",
                      product))
    return found


def main():
    parser = argparse.ArgumentParser(
        usage=__doc__[__doc__.index("Usage:") + 7:].split("\n  --")[0])
    parser.add_argument("--cli", required=True)
    parser.add_argument("--ubsan", required=True)
    args = parser.parse_args()
    requests = [r for r, _ in CASES if r[0] == "integers"]
    run = subprocess.run([args.cli], capture_output=True, check=True,
                         input="".join("\t".join(r) + "\n"
                                       for r in requests).encode("utf-8"))
    answers = [json.loads(line) for line in run.stdout.decode().splitlines()]
    faults = []
    rows = 0
    undefined = 0
    for request, got in zip(requests, answers):
        if not got["ok"]:
            continue
        cpp = compiled(args.ubsan, got["rows"])
        for row, (ub, promoted, narrowed, product) in zip(got["rows"], cpp):
            rows += 1
            undefined += ub
            said = (row["undefined"], row["promoted"])
            if said != (ub, promoted) or not ub and (
                    row["narrowed"], row["product"]) != (narrowed, product):
                faults.append(
                    f"{request[1][:20]} * {request[2][:20]} as {row['type']}:"
                    f" the module says undefined {row['undefined']}, promoted"
                    f" {row['promoted']}, narrowed {row['narrowed']}, "
                    f"{row['product']}; C++ has {ub}, {promoted}, {narrowed}"
                    f", {product}")
        if len(cpp) != len(got["rows"]):
            faults.append(f"{request}: {len(cpp)} rows computed")
    for f in faults:
        print(f"numbers_ubsan: {f}", file=sys.stderr)
    print(f"numbers_ubsan: {rows} rows, {undefined} undefined by UBSan, "
          f"{len(faults)} faults")
    return 1 if faults or not undefined else 0


if __name__ == "__main__":
    sys.exit(main())
