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

// Whether a field of Length characters can take Added more, where the
// backend's field takes BytesPerCharacter of memory for each (measured for
// each backend, and named where it asks): with room to spare for the program
// after it, as some toolkits do not survive running out. Where it cannot,
// the paste or drop is refused with Sentence::PasteTooLong and the field
// keeps its text. Up to 4096 characters added always fit.
bool TextFits(std::size_t Length, std::size_t Added, std::size_t BytesPerCharacter);
// The same where the backend knows the room it has left, in bytes: a heap
// that cannot shrink once grown (WebAssembly's) is not probed by asking.
bool TextFits(std::size_t Length, std::size_t Added, std::size_t BytesPerCharacter, std::size_t Room);

} // namespace vcl
