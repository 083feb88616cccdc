"""Many presses through the window's own handler (the `presses` program),
each compared with the model, or with another build's (amd64 and arm64).

    agreement.py COUNT SEED PRESSES...                 the program (a command) against the model
    agreement.py --between COUNT SEEDS PRESSES... --and PRESSES...
        two builds against each other: SEEDS chunks of COUNT pairs, side by side

Half the pairs are random texts, numbers and mistakes alike; the other half
sit next to a rounding boundary: both bounds of the branches, the midpoints
of two floats, the ends of the single and extended ranges. There a text one
ulp of the extended format away from a midpoint reads differently in any
other precision.
"""
import concurrent.futures
import random
import subprocess
import sys
from fractions import Fraction

import compute_model
from compute_model import extended, single


def decimal_text(value, separator):
    """The exact decimal expansion of a dyadic fraction."""
    sign = "-" if value < 0 else ""
    value = abs(value)
    whole = value.numerator // value.denominator
    denominator = value.denominator
    places = denominator.bit_length() - 1  # a power of two
    fraction = ""
    if places:
        digits = (value - whole) * 10 ** places
        fraction = str(digits.numerator // digits.denominator).rjust(places, "0").rstrip("0")
    return sign + str(whole) + (separator + fraction if fraction else "")


def ulp(x, precision):
    """The unit in the last place of x in a binary format of that precision."""
    x = abs(x)
    exponent = x.numerator.bit_length() - x.denominator.bit_length()
    if Fraction(2) ** exponent > x:
        exponent -= 1
    return Fraction(2) ** (exponent - precision + 1)


class Texts:
    def __init__(self, rng, separator):
        self.rng = rng
        self.sep = separator

    def number(self):
        rng, sep = self.rng, self.sep
        kind = rng.randrange(6)
        sign = rng.choice(["", "", "-", "+"])
        if kind < 2:
            whole = str(rng.randrange(10 ** rng.randrange(1, 10)))
            fraction = "".join(rng.choice("0123456789") for _ in range(rng.randrange(0, 12)))
            return sign + whole + (sep + fraction if fraction or rng.random() < 0.2 else "")
        if kind < 4:
            mantissa = f"{rng.randrange(1, 100)}{sep}{rng.randrange(1000)}"
            exponent = rng.choice([rng.randrange(50), rng.randrange(30, 60), rng.randrange(4920, 4940), 5000])
            return sign + mantissa + rng.choice("eE") + rng.choice(["", "-", "+"]) + str(exponent)
        if kind < 5:
            if rng.random() < 0.3:
                return sign + self.long_exponent()
            return rng.choice([" 12 ", "\t3", " -0" + sep + "5\t", "0", "-0", sep + "5", "5" + sep, "1e-50"])
        return str(rng.randrange(1, 200)) + sep + str(rng.randrange(10))

    def long_exponent(self):
        """An exponent of five digits, beyond where some C libraries stop
        counting, alone or with as many zeros as bring the value back near 1."""
        rng, sep = self.rng, self.sep
        exponent = rng.choice([19999, 20000, 20001, rng.randrange(19990, 20100), 99999, rng.randrange(20000, 100000)])
        if rng.random() < 0.8:
            return rng.choice(["1", "9" + sep + "9", "0" + sep + "1"]) + "e" + rng.choice(["", "+", "-"]) + str(exponent)
        if exponent > 30000 and rng.random() < 0.8:
            exponent = rng.randrange(19990, 20100)  # keep most texts to some 20 KB
        digits = str(rng.randrange(1, 10 ** rng.randrange(1, 25)))
        places = rng.randrange(-30, 30)
        if rng.random() < 0.5:  # 0,000…ddd e+exponent
            return "0" + sep + "0" * (exponent - places) + digits + "e+" + str(exponent)
        return digits + "0" * (exponent + places) + rng.choice(["e-", "E-"]) + str(exponent)

    def mistake(self):
        rng, sep = self.rng, self.sep
        other = "." if sep == "," else ","
        n = self.number().strip()
        whole = str(rng.randrange(1000, 10 ** 7))
        grouped = f"{int(whole):,}".replace(",", rng.choice([".", ",", "'"]))
        choices = [
            n.replace(sep, other), n.replace(sep, rng.choice("бюБЮ")), n.replace("-", rng.choice("\u2212\u2013\u2014")),
            grouped, grouped + sep + "5", grouped + other + "25", "-" + grouped,
            whole[:2] + rng.choice([" ", "\u00a0", "\u202f", "\u2009"]) + whole[2:],
            f"{int(whole):,}".replace(",", rng.choice([" ", "\u00a0", "\u202f", "  "])) + rng.choice(["", sep + "5"]),
            rng.choice(["\u00a0", "\u2007", " "]) + n + rng.choice(["\u00a0", "\u202f", " ", "\t"]),
            n + "\n" + self.number(), n + "\t" + self.number(), n + "\r",
            "\ufeff" + n, n + "\ufeff", n[:1] + rng.choice(["\ufeff", "\0"]) + n[1:],
            "1" * rng.randrange(20, 300) + rng.choice("x,.б ") + "1" * rng.randrange(0, 40),
            "1" * rng.choice([28, 29, 30, 31]) + rng.choice("x,.б ") + "1" * rng.randrange(0, 40),
            rng.choice(["abc", "", " ", "inf", "nan", "e5", sep + sep + "3", "--1", "1" + sep + "2" + sep + "3"]),
            "".join(rng.choice("0123456789" + sep + other + "-+eбю \u00a0\t") for _ in range(rng.randrange(1, 12))),
            "".join(chr(0x0660 + int(d)) if d.isdigit() else d for d in n),  # Arabic-Indic digits
            "".join(chr(0x0660 + int(d)) if d.isdigit() else "\u066b" if d == sep else d for d in n),  # ١٫٥
            "".join(chr(0x0966 + int(d)) if d.isdigit() else d for d in n),  # Devanagari digits
        ]
        return rng.choice(choices)

    def random_pair(self):
        rng = self.rng
        kind = rng.randrange(10)
        if kind < 6:
            return self.number(), self.number()
        if kind < 8:
            return self.mistake(), self.number()
        return self.number(), self.mistake()

    def near(self, target):
        """A text next to target: on it, or a fraction of an extended ulp off,
        exactly or as a long decimal just above or below."""
        rng = self.rng
        if target == 0:
            return "0"
        u = ulp(target, 64)
        value = target + u * Fraction(rng.choice([0, 0, 1, -1, 2, -2, 3, -3, 4, -4, 6, -6]), 8)
        text = decimal_text(value, self.sep)
        way = rng.randrange(3)
        if way == 1:  # a hair above in magnitude
            text += ("" if self.sep in text else self.sep) + "0" * rng.randrange(1, 30) + "1"
        elif way == 2 and text.rstrip("0").rstrip(self.sep)[-1] != "0":  # a hair below: …d999…
            digits = text if self.sep in text else text + self.sep
            last = digits[-1]
            if last.isdigit() and last != "0":
                text = digits[:-1] + str(int(last) - 1) + "9" * rng.randrange(15, 40)
        return text

    def float_neighbourhood(self, target):
        """target, a float beside it or a midpoint between two."""
        half = ulp(target, 24) / 2 if target else Fraction(0)
        return target + half * self.rng.choice([0, 0, 1, -1, 2, -2])

    def theta(self):
        rng = self.rng
        kind = rng.randrange(3)
        if kind == 0:
            return single(Fraction(rng.randrange(1, 1 << 24), 1 << rng.randrange(0, 40)))
        if kind == 1:
            return single(Fraction(rng.randrange(1, 1000), rng.choice([1, 8, 64, 1000, 3])))
        return single(Fraction(rng.randrange(1, 1 << 24)) * Fraction(2) ** rng.randrange(-149, 100))

    def boundary_pair(self):
        rng = self.rng
        sign = rng.choice([1, -1])
        kind = rng.randrange(6)
        if kind < 3:  # φ at 5·|θ| or 7,5·|θ|
            theta = self.theta()
            bound = theta * rng.choice([5, Fraction(15, 2)])
            phi = self.float_neighbourhood(bound)
            return self.near(sign * phi), decimal_text(theta * rng.choice([1, -1]), self.sep)
        if kind == 3:  # the midpoints of floats anywhere
            value = self.float_neighbourhood(self.theta())
            return (self.near(sign * value), "1") if rng.random() < 0.5 else ("1", self.near(sign * value))
        if kind == 4:  # where single precision ends: the largest float and the overflow threshold
            top = (2 - Fraction(1, 1 << 23)) * Fraction(2) ** 127
            value = rng.choice([top, top + ulp(top, 24) / 2, top + ulp(top, 24)])
            return self.near(sign * value), self.number()
        # where the extended format ends, and the floats' smallest
        if rng.random() < 0.5:
            top = (2 - Fraction(1, 1 << 63)) * Fraction(2) ** 16383
            value = rng.choice([top, top + ulp(top, 64) / 2])
            return self.near(sign * value), "1"
        value = Fraction(rng.choice([1, 2, 3])) * Fraction(2) ** -150
        return "1", self.near(sign * value)

    def pair(self):
        return self.random_pair() if self.rng.random() < 0.5 else self.boundary_pair()


def hex_pair(phi, theta):
    return phi.encode("utf-8").hex() + " " + theta.encode("utf-8").hex()


def run_presses(program, pairs):
    """The program's answers, one per pair, after the separator it reports."""
    result = subprocess.run(program, input="".join(hex_pair(*p) + "\n" for p in pairs), capture_output=True,
                            text=True, check=False)
    lines = result.stdout.split("\n")
    if result.returncode != 0 or len(lines) != len(pairs) + 2:
        print(result.stderr, file=sys.stderr)
        sys.exit(f"FAILED: {' '.join(program)} ended with {result.returncode} after {len(lines) - 2} answers")
    return lines[0], lines[1:-1]


def between_chunk(count, seed, first, second):
    """One seed's pairs through both builds: (errors, the presses that differ, described)."""
    texts = Texts(random.Random(seed), ",")
    pairs = [texts.pair() for _ in range(count)]
    (separator_a, a), (separator_b, b) = run_presses(first, pairs), run_presses(second, pairs)
    if separator_a != "," or separator_b != ",":
        sys.exit(f"FAILED: the builds report separators {separator_a!r} and {separator_b!r}, not ','")
    differ = [f"seed {seed}, press {i}: φ {pairs[i][0]!r}, θ {pairs[i][1]!r}:\n  {a[i]!r}\n  {b[i]!r}"
              for i in range(count) if a[i] != b[i]]
    return sum(1 for line in a if not line.endswith("\t-")), differ


def between(count, seeds, first, second):
    """seeds chunks of count pairs each, seeds 1 to seeds, side by side."""
    with concurrent.futures.ProcessPoolExecutor(max_workers=seeds) as pool:
        chunks = list(pool.map(between_chunk, [count] * seeds, range(1, seeds + 1), [first] * seeds,
                               [second] * seeds))
    differ = [line for _, lines in chunks for line in lines]
    for line in differ[:10]:
        print(line)
    errors = sum(errors for errors, _ in chunks)
    print(f"{count * seeds} presses (seeds 1 to {seeds}), {errors} of them errors: {len(differ)} differ between the builds")
    return 1 if differ else 0


def main():
    if sys.argv[1] == "--between":
        count, seeds = int(sys.argv[2]), int(sys.argv[3])
        rest = sys.argv[4:]
        split = rest.index("--and")
        return between(count, seeds, rest[:split], rest[split + 1:])
    count, seed, program = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3:]
    # The separator is the program's to tell: it reads the regional settings itself.
    separator = run_presses(program, [])[0]
    compute_model.SEPARATOR = separator
    texts = Texts(random.Random(seed), separator)
    pairs = [texts.pair() for _ in range(count)]
    lines = run_presses(program, pairs)[1]
    previous = ("...", "...")  # the labels as the window opens
    wrong = 0
    for number, (pair, line) in enumerate(zip(pairs, lines)):
        # A field keeps only the first line, or cell, of what it is given.
        kept = [compute_model.pasted(text) for text in pair]
        label8, label6, _, message = compute_model.press(*kept, previous)
        model = (label8, label6, message or "-")
        got = tuple(line.split("\t"))
        if got != model:
            wrong += 1
            if wrong <= 10:
                print(f"press {number}: φ {pair[0]!r}, θ {pair[1]!r}:\n  the model says {model}\n"
                      f"  the program says {got}")
        previous = got[:2] if len(got) == 3 else (label8, label6)
    print(f"{count} presses (seed {seed}, separator {separator!r}): {wrong} differ from the model")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
