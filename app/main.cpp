#include "app/Startup.h"
#include "ui/Unit1.h"

// The program reads no command line.
int main(int /*argc*/, char* /*argv*/[])
{
    return RunProgram(Form1);
}
