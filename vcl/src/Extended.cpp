#include "Extended.h"

#include "backend/Locale.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// x87's extended format: a 64-bit significand with an explicit integer bit,
// exponents down to -16382 for normal values and up to 16383.
constexpr int extendedDigits = 64;
constexpr int extendedMinExponent = -16382;
constexpr int extendedMaxExponent = 16383;

constexpr bool longDoubleIsExtended = std::numeric_limits<long double>::digits == extendedDigits &&
                                      std::numeric_limits<long double>::max_exponent == extendedMaxExponent + 1;

// A whole number of any size, little-endian in 32-bit limbs: just what the
// comparison of a decimal with a binary midpoint needs.
class Whole {
public:
    explicit Whole(std::uint64_t value)
    {
        for (; value; value >>= 32)
            limbs_.push_back(static_cast<std::uint32_t>(value));
    }

    void MultiplyAdd(std::uint32_t factor, std::uint32_t addend = 0)
    {
        std::uint64_t carry = addend;
        for (std::uint32_t& limb : limbs_) {
            carry += static_cast<std::uint64_t>(limb) * factor;
            limb = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        if (carry)
            limbs_.push_back(static_cast<std::uint32_t>(carry));
    }

    void MultiplyByPowerOf10(std::int64_t exponent)
    {
        for (; exponent >= 9; exponent -= 9)
            MultiplyAdd(1000000000);
        std::uint32_t rest = 1;
        for (; exponent > 0; --exponent)
            rest *= 10;
        MultiplyAdd(rest);
    }

    void ShiftLeft(std::int64_t bits)
    {
        if (limbs_.empty() || bits <= 0)
            return;
        const auto shift = static_cast<unsigned>(bits % 32);
        limbs_.insert(limbs_.begin(), static_cast<std::size_t>(bits / 32), 0);
        if (shift) {
            std::uint32_t carry = 0;
            for (std::uint32_t& limb : limbs_) {
                const std::uint32_t next = limb >> (32 - shift);
                limb = limb << shift | carry;
                carry = next;
            }
            if (carry)
                limbs_.push_back(carry);
        }
    }

    friend int Compare(const Whole& a, const Whole& b)
    {
        if (a.limbs_.size() != b.limbs_.size())
            return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        for (std::size_t i = a.limbs_.size(); i-- > 0;)
            if (a.limbs_[i] != b.limbs_[i])
                return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        return 0;
    }

private:
    std::vector<std::uint32_t> limbs_;
};

// A decimal number's magnitude as digits × 10^exponent, the digits without
// leading or trailing zeros. Past `limit` digits the rest is dropped and
// `inexact` tells that something non-zero was there.
struct Decimal {
    std::string digits;
    std::int64_t exponent = 0;
    bool inexact = false;
};

Decimal decimalOf(const String& text)
{
    // Far more digits than the exact decimal expansion of any midpoint of
    // two extended values has (at most about 11,500 significant ones), so
    // cutting there never moves the text past one.
    constexpr std::size_t limit = 12000;
    constexpr std::int64_t exponentCap = 1'000'000'000;

    Decimal decimal;
    std::size_t i = text.find_first_not_of("+-");
    std::int64_t pointShift = 0;
    bool afterPoint = false;
    std::size_t trailingZeros = 0;
    for (; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.'); ++i) {
        const char c = text[i];
        if (c == '.') {
            afterPoint = true;
            continue;
        }
        if (decimal.digits.empty() && c == '0') {
            pointShift -= afterPoint;
            continue;
        }
        if (decimal.digits.size() < limit) {
            decimal.digits += c;
            pointShift -= afterPoint;
            trailingZeros = c == '0' ? trailingZeros + 1 : 0;
        } else {
            pointShift += !afterPoint;
            decimal.inexact = decimal.inexact || c != '0';
        }
    }
    decimal.digits.resize(decimal.digits.size() - trailingZeros);
    pointShift += static_cast<std::int64_t>(trailingZeros);

    std::int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            ++i;
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
            exponent = std::min(exponentCap, exponent * 10 + (text[i] - '0'));
        if (negative)
            exponent = -exponent;
    }
    decimal.exponent = exponent + pointShift;
    return decimal;
}

// The decimal compared with (2·whole + 1)·2^(lsb − 1), the midpoint above `whole`
// units of 2^lsb: -1, 0 or 1.
int compareWithMidpoint(const Decimal& decimal, std::uint64_t whole, int lsb)
{
    Whole a(0);
    std::size_t at = 0;
    for (; at + 9 <= decimal.digits.size(); at += 9) { // nine digits to a step: a text may hold thousands
        std::uint32_t nine = 0;
        for (std::size_t i = at; i < at + 9; ++i)
            nine = nine * 10 + static_cast<std::uint32_t>(decimal.digits[i] - '0');
        a.MultiplyAdd(1000000000, nine);
    }
    for (; at < decimal.digits.size(); ++at)
        a.MultiplyAdd(10, static_cast<std::uint32_t>(decimal.digits[at] - '0'));
    Whole b(whole);
    b.ShiftLeft(1);
    b.MultiplyAdd(1, 1);
    if (decimal.exponent >= 0)
        a.MultiplyByPowerOf10(decimal.exponent);
    else
        b.MultiplyByPowerOf10(-decimal.exponent);
    const std::int64_t twos = static_cast<std::int64_t>(lsb) - 1;
    if (twos >= 0)
        b.ShiftLeft(twos);
    else
        a.ShiftLeft(-twos);
    const int order = Compare(a, b);
    return order == 0 && decimal.inexact ? 1 : order;
}

