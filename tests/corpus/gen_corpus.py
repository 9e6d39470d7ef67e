#!/usr/bin/env python3
"""Writes the request corpus of the cross-CPU differential: ohmcalc-batch
request lines (one a line, bytes in the 8-bit code page of the field texts)
aimed at the hard places of reading, writing and the three calculations.

The corpus depends on the seed alone (Python's own generator, no clock, no
hash order), so every machine makes the same bytes:

    gen_corpus.py [--seed N] [--scale K] > corpus.txt

--scale multiplies the number of generated requests (the fixed edge cases are
written once); at scale 1 the corpus has 118,534 lines.

The lines carry texts with both decimal separators, "." and ",": each run of
the corpus under one separator meets texts that are valid and texts that are
not under it. Some carry the bytes that a text-mode stream would change or
stop at (CR, also right before the line feed, Ctrl-Z, NUL), raw: a tool
that read or wrote its streams as text would answer them differently.
"""

import argparse
import random
import sys

BIAS = 16383
MAX_EXPONENT = 0x7FFF
INTEGER_BIT = 1 << 63


# ---------------------------------------------------------------------------
# Exact values


def hex80(sign, exponent, significand):
    """The batch tool's SSSS:MMMMMMMMMMMMMMMM pattern of an 80-bit value."""
    return "%04x:%016x" % ((0x8000 if sign else 0) | exponent, significand)


def nearest_extended(num, den):
    """(biased exponent, significand) of the normal extended value nearest to
    num/den > 0, ties to even; None outside the normal range."""
    # Find e with 2^e <= num/den < 2^(e+1).
    e = num.bit_length() - den.bit_length()
    if (num << max(0, -e)) < (den << max(0, e)):
        e -= 1
    # significand = num/den * 2^(63-e), rounded.
    shift = 63 - e
    n, d = (num << shift, den) if shift >= 0 else (num, den << -shift)
    q, r = divmod(n, d)
    if 2 * r > d or (2 * r == d and q & 1):
        q += 1
    if q == 1 << 64:
        q >>= 1
        e += 1
    biased = e + BIAS
    if not 1 <= biased <= 0x7FFE:
        return None
    return biased, q


def decimal_of(num, den_power_of_two):
    """The exact decimal text of num / 2^k (k >= 0) or num * 2^-k (k < 0)."""
    k = den_power_of_two
    if k <= 0:
        return str(num << -k)
    # num / 2^k = num * 5^k / 10^k
    digits = str(num * 5**k).rjust(k + 1, "0")
    whole, fraction = digits[:-k], digits[-k:].rstrip("0")
    return whole + ("." + fraction if fraction else "")


# ---------------------------------------------------------------------------
# Texts for reading


