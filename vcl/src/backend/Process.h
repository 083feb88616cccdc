#pragma once

// The backend's process: its name, and its terminal.

#include "vcl/SysUtils.h"

namespace vcl::backend {

// The name the program was started by, without its folder or extension.
String ProgramName();

// Writes one line, given without its line break, where the user who started
// the program can read it (the terminal, or the debugger's output where there
// is none); a line that cannot be written is dropped.
void WriteToTerminal(const String& line);

// The id of the program's desktop entry, for the window system to find its
// name and icon; kept before or after start-up.
void SetDesktopFileName(const String& name);

} // namespace vcl::backend
