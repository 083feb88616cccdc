#pragma once

#include <functional>

// Prints "paint <ns>" (CLOCK_MONOTONIC) once the first window has been exposed
// and painted, then calls Done. Install once a QApplication exists.
void ReportFirstPaint(std::function<void()> Done);

// Prints "paint <ns>" now: for the probe that shows no window.
void ReportNow();
