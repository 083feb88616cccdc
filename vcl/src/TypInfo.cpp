#include "vcl/TypInfo.h"

#include <limits>

namespace {

const char* kindName(TPropertyValue::Kind kind)
{
    switch (kind) {
    case TPropertyValue::Kind::Integer:
        return "целое число";
    case TPropertyValue::Kind::Text:
        return "строка";
    case TPropertyValue::Kind::Identifier:
        return "имя";
    case TPropertyValue::Kind::Set:
        return "множество";
    case TPropertyValue::Kind::Binary:
        return "двоичные данные";
    }
    return "значение";
}

void expect(const TPropertyValue& value, TPropertyValue::Kind kind)
{
    if (value.kind != kind)
        throw EReadError(String("ожидается ") + kindName(kind) + ", а не " + kindName(value.kind));
}

} // namespace

int TPropertyValue::AsInteger() const
{
    expect(*this, Kind::Integer);
    if (integer < std::numeric_limits<int>::min() || integer > std::numeric_limits<int>::max())
        throw EReadError("число " + std::to_string(integer) + " вне допустимого диапазона");
    return static_cast<int>(integer);
}

const String& TPropertyValue::AsString() const
{
    expect(*this, Kind::Text);
    return text;
}

const String& TPropertyValue::AsIdentifier() const
{
    expect(*this, Kind::Identifier);
    return text;
}

bool TPropertyValue::AsBoolean() const
{
    const String& name = AsIdentifier();
    if (name == "True")
        return true;
    if (name == "False")
        return false;
    throw EReadError("ожидается True или False, а не «" + name + "»");
}

const std::vector<String>& TPropertyValue::AsSet() const
{
    expect(*this, Kind::Set);
    return set;
}

const std::vector<unsigned char>& TPropertyValue::AsBinary() const
{
    expect(*this, Kind::Binary);
    return binary;
}

TNotifyEvent TPropertyValue::AsEvent(const TMethodLookup& Methods) const
{
    return Methods.FindMethod(AsIdentifier());
}
