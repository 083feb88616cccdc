// The conversions between field texts and numbers, and the calculation's one
// edge that no field text shows apart; whole presses are in compute_test.

#include "calc/Branching.h"
#include "vcl/SysUtils.h"

#include "ExactDecimal.h"
#include "RowName.h"
#include "Sentences.h"
#include "Text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A quoted text is isolated from the sentence by U+2068 and U+2069; most tests
// here check only what is said.
std::string withoutIsolates(std::string text)
{
    for (const char* isolate : {"\u2068", "\u2069"})
        for (std::size_t at; (at = text.find(isolate)) != std::string::npos;)
            text.erase(at, std::string(isolate).size());
    return text;
}

const TFormatSettings comma{","};
const TFormatSettings point{"."};
const TFormatSettings arabic{"\u066B"}; // ar_EG, fa_IR and others: «٫»

TEST(Calculation, LogarithmOfZeroIsMinusInfinity)
{
    // 2φ² and 3θ are both exactly 0.158203125.
    const float phi = 0.28125f;
    const float theta = 0.052734375f;
    ASSERT_EQ(SelectBranch(phi, theta), 2);
    const float rez = Rez(2, phi, theta);
    EXPECT_TRUE(std::isinf(rez) && rez < 0);
}

TEST(StrToFloat, ReadsWholeNumbersInTheUsersNotation)
{
    EXPECT_EQ(StrToFloat("  1,5\t", comma), 1.5L);
    EXPECT_EQ(StrToFloat("+2", comma), 2.0L);
    EXPECT_EQ(StrToFloat(",5", comma), 0.5L);
    EXPECT_EQ(StrToFloat("5,", comma), 5.0L);
    EXPECT_EQ(StrToFloat("1e3", comma), 1000.0L);
    EXPECT_EQ(StrToFloat("-2,5E-1", comma), -0.25L);
    EXPECT_EQ(StrToFloat("2.5", point), 2.5L);
    EXPECT_TRUE(std::signbit(StrToFloat("-0", comma)));
    EXPECT_EQ(StrToFloat("1e-99999", comma), 0.0L); // underflow reads as zero
    // Correctly rounded in extended precision, on any machine: 0xCCCCCCCCCCCCCCCD · 2^-67.
    EXPECT_EQ(StrToFloat("0,1", comma), std::ldexp(static_cast<long double>(0xCCCCCCCCCCCCCCCDULL), -67));
    EXPECT_EQ(StrToFloat("\u00A01,5\u202F", comma), 1.5L); // Unicode spaces at the ends are blanks too
    // Digits of the user's own script, and a separator of its own.
    EXPECT_EQ(StrToFloat("\u0661\u066B\u0663", arabic), StrToFloat("1.3", point)); // ١٫٣
    EXPECT_EQ(StrToFloat("-\u06F1\u066B\u06F5", arabic), -1.5L);                 // Persian -۱٫۵
    EXPECT_EQ(StrToFloat("\u0967,\u096B", comma), 1.5L);                          // Devanagari १,५
}

// The exact decimal expansion of mantissa · 2^exponent, the mantissa in
// decimal digits, with a comma.
std::string exactDecimal(const std::string& mantissa, int exponent)
{
    // In base 10^9, least significant first: mantissa · 2^exponent, or
    // mantissa · 5^-exponent to be read with -exponent decimals.
    std::vector<unsigned long long> limbs;
    for (std::size_t end = mantissa.size(); end > 0; end = end > 9 ? end - 9 : 0)
        limbs.push_back(std::stoull(mantissa.substr(end > 9 ? end - 9 : 0, end > 9 ? 9 : end)));
    const unsigned factor = exponent >= 0 ? 2 : 5;
    for (int i = 0; i < std::abs(exponent); ++i) {
        unsigned long long carry = 0;
        for (unsigned long long& limb : limbs) {
            carry += limb * factor;
            limb = carry % 1000000000;
            carry /= 1000000000;
        }
        if (carry)
            limbs.push_back(carry);
    }
    std::string digits = std::to_string(limbs.back());
    for (std::size_t i = limbs.size() - 1; i-- > 0;) {
        const std::string limb = std::to_string(limbs[i]);
        digits += std::string(9 - limb.size(), '0') + limb;
    }
    if (exponent >= 0)
        return digits;
    const auto decimals = static_cast<std::size_t>(-exponent);
    if (digits.size() <= decimals)
        digits.insert(0, decimals - digits.size() + 1, '0');
    return digits.substr(0, digits.size() - decimals) + "," + digits.substr(digits.size() - decimals);
}

