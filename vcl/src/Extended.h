#pragma once

#include "vcl/SysUtils.h"

namespace vcl {

// A number in the C notation (digits, '.', 'e') read into x87's extended
// format, whatever the width of long double here: the text rounded once, to
// nearest with ties to even, to a 64-bit significand within that format's
// exponent range. overflow says the number is beyond the range; an underflow
// reads as the nearest tiny value or zero. The same on every build, whatever
// the length of the digits or of the exponent, in time linear in the text.
long double ReadExtended(const String& Text, bool* Overflow);

} // namespace vcl
