#pragma once

#include "vcl/TypInfo.h"

#include <functional>
#include <utility>
#include <vector>

// The fields and methods of a form class that a window description binds by name:
// what a published section gives the class library's reader.
class TPublished : public TMethodLookup {
public:
    const String& ClassName() const { return className_; }

    // Stores the component in the field of that name; false if the field holds
    // another class. Throws EReadError if there is no such field.
    bool BindField(const String& Name, TComponent* Component) const;
    bool HasField(const String& Name) const;
    const std::vector<String>& FieldNames() const { return fieldNames_; }
    TNotifyEvent FindMethod(const String& Name) const override;

protected:
    explicit TPublished(String ClassName);
    void AddField(String Name, std::function<bool(TComponent*)> Bind);
    void AddMethod(String Name, TNotifyEvent Method);

private:
    String className_;
    std::vector<String> fieldNames_;
    std::vector<std::function<bool(TComponent*)>> fieldBinders_;
    std::vector<String> methodNames_;
    std::vector<TNotifyEvent> methods_;
};

template <class Form>
class TPublishedOf final : public TPublished {
public:
    TPublishedOf(Form& Instance, String ClassName)
        : TPublished(std::move(ClassName))
        , form_(&Instance)
    {
    }

    template <class Control>
    TPublishedOf& Field(String Name, Control* Form::*Member)
    {
        AddField(std::move(Name), [form = form_, Member](TComponent* component) {
            auto* control = dynamic_cast<Control*>(component);
            if (control)
                form->*Member = control;
            return control != nullptr;
        });
        return *this;
    }

    TPublishedOf& Method(String Name, void (Form::*Handler)(TObject*))
    {
        AddMethod(std::move(Name), [form = form_, Handler](TObject* sender) { (form->*Handler)(sender); });
        return *this;
    }

private:
    Form* form_;
};
