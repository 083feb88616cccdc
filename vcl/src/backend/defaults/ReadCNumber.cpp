// The default of backend::ReadCNumber, for a backend whose toolkit leaves the
// C library's locale as the program started: "C", whose decimal point is '.'.
#include "Backend.h"

#include <cstdlib>

namespace vcl::backend {

long double ReadCNumber(const char* text)
{
    return std::strtold(text, nullptr);
}

} // namespace vcl::backend