class Texts:
    def __init__(self, rng):
        self.rng = rng

    def digits(self, count, nonzero_first=False):
        r = self.rng
        text = "".join(r.choice("0123456789") for _ in range(count))
        if nonzero_first and text:
            text = r.choice("123456789") + text[1:]
        return text

    def separator(self):
        return self.rng.choice(".,")

    def exponent(self):
        r = self.rng
        pick = r.randrange(10)
        if pick < 4:
            value = r.randrange(0, 40)
        elif pick < 7:
            value = r.randrange(0, 400)
        else:
            value = r.choice([r.randrange(4900, 5000), r.randrange(4920, 4960),
                              r.randrange(300, 320), r.randrange(0, 5000),
                              r.randrange(2450, 2480)])
        text = str(value)
        if r.randrange(8) == 0:
            text = "0" * r.randrange(1, 5) + text
        sign = r.choice(["", "", "+", "-", "-"])
        letter = r.choice("Ee")
        if r.randrange(30) == 0:
            return letter + sign  # a letter with no digits: exponent 0
        return letter + sign + text

    def plain(self):
        """A well-formed number with random digit counts."""
        r = self.rng
        sign = r.choice(["", "", "", "-", "+"])
        whole = self.digits(r.choice([0, 1, 1, 2, 3, 5, 8, 15, 16, 17, 18, 19, 20, 21, 25]))
        text = sign + whole
        if r.randrange(3) != 0 or not whole:
            text += self.separator() + self.digits(r.choice([0, 1, 2, 3, 6, 10, 15, 18, 19, 20, 27, 28, 30]))
        if r.randrange(2) == 0:
            text += self.exponent()
        if r.randrange(10) == 0:
            text = " " * r.randrange(1, 3) + text
        if r.randrange(10) == 0:
            text += " " * r.randrange(1, 3)
        if not any(c.isdigit() for c in text) and r.randrange(2) == 0:
            text = "7" + text
        return text

    def long_digits(self):
        """Long digit strings: rounding inside the accumulator, the digits'
        own overflow, far-reaching exponents."""
        r = self.rng
        pick = r.randrange(20)
        sep = self.separator()
        if pick < 4:
            return self.digits(r.randrange(20, 120), True) + sep + self.digits(r.randrange(0, 120))
        if pick < 8:
            return "0" + sep + "0" * r.randrange(0, 300) + self.digits(r.randrange(1, 60), True) + self.exponent()
        if pick == 8:
            return "1" + "0" * r.randrange(4900, 4940) + "E-" + str(r.randrange(4900, 5000))
        if pick < 14:
            return self.digits(r.randrange(40, 400), True) + "E-" + str(r.randrange(0, 4999))
        return "9" * r.randrange(15, 80) + sep + "9" * r.randrange(0, 40) + self.exponent()

    def tie(self):
        """The exact decimal of a value halfway between two neighbouring
        extended (64-bit) or double (53-bit) values: reading must round
        the same way everywhere."""
        r = self.rng
        bits = r.choice([64, 64, 53])
        m = r.randrange(1 << (bits - 1), 1 << bits)
        if r.randrange(3) == 0:
            m = (1 << bits) - 1 - r.randrange(4)
        odd = 2 * m + 1  # the midpoint's significand, one bit longer
        k = r.choice([r.randrange(-40, 120), r.randrange(60, 200), r.randrange(0, 70)])
        text = decimal_of(odd, k)
        whole, _, fraction = text.partition(".")
        if whole != "0" and r.randrange(4) == 0:
            # the same value, the point moved into an exponent
            text = "0." + whole + fraction + "E" + str(len(whole))
        if r.randrange(2) == 0:
            text = text.replace(".", ",")
        return r.choice(["", "-"]) + text

    def edge(self):
        """Texts at the exponent cap and the overflow and underflow edges."""
        r = self.rng
        pick = r.randrange(8)
        if pick == 0:  # the extended maximum 1.18973149535723176502E4932 and its neighbours
            digits = "118973149535723176502126385303097"
            cut = r.randrange(15, len(digits))
            last = int(digits[cut - 1]) + r.randrange(-2, 3)
            last = min(max(last, 0), 9)
            return r.choice(["", "-"]) + digits[0] + "." + digits[1:cut - 1] + str(last) + "E4932"
        if pick == 1:  # the smallest normal and the denormal range
            return "%d.%sE-%d" % (r.randrange(1, 10), self.digits(r.randrange(0, 20)), r.randrange(4930, 4960))
        if pick == 2:  # the exponent cap: 4999 is taken, 5000 leaves a digit over
            return "%s%sE%s%s%d" % (r.choice(["0", "1", "0.0", "9", "1.5"]), "",
                                   r.choice(["", "-", "+"]), "0" * r.randrange(0, 4),
                                   r.choice([4999, 5000, 5001, 4998, 49999, 500, 50000]))
        if pick == 3:  # the double's overflow threshold 2^1024 - 2^970 and around it
            return "1.797693134862315%sE308" % self.digits(r.randrange(1, 6))
        if pick == 4:  # the square's overflow edge: |U| near 1.0907481356194159E2466
            return "%s1.09074813561941%sE2466" % (r.choice(["", "-"]), self.digits(r.randrange(1, 6)))
        if pick == 5:  # the square root of the double range: U near 1.34078079299426E154
            return "1.340780792994259%sE154" % self.digits(r.randrange(1, 5))
        if pick == 6:  # far from the range at both ends
            return "%s%sE%s%d" % (r.choice(["", "-"]), self.digits(r.randrange(1, 6), True),
                                  r.choice(["", "-"]), r.randrange(4920, 5000))
        return "0" * r.randrange(1, 30) + self.separator() + "0" * r.randrange(0, 30) + self.exponent()

    def malformed(self):
        """Texts that are no number, or a near miss of one."""
        r = self.rng
        fixed = ["", "   ", "\t12", "12\t", "--5", "+-5", "- 5", "E5", ".E5", ",E5", "1 E5",
                 "1E 5", "INF", "-INF", "NAN", "nan", "inf", "Infinity", "0x10", "1e5.5",
                 "1..2", "1,,2", "1.2.3", "1,2,3", "1.2,3", "+", "-", ".", ",", "-.", "-,",
                 "e", "E", "1e+-5", "1E--5", "5\xc53", "\xc5", "5\xe53", "\xa05", "5\xa0",
                 "1_000", "1'000", "$5", "5%", "(5)", "5-", "5+", "1E5E5", "0b101",
                 "\\", "1\\2", "0.5.", "..5", ",,5", " . ", " , ",
                 # bytes that a text-mode stream would eat or end on: CR
                 # (before the line feed, too), Ctrl-Z, NUL
                 "1\r", "\r", "\r5", "5\x1a", "\x1a", "\x1a5", "\x00", "5\x00", "1\x002"]
        if r.randrange(3) == 0:
            return r.choice(fixed)
        text = self.plain()
        chars = "0123456789.,+-eE \t\xc5xX*/\\\xff\x01\r\x1a\x00"
        for _ in range(r.randrange(1, 3)):
            at = r.randrange(len(text) + 1)
            op = r.randrange(3)
            if op == 0:
                text = text[:at] + r.choice(chars) + text[at:]
            elif op == 1 and text:
                text = text[:at] + text[at + 1:]
            elif text:
                text = text[:at] + r.choice(chars) + text[at + 1:]
        return text

    def any(self):
        r = self.rng
        pick = r.randrange(100)
        if pick < 45:
            return self.plain()
        if pick < 55:
            return self.long_digits()
        if pick < 70:
            return self.tie()
        if pick < 85:
            return self.edge()
        return self.malformed()


