#pragma once

#include "vcl/SysUtils.h"

namespace vcl {

// A number in the C notation (digits, '.', 'e') read into x87's extended
// format, whatever the width of long double here: the text rounded once, to
// nearest with ties to even, to a 64-bit significand within that format's
// exponent range. overflow says the number is beyond the range; an underflow
// reads as the nearest tiny value or zero.
long double ReadExtended(const String& Text, bool* Overflow);

// The same rounding, from an approximation of the text's value within a few
// units in the last place of the extended format; for a backend whose C
// library reads some numbers so.
long double RoundedToExtended(const String& Text, long double Approximation, bool* Overflow);

} // namespace vcl
