#include "WebPeers.h"

namespace vcl::backend {

// The browser's language gives the separator, as Intl.NumberFormat formats
// for navigator.language.
String DecimalSeparator()
{
    return web::ReadText([](char* buffer, int size) { return vcl_dom_decimal_separator(buffer, size); });
}

} // namespace vcl::backend