# Texts that every reading and every calculation meets once, fixed.
FIXED_TEXTS = [
    "0", "-0", "+0", "0.0", "-0.0", "0,0", "-0,0", ".", ",", "-.", "-,", "5.", "5,", ".E5", ",E5",
    "1", "-1", "2", "2.5", "2,5", "0.1", "0,1", "10", "40", "-10", "-40", "5", "-5", "20",
    "1e", "1E+", "1e-", "2e3", "1E+0500", "1E4932", "1E4933", "1E4999", "0E4999", "1E5000",
    "0E5000", "1E-4999", "1E-4940", "1E-4951", "1E-4950", "1E-4932", "3.3621E-4932",
    "1.18973149535723176502E4932", "1.18973149535723176503E4932", "1.189731495357231765E4932",
    "1.18973149535723E4932", "1.18973149535724E4932", "1E200", "-1E200", "1E-200", "-1E-200",
    "1e3000", "1e-3000", "1e2500", "1e2000", "1e-1000", "1e-160", "1e-150", "1e154", "1e155",
    "1.0907481356194159E2466", "1.090748135619416E2466", "1.7976931348623157E308",
    "1.7976931348623158E308", "1.7976931348623159E308", "2.2250738585072014E-308",
    "4.9406564584124654E-324", "999999999999999.5", "999999999999999.4", "0.00009999999999999999",
    "0.000099999", "1234567890123445", "1234567890123456", "1.2345678901234449999",
    "9.99E-206", "18446744073709551615", "18446744073709551616", "18446744073709551617",
    "18446744073709551618", "36893488147419103231", "9999999999999999999", "10000000000000000000",
    "1" + "0" * 5000 + "E-4990", "1" + "0" * 200 + "." + "0" * 150 + "E-4999",
    "0." + "0" * 4990 + "1E4999",
]


