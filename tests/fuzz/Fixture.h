#pragma once

// The application object for a fuzz target, on the null backend, made before
// the first input.

#include "vcl/Forms.h"

#include <cstdlib>

inline void StartToolkit()
{
    setenv("LC_ALL", "ru_RU.UTF-8", 1);
    Application->Initialize();
}
