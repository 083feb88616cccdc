#pragma once

// Private to the layer: UTF-8, a code point at a time.

#include "vcl/SysUtils.h"

#include <cstddef>
#include <string_view>

namespace vcl {

// The code point whose UTF-8 sequence starts at text[at], and the sequence's
// length; U+FFFD and 1 for a byte that starts no valid sequence.
char32_t DecodeUtf8(std::string_view text, std::size_t at, std::size_t* length);

void AppendUtf8(String& out, char32_t c);

} // namespace vcl
