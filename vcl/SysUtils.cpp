#include "vcl/SysUtils.h"

#include <QChar>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <utility>
#include <vector>

Exception::Exception(String Message)
    : message_(std::move(Message))
{
}

const TFormatSettings& FormatSettings()
{
    // Qt derives the system locale from LC_ALL, LC_NUMERIC and LANG itself, so a
    // Russian user gets a comma even where no system locale was generated.
    static const TFormatSettings settings{QLocale::system().decimalPoint().toStdString()};
    return settings;
}

namespace {

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Rewrites a number in the user's notation into the C notation, or returns
// false when the text is not one. With no `out` it only checks.
bool toCNotation(std::string_view text, std::string_view separator, String* out)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    if (out)
        out->reserve(end - begin);
    std::size_t i = begin;
    // Copies the characters from i on while they match, a run at a time: a
    // pasted number may run to megabytes.
    const auto take = [&](auto matches) {
        std::size_t run = i;
        while (run < end && matches(text[run]))
            ++run;
        if (out)
            out->append(text, i, run - i);
        const std::size_t taken = run - i;
        i = run;
        return taken;
    };
    const auto put = [out](char c) {
        if (out)
            *out += c;
    };
    const auto digit = [](char c) { return isDigit(c); };
    const auto sign = [](char c) { return c == '+' || c == '-'; };

    if (i < end && sign(text[i]))
        put(text[i++]);
    std::size_t mantissaDigits = take(digit);
    if (i < end && !separator.empty() && text.substr(i, separator.size()) == separator) {
        put('.');
        i += separator.size();
        mantissaDigits += take(digit);
    }
    if (mantissaDigits == 0)
        return false;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        put('e');
        ++i;
        if (i < end && sign(text[i]))
            put(text[i++]);
        if (take(digit) == 0)
            return false;
    }
    return i == end;
}

bool isNumber(std::string_view text, std::string_view separator)
{
    return toCNotation(text, separator, nullptr);
}

// In chunks between the matches, and not at all when there is none: a pasted
// text may run to megabytes.
void replaceAll(String& text, std::string_view what, std::string_view with)
{
    std::size_t at = text.find(what);
    if (at == String::npos)
        return;
    String result;
    result.reserve(text.size());
    std::size_t from = 0;
    for (; at != String::npos; from = at + what.size(), at = text.find(what, from)) {
        result.append(text, from, at - from);
        result += with;
    }
    result.append(text, from);
    text = std::move(result);
}

String separatorName(std::string_view separator)
{
    if (separator == ",")
        return "запятая";
    if (separator == ".")
        return "точка";
    return "«" + String(separator) + "»";
}

