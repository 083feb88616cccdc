#include "app/Startup.h"

// The program reads no command line.
int main(int /*argc*/, char* /*argv*/[])
{
    return RunProgram();
}
