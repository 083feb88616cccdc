#pragma once

// Private to the layer: an icon in XPM, as its C source gives it.

#include "vcl/SysUtils.h"

#include <optional>
#include <vector>

namespace vcl {

// The image's lines, the strings of the C source, once the header's word for
// how many lines follow and how wide they are has been checked against them:
// toolkits' XPM readers take it on trust. None for a source that fails that.
std::optional<std::vector<String>> XpmLines(const std::vector<unsigned char>& source);

} // namespace vcl