// Read into x87's extended format on every machine: rounded once to 64 bits,
// ties to even, within that format's range. A text on a midpoint of two
// extended values, or a hair off one, is where a wider long double
// (binary128 on arm64) would read otherwise.
TEST(StrToFloat, RoundsOnceToExtendedPrecision)
{
    const std::string tie = "1" + exactDecimal("1", -64).substr(1); // 1 + 2^-64, ends in 5
    const std::string hair = std::string(40, '0') + "1";
    // (2^65 − 1) · 2^16319, halfway from the largest value to 2^16384; and an integer less.
    const std::string threshold = exactDecimal("36893488147419103231", 16319);
    std::string underThreshold = threshold;
    std::size_t digit = underThreshold.size();
    while (underThreshold[--digit] == '0')
        underThreshold[digit] = '9';
    --underThreshold[digit];

    struct Row {
        const char* name;
        std::string text;
        long double value;
    };
    const Row rows[] = {
        {"a tie rounds to even, down", tie, 1.0L},
        {"a tie rounds to even, up", "1" + exactDecimal("3", -64).substr(1), 1.0L + std::ldexp(1.0L, -62)},
        {"a hair above a tie", tie + hair, 1.0L + std::ldexp(1.0L, -63)},
        {"a hair below a tie", tie.substr(0, tie.size() - 1) + "4" + std::string(40, '9'), 1.0L},
        {"just under the overflow threshold", underThreshold + ",9", std::ldexp(18446744073709551615.0L, 16320)},
        {"half the smallest subnormal rounds to zero", exactDecimal("1", -16446), 0.0L},
        {"a subnormal tie rounds to even", exactDecimal("3", -16446), std::ldexp(1.0L, -16444)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(StrToFloat(row.text, comma), row.value);
    }
    EXPECT_THROW(StrToFloat(threshold, comma), EConvertError); // the tie rounds up, to 2^16384
}

// Exponents of five digits and mantissas of thousands, where C libraries part
// ways: mingw-w64's strtold stops an exponent at 19,999 before it counts the
// places of the digits, and reads a long text in quadratic time.
TEST(StrToFloat, ReadsLongExponentsAndMantissasAlike)
{
    const auto zeros = [](std::size_t count) { return std::string(count, '0'); };
    const std::string tie = "1" + exactDecimal("1", -64).substr(1); // 1 + 2^-64
    struct Row {
        std::string text;
        long double value;
    };
    const Row rows[] = {
        {"1" + zeros(20000) + "e-20000", 1.0L},
        {"1" + zeros(19999) + "e-19999", 1.0L},
        {"25" + zeros(99999) + "e-100000", 2.5L},
        {"0," + zeros(19990) + "3e+20030", StrToFloat("3e39", comma)},
        {"0," + zeros(99998) + "15e99999", 1.5L},
        {"-0," + zeros(99998) + "15e+99999", -1.5L},
        {"1e-19999", 0.0L},
        {"1e-20000", 0.0L},
        {"1e-99999", 0.0L},
        {"1" + zeros(99999) + "e-99999", 1.0L},
        {tie + zeros(20000), 1.0L},                                // a tie however long, still a tie
        {tie + zeros(20000) + "1", 1.0L + std::ldexp(1.0L, -63)}, // a hair above it, past 12,000 digits
        {"1," + zeros(1000000) + "1", 1.0L},                       // a megabyte of digits
        {"0," + zeros(4950) + "36451995318824746025", std::ldexp(1.0L, -16445)}, // the smallest subnormal
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.substr(0, 40) + "… (" + std::to_string(row.text.size()) + " characters)");
        EXPECT_EQ(StrToFloat(row.text, comma), row.value);
    }
    for (const std::string& big : {std::string("1e19999"), std::string("1e20000"), std::string("1e+99999"),
                                   "0," + zeros(19990) + "3e+24950", "1" + zeros(99999) + "e-90000"}) {
        SCOPED_TRACE(big.substr(0, 40));
        EXPECT_THROW(StrToFloat(big, comma), EConvertError);
    }
}

