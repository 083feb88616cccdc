#include "NullPeers.h"

namespace vcl::backend {

// A real backend: the primary screen's size, and its area less panels and docks.
Screen PrimaryScreen()
{
    return {};
}

// A real backend: the primary screen's bits per pixel.
int ScreenDepth()
{
    return 24;
}

// A real backend: the pixels scaled into rect, smoothly.
void StretchDraw(TCanvas& /*canvas*/, const TRect& /*rect*/, const TPixels& /*pixels*/)
{
}

} // namespace vcl::backend
