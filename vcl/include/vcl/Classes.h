#pragma once

#include "vcl/SysUtils.h"

#include <functional>
#include <initializer_list>
#include <vector>

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// A component is owned by the component that created it and freed with it.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* Owner);
    ~TComponent() override;

    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    const String& Name() const { return name_; }
    void SetName(const String& Name);

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int Index) const { return components_.at(static_cast<std::size_t>(Index)); }
    TComponent* FindComponent(const String& Name) const;

    // True while a window description is read into the component: what depends
    // on several properties at once waits for Loaded.
    bool Loading() const { return loading_; }
    void BeginLoading() { loading_ = true; }
    // Called once all properties and children of the description are read.
    virtual void Loaded() { loading_ = false; }

protected:
    // Called on the owner as an owned component is destroyed.
    virtual void Removing(TComponent* /*Component*/) {}

    // Frees the owned components, last created first. A derived class whose
    // components depend on its own resources calls this before freeing them.
    void DestroyComponents();

private:
    TComponent* owner_;
    String name_;
    std::vector<TComponent*> components_;
    bool loading_ = false;
};

// A class that a window description can name: its name and how to make one.
class TComponentClass {
public:
    template <class Component>
    static TComponentClass Of(String ClassName)
    {
        return TComponentClass(std::move(ClassName),
                               [](TComponent* Owner) -> TComponent* { return new Component(Owner); });
    }

    const String& ClassName() const { return className_; }
    TComponent* Create(TComponent* Owner) const { return create_(Owner); }

private:
    TComponentClass(String ClassName, TComponent* (*Factory)(TComponent*))
        : className_(std::move(ClassName))
        , create_(Factory)
    {
    }

    String className_;
    TComponent* (*create_)(TComponent*);
};

class EClassNotFound : public Exception {
public:
    using Exception::Exception;
};

// A window description that cannot be read; the message names the entry and the line.
class EReadError : public Exception {
public:
    using Exception::Exception;
};

// The registry of classes by name. Each unit that defines components registers
// them before the first description is read; registering a name again replaces it.
// (Not RegisterClass: windows.h defines that name as a macro.)
void RegisterComponentClass(const TComponentClass& Class);
void RegisterComponentClasses(std::initializer_list<TComponentClass> Classes);
// The class of that name, or null when none is registered.
const TComponentClass* GetClass(const String& ClassName);
// The same; raises EClassNotFound when none is registered.
const TComponentClass& FindClass(const String& ClassName);