# ---------------------------------------------------------------------------
# 80-bit patterns for writing


class Patterns:
    def __init__(self, rng):
        self.rng = rng
        # (biased exponent, significand) of the extended values nearest to 10^k
        self.powers = {}

    def power_of_ten(self, k):
        if k not in self.powers:
            self.powers[k] = nearest_extended(10**k, 1) if k >= 0 else nearest_extended(1, 10**-k)
        return self.powers[k]

    def sign(self):
        return self.rng.randrange(2) == 0

    def any(self):
        r = self.rng
        pick = r.randrange(100)
        sign = self.sign()
        if pick < 15:  # any bits at all
            return "%04x:%016x" % (r.getrandbits(16), r.getrandbits(64))
        if pick < 35:  # normal values, any exponent
            return hex80(sign, r.randrange(1, 0x7FFF), INTEGER_BIT | r.getrandbits(63))
        if pick < 50:  # near a power of ten: the rounding of the 18 and 15 digits
            k = r.randrange(-4951, 4933)
            found = self.power_of_ten(k)
            if found is None:
                return hex80(sign, 0, r.getrandbits(63))
            e, m = found
            m += r.randrange(-3, 4)
            if m >= 1 << 64:
                m, e = (m >> 1) | INTEGER_BIT, e + 1
            elif m < INTEGER_BIT:
                m, e = m << 1 | 1, e - 1
            return hex80(sign, e, m)
        if pick < 62:  # integers below 2^64 whose 16th or 19th digit is a 5
            return self.decimal_tie(sign)
        if pick < 70:  # the bands below 10^-205 where the estimate runs one too high
            e = BIAS - r.randrange(681, 16000)
            e = max(e, 1)
            return hex80(sign, e, INTEGER_BIT | r.getrandbits(63) | (r.randrange(2) << 62))
        if pick < 78:  # denormals and pseudo-denormals
            significand = r.getrandbits(64) >> r.randrange(0, 64)
            if r.randrange(3) == 0:
                significand |= INTEGER_BIT
            return hex80(sign, 0, significand)
        if pick < 88:  # infinities, NaNs and unsupported encodings
            choice = r.randrange(6)
            if choice == 0:
                return hex80(sign, MAX_EXPONENT, INTEGER_BIT)  # infinity
            if choice == 1:
                return hex80(sign, MAX_EXPONENT, INTEGER_BIT | r.getrandbits(63) | 1)  # NaN
            if choice == 2:
                return hex80(sign, MAX_EXPONENT, r.getrandbits(63))  # pseudo-NaN / pseudo-infinity
            if choice == 3:
                return hex80(sign, r.randrange(1, MAX_EXPONENT), r.getrandbits(63))  # unnormal
            if choice == 4:
                return hex80(sign, MAX_EXPONENT, 0xC000000000000000)  # indefinite
            return hex80(sign, r.choice([0, MAX_EXPONENT]), 0)
        if pick < 95:  # extremes of the range
            e = r.choice([1, 2, 0x7FFE, 0x7FFD, BIAS, BIAS - 1, BIAS + 63, BIAS + 64])
            m = r.choice([INTEGER_BIT, (1 << 64) - 1, INTEGER_BIT | 1, INTEGER_BIT | r.getrandbits(63)])
            return hex80(sign, e, m)
        return self.malformed()

    def decimal_tie(self, sign):
        r = self.rng
        digits = r.choice([16, 17, 18, 19])
        head = r.randrange(10 ** (digits - 2), 10 ** (digits - 1))
        n = head * 10 + 5
        if digits == 16 and r.randrange(2) == 0:
            n = head * 10 + r.choice([4, 6])
        if n >= 1 << 64:
            n //= 10
        shift = 64 - n.bit_length()
        return hex80(sign, BIAS + n.bit_length() - 1, n << shift)

    def malformed(self):
        r = self.rng
        good = hex80(self.sign(), r.randrange(0, 0x8000), r.getrandbits(64))
        pick = r.randrange(6)
        if pick == 0:
            return good[:-1]
        if pick == 1:
            return good + r.choice("0f ")
        if pick == 2:
            return good.replace(":", r.choice([";", "", "-", "::"]))
        if pick == 3:
            at = r.randrange(len(good))
            return good[:at] + r.choice("gGxX \t-") + good[at + 1:]
        if pick == 4:
            return good.upper()  # valid: upper case is accepted
        return r.choice(["", ":", "0:0", "0000:0000000000000000 ", " 0000:0000000000000000"])