TEST(StrToFloat, RejectsWhatIsNotANumberAndNamesIt)
{
    const char* bad[] = {"abc", "1.3", "1,,3", "1,3,", "1e", "e5", "1e+", "+", "-", ",", "+-1",
                         "inf", "nan", "infinity", "1 000", "0x10", "1,3abc", "²", "1e5000"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        try {
            StrToFloat(text, comma);
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& error) {
            EXPECT_NE(withoutIsolates(error.Message()).find("«" + std::string(text) + "»"), std::string::npos)
                << error.Message();
        }
    }
    EXPECT_THROW(StrToFloat("1,3", point), EConvertError);
}

struct Mistake {
    const char* name;
    const char* text;
    const TFormatSettings* settings;
    const char* message;
};

const Mistake mistakes[] = {
    {"empty", "", &comma, "Поле пусто: введите число."},
    {"only blanks", " \t ", &comma, "Поле пусто: введите число."},
    {"point under a comma locale", "1.5", &comma, "Значение «1.5» — не число. Дробную часть отделите запятой: «1,5»."},
    {"comma under a point locale", "-1,5e3", &point,
     "Значение «-1,5e3» — не число. Дробную часть отделите точкой: «-1.5e3»."},
    {"unicode minus", "\u22122", &comma, "Значение «\u22122» — не число. Минус наберите знаком «-»: «-2»."},
    {"en dash", "\u20132,5", &comma, "Значение «\u20132,5» — не число. Минус наберите знаком «-»: «-2,5»."},
    {"space between digits", "1 234,5", &comma, "Значение «1 234,5» — не число. Уберите пробелы: «1234,5»."},
    {"no-break space between digits", "1\u00A0234,5", &comma,
     "Значение «1[U+00A0]234,5» — не число. Уберите пробелы: «1234,5»."},
    {"line break", "2,5\n7", &comma, "Значение «2,5[U+000A]7» — не число. Наберите число в одну строку: «2,5»."},
    {"several at once", "\u22121 234.5", &comma,
     "Значение «\u22121 234.5» — не число. Минус наберите знаком «-». Уберите пробелы. "
     "Дробную часть отделите запятой: «-1234,5»."},
    {"«٫» under a comma locale", "\u0661\u066B\u0665", &comma,
     "Значение «\u0661\u066B\u0665» — не число. Дробную часть отделите запятой: «1,5»."},
    {"«٫» under a point locale", "2\u066B5", &point,
     "Значение «2\u066B5» — не число. Дробную часть отделите точкой: «2.5»."},
    {"comma where the settings want «٫»", "1,3", &arabic,
     "Значение «1,3» — не число. Дробную часть отделите знаком «\u066B»: «1\u066B3»."},
    {"point where the settings want «٫»", "-0.5", &arabic,
     "Значение «-0.5» — не число. Дробную часть отделите знаком «\u066B»: «-0\u066B5»."},
    {"a tab parts cells that no hint joins", "6\t1", &comma, "Значение «6[U+0009]1» — не число."},
    {"an example keeps no stray blanks", " 2 , 5 ", &comma, "Значение « 2 , 5 » — не число. Уберите пробелы: «2,5»."},
    {"the Russian layout's comma key", "2б5", &comma,
     "Значение «2б5» — не число. Похоже, включена русская раскладка; запятую наберите в ней клавишей справа "
     "от «ю» с Shift: «2,5»."},
    {"the Russian layout's full stop key", "2ю5", &point,
     "Значение «2ю5» — не число. Похоже, включена русская раскладка; точку наберите в ней клавишей справа "
     "от «ю»: «2.5»."},
    {"thousands grouped by a point", "1.000,5", &comma, "Значение «1.000,5» — не число. Не разделяйте разряды: «1000,5»."},
    {"thousands grouped by a comma", "-1,000,000", &point,
     "Значение «-1,000,000» — не число. Не разделяйте разряды: «-1000000»."},
    {"thousands grouped by an apostrophe", "1'000.25", &point,
     "Значение «1'000.25» — не число. Не разделяйте разряды: «1000.25»."},
    {"thousands grouped by de_CH's typographic apostrophe", "1\u2019000\u2019000", &point,
     "Значение «1\u2019000\u2019000» — не число. Не разделяйте разряды: «1000000»."},
    {"a long text is quoted around its fault", "1111111111111111111111111111111111111111x", &comma,
     "Значение «…1111111111x» — не число."},
    {"a mistake that mends into no number stays plain", "1.2.3", &comma, "Значение «1.2.3» — не число."},
    {"blanks before a line break mend into no number", "  \n5", &comma, "Значение «  [U+000A]5» — не число."},
    {"letters get no hint", "abc", &comma, "Значение «abc» — не число."},
    // Blanks between digits are joined only where they group thousands.
    {"thousands grouped by a blank", "1 000", &comma, "Значение «1 000» — не число. Уберите пробелы: «1000»."},
    {"millions grouped by blanks", "-12 345 678.5", &point,
     "Значение «-12 345 678.5» — не число. Уберите пробелы: «-12345678.5»."},
    {"two numbers", "6 5", &comma, "Значение «6 5» — не число. В поле вводится одно число."},
    {"digits one by one", "1 2 3", &comma, "Значение «1 2 3» — не число. В поле вводится одно число."},
    {"groups of two", "12 34", &comma, "Значение «12 34» — не число. В поле вводится одно число."},
    {"a group too long after the first", "1 0000", &comma, "Значение «1 0000» — не число. В поле вводится одно число."},
    {"two blanks in a grouping", "1  000", &comma, "Значение «1  000» — не число. В поле вводится одно число."},
    {"a no-break space between two numbers", "6\u00A05,5", &comma,
     "Значение «6[U+00A0]5,5» — не число. В поле вводится одно число."},
};

