#include "Backend.h"

#if defined(__unix__)
#include <clocale>
#include <langinfo.h>
#endif

namespace vcl::backend {

// A real backend: the decimal separator of the user's regional settings.
// Here the C library's, from LC_ALL, LC_NUMERIC and LANG, without setting them.
String DecimalSeparator()
{
#if defined(__unix__)
    if (const locale_t user = newlocale(LC_NUMERIC_MASK, "", locale_t{})) {
        const String separator = nl_langinfo_l(RADIXCHAR, user);
        freelocale(user);
        if (!separator.empty())
            return separator;
    }
#endif
    return ".";
}

} // namespace vcl::backend
