#include "vcl/SysUtils.h"

#include "ExactDecimal.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace {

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

String scientific(vcl::ExactDecimal expansion, bool negative, int precision, const String& separator)
{
    int exponent = expansion.Point - 1;
    if (roundTo(expansion.Digits, static_cast<std::size_t>(precision)))
        ++exponent;
    expansion.Digits.resize(static_cast<std::size_t>(precision), '0');
    String text = negative ? "-" : "";
    text += expansion.Digits[0];
    if (precision > 1)
        text += separator + expansion.Digits.substr(1, static_cast<std::size_t>(precision) - 1);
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
    vcl::ExactDecimal expansion = vcl::Expand(std::fabs(Value));
    if (expansion.Point > Precision)
        return scientific(std::move(expansion), negative, Precision, Settings.DecimalSeparator);

    const int decimals = expansion.Point > 0 ? std::min(Digits, Precision - expansion.Point) : Digits;
    String digits = expansion.Digits;
    int point = expansion.Point;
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
