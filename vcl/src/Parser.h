#pragma once

// Private to the layer: the text of a window description, parsed into entries.

#include "vcl/TypInfo.h"

#include <string_view>
#include <vector>

namespace vcl {

struct DescribedProperty {
    String name;
    TPropertyValue value;
    int line = 0;
};

struct DescribedEntry {
    String name;
    String className;
    int line = 0;
    std::vector<DescribedProperty> properties;
    std::vector<DescribedEntry> children;
};

// The root entry of a description; EReadError names the line of the first fault.
// Source names the description in the messages.
DescribedEntry ParseDescription(std::string_view Text, std::string_view Source);

} // namespace vcl
