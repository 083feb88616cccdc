#include "calc/Branching.h"

#include <cmath>
#include <limits>

namespace {

// The thresholds and coefficients, exact in single precision.
constexpr float lowerBound = 5.0f;
constexpr float upperBound = 7.5f;
constexpr float two = 2.0f;
constexpr float three = 3.0f;

// x87's extended format, in which the formula is worked out: a 64-bit
// significand. Where long double is that format its arithmetic rounds each
// step so already; where it is wider (binary128 on arm64) each step is
// rounded here. The formula's values stay far from the format's limits.
constexpr bool longDoubleIsExtended = std::numeric_limits<long double>::digits == 64;

// hi + lo, where |lo| is below half a unit in hi's last place, rounded to 64
// bits once: lo only breaks a tie.
long double roundedToExtended(long double hi, long double lo)
{
    if (hi == 0 || !std::isfinite(hi))
        return hi;
    const int lsb = std::ilogb(hi) - 63;
    const long double scaled = std::ldexp(std::fabs(hi), -lsb);
    const long double whole = std::trunc(scaled);
    const long double rest = scaled - whole;
    const long double beyond = std::signbit(hi) ? -lo : lo; // away from zero when positive
    const bool up = rest > 0.5L || (rest == 0.5L && (beyond > 0 || (beyond == 0 && std::fmod(whole, 2.0L) == 1)));
    const long double rounded = std::ldexp(whole + (up ? 1 : 0), lsb);
    return std::signbit(hi) ? -rounded : rounded;
}

// A value held exactly, rounded to extended.
long double extended(long double exact)
{
    if constexpr (longDoubleIsExtended)
        return exact; // the x87 has rounded the product already
    else
        return roundedToExtended(exact, 0);
}

// a + b rounded once to extended: the wider sum with its exact error.
long double extendedSum(long double a, long double b)
{
    const long double sum = a + b;
    if constexpr (longDoubleIsExtended) {
        return sum;
    } else {
        const long double bPart = sum - a;
        const long double error = (a - (sum - bPart)) + (b - bPart);
        return roundedToExtended(sum, error);
    }
}

} // namespace

int SelectBranch(float Phi, float Theta)
{
    // In double the products with |θ| are exact, so the bounds are sharp.
    const double phi = std::fabs(static_cast<double>(Phi));
    const double theta = std::fabs(static_cast<double>(Theta));
    if (phi < lowerBound * theta)
        return 1;
    if (!(phi > lowerBound * theta))
        return 0;
    if (phi > upperBound * theta)
        return 0;
    return 2;
}

double Argument(int Branch, float Phi, float Theta)
{
    // Each step rounds to extended, as the x87 does, except where it is exact.
    long double argument = 0;
    if (Branch == 1) {
        const double e2 = std::exp(2.0);
        const long double product = extended(three * static_cast<long double>(e2) * Theta); // 3e² exact
        argument = extendedSum(two * static_cast<long double>(Phi), -product);
    } else {
        const double phiSquared = std::pow(static_cast<double>(Phi), 2.0);
        argument = extendedSum(two * static_cast<long double>(phiSquared), -(three * static_cast<long double>(Theta)));
    }
    return static_cast<double>(argument);
}

float Rez(int Branch, float Phi, float Theta)
{
    return static_cast<float>(std::log(std::fabs(Argument(Branch, Phi, Theta))));
}
