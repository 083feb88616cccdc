#pragma once

// Private to the layer: rules about characters and text that hold on every
// backend, so that no backend asks its toolkit for them or writes them again.

#include "vcl/SysUtils.h"

#include <string_view>

namespace vcl {

// Whether a character is of a Unicode category that does not show as itself
// in a sentence: controls, invisible formatting, line, paragraph and space
// separators (the plain space among them), unassigned and private-use code points.
bool IsHiddenCharacter(char32_t c);

// The value of a decimal digit of any script (Arabic-Indic, Persian,
// Devanagari, …), or -1 for a character that is none.
int DecimalDigitValue(char32_t c);

// What a single-line field keeps of a text pasted or dropped into it: the
// first line, and of a row of cells the first cell, as single-line fields do
// elsewhere on the desktop. A tab after something other than blanks parts the
// cells; one before them is a blank. A NUL, which no Windows field can hold,
// becomes U+FFFD, the replacement character.
String PastedLine(std::string_view Text);

// Whether there is memory for a field to lay out and paint a text of this
// many characters, with room to spare: a toolkit's text layout takes a few
// hundred bytes a character, and some toolkits do not survive running out.
bool RoomForText(std::size_t Characters);

} // namespace vcl
