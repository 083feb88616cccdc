#include "Backend.h"

#include <cstdio>

namespace vcl::backend {

// A real backend: the program's file name, without folder or extension.
String ProgramName()
{
    return "branching";
}

// A real backend: the line on standard error, or wherever the user can read it.
void WriteToTerminal(const String& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
}

// A real backend: hands the id to the window system, if it has a use for it.
void SetDesktopFileName(const String& /*name*/)
{
}

} // namespace vcl::backend
