#pragma once

#include <string_view>

// The text of Unit1.dfm, with its resources, as composed at build time.
std::string_view Unit1Description();
