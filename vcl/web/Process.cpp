#include "WebPeers.h"

namespace vcl::backend {

String ProgramName()
{
    return "branching";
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
