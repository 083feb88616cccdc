#pragma once

// One offscreen QApplication for a fuzz target, made before the first input.

#include "vcl/Forms.h"

#include <QApplication>

#include <cstdlib>

inline void StartToolkit()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LC_ALL", "ru_RU.UTF-8", 1);
    static QApplication application(argc, argv);
    Application->Initialize();
}
