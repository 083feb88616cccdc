#pragma once

#include "vcl/SysUtils.h"

// Colours by their system role; the toolkit's palette supplies the values.
enum TColor {
    clBtnFace,
    clWindowText,
};

struct TFont {
    String Name = "MS Sans Serif";
    int Height = -11; // negative: the character height in pixels at the design resolution
    bool Bold = false;
    TColor Color = clWindowText;

    bool operator==(const TFont&) const = default;
};
