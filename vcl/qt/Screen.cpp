/*
 * Turns the layer's pixels into Qt images, draws them scaled, and reports the primary screen's
 * geometry and depth, with a fallback where there is no screen.
 */
#include "QtPeers.h"

#include <QGuiApplication>
#include <QScreen>

namespace vcl::qt {

namespace {

backend::Rect toRect(const QRect& rect)
{
    return {rect.left(), rect.top(), rect.width(), rect.height()};
}

} // namespace

QImage ImageOf(const TPixels& pixels)
{
    const QImage::Format format = pixels.Indexed ? QImage::Format_Indexed8
        : pixels.HasAlpha                        ? QImage::Format_ARGB32
                                                 : QImage::Format_RGB32;
    // The image borrows the buffer rather than copying it, so the pixels must outlive every image
    // that still shares them. Stride is the step from row to row in bytes.
    QImage image(pixels.Pixels.get(), pixels.Width, pixels.Height, static_cast<qsizetype>(pixels.Stride), format);
    if (pixels.Indexed)
        image.setColorTable(QList<QRgb>(pixels.Palette.begin(), pixels.Palette.end()));
    return image;
}

} // namespace vcl::qt

namespace vcl::backend {

Screen PrimaryScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return {qt::toRect(screen->geometry()), qt::toRect(screen->availableGeometry())};
}

int ScreenDepth()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 24;
}

void StretchDraw(TCanvas& canvas, const TRect& rect, const TPixels& pixels)
{
    canvas.painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A QRect made of two points includes both corners, hence the - 1: Left 0 and Right 32 draw 32
    // pixels, 0 to 31.
    canvas.painter.drawImage(QRect(QPoint(rect.Left, rect.Top), QPoint(rect.Right - 1, rect.Bottom - 1)),
                             qt::ImageOf(pixels));
}

} // namespace vcl::backend
