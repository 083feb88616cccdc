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
    if (owner_) {
        owner_->Removing(this);
        std::erase(owner_->components_, this);
    }
}

void TComponent::SetName(const String& Name)
{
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
    while (!components_.empty())
        delete components_.back(); // its destructor takes it off the list
}
