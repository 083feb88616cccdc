#include "vcl/SysUtils.h"

#include "Backend.h"
#include "Extended.h"
#include "Text.h"
#include "Utf8.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The separators that languages part the decimals with: the point, the comma,
// and the Arabic one of Arabic and Persian.
constexpr std::string_view decimalSeparators[] = {",", ".", "\u066B"};

bool isDecimalSeparator(std::string_view separator)
{
    return std::find(std::begin(decimalSeparators), std::end(decimalSeparators), separator) !=
           std::end(decimalSeparators);
}

} // namespace

// Windows lets a user make a digit, a sign, a letter or a blank the decimal
// symbol, and «1e5» would then read as 1,5; such a one is not used, and the
// regional settings' own language's separator is taken in its place.
const TFormatSettings& FormatSettings()
{
    static const TFormatSettings settings{[] {
        const String user = vcl::backend::DecimalSeparator();
        if (isDecimalSeparator(user))
            return user;
        const String language = vcl::backend::LanguageDecimalSeparator();
        return isDecimalSeparator(language) ? language : String(".");
    }()};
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

// The spaces that word processors and web pages put into numbers: no-break,
// narrow no-break, thin and figure spaces.
constexpr std::string_view unicodeSpaces[] = {"\u00A0", "\u202F", "\u2009", "\u2007"};

// The length of the Unicode space that starts at text[at], or 0.
std::size_t unicodeSpaceAt(std::string_view text, std::size_t at)
{
    for (const std::string_view space : unicodeSpaces)
        if (text.substr(at, space.size()) == space)
            return space.size();
    return 0;
}

// A byte-order mark, which a text pasted from the start of a file may bring
// along unseen; at an end of the text it counts as a blank.
constexpr std::string_view byteOrderMark = "\uFEFF";

// The text without the blanks around it, plain or Unicode, and without a
// byte-order mark there.
std::string_view trimmed(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    for (bool more = true; more && begin < end;) {
        std::size_t blank = isBlank(text[begin]) ? 1 : unicodeSpaceAt(text, begin);
        if (!blank && text.substr(begin, byteOrderMark.size()) == byteOrderMark)
            blank = byteOrderMark.size();
        begin += blank;
        more = blank > 0;
    }
    for (bool more = true; more && end > begin;) {
        std::size_t blank = isBlank(text[end - 1]) ? 1 : 0;
        for (const std::string_view space : unicodeSpaces)
            if (!blank && end - begin >= space.size() && text.substr(end - space.size(), space.size()) == space)
                blank = space.size();
        if (!blank && end - begin >= byteOrderMark.size() &&
            text.substr(end - byteOrderMark.size(), byteOrderMark.size()) == byteOrderMark)
            blank = byteOrderMark.size();
        end -= blank;
        more = blank > 0;
    }
    return text.substr(begin, end - begin);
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
        const int digit = c >= 0x80 ? vcl::DecimalDigitValue(c) : -1;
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
// false when the text is not one, with *fault at the first byte that makes it
// none. With no `out` it only checks.
bool toCNotation(std::string_view whole, std::string_view separator, String* out, std::size_t* fault = nullptr)
{
    const std::string_view text = trimmed(whole);
    const std::size_t end = text.size();
    const auto failed = [&](std::size_t at) {
        if (fault)
            *fault = static_cast<std::size_t>(text.data() - whole.data()) + at;
        return false;
    };
    if (out)
        out->reserve(end);
    std::size_t i = 0;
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
        return failed(i);
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        put('e');
        ++i;
        if (i < end && sign(text[i]))
            put(text[i++]);
        if (take(digit) == 0)
            return failed(i);
    }
    return i == end || failed(i);
}

// Whether the text's whole part is grouped by `mark` in thousands, as in
// «1.000,5» or «1'000'000»: one to three digits, then each mark followed by
// three. A single mark with three digits and nothing after («1.500») could be
// a decimal point as well, and does not count.
bool groupedBy(std::string_view text, std::string_view mark, std::string_view separator)
{
    std::size_t i = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
    const auto digitsFrom = [&](std::size_t at) {
        std::size_t run = at;
        while (run < text.size() && isDigit(text[run]))
            ++run;
        return run - at;
    };
    const std::size_t lead = digitsFrom(i);
    if (lead == 0 || lead > 3)
        return false;
    i += lead;
    int marks = 0;
    while (text.substr(i, mark.size()) == mark) {
        if (digitsFrom(i + mark.size()) != 3)
            return false;
        i += mark.size() + 3;
        ++marks;
    }
    const bool more = i < text.size() && text.substr(i, separator.size()) == separator;
    return marks >= 2 || (marks == 1 && more);
}

// «Текст» for a message, around the first byte that makes it no number when
// that lies beyond what the quote of its start would show.
String quotedAround(std::string_view text, std::size_t fault)
{
    constexpr std::size_t before = 10;
    if (fault < 30)
        return ShortQuoted(text);
    std::size_t start = fault - before;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start; // never split a UTF-8 sequence
    return "«…" + ShortQuoted(text.substr(start)).substr(String("«").size());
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

// Whether a blank between two digits does more than group thousands
// (1 000, 12 345 678): «6 5» may be two numbers, or 6,5 mistyped, and no
// joining of it can be offered as the one meant.
bool blanksPartDigits(std::string_view text)
{
    const auto digit = [&](std::size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    const auto blankAt = [&](std::size_t at) { return text[at] == ' ' ? std::size_t{1} : unicodeSpaceAt(text, at); };
    for (std::size_t at = 0; at < text.size();) {
        if (!digit(at)) {
            ++at;
            continue;
        }
        // A chain of digit groups with blanks between them.
        std::size_t groups = 0;
        std::size_t first = 0;
        bool grouping = true;
        for (;;) {
            const std::size_t start = at;
            while (digit(at))
                ++at;
            if (groups++ == 0)
                first = at - start;
            else
                grouping = grouping && at - start == 3;
            std::size_t gap = at;
            std::size_t blanks = 0;
            for (std::size_t length; gap < text.size() && (length = blankAt(gap)) > 0; gap += length)
                ++blanks;
            if (blanks == 0 || !digit(gap))
                break;
            grouping = grouping && blanks == 1;
            at = gap;
        }
        if (groups > 1 && (!grouping || first > 3))
            return true;
    }
    return false;
}

String separatorName(std::string_view separator)
{
    if (separator == ",")
        return "запятой";
    if (separator == ".")
        return "точкой";
    return "знаком «" + String(separator) + "»";
}

// What users type for a number that is not one: each mistake is mended in turn
// and named; if the mended text is a number, the message shows it as the
// example, otherwise it stays plain.
[[noreturn]] void notANumber(std::string_view text, std::string_view digits, std::string_view separator,
                             std::size_t fault)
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
        mend(String(mended.begin(), lineBreak), "Наберите число в одну строку");
    // Each mending copies the text only if it finds something to mend.
    const auto containsAny = [&](std::initializer_list<const char*> any) {
        return std::any_of(any.begin(), any.end(), [&](const char* what) { return mended.find(what) != String::npos; });
    };
    const auto dashes = {"\u2212", "\u2010", "\u2011", "\u2012", "\u2013", "\u2014", "\uFE63", "\uFF0D"};
    if (containsAny(dashes)) {
        String minus = mended;
        for (const char* dash : dashes)
            replaceAll(minus, dash, "-");
        mend(std::move(minus), "Минус наберите знаком «-»");
    }
    // The Russian layout where a Latin one was meant: the keys of the comma
    // and the full stop type «б» and «ю».
    if (containsAny({"б", "ю", "Б", "Ю"})) {
        String latin = mended;
        for (const char* key : {"б", "Б"})
            replaceAll(latin, key, ",");
        for (const char* key : {"ю", "Ю"})
            replaceAll(latin, key, ".");
        mend(std::move(latin), separator == "."
                                   ? "Похоже, включена русская раскладка; точку наберите в ней клавишей справа от «ю»"
                                   : "Похоже, включена русская раскладка; запятую наберите в ней клавишей справа "
                                     "от «ю» с Shift");
    }
    // Spaces inside go where they group thousands or stand beside a sign or a
    // separator; tabs do not, as they part the cells of a pasted row and
    // joining those would make a number the user never meant.
    if (const std::string_view inner = trimmed(mended);
        inner.find(' ') != std::string_view::npos ||
        std::any_of(std::begin(unicodeSpaces), std::end(unicodeSpaces),
                    [&](std::string_view space) { return inner.find(space) != std::string_view::npos; })) {
        if (blanksPartDigits(inner))
            throw EConvertError(ceNotANumber, quotedAround(text, fault) + " — не число. В поле вводится одно число.",
                                text);
        String joined(inner);
        for (const std::string_view space : unicodeSpaces)
            replaceAll(joined, space, " ");
        joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
        mend(std::move(joined), "Уберите пробелы");
    }
    // Thousands grouped by a point, a comma or an apostrophe, the typewriter's
    // or the typographer's (U+2019, which de_CH's regional settings group by).
    for (const std::string_view mark : {".", ",", "'", "\u2019"}) {
        if (separator != mark && groupedBy(trimmed(mended), mark, separator)) {
            String ungrouped(trimmed(mended));
            replaceAll(ungrouped, mark, "");
            mend(std::move(ungrouped), "Не разделяйте разряды");
        }
    }
    // A point or a comma where the regional settings want the other, or a
    // separator of their own such as the Arabic «٫».
    if (!isNumber(mended, separator)) {
        String separated = mended;
        for (const std::string_view other : decimalSeparators)
            if (other != separator)
                replaceAll(separated, other, separator);
        mend(std::move(separated), "Дробную часть отделите " + separatorName(separator));
    }

    // «Значение «1 000.5» — не число. Уберите пробелы. Дробную часть отделите запятой: «1000,5».»
    String message = quotedAround(text, fault) + " — не число.";
    if (!hints.empty() && isNumber(mended, separator)) {
        for (std::size_t i = 0; i + 1 < hints.size(); ++i)
            message += " " + hints[i] + ".";
        message += " " + hints.back() + ": " + ShortQuoted(trimmed(mended)) + "."; // an example has no stray blanks
    }
    throw EConvertError(ceNotANumber, message, text);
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
    std::size_t fault = 0;
    if (!toCNotation(digits, Settings.DecimalSeparator, &number, &fault)) {
        if (trimmed(Text).empty())
            throw EConvertError(ceEmpty, ": введите число.", Text);
        // Where the digits were rewritten, their positions no longer match the text's.
        notANumber(Text, digits, Settings.DecimalSeparator, latin ? 0 : fault);
    }
    bool overflow = false;
    const long double value = vcl::ReadExtended(number, &overflow);
    if (overflow)
        throw EConvertError(ceOutOfRange, ShortQuoted(Text) + " слишком велико по модулю.", Text);
    return value; // an underflow reads as the nearest tiny value or zero
}

