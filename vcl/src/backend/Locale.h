#pragma once

// The backend's regional settings, and the C library's reading of numbers.

#include "vcl/SysUtils.h"

namespace vcl::backend {

// The user's decimal separator, from the regional settings, as it is: the
// layer checks it (FormatSettings). "" where there is none.
String DecimalSeparator();

// The separator of the regional settings' language as it comes, before any
// choice of the user's: what the layer takes where the user's is no
// separator (a digit, a letter, a sign). The same as DecimalSeparator()
// where users cannot choose their own.
String LanguageDecimalSeparator();

// strtold of a number in the C notation (digits, '.', 'e'), whatever locale
// the toolkit has set, with errno as the C library leaves it. The layer
// rounds the result to the extended format and mends what it misreads.
long double ReadCNumber(const char* text);

} // namespace vcl::backend
