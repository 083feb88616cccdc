// The default of backend::LanguageDecimalSeparator, for a backend whose users
// cannot choose a separator of their own: the regional settings' one is the
// language's.
#include "Backend.h"

namespace vcl::backend {

String LanguageDecimalSeparator()
{
    return DecimalSeparator();
}

} // namespace vcl::backend
