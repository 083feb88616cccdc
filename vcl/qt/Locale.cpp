#include "Backend.h"

#include <QChar>
#include <QLocale>

#include <clocale>
#include <cstdlib>

namespace vcl::backend {

String DecimalSeparator()
{
    // Qt derives the system locale from LC_ALL, LC_NUMERIC and LANG itself, so a
    // Russian user gets a comma even where no system locale was generated.
    return QLocale::system().decimalPoint().toStdString();
}

long double ReadCNumber(const char* text)
{
    // Whatever the user's locale (Qt sets it from the environment), the C one.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    return strtold_l(text, nullptr, c);
}

} // namespace vcl::backend
