#include "vcl/SysUtils.h"

#include <utility>

Exception::Exception(String Message)
    : message_(std::move(Message))
{
}

namespace {

String subjectOf(TConvertErrorKind kind)
{
    switch (kind) {
    case ceEmpty:
        return "Поле пусто";
    case ceNotANumber:
        return "Значение ";
    case ceOutOfRange:
        return "Число ";
    case ceOther:
        break;
    }
    return {};
}

} // namespace

EConvertError::EConvertError(TConvertErrorKind Kind, const String& Detail, std::string_view Text)
    : Exception(subjectOf(Kind) + Detail)
    , kind_(Kind)
    , detail_(Detail)
    , text_(Text)
{
}

String EConvertError::InField(const String& Field) const
{
    const String field = "Поле «" + Field + "»";
    switch (kind_) {
    case ceEmpty:
        return field + " пусто" + detail_;
    case ceNotANumber:
        return field + ": значение " + detail_;
    case ceOutOfRange:
        return field + ": число " + detail_;
    case ceOther:
        break;
    }
    return field + ": " + Message();
}
