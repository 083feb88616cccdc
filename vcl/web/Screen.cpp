#include "WebPeers.h"

namespace vcl::backend {

// The page's viewport stands for the screen: the window is centred in it.
Screen PrimaryScreen()
{
    const Rect viewport{0, 0, vcl_dom_viewport_width(), vcl_dom_viewport_height()};
    return {viewport, viewport};
}

int ScreenDepth()
{
    return vcl_dom_color_depth();
}

void StretchDraw(TCanvas& canvas, const TRect& rect, const TPixels& pixels)
{
    const std::vector<unsigned char> rgba = web::Rgba(pixels);
    vcl_dom_draw(canvas.element, rgba.data(), pixels.Width, pixels.Height, rect.Left, rect.Top,
                 rect.Right - rect.Left, rect.Bottom - rect.Top);
}

} // namespace vcl::backend
