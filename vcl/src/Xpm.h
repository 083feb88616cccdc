#pragma once

// Private to the layer: an icon in XPM, as its C source gives it.

#include "vcl/Graphics.h"

#include <optional>
#include <vector>

namespace vcl {

// The pixels of an XPM image whose colours are #RRGGBB or None (transparent),
// one to four characters a pixel, once its header's word for how many lines
// follow and how wide they are has been checked against them. None for a
// source that fails that, or names a colour otherwise.
std::optional<TPixels> ReadXpm(const std::vector<unsigned char>& source);

} // namespace vcl