void PrintTo(const Mistake& mistake, std::ostream* out)
{
    *out << "«" << mistake.text << "»";
}

class Mistakes : public testing::TestWithParam<Mistake> {};

TEST_P(Mistakes, SayWhatToTypeInstead)
{
    const Mistake& mistake = GetParam();
    try {
        StrToFloat(mistake.text, *mistake.settings);
        FAIL() << "accepted";
    } catch (const EConvertError& error) {
        EXPECT_EQ(withoutIsolates(error.Message()), mistake.message);
    }
}

INSTANTIATE_TEST_SUITE_P(Hints, Mistakes, testing::ValuesIn(mistakes), RowName());

TEST(StrToFloat, QuotesShowHiddenCharactersAndKeepTheSentenceDirection)
{
    struct Row {
        const char* text;
        const char* quoted;
    };
    const Row rows[] = {
        {"\u202E6,1", "«\u2068[U+202E]6,1\u2069»"},       // right-to-left override
        {"6\n1", "«\u20686[U+000A]1\u2069»"},             // a line break
        {"6,1\u00A0", "«\u20686,1[U+00A0]\u2069»"},        // a no-break space
        {"6\u200B,1", "«\u20686[U+200B],1\u2069»"},        // a zero-width space
        {"\u05D0\u05D1", "«\u2068\u05D0\u05D1\u2069»"}, // Hebrew, shown as itself, isolated
        {"6 1", "«\u20686 1\u2069»"},                      // a plain space is no mark
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ShortQuoted(row.text), row.quoted);
    }
    EXPECT_EQ(ShortQuoted(std::string_view("6\0" "1", 3)), "«\u20686[U+0000]1\u2069»");
    // Every mark in the whole message: one line, read in the order written.
    try {
        StrToFloat("\u202E6,1", comma);
        FAIL() << "accepted";
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message(), "Значение «\u2068[U+202E]6,1\u2069» — не число.");
    }
}

