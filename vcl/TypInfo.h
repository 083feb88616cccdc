#pragma once

#include "vcl/Classes.h"

#include <vector>

class TPublished;

// A window description that cannot be read; the message names the entry and the line.
class EReadError : public Exception {
public:
    using Exception::Exception;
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
    const TPublished* published = nullptr; // the form class being read

    // Each raises EReadError when the value is of another kind or out of range.
    int AsInteger() const;
    const String& AsString() const;
    const String& AsIdentifier() const;
    bool AsBoolean() const;
    const std::vector<String>& AsSet() const;
    const std::vector<unsigned char>& AsBinary() const;
    TNotifyEvent AsEvent() const; // a method of the form being read
};
