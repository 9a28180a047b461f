"""Whether an optimised build leaves the arithmetic to the machine: its
object code must hold none of the printed results as a constant. A scan
that finds nothing proves nothing by itself, so a control is scanned too: a
plain version of the program, whose results any optimiser folds. Where the
scan cannot find the control's constants, it could not find ours either;
on x86 and WebAssembly, where constants stand in the code as plain bytes or
LEB128 immediates, that means the scan is broken. tools/matrix builds both
objects; this module says what they hold.
"""

import enum
import re
import struct
from dataclasses import dataclass
from pathlib import Path

# What a compiler may print in place of computing at run time: the results,
# as the text that printf would make (read from the expected output, their
# one place), as machine integers, and as doubles: the fourth line's, and c
# widened, which the third line prints rounded.
EXPECTED = Path(__file__).resolve().parent.parent / "tests" / "expected_output.txt"
RESULT_TEXTS = re.findall(rb"= (\S+)", EXPECTED.read_bytes())
RESULT_INTS = [int(text) for text in RESULT_TEXTS if text.isdigit()]
RESULT_DOUBLES = [float(RESULT_TEXTS[-1]), float.fromhex("0x1.91eb86p+1")]

# The program as a first draft would write it: the results are fixed at
# compile time, so a working scan must find them in its object.
CONTROL_SOURCE = r"""
#include <cstdio>
int main() {
    int i = 40000;
    unsigned u = 50000U;
    float d = 1e13F;
    float c = 3.14F;
    std::printf("\n 40000*40000 = %d", i * i);
    std::printf("\n 50000*50000 = %u", u * u);
    std::printf("\n (-d+d)+c = %f", (-static_cast<double>(d) + d) + c);
    std::printf("\n -d+(d+c) = %f", -static_cast<double>(d) + (static_cast<double>(d) + c));
    return 0;
}
"""


class Scan(enum.Enum):
    """What the scan of one build's object code came to."""
    NOT_SCANNED = "-"           # unoptimised: nothing to fold
    CLEAN = "none"              # none of ours, and the control's were seen
    NOT_VISIBLE = "not visible"  # none of ours, but none of the control's
    FOUND = "FOUND"             # ours holds a result: folded at compile time
    BLIND = "SCAN BLIND"        # the control's must be seen here, and were not


@dataclass(frozen=True)
class Outcome:
    scan: Scan
    found: tuple = ()           # for FOUND: which results, by name

    @property
    def failed(self):
        return self.scan in (Scan.FOUND, Scan.BLIND)

    def __str__(self):
        if self.scan is Scan.FOUND:
            return "FOUND " + ", ".join(self.found)
        return self.scan.value


def sleb128(value):
    """WebAssembly's encoding of an integer immediate."""
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        if (value == 0 and not byte & 0x40) or (value == -1 and byte & 0x40):
            return bytes(out + bytes([byte]))
        out.append(byte | 0x80)


def signed(value, bits):
    return value - (1 << bits) if value >= 1 << (bits - 1) else value


def big_endian(data):
    """The byte order an object file declares: ELF says so in its sixth
    byte; COFF (Windows) and WebAssembly objects are little-endian."""
    return data[:4] == b"\x7fELF" and data[5] == 2


def webassembly(data):
    return data[:4] == b"\0asm"


def patterns(data):
    """Each byte string that would betray a result in this object, with the
    result's name."""
    order = ">" if big_endian(data) else "<"
    found = {}
    if webassembly(data):
        # i32.const and i64.const take their operands in LEB128; a double
        # may be stored as the i64 of its bits.
        for value in RESULT_INTS:
            found[b"\x41" + sleb128(signed(value, 32))] = str(value)
        for value in RESULT_DOUBLES:
            bits = struct.unpack("<Q", struct.pack("<d", value))[0]
            found[b"\x42" + sleb128(signed(bits, 64))] = (
                repr(value) + " (as i64)")
    for value in RESULT_INTS:
        found[struct.pack(order + "I", value)] = str(value)
    for value in RESULT_DOUBLES:
        found[struct.pack(order + "d", value)] = repr(value)
        # 32-bit code may push a double as two immediate words; the high
        # word alone (sign, exponent, leading fraction bits) is telling.
        high = struct.unpack(">I", struct.pack(">d", value)[:4])[0]
        found[struct.pack(order + "I", high)] = repr(value) + " (high word)"
    for text in RESULT_TEXTS:
        found[text] = '"' + text.decode() + '"'
    return found


def results_in(path):
    """The names of the results that the object file holds as constants."""
    data = Path(path).read_bytes()
    return [name for pattern, name in patterns(data).items()
            if pattern in data]


def check(program, control, visible):
    """The outcome for a build: `program` is its object, `control` the
    control's built the same way (None where that failed), `visible` whether
    the platform's code shows constants at all."""
    found = results_in(program)
    if found:
        return Outcome(Scan.FOUND, tuple(found))
    if control is not None and results_in(control):
        return Outcome(Scan.CLEAN)
    return Outcome(Scan.BLIND if visible else Scan.NOT_VISIBLE)
