#pragma once

#include "vcl/Classes.h"

#include <functional>
#include <string_view>
#include <vector>

class TControl;

// A window description that cannot be read; the message names the entry and the line.
class EReadError : public Exception {
public:
    using Exception::Exception;
};

// The fields and methods of a form class that a window description binds by name:
// what a published section gives the class library's reader.
class TPublished {
public:
    const String& ClassName() const { return className_; }

    // Stores the component in the field of that name; false if the field holds
    // another class. Throws EReadError if there is no such field.
    bool BindField(const String& Name, TComponent* Component) const;
    bool HasField(const String& Name) const;
    const std::vector<String>& FieldNames() const { return fieldNames_; }
    TNotifyEvent FindMethod(const String& Name) const;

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

// One property value of a window description.
class TPropertyValue {
public:
    enum class Kind { Integer, Text, Identifier, Set, Binary };

    Kind kind = Kind::Integer;
    long long integer = 0;
    String text; // a string or an identifier
    std::vector<String> set;
    std::vector<unsigned char> binary;
    const TPublished* published = nullptr;

    // Each raises EReadError when the value is of another kind or out of range.
    int AsInteger() const;
    const String& AsString() const;
    const String& AsIdentifier() const;
    bool AsBoolean() const;
    const std::vector<String>& AsSet() const;
    const std::vector<unsigned char>& AsBinary() const;
    TNotifyEvent AsEvent() const; // a method of the form being read
};

// Builds the controls of Root from a window description: each entry created in
// order, named, given its parent and properties, then its children; then every
// control's Loaded, and each bound to the form's field of the same name.
// Source names the description in error messages.
void ReadComponent(TControl& Root, std::string_view Text, const TPublished& Published,
                   std::string_view Source);
