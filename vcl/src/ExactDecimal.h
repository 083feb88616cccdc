#pragma once

#include "vcl/SysUtils.h"

namespace vcl {

// The exact decimal expansion of a finite, non-negative value: a binary
// fraction's is finite, with as many decimals as it has bits after the point.
// Digits has no leading zero before the point; Point is how many digits stand
// before it, 0 for a value below one (whose fraction keeps its leading zeros).
// Zero is no digits at all. Of any width of long double: x87's 64 bits and
// binary128's 113 alike.
struct ExactDecimal {
    String Digits;
    int Point = 0;
};

ExactDecimal Expand(long double Value);

} // namespace vcl
