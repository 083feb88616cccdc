"""An independent model of what one press of «Вычислить» shows, from the two
field texts: exact rational arithmetic, rounded where the program rounds.

    show(phi_text, theta_text, previous) -> (label8, label6, error_message or None)
"""
import math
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
    pass


DASHES = "\u2212\u2010\u2011\u2012\u2013\u2014\ufe63\uff0d"
SPACES = "\u00a0\u202f\u2009\u2007"


def parse(text):
    """The field's number as the program uses it; a text that is no number is
    reported with what to type instead, where a mended text would be one."""
    if text.strip(" \t") == "":
        raise ConversionError("Поле пусто: введите число.")
    try:
        return parse_number(text)
    except NotANumber:
        pass
    mended, hints = text, []
    for mend, hint in (
            (lambda t: t.replace("\r", "\n").split("\n")[0], "число набирается в одной строке"),
            (lambda t: "".join("-" if c in DASHES else c for c in t), "минус набирается знаком «-»"),
            (squeeze_spaces, "пробелы внутри числа не нужны"),
            (other_separator, "десятичный разделитель — " + {",": "запятая", ".": "точка"}[SEPARATOR])):
        next_text = mend(mended)
        if next_text != mended:
            mended = next_text
            hints.append(hint)
    message = "Текст " + quoted(text) + " не является числом"
    if hints and is_number(mended):
        message += ": " + "; ".join(hints) + ", например " + quoted(mended)
    raise ConversionError(message + ".")


def squeeze_spaces(text):
    text = "".join(" " if c in SPACES else c for c in text)
    inner = text.strip(" \t")
    if not inner:
        return text
    start = len(text) - len(text.lstrip(" \t"))
    return text[:start] + inner.replace(" ", "").replace("\t", "") + text[start + len(inner):]


def other_separator(text):
    if is_number(text):
        return text
    return text.replace("." if SEPARATOR == "," else ",", SEPARATOR)


def is_number(text):
    try:
        parse_number(text)
    except NotANumber:
        return False
    except ConversionError:
        return True  # a number, only out of range
    return True


def parse_number(text):
    """The field's number as the program uses it: read in extended precision,
    then narrowed to single precision."""
    body = text.strip(" \t")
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
        raise NotANumber()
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
            raise NotANumber()
        exponent = exponent_sign * int(body[start:i])
    if i != len(body):
        raise NotANumber()
    exponent -= len(fraction)
    if exponent > 6000 and int(digits) != 0:
        raise ConversionError("Число " + quoted(text) + " вне допустимого диапазона.")
    if exponent < -6000 - len(digits):
        value = Fraction(0)  # far below the smallest extended value
    else:
        value = sign * Fraction(int(digits)) * Fraction(10) ** exponent
    try:
        value = extended(value)
    except Inf:
        raise ConversionError("Число " + quoted(text) + " вне допустимого диапазона.")
    try:
        return single(value)
    except Inf:
        raise ConversionError("Число " + quoted(text) + " вне диапазона чисел одинарной точности.")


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
    for capital in ("Текст ", "Число "):
        if message.startswith(capital):
            return f"Поле «{field}»: " + capital.lower() + message[len(capital):]
    return f"Поле «{field}»: " + message


def show(phi_text, theta_text, previous):
    """previous: (label8, label6) before the press."""
    for field, text in (("f (φ)", phi_text), ("Q (θ)", theta_text)):
        try:
            value = parse(text)
        except ConversionError as error:
            return previous[0], previous[1], in_field(field, str(error))
        if field == "f (φ)":
            phi = value
        else:
            theta = value
    branch = branch_of(phi, theta)
    if branch == 0:
        return "0", "Нет значения!", None
    rez = rez_of(branch, phi, theta)
    if rez is None:  # the logarithm of zero
        return str(branch), "Нет значения!", None
    return str(branch), shown(rez), None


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
    assert show("1.5", "1", ("a", "b"))[2] == ("Поле «f (φ)»: текст «\u20681.5\u2069» не является числом: "
                                               "десятичный разделитель — запятая, например «\u20681,5\u2069».")
    assert show("1", " ", ("a", "b"))[2] == "Поле «Q (θ)» пусто: введите число."
    assert show("1E100", "1", ("a", "b")) == ("a", "b", "Поле «f (φ)»: число «\u20681E100\u2069» вне диапазона "
                                                       "чисел одинарной точности.")
    print("model: worked examples hold")