TEST(StrToFloat, QuotesOnlyTheStartOfALongText)
{
    const std::string pasted(100000, 'x');
    try {
        StrToFloat(pasted, comma);
        FAIL() << "accepted";
    } catch (const EConvertError& error) {
        EXPECT_LT(error.Message().size(), 200u);
        EXPECT_NE(withoutIsolates(error.Message()).find("«xxxx"), std::string::npos);
    }
    // The example is cut short as well.
    const std::string digits = "1" + std::string(100000, '0') + ".5";
    try {
        StrToFloat(digits, comma);
        FAIL() << "accepted";
    } catch (const EConvertError& error) {
        EXPECT_LT(error.Message().size(), 300u);
        EXPECT_NE(withoutIsolates(error.Message()).find(": «1000"), std::string::npos) << error.Message();
    }
}

// A particular is taken as it is, even where it looks like a place of the
// sentence's own.
TEST(Sentences, TakeTheirParticularsAsTheyAre)
{
    EXPECT_EQ(vcl::Say(vcl::Sentence::TooFewDescriptors, {"%2", "32"}),
              "Слишком мало файловых дескрипторов: разрешено %2, нужно не меньше 32 (ulimit -n).");
    EXPECT_EQ(vcl::Say(vcl::Sentence::X11Unreachable, {":87"}), "Не удалось открыть дисплей X11 «:87».");
    EXPECT_EQ(vcl::Say(vcl::Sentence::PasteTooLong), "Текст не вставлен: для такого длинного текста не хватает памяти.");
}

// Each backend names what its field takes a character; the layer weighs a
// paste by it, against the memory there is or the room the backend has.
TEST(TextFits, WeighsAPasteByWhatTheFieldTakesACharacter)
{
    constexpr std::size_t most = std::numeric_limits<std::size_t>::max();
    EXPECT_TRUE(vcl::TextFits(most, 4096, most)) << "a short paste always fits";
    EXPECT_FALSE(vcl::TextFits(0, most / 2, 512)) << "more than memory can have";
    EXPECT_FALSE(vcl::TextFits(most - 5000, 5000, 1)) << "a length that would overflow";
    EXPECT_FALSE(vcl::TextFits(0, std::size_t{1} << 50, 512)) << "far more than this machine has";
    EXPECT_TRUE(vcl::TextFits(0, 1'000'000, 512)) << "half a gigabyte of address space";
    // Against a room: the margin of 32 MiB counts too.
    const std::size_t room = (std::size_t{32} << 20) + 9 * 10'000;
    EXPECT_TRUE(vcl::TextFits(5'000, 5'000, 9, room));
    EXPECT_FALSE(vcl::TextFits(5'001, 5'000, 9, room));
}