// The number of units of 2^lsb nearest to magnitude, and that lsb: the grid
// of extended values about it.
struct GridPoint {
    std::uint64_t units = 0;
    int lsb = extendedMinExponent - (extendedDigits - 1);
};

GridPoint nearestOnGrid(long double magnitude)
{
    GridPoint point;
    if (magnitude == 0)
        return point;
    point.lsb = std::max(std::ilogb(magnitude), extendedMinExponent) - (extendedDigits - 1);
    const long double scaled = std::ldexp(magnitude, -point.lsb); // below 2^64, exact
    const long double whole = std::trunc(scaled);
    point.units = static_cast<std::uint64_t>(whole);
    if (scaled - whole >= 0.5L && point.units != UINT64_MAX)
        ++point.units;
    return point;
}

// The decimal rounded once to extended, to nearest with ties to even, from an
// approximation within a few units in the last place.
long double RoundedToExtended(const Decimal& decimal, bool negative, long double Approximation, bool* Overflow)
{
    const auto signed_ = [&](long double value) { return negative ? -value : value; };

    // The approximation is a few units off at most: step to the grid point
    // whose midpoints with its neighbours hold the text, ties to even.
    GridPoint point = nearestOnGrid(std::fabs(Approximation));
    constexpr std::uint64_t top = std::uint64_t{1} << 63;
    for (int step = 0; step < 64; ++step) {
        const int above = compareWithMidpoint(decimal, point.units, point.lsb);
        if (above > 0 || (above == 0 && point.units % 2 == 1)) {
            if (point.units == UINT64_MAX) { // 2^64 units: the next binade
                point.units = top;
                ++point.lsb;
            } else {
                ++point.units;
            }
            continue;
        }
        if (point.units > 0) {
            const int below = compareWithMidpoint(decimal, point.units - 1, point.lsb);
            if (below < 0 || (below == 0 && point.units % 2 == 1)) {
                --point.units;
                if (point.units < top && point.lsb > extendedMinExponent - (extendedDigits - 1)) {
                    point.units *= 2; // the grid below the binade is twice as fine
                    --point.lsb;
                }
                continue;
            }
        }
        break;
    }
    const long double rounded = std::ldexp(static_cast<long double>(point.units), point.lsb);
    if (std::ilogb(rounded) > extendedMaxExponent) {
        *Overflow = true;
        return signed_(std::numeric_limits<long double>::infinity());
    }
    return signed_(rounded);
}

// The C library's reading; overflow when it says the number is beyond its range.
long double readC(const String& text, bool* overflow)
{
    errno = 0;
    const long double value = vcl::backend::ReadCNumber(text.c_str());
    *overflow = errno == ERANGE && std::isinf(value);
    return value; // an underflow reads as the nearest tiny value or zero
}

} // namespace

namespace vcl {

long double ReadExtended(const String& Text, bool* Overflow)
{
    static_assert(longDoubleIsExtended || (std::numeric_limits<long double>::digits > extendedDigits &&
                                           std::numeric_limits<long double>::max_exponent > extendedMaxExponent &&
                                           std::numeric_limits<long double>::min_exponent <= extendedMinExponent + 1),
                  "long double must hold every extended value");
    const Decimal decimal = decimalOf(Text);
    const bool negative = !Text.empty() && Text.front() == '-';
    const auto magnitudeDigits = static_cast<std::int64_t>(decimal.digits.size()) + decimal.exponent;
    if (decimal.digits.empty() || magnitudeDigits <= -4951)
        return negative ? -0.0L : 0.0L;
    if (magnitudeDigits > 4933) {
        *Overflow = true;
        return negative ? -std::numeric_limits<long double>::infinity() : std::numeric_limits<long double>::infinity();
    }

    // The C library reads only the leading digits, with a short exponent: not
    // every one reads a long text in linear time, or an exponent of five
    // digits right (mingw-w64's stops at 19,999), and below twice the smallest
    // normal number mingw-w64's gives pseudo-denormals. Forty digits are within
    // a unit in the last place, which the rounding mends against the whole text.
    constexpr std::size_t leading = 40;
    const String head = decimal.digits.substr(0, leading);
    const std::int64_t exponent = magnitudeDigits - static_cast<std::int64_t>(head.size());
    const bool tiny = magnitudeDigits < -4900;
    long double approximation = readC(head + "e" + std::to_string(tiny ? exponent + 100 : exponent), Overflow);
    if (*Overflow)
        return negative ? -approximation : approximation;
    if (tiny)
        approximation *= 1e-100L;
    return RoundedToExtended(decimal, negative, approximation, Overflow);
}

} // namespace vcl
