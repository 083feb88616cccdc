#pragma once

#include "vcl/Classes.h"

#include <vector>

// The methods of the form class a description is read into, by name.
class TMethodLookup {
public:
    // Throws EReadError if there is no such method.
    virtual TNotifyEvent FindMethod(const String& Name) const = 0;

protected:
    ~TMethodLookup() = default;
};

// One property value of a window description, as a control reads it.
class TPropertyValue {
public:
    enum class Kind { Integer, Text, Identifier, Set, Binary };

    Kind kind = Kind::Integer;
    long long integer = 0;
    String text; // a string or an identifier
    std::vector<String> set;
    std::vector<unsigned char> binary;

    // Each raises EReadError when the value is of another kind or out of range.
    int AsInteger() const;
    const String& AsString() const;
    const String& AsIdentifier() const;
    bool AsBoolean() const;
    const std::vector<String>& AsSet() const;
    const std::vector<unsigned char>& AsBinary() const;
    TNotifyEvent AsEvent(const TMethodLookup& Methods) const; // a method of the form being read
};
