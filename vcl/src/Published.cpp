#include "vcl/Published.h"

#include <algorithm>

TPublished::TPublished(String ClassName)
    : className_(std::move(ClassName))
{
}

void TPublished::AddField(String Name, std::function<bool(TComponent*)> Bind)
{
    fieldNames_.push_back(std::move(Name));
    fieldBinders_.push_back(std::move(Bind));
}

void TPublished::AddMethod(String Name, TNotifyEvent Method)
{
    methodNames_.push_back(std::move(Name));
    methods_.push_back(std::move(Method));
}

bool TPublished::HasField(const String& Name) const
{
    return std::find(fieldNames_.begin(), fieldNames_.end(), Name) != fieldNames_.end();
}

bool TPublished::BindField(const String& Name, TComponent* Component) const
{
    const auto found = std::find(fieldNames_.begin(), fieldNames_.end(), Name);
    if (found == fieldNames_.end())
        throw EReadError("в классе " + className_ + " нет поля «" + Name + "»");
    return fieldBinders_[static_cast<std::size_t>(found - fieldNames_.begin())](Component);
}

TNotifyEvent TPublished::FindMethod(const String& Name) const
{
    const auto found = std::find(methodNames_.begin(), methodNames_.end(), Name);
    if (found == methodNames_.end())
        throw EReadError("в классе " + className_ + " нет метода «" + Name + "»");
    return methods_[static_cast<std::size_t>(found - methodNames_.begin())];
}