TEST(FloatToStrF, FixedWithFourDecimalsRoundedOnce)
{
    struct Case {
        long double value;
        const char* text;
    };
    const Case cases[] = {
        {0.0L, "0,0000"},
        {2.0L, "2,0000"},
        {0.03125L, "0,0313"},   // an exact tie rounds away from zero
        {-0.03125L, "-0,0313"},
        {0.03124999L, "0,0312"},
        {9.99995L + 1e-12L, "10,0000"}, // above the tie in any format: the carry reaches the integer part
        {-0.00004L, "0,0000"},  // a zero reading has no sign
        {-1e-30L, "0,0000"},
        {123456.789L, "123456,7900"}, // eight significant digits, then zeros
        {99999999.9L, "1,0000000E+8"},
        {123456789.0L, "1,2345679E+8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FloatToStrF(c.value, ffFixed, 8, 4, comma), c.text);
    }
    EXPECT_EQ(FloatToStrF(-17.81479835510254L, ffFixed, 8, 4, point), "-17.8148");
}

// The expansion against the standard library's fixed notation with as many
// decimals as the value has bits after the point, which is exact too: over
// the whole range of this build's long double, subnormals included.
TEST(ExactDecimal, AgreesWithToCharsOverTheWholeRange)
{
    using Limits = std::numeric_limits<long double>;
    const auto reference = [](long double value) {
        int exponent = 0;
        long double significand = std::ldexp(std::frexp(value, &exponent), Limits::digits);
        int decimals = Limits::digits - exponent;
        while (decimals > 0 && std::fmod(significand, 2.0L) == 0) {
            significand /= 2;
            --decimals;
        }
        std::string text(20000, '\0');
        const auto end = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed,
                                       std::max(decimals, 0))
                             .ptr;
        text.resize(static_cast<std::size_t>(end - text.data()));
        vcl::ExactDecimal expansion;
        const std::size_t dot = text.find('.');
        expansion.Point = static_cast<int>(dot == std::string::npos ? text.size() : dot);
        expansion.Digits = text.substr(0, dot) + (dot == std::string::npos ? "" : text.substr(dot + 1));
        if (expansion.Digits.front() == '0') {
            expansion.Digits.erase(0, 1);
            expansion.Point = 0;
        }
        return expansion;
    };
    std::vector<long double> values = {Limits::denorm_min(), Limits::min(), Limits::max(), Limits::epsilon(),
                                       1.0L, 0.5L, 3.0L, 0.1L, 2.9739L, 1e18L, 123456789.0123L};
    for (int exponent = Limits::min_exponent - Limits::digits; exponent < Limits::max_exponent; exponent += 97)
        values.push_back(std::ldexp(1.0L, exponent));
    std::mt19937_64 random(20270101);
    for (int i = 0; i < 400; ++i) {
        // Random significand bits at any exponent, subnormals included.
        long double significand = 0;
        for (int bits = 0; bits < Limits::digits; bits += 32)
            significand = std::ldexp(significand, 32) + static_cast<long double>(random() >> 32);
        significand = std::ldexp(significand, -((Limits::digits + 31) / 32 * 32));
        const int exponent = static_cast<int>(random() % (Limits::max_exponent - Limits::min_exponent + Limits::digits)) +
                             Limits::min_exponent - Limits::digits;
        const long double value = std::ldexp(significand, exponent);
        if (value > 0 && std::isfinite(value))
            values.push_back(value);
    }
    for (const long double value : values) {
        const vcl::ExactDecimal expected = reference(value);
        const vcl::ExactDecimal expansion = vcl::Expand(value);
        ASSERT_EQ(expansion.Point, expected.Point) << static_cast<double>(value);
        ASSERT_EQ(expansion.Digits, expected.Digits) << static_cast<double>(value);
    }
    EXPECT_EQ(vcl::Expand(0.0L).Digits, "");
    EXPECT_EQ(vcl::Expand(0.0L).Point, 0);
    EXPECT_EQ(vcl::Expand(0.0625L).Digits, "0625");
    EXPECT_EQ(vcl::Expand(1024.5L).Digits, "10245");
    EXPECT_EQ(vcl::Expand(1024.5L).Point, 4);
}

} // namespace
