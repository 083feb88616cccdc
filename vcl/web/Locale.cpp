#include "WebPeers.h"

#include <cstdlib>

namespace vcl::backend {

// The browser's language gives the separator, as Intl.NumberFormat formats
// for navigator.language.
String DecimalSeparator()
{
    return web::ReadText([](char* buffer, int size) { return vcl_dom_decimal_separator(buffer, size); });
}

// A browser gives the language's separator only.
String LanguageDecimalSeparator()
{
    return DecimalSeparator();
}

// musl's strtold, in the C locale the program never leaves.
long double ReadCNumber(const char* text)
{
    return std::strtold(text, nullptr);
}

} // namespace vcl::backend