FIXED_PATTERNS = [
    "0000:0000000000000000", "8000:0000000000000000", "0000:0000000000000001",
    "8000:7fffffffffffffff", "0000:8000000000000000", "0001:8000000000000000",
    "7ffe:ffffffffffffffff", "fffe:ffffffffffffffff", "7fff:8000000000000000",
    "ffff:8000000000000000", "7fff:c000000000000000", "ffff:c000000000000000",
    "7fff:0000000000000000", "7fff:4000000000000000", "3fff:0000000000000000",
    "3fff:8000000000000000", "3c00:ffffffffffffffff", "3d56:8000000000000000",
    "3d55:ffffffffffffffff", "3d56:a000000000000000", "43fe:fffffffffffff800",
    "4033:8000000000000000", "4032:e35fa931a0000000",
]


# ---------------------------------------------------------------------------
# The corpus


def escape(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t")


def protocol_lines(rng):
    """Requests the batch tool itself refuses, and texts with escapes."""
    lines = ["", "parse", "parse\t1\t2", "format", "voltage\t1", "power\t1\t2\t3",
             "resistance", "unknown\t1", "PARSE\t1", " parse\t1", "parse \t1", "parse\t1\\",
             "parse\t\\x", "parse\t\\t12", "parse\t12\\t", "parse\t\\\\", "voltage\t\\t\t1",
             "format\t\\t", "\t", "\t\t", "voltage\t\t", "power\t\t5"]
    for _ in range(300):
        op = rng.choice(["parse", "format", "voltage", "power", "resistance", "volt", ""])
        count = rng.randrange(0, 4)
        lines.append("\t".join([op] + [rng.choice(["1", "", "\\", "\\t", "x", "1\r", "\x1a",
                                                   "\x00", "\\r", "\\x1a"])
                                        for _ in range(count)]))
    return lines


def corpus(seed, scale):
    rng = random.Random(seed)
    texts = Texts(rng)
    patterns = Patterns(rng)
    lines = []
    # Fixed cases: each text read, and each pair of a small set calculated.
    for text in FIXED_TEXTS:
        lines.append("parse\t" + escape(text))
    pair_texts = [t for t in FIXED_TEXTS if len(t) < 40] + ["abc", "xyz", "", "NAN"]
    for a in pair_texts:
        for b in pair_texts[::3]:
            for op in ("voltage", "power", "resistance"):
                lines.append("%s\t%s\t%s" % (op, escape(a), escape(b)))
    for pattern in FIXED_PATTERNS:
        lines.append("format\t" + pattern)
    lines.extend(protocol_lines(rng))
    # Generated cases.
    for _ in range(35000 * scale):
        lines.append("parse\t" + escape(texts.any()))
    for _ in range(30000 * scale):
        lines.append("format\t" + escape(patterns.any()))
    for _ in range(15000 * scale):
        for op in ("voltage", "power", "resistance"):
            a, b = texts.any(), texts.any()
            if rng.randrange(4) == 0:
                # both from the edges: products and quotients at the range limits
                a, b = texts.edge(), texts.edge()
            lines.append("%s\t%s\t%s" % (op, escape(a), escape(b)))
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seed", type=int, default=20240611)
    parser.add_argument("--scale", type=int, default=1)
    args = parser.parse_args()
    out = sys.stdout.buffer
    for line in corpus(args.seed, args.scale):
        out.write(line.encode("latin-1") + b"\n")


if __name__ == "__main__":
    main()