// What users type for a number that is not one: each mistake is mended in turn
// and named; if the mended text is a number, the message shows it as the
// example, otherwise it stays plain.
[[noreturn]] void notANumber(std::string_view text, std::string_view separator)
{
    String mended(text);
    std::vector<String> hints;
    auto mend = [&](String next, String hint) {
        if (next != mended) {
            mended = std::move(next);
            hints.push_back(std::move(hint));
        }
    };

    // std::find_if rather than find_first_of, which looks each character up
    // in the set by a call of its own: too slow for a text of megabytes.
    const auto lineBreak = std::find_if(mended.begin(), mended.end(), [](char c) { return c == '\r' || c == '\n'; });
    if (lineBreak != mended.end())
        mend(String(mended.begin(), lineBreak), "число набирается в одной строке");
    // Each mending copies the text only if it finds something to mend.
    const auto containsAny = [&](std::initializer_list<const char*> any) {
        return std::any_of(any.begin(), any.end(), [&](const char* what) { return mended.find(what) != String::npos; });
    };
    const auto dashes = {"\u2212", "\u2010", "\u2011", "\u2012", "\u2013", "\u2014", "\uFE63", "\uFF0D"};
    if (containsAny(dashes)) {
        String minus = mended;
        for (const char* dash : dashes)
            replaceAll(minus, dash, "-");
        mend(std::move(minus), "минус набирается знаком «-»");
    }
    const auto spaces = {"\u00A0", "\u202F", "\u2009", "\u2007"};
    const auto blank = [](char c) { return isBlank(c); };
    const auto first = std::find_if_not(mended.begin(), mended.end(), blank);
    const auto last = std::find_if_not(mended.rbegin(), mended.rend(), blank).base();
    if (containsAny(spaces) || (first < last && std::any_of(first, last, blank))) {
        String joined = mended;
        for (const char* space : spaces)
            replaceAll(joined, space, " ");
        const auto from = std::find_if_not(joined.begin(), joined.end(), blank);
        const auto to = std::find_if_not(joined.rbegin(), joined.rend(), blank).base();
        if (from != joined.end()) // the blanks inside go, those around may stay
            joined.erase(std::remove_if(from, to, blank), to);
        mend(std::move(joined), "пробелы внутри числа не нужны");
    }
    const std::string_view other = separator == "," ? "." : separator == "." ? "," : "";
    if (!other.empty() && mended.find(other) != String::npos && !isNumber(mended, separator)) {
        String separated = mended;
        replaceAll(separated, other, separator);
        mend(std::move(separated), "десятичный разделитель — " + separatorName(separator));
    }

    String message = "Текст " + ShortQuoted(text) + " не является числом";
    if (!hints.empty() && isNumber(mended, separator)) {
        message += ": ";
        for (std::size_t i = 0; i < hints.size(); ++i)
            message += (i ? "; " : "") + hints[i];
        message += ", например " + ShortQuoted(mended);
    }
    throw EConvertError(message + ".");
}

locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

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
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value,
                                      std::chars_format::fixed, fractionBits);
    text.resize(static_cast<std::size_t>(result.ptr - text.data()));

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

long double StrToFloat(std::string_view Text)
{
    return StrToFloat(Text, FormatSettings());
}

long double StrToFloat(std::string_view Text, const TFormatSettings& Settings)
{
    String number;
    if (!toCNotation(Text, Settings.DecimalSeparator, &number)) {
        if (std::all_of(Text.begin(), Text.end(), isBlank))
            throw EConvertError("Поле пусто: введите число.");
        notANumber(Text, Settings.DecimalSeparator);
    }
    errno = 0;
    const long double value = strtold_l(number.c_str(), nullptr, cLocale());
    if (errno == ERANGE && std::isinf(value))
        throw EConvertError("Число " + ShortQuoted(Text) + " вне допустимого диапазона.");
    return value; // an underflow reads as the nearest tiny value or zero
}

namespace {

// Characters that would not show as themselves inside a sentence: controls,
// invisible formatting (direction marks among them), line and paragraph
// breaks, and spaces other than the plain one.
bool isHidden(char32_t c)
{
    if (c == U' ')
        return false;
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Separator_Space:
        return true;
    default:
        return false;
    }
}

} // namespace

String ShortQuoted(std::string_view Text)
{
    // A pasted text can be huge; the error box only needs to show where it starts.
    constexpr std::size_t shown = 40;
    std::size_t cut = std::min(shown, Text.size());
    while (cut > 0 && cut < Text.size() && (static_cast<unsigned char>(Text[cut]) & 0xC0) == 0x80)
        --cut; // never split a UTF-8 sequence
    // Each hidden character is shown by its code, and the quote is isolated
    // from the direction of the sentence around it (U+2068 … U+2069), so that
    // neither can change how the message reads.
    const QString head = QString::fromUtf8(Text.data(), static_cast<qsizetype>(cut));
    QString visible;
    for (const char32_t c : head.toUcs4()) {
        if (isHidden(c))
            visible += QLatin1String("[U+") +
                       QString::number(static_cast<uint>(c), 16).toUpper().rightJustified(4, QLatin1Char('0')) +
                       QLatin1Char(']');
        else
            visible += QString::fromUcs4(&c, 1);
    }
    return "«\u2068" + visible.toStdString() + "\u2069" + (cut < Text.size() ? "…" : "") + "»";
}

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
