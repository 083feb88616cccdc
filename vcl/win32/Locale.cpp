#include "Win32Peers.h"

#include <cwchar>

namespace vcl::backend {

// "" where Windows gives none, or one longer than the buffer (its limit is
// three characters): no separator, so that the layer takes the language's.
String DecimalSeparator()
{
    wchar_t separator[8] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) <= 1)
        return {};
    return win32::Narrow(separator, wcslen(separator));
}

String LanguageDecimalSeparator()
{
    wchar_t separator[8] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL | LOCALE_NOUSEROVERRIDE, separator, 8) <= 1)
        return {};
    return win32::Narrow(separator, wcslen(separator));
}

} // namespace vcl::backend
