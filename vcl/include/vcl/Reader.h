#pragma once

#include "vcl/Published.h"
#include "vcl/TypInfo.h"

#include <string_view>

class TControl;

// Builds the controls of Root from a window description: each entry created in
// order, named, given its parent and properties, then its children; then every
// control's Loaded, and each bound to the form's field of the same name.
// Source names the description in error messages.
void ReadComponent(TControl& Root, std::string_view Text, const TPublished& Published,
                   std::string_view Source);
