#include "Backend.h"

#include <QChar>
#include <QLocale>

namespace vcl::backend {

String DecimalSeparator()
{
    // Qt derives the system locale from LC_ALL, LC_NUMERIC and LANG itself, so a
    // Russian user gets a comma even where no system locale was generated.
    return QLocale::system().decimalPoint().toStdString();
}

int DecimalDigitValue(char32_t c)
{
    return QChar::category(c) == QChar::Number_DecimalDigit ? QChar::digitValue(c) : -1;
}

bool IsHiddenCharacter(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Separator_Space:
        return true;
    default:
        return false;
    }
}

} // namespace vcl::backend
