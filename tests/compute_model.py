"""An independent model of what one press of «Вычислить» shows, from the two
field texts: exact rational arithmetic, rounded where the program rounds.

    show(phi_text, theta_text, previous) -> (label8, label6, error_message or None)
"""
import math
import re
import sys
import unicodedata
from fractions import Fraction

sys.set_int_max_str_digits(0)  # pasted fields can hold 100 000 digits

SEPARATOR = ","


class Inf(Exception):
    pass


def round_binary(x, precision, min_exponent, max_exponent):
    """x rounded to nearest, ties to even, in a binary format with the given
    significand bits and exponent range (subnormals included); Inf on overflow."""
    if x == 0:
        return Fraction(0)
    sign = -1 if x < 0 else 1
    x = abs(x)
    exponent = x.numerator.bit_length() - x.denominator.bit_length()
    if Fraction(2) ** exponent > x:
        exponent -= 1
    # exponent: 2**exponent <= x < 2**(exponent + 1)
    lsb = max(exponent, min_exponent) - (precision - 1)
    scaled = x / Fraction(2) ** lsb
    whole = scaled.numerator // scaled.denominator
    rest = scaled - whole
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and whole % 2 == 1):
        whole += 1
    result = Fraction(whole) * Fraction(2) ** lsb
    if result >= Fraction(2) ** (max_exponent + 1):
        raise Inf()
    return sign * result


def extended(x):
    return round_binary(x, 64, -16382, 16383)


def double(x):
    return round_binary(x, 53, -1022, 1023)


def single(x):
    return round_binary(x, 24, -126, 127)


def pasted(text):
    """What a field keeps of a pasted text: its first line, and of a row of
    cells its first cell (a tab after anything but blanks parts them)."""
    text = text.replace("\0", "\ufffd")  # no field on Windows can hold a NUL
    for i, c in enumerate(text):
        if c in "\n\r\u2028\u2029":
            return text[:i]
        if c == "\t" and text[:i].strip(" \t"):
            return text[:i]
    return text


def quoted(text):
    """«…» as the program quotes a text: its first 40 bytes, each hidden
    character by its code, isolated from the sentence's direction."""
    data = text.encode("utf-8", "surrogatepass")
    cut = min(40, len(data))
    while 0 < cut < len(data) and (data[cut] & 0xC0) == 0x80:
        cut -= 1
    head = data[:cut].decode()
    shown = "".join(f"[U+{ord(c):04X}]" if hidden(c) else c for c in head)
    return "«\u2068" + shown + "\u2069" + ("…" if cut < len(data) else "") + "»"


def hidden(c):
    return c != " " and unicodedata.category(c) in ("Cc", "Cf", "Cs", "Cn", "Co", "Zl", "Zp", "Zs")


class ConversionError(Exception):
    pass


class NotANumber(ConversionError):
    def __init__(self, fault=0):
        super().__init__()
        self.fault = fault  # the UTF-8 byte at which the text stops being a number


DASHES = "\u2212\u2010\u2011\u2012\u2013\u2014\ufe63\uff0d"
SPACES = "\u00a0\u202f\u2009\u2007"  # no-break, narrow no-break, thin, figure
BLANKS = " \t" + SPACES + "\ufeff"  # what the ends of a field may hold, a byte-order mark among them


def latin_digits(text):
    """Digits of any script as 0–9."""
    return "".join(str(unicodedata.decimal(c)) if ord(c) >= 0x80 and unicodedata.category(c) == "Nd" else c
                   for c in text)


def utf8_length(text):
    return len(text.encode("utf-8", "surrogatepass"))


def quoted_around(text, fault):
    """«…» around the first character that makes the text no number (fault
    counts UTF-8 bytes), where the start's quote would not show it."""
    if fault < 30:
        return quoted(text)
    data = text.encode("utf-8", "surrogatepass")
    start = fault - 10
    while start > 0 and (data[start] & 0xC0) == 0x80:
        start -= 1
    return "«…" + quoted(data[start:].decode("utf-8", "surrogatepass"))[1:]


