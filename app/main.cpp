#include "app/Startup.h"
#include "ui/Unit1.h"

// The program reads no command line.
int main(int /*argc*/, char* /*argv*/[])
{
    // Names the installed desktop entry, so that a Wayland compositor shows its icon.
    Application->SetDesktopFileName(APP_ID);
    return RunProgram(Form1);
}
