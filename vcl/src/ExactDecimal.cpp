#include "ExactDecimal.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace vcl {

namespace {

// A whole number in base 10^9, least significant limb first.
class Whole {
public:
    // this * factor + addend, both at most 2^32
    void MultiplyAdd(std::uint64_t factor, std::uint64_t addend)
    {
        std::uint64_t carry = addend;
        for (std::uint32_t& limb : limbs_) {
            carry += limb * factor; // < 10^9 * 2^32 + 2^32: fits
            limb = static_cast<std::uint32_t>(carry % base);
            carry /= base;
        }
        while (carry) {
            limbs_.push_back(static_cast<std::uint32_t>(carry % base));
            carry /= base;
        }
    }

    // this * factor^count, in steps of factor^stepCount, which fits 32 bits
    void MultiplyByPower(std::uint64_t factor, int count, int stepCount)
    {
        std::uint64_t step = 1;
        for (int i = 0; i < stepCount; ++i)
            step *= factor;
        for (; count >= stepCount; count -= stepCount)
            MultiplyAdd(step, 0);
        std::uint64_t rest = 1;
        for (; count > 0; --count)
            rest *= factor;
        if (rest != 1)
            MultiplyAdd(rest, 0);
    }

    String Decimal() const
    {
        if (limbs_.empty())
            return "";
        String text = std::to_string(limbs_.back());
        for (auto limb = limbs_.rbegin() + 1; limb != limbs_.rend(); ++limb) {
            const String digits = std::to_string(*limb);
            text.append(9 - digits.size(), '0');
            text += digits;
        }
        return text;
    }

private:
    static constexpr std::uint64_t base = 1000000000;
    std::vector<std::uint32_t> limbs_;
};

} // namespace

ExactDecimal Expand(long double Value)
{
    if (Value == 0)
        return {};
    // Value = significand * 2^exponent, the significand odd and whole.
    constexpr int width = std::numeric_limits<long double>::digits;
    int exponent = 0;
    long double significand = std::ldexp(std::frexp(Value, &exponent), width); // exact: a whole number
    exponent -= width;
    while (std::fmod(significand, 2.0L) == 0) {
        significand /= 2;
        ++exponent;
    }
    // Its 32-bit pieces, most significant first; each step is exact.
    std::vector<std::uint32_t> pieces;
    constexpr long double piece = 4294967296.0L;
    for (; significand > 0; significand = (significand - std::fmod(significand, piece)) / piece)
        pieces.push_back(static_cast<std::uint32_t>(std::fmod(significand, piece)));
    Whole whole;
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
        whole.MultiplyAdd(std::uint64_t{1} << 32, *it);

    ExactDecimal expansion;
    if (exponent >= 0) {
        whole.MultiplyByPower(2, exponent, 29);
        expansion.Digits = whole.Decimal();
        expansion.Point = static_cast<int>(expansion.Digits.size());
        return expansion;
    }
    // significand / 2^k = significand * 5^k / 10^k: k decimals.
    const int decimals = -exponent;
    whole.MultiplyByPower(5, decimals, 13);
    String digits = whole.Decimal();
    if (digits.size() > static_cast<std::size_t>(decimals)) {
        expansion.Point = static_cast<int>(digits.size()) - decimals;
        expansion.Digits = std::move(digits);
    } else {
        expansion.Digits = String(static_cast<std::size_t>(decimals) - digits.size(), '0') + digits;
    }
    return expansion;
}

} // namespace vcl
