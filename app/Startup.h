#pragma once

// The program's whole life: start-up, the message loop, and the display of an
// error that escapes start-up. Returns the exit code, always 0.
int RunProgram();
