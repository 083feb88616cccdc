#include "vcl/SysUtils.h"

#include "Backend.h"
#include "Utf8.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

const TFormatSettings& FormatSettings()
{
    static const TFormatSettings settings{vcl::backend::DecimalSeparator()};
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

// The digits of other scripts as 0–9, for the users whose regional settings
// write numbers in them; every other byte as it was. Null when there are none.
std::optional<String> withLatinDigits(std::string_view text)
{
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::nullopt;
    String latin;
    bool changed = false;
    for (std::size_t at = 0, length = 0; at < text.size(); at += length) {
        const char32_t c = vcl::DecodeUtf8(text, at, &length);
        const int digit = c >= 0x80 ? vcl::backend::DecimalDigitValue(c) : -1;
        if (digit >= 0 && length > 1) {
            latin += static_cast<char>('0' + digit);
            changed = true;
        } else {
            latin.append(text, at, length);
        }
    }
    return changed ? std::optional<String>(std::move(latin)) : std::nullopt;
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
[[noreturn]] void notANumber(std::string_view text, std::string_view digits, std::string_view separator)
{
    String mended(digits);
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
    // A point or a comma where the regional settings want the other, or a
    // separator of their own such as the Arabic «٫».
    if (!isNumber(mended, separator)) {
        String separated = mended;
        for (const std::string_view other : {",", "."})
            if (other != separator)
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

} // namespace

long double StrToFloat(std::string_view Text)
{
    return StrToFloat(Text, FormatSettings());
}

long double StrToFloat(std::string_view Text, const TFormatSettings& Settings)
{
    const std::optional<String> latin = withLatinDigits(Text);
    const std::string_view digits = latin ? std::string_view(*latin) : Text;
    String number;
    if (!toCNotation(digits, Settings.DecimalSeparator, &number)) {
        if (std::all_of(Text.begin(), Text.end(), isBlank))
            throw EConvertError("Поле пусто: введите число.");
        notANumber(Text, digits, Settings.DecimalSeparator);
    }
    bool overflow = false;
    const long double value = vcl::backend::ReadCNumber(number, &overflow);
    if (overflow)
        throw EConvertError("Число " + ShortQuoted(Text) + " вне допустимого диапазона.");
    return value; // an underflow reads as the nearest tiny value or zero
}

