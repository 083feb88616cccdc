/*
 * Keeps a tree of components in which an owner deletes what it owns, and a process-wide registry
 * that finds component classes by name. Construction enters a component in its owner's list and
 * destruction takes it out, so either side may go first. Registration has to precede lookup, and
 * registering a name again replaces the earlier entry.
 */
#include "vcl/Classes.h"

#include <algorithm>

TComponent::TComponent(TComponent* Owner)
    : owner_(Owner)
{
    if (owner_)
        owner_->components_.push_back(this);
}

TComponent::~TComponent()
{
    DestroyComponents();
    if (owner_)
        std::erase(owner_->components_, this);
}

void TComponent::SetName(const String& Name)
{
    // Empty names are exempt, so several siblings may be unnamed; the check comes before the
    // assignment, so a clash leaves the old name.
    if (owner_ && !Name.empty()) {
        const TComponent* other = owner_->FindComponent(Name);
        if (other && other != this)
            throw Exception("Компонент с именем «" + Name + "» уже существует.");
    }
    name_ = Name;
}

TComponent* TComponent::FindComponent(const String& Name) const
{
    const auto found = std::find_if(components_.begin(), components_.end(),
                                    [&](const TComponent* component) { return component->name_ == Name; });
    return found == components_.end() ? nullptr : *found;
}

void TComponent::DestroyComponents()
{
    // The list is reread on each pass because a delete changes it; the newest component goes
    // first.
    while (!components_.empty())
        delete components_.back(); // its destructor takes it off the list
}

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
    // Points into the vector: registering a new class may move the entries and leave this pointer
    // dangling.
    return found == registeredClasses().end() ? nullptr : &*found;
}

const TComponentClass& FindClass(const String& ClassName)
{
    const TComponentClass* found = GetClass(ClassName);
    if (!found)
        throw EClassNotFound("класс «" + ClassName + "» не найден");
    return *found;
}
