#include "vcl/Classes.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<TComponentClass>& registeredClasses()
{
    static std::vector<TComponentClass> classes;
    return classes;
}

std::vector<TComponentClass>::iterator registered(const String& ClassName)
{
    std::vector<TComponentClass>& classes = registeredClasses();
    return std::find_if(classes.begin(), classes.end(),
                        [&](const TComponentClass& other) { return other.ClassName() == ClassName; });
}

} // namespace

void RegisterComponentClass(const TComponentClass& Class)
{
    const auto same = registered(Class.ClassName());
    if (same != registeredClasses().end())
        *same = Class;
    else
        registeredClasses().push_back(Class);
}

void RegisterComponentClasses(std::initializer_list<TComponentClass> Classes)
{
    for (const TComponentClass& componentClass : Classes)
        RegisterComponentClass(componentClass);
}

const TComponentClass* GetClass(const String& ClassName)
{
    const auto found = registered(ClassName);
    return found == registeredClasses().end() ? nullptr : &*found;
}

const TComponentClass& FindClass(const String& ClassName)
{
    const TComponentClass* found = GetClass(ClassName);
    if (!found)
        throw EClassNotFound("класс «" + ClassName + "» не найден");
    return *found;
}