def parse(text):
    """The field's number as the program uses it; a text that is no number is
    reported with what to type instead, where a mended text would be one."""
    digits = latin_digits(text)
    try:
        return parse_number(digits, text)
    except NotANumber as error:
        if text.strip(BLANKS) == "":
            raise ConversionError("Поле пусто: введите число.")
        # Where digits were rewritten, positions in them are not the text's.
        fault = error.fault if digits == text else 0

    mended, hints = digits, []

    def mend(next_text, hint):
        nonlocal mended
        if next_text != mended:
            mended = next_text
            hints.append(hint)

    mend(mended.replace("\r", "\n").split("\n")[0], "Наберите число в одну строку")
    mend("".join("-" if c in DASHES else c for c in mended), "Минус наберите знаком «-»")
    if any(c in mended for c in "бюБЮ"):
        mend(mended.translate(str.maketrans("бБюЮ", ",,..")),
             "Похоже, включена русская раскладка; точку наберите в ней клавишей справа от «ю»" if SEPARATOR == "."
             else "Похоже, включена русская раскладка; запятую наберите в ней клавишей справа от «ю» с Shift")
    inner = mended.strip(BLANKS)
    if any(c in inner for c in " " + SPACES):
        if blanks_part_digits(inner):
            raise ConversionError("Значение " + quoted_around(text, fault) + " — не число. В поле вводится одно число.")
        mend("".join(c for c in inner if c not in " " + SPACES), "Уберите пробелы")
    for mark in ".,'\u2019":
        if mark != SEPARATOR and grouped_by(mended.strip(BLANKS), mark):
            mend(mended.strip(BLANKS).replace(mark, ""), "Не разделяйте разряды")
    if not is_number(mended):
        mend("".join(SEPARATOR if c in ".,\u066b" else c for c in mended) if SEPARATOR != "\u066b"
             else mended.replace(",", SEPARATOR).replace(".", SEPARATOR),
             "Дробную часть отделите " + {",": "запятой", ".": "точкой"}[SEPARATOR])
    message = "Значение " + quoted_around(text, fault) + " — не число."
    if hints and is_number(mended):
        message += "".join(" " + hint + "." for hint in hints[:-1])
        message += " " + hints[-1] + ": " + quoted(mended.strip(BLANKS)) + "."
    raise ConversionError(message)


def blanks_part_digits(text):
    """Whether a blank between two digits does more than group thousands
    (1 000, 12 345 678): one to three digits, then groups of three, each after
    one blank."""
    blank = "[ " + SPACES + "]"
    for chain in re.finditer("[0-9]+(?:" + blank + "+[0-9]+)+", text):
        parts = re.split("(" + blank + "+)", chain.group(0))
        groups, gaps = parts[0::2], parts[1::2]
        if any(len(gap) != 1 for gap in gaps) or len(groups[0]) > 3 or any(len(g) != 3 for g in groups[1:]):
            return True
    return False


def grouped_by(text, mark):
    """Thousands grouped by mark: one to three digits, then each mark followed
    by three; a single mark counts only with a fraction after it."""
    match = re.fullmatch(r"[+-]?[0-9]{1,3}((?:" + re.escape(mark) + r"[0-9]{3})+)(?![0-9]|" + re.escape(mark) + r")(.*)", text, re.S)
    if not match:
        return False
    marks = len(match.group(1)) // 4
    return marks >= 2 or match.group(2).startswith(SEPARATOR)


def is_number(text):
    try:
        parse_number(text, text)
    except NotANumber:
        return False
    except ConversionError:
        return True  # a number, only out of range
    return True


def parse_number(text, shown):
    """The field's number as the program uses it: read in extended precision,
    then narrowed to single precision. shown: the text as the user typed it."""
    body = text.strip(BLANKS)
    offset = utf8_length(text[:len(text) - len(text.lstrip(BLANKS))])

    def fault(at):
        return NotANumber(offset + utf8_length(body[:at]))

    i = 0
    sign = 1
    if i < len(body) and body[i] in "+-":
        sign = -1 if body[i] == "-" else 1
        i += 1
    start = i
    while i < len(body) and body[i] in "0123456789":
        i += 1
    whole = body[start:i]
    fraction = ""
    if i < len(body) and body.startswith(SEPARATOR, i):
        i += len(SEPARATOR)
        start = i
        while i < len(body) and body[i] in "0123456789":
            i += 1
        fraction = body[start:i]
    digits = whole + fraction
    exponent = 0
    if not digits:
        raise fault(i)
    if i < len(body) and body[i] in "eE":
        i += 1
        exponent_sign = 1
        if i < len(body) and body[i] in "+-":
            exponent_sign = -1 if body[i] == "-" else 1
            i += 1
        start = i
        while i < len(body) and body[i] in "0123456789":
            i += 1
        if start == i:
            raise fault(i)
        exponent = exponent_sign * int(body[start:i])
    if i != len(body):
        raise fault(i)
    too_large = ConversionError("Число " + quoted(shown) + " слишком велико по модулю.")
    exponent -= len(fraction)
    if exponent > 6000 and int(digits) != 0:
        raise too_large
    if exponent < -6000 - len(digits):
        value = Fraction(0)  # far below the smallest extended value
    else:
        value = sign * Fraction(int(digits)) * Fraction(10) ** exponent
    try:
        return single(extended(value))
    except Inf:
        raise too_large


