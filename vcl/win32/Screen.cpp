/*
 * Reports the screen's colour depth, and its size and work area in design pixels, and draws a
 * picture into a canvas. Screen lengths leave through Unscaled; design rectangles come in through
 * Scaled.
 */
#include "Win32Peers.h"

#include <algorithm>
#include <cstdint>

namespace vcl::backend {

int ScreenDepth()
{
    HDC screen = win32::ScreenLikeDc();
    return screen ? GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES) : 24;
}

Screen PrimaryScreen()
{
    using win32::Unscaled;
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // At 144 dots to the inch, a width of 1920 is reported as 1280.
    return {{0, 0, Unscaled(GetSystemMetrics(SM_CXSCREEN)), Unscaled(GetSystemMetrics(SM_CYSCREEN))},
            {Unscaled(work.left), Unscaled(work.top), Unscaled(work.right - work.left), Unscaled(work.bottom - work.top)}};
}

void StretchDraw(TCanvas& canvas, const TRect& rect, const TPixels& bitmap)
{
    struct {
        BITMAPINFOHEADER header;
        // BITMAPINFO itself declares one colour; an 8-bit picture needs up to 256 right behind the
        // header.
        RGBQUAD colours[256];
    } info{};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = bitmap.Width;
    info.header.biHeight = -bitmap.Height; // rows top to bottom
    info.header.biPlanes = 1;
    info.header.biBitCount = bitmap.Indexed ? 8 : 32;
    info.header.biCompression = BI_RGB;
    if (bitmap.Indexed) {
        info.header.biClrUsed = static_cast<DWORD>(std::min<std::size_t>(bitmap.Palette.size(), 256));
        for (std::size_t i = 0; i < info.header.biClrUsed; ++i) {
            const std::uint32_t colour = bitmap.Palette[i];
            // RGBQUAD starts with blue: 0x112233 gives blue 0x33, green 0x22, red 0x11.
            info.colours[i] = {static_cast<BYTE>(colour), static_cast<BYTE>(colour >> 8), static_cast<BYTE>(colour >> 16), 0};
        }
    }
    // Rows of DIBs are padded to four bytes; the decoder's stride is that already.
    // HALFTONE draws black on a palette screen under Wine; COLORONCOLOR shows
    // the picture there and on Windows alike.
    SetStretchBltMode(canvas.dc, GetDeviceCaps(canvas.dc, RASTERCAPS) & RC_PALETTE ? COLORONCOLOR : HALFTONE);
    // HALFTONE needs the brush origin set after it, or the brush may be misaligned.
    SetBrushOrgEx(canvas.dc, 0, 0, nullptr);
    const int left = win32::Scaled(rect.Left);
    const int top = win32::Scaled(rect.Top);
    // The size is the difference of scaled edges, so adjoining rectangles meet: at 120 dots, edges
    // 1 and 2 become 1 and 3, a width of 2, where Scaled(1) is 1.
    StretchDIBits(canvas.dc, left, top, win32::Scaled(rect.Right) - left, win32::Scaled(rect.Bottom) - top, 0, 0,
                  bitmap.Width, bitmap.Height, bitmap.Pixels.get(), reinterpret_cast<const BITMAPINFO*>(&info),
                  DIB_RGB_COLORS, SRCCOPY);
}

} // namespace vcl::backend
