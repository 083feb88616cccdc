#include "calc/Branching.h"

#include <cmath>

namespace {

// The thresholds and coefficients, exact in single precision.
constexpr float lowerBound = 5.0f;
constexpr float upperBound = 7.5f;
constexpr float two = 2.0f;
constexpr float three = 3.0f;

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

float Rez(int Branch, float Phi, float Theta)
{
    // The arithmetic runs in extended precision and is rounded to double where it
    // enters the absolute value and the logarithm.
    long double argument = 0;
    if (Branch == 1) {
        const double e2 = std::exp(2.0);
        argument = two * static_cast<long double>(Phi) - three * static_cast<long double>(e2) * Theta;
    } else {
        const double phiSquared = std::pow(static_cast<double>(Phi), 2.0);
        argument = two * static_cast<long double>(phiSquared) - three * static_cast<long double>(Theta);
    }
    return static_cast<float>(std::log(std::fabs(static_cast<double>(argument))));
}