def branch_of(phi, theta):
    if abs(phi) < 5 * abs(theta):
        return 1
    if not abs(phi) > 5 * abs(theta):
        return 0
    if abs(phi) > Fraction(15, 2) * abs(theta):
        return 0
    return 2


def rez_of(branch, phi, theta):
    if branch == 1:
        e2 = Fraction(math.exp(2.0))
        argument = extended(2 * phi - extended(extended(3 * e2) * theta))
    else:
        square = double(phi * phi)
        argument = extended(2 * square - 3 * theta)
    argument = abs(double(argument))
    if argument == 0:
        return None
    return single(Fraction(math.log(float(argument))))


def shown(value):
    """Four decimals, the exact value rounded half away from zero; no sign on zero."""
    scaled = abs(value) * 10000
    units = scaled.numerator // scaled.denominator
    if scaled - units >= Fraction(1, 2):
        units += 1
    sign = "-" if value < 0 and units else ""
    return f"{sign}{units // 10000}{SEPARATOR}{units % 10000:04d}"


def in_field(field, message):
    """The box's text: the message, naming the field whose text it refuses."""
    if message.startswith("Поле пусто"):
        return f"Поле «{field}»" + message[len("Поле"):]
    for capital in ("Значение ", "Число "):
        if message.startswith(capital):
            return f"Поле «{field}»: " + capital.lower() + message[len(capital):]
    return f"Поле «{field}»: " + message


def press(phi_text, theta_text, previous):
    """previous: (label8, label6) before the press. Gives the labels after it,
    and the field refused and the error's message, or None for both."""
    for field, text in (("f (φ)", phi_text), ("Q (θ)", theta_text)):
        try:
            value = parse(text)
        except ConversionError as error:
            return previous[0], previous[1], field, str(error)
        if field == "f (φ)":
            phi = value
        else:
            theta = value
    branch = branch_of(phi, theta)
    if branch == 0:
        return "0", "Нет значения!", None, None
    rez = rez_of(branch, phi, theta)
    if rez is None:  # the logarithm of zero
        return str(branch), "Нет значения!", None, None
    return str(branch), shown(rez), None, None


def show(phi_text, theta_text, previous):
    """What the window shows after a press: both labels and the box's text, or None."""
    label8, label6, field, message = press(phi_text, theta_text, previous)
    return label8, label6, in_field(field, message) if message else None


if __name__ == "__main__":
    # The worked examples, as a check of the model itself.
    examples = [("1,3", "1", "1", "2,9739"), ("0", "1", "1", "3,0986"), ("-1,3", "1", "1", "3,2095"),
                ("6", "1", "2", "4,2341"), ("7,5", "1", "2", "4,6959"), ("6", "-1", "2", "4,3175"),
                ("-6", "-1", "2", "4,3175"), ("5", "1", "0", "Нет значения!"), ("0,3", "0,06", "2", "-17,8148"),
                ("8", "1", "0", "Нет значения!"), ("0", "0", "0", "Нет значения!")]
    for phi, theta, branch, value in examples:
        got = show(phi, theta, ("...", "..."))
        assert got == (branch, value, None), (phi, theta, got)
    assert show("0,28125", "0,052734375", ("1", "x")) == ("2", "Нет значения!", None)
    assert show("1.5", "1", ("a", "b"))[2] == ("Поле «f (φ)»: значение «\u20681.5\u2069» — не число. "
                                               "Дробную часть отделите запятой: «\u20681,5\u2069».")
    assert show("1", " ", ("a", "b"))[2] == "Поле «Q (θ)» пусто: введите число."
    assert show("1E100", "1", ("a", "b")) == ("a", "b", "Поле «f (φ)»: число «\u20681E100\u2069» слишком велико "
                                                       "по модулю.")
    print("model: worked examples hold")
