#include "Backend.h"

#include <cerrno>
#include <cstdio>

namespace vcl::backend {

// A real backend: the program's file name, without folder or extension.
// Here the C library's, where it keeps one.
String ProgramName()
{
#if defined(__GLIBC__)
    const String name = program_invocation_short_name;
    return name.substr(0, name.rfind('.'));
#else
    return "program";
#endif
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
