#pragma once

// The backend's screen, and drawing on it.

#include "vcl/Graphics.h"

class TCanvas;

namespace vcl::backend {

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct Screen {
    Rect desktop;
    Rect workArea; // less the panels and docks
};

// In design pixels; empty where there is no screen.
Screen PrimaryScreen();

// The bit depth of the primary screen; 24 where there is none.
int ScreenDepth();

// Draws the pixels scaled to fill rect, smoothly; an indexed image through its
// palette, which on a screen of 8 or fewer bits is the one it is shown in.
// rect is in design pixels from the top left of the box being painted, its
// Right and Bottom just past the last column and row drawn: {0, 0, 2, 1}
// covers two pixels of the top row.
void StretchDraw(TCanvas& canvas, const TRect& rect, const TPixels& pixels);

} // namespace vcl::backend
