#include "vcl/SysUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>

namespace {

// Digits of the exact decimal expansion of a finite, non-negative value, and how
// many of them stand before the point. A binary fraction's expansion is finite
// and needs no more decimals than it has bits after the point.
struct Expansion {
    String digits;
    int point = 0;
};

// How many bits of the value stand after the binary point, down to its last set
// one: the significand, as a whole number of the format's width, loses its
// trailing zeros. Of any width: 64 bits on x87, 113 where long double is binary128.
int bitsAfterPoint(long double value)
{
    if (value == 0)
        return 0;
    constexpr int width = std::numeric_limits<long double>::digits;
    int exponent = 0;
    long double significand = std::ldexp(std::frexp(value, &exponent), width); // exact: a whole number
    int trailingZeros = 0;
    while (std::fmod(significand, 2.0L) == 0) {
        significand /= 2;
        ++trailingZeros;
    }
    return std::max(0, width - exponent - trailingZeros);
}

Expansion exactly(long double value)
{
    const int fractionBits = bitsAfterPoint(value);

    String text(5000 + static_cast<std::size_t>(fractionBits), '\0');
#if !defined(__EMSCRIPTEN__)
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value,
                                      std::chars_format::fixed, fractionBits);
    text.resize(static_cast<std::size_t>(result.ptr - text.data()));
#else
    // emscripten's libc++ has no floating-point to_chars; its musl prints a
    // long double's exact expansion too (linked with PRINTF_LONG_DOUBLE).
    const int length = std::snprintf(text.data(), text.size(), "%.*Lf", fractionBits, value);
    text.resize(static_cast<std::size_t>(length));
#endif

    Expansion expansion;
    const std::size_t dot = text.find('.');
    expansion.digits = text.substr(0, dot);
    if (dot != String::npos)
        expansion.digits += text.substr(dot + 1);
    expansion.point = static_cast<int>(dot == String::npos ? text.size() : dot);
    if (expansion.digits.front() == '0') { // "0.xxx": no integer digits
        expansion.digits.erase(0, 1);
        expansion.point = 0;
    }
    return expansion;
}

// Keeps the first `keep` digits, rounding half away from zero: the expansion is
// exact, so the first dropped digit alone decides. Returns true when the carry
// added a leading digit.
bool roundTo(String& digits, std::size_t keep)
{
    if (digits.size() <= keep)
        return false;
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (!up)
        return false;
    for (std::size_t i = keep; i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

String scientific(Expansion expansion, bool negative, int precision, const String& separator)
{
    int exponent = expansion.point - 1;
    if (roundTo(expansion.digits, static_cast<std::size_t>(precision)))
        ++exponent;
    expansion.digits.resize(static_cast<std::size_t>(precision), '0');
    String text = negative ? "-" : "";
    text += expansion.digits[0];
    if (precision > 1)
        text += separator + expansion.digits.substr(1, static_cast<std::size_t>(precision) - 1);
    text += exponent < 0 ? "E-" : "E+";
    text += std::to_string(std::abs(exponent));
    return text;
}

} // namespace

String IntToStr(int Value)
{
    return std::to_string(Value);
}

String FloatToStrF(long double Value, TFloatFormat Format, int Precision, int Digits)
{
    return FloatToStrF(Value, Format, Precision, Digits, FormatSettings());
}

String FloatToStrF(long double Value, TFloatFormat /*Format*/, int Precision, int Digits,
                   const TFormatSettings& Settings)
{
    if (std::isnan(Value))
        return "NAN";
    if (std::isinf(Value))
        return Value < 0 ? "-INF" : "INF";
    Precision = std::clamp(Precision, 1, 18);
    Digits = std::clamp(Digits, 0, 18);

    const bool negative = std::signbit(Value);
    Expansion expansion = exactly(std::fabs(Value));
    if (expansion.point > Precision)
        return scientific(std::move(expansion), negative, Precision, Settings.DecimalSeparator);

    const int decimals = expansion.point > 0 ? std::min(Digits, Precision - expansion.point) : Digits;
    String digits = expansion.digits;
    int point = expansion.point;
    if (roundTo(digits, static_cast<std::size_t>(point + decimals)))
        ++point;
    if (point > Precision)
        return scientific(std::move(expansion), negative, Precision, Settings.DecimalSeparator);
    digits.resize(static_cast<std::size_t>(point + Digits), '0');

    // A reading of zero carries no sign, however small the negative value was.
    const bool zero = digits.find_first_not_of('0') == String::npos;
    String text = negative && !zero ? "-" : "";
    text += point == 0 ? String("0") : digits.substr(0, static_cast<std::size_t>(point));
    if (Digits > 0)
        text += Settings.DecimalSeparator + digits.substr(static_cast<std::size_t>(point));
    return text;
}
