#include "WebPeers.h"

namespace vcl::backend {

// A page has no file name of its own to go by (it may be served as
// index.html): the program names itself in the page it is built into.
String ProgramName()
{
    const String name = web::ReadText([](char* buffer, int size) { return vcl_dom_program_name(buffer, size); });
    return name.empty() ? "program" : name;
}

// The browser's console is the page's terminal.
void WriteToTerminal(const String& line)
{
    vcl_dom_log(line.c_str());
}

// A page has no desktop entry.
void SetDesktopFileName(const String& /*name*/)
{
}

} // namespace vcl::backend
