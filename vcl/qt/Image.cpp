/*
 * Shows a picture by handing each paint event of a plain widget to a callback as a TCanvas, and
 * scales decoded bitmaps onto such a canvas. The peer owns the widget, which keeps the callback,
 * so whatever that captures must live as long. StretchDraw wraps the pixels through ImageOf for a
 * single draw.
 */
#include "QtPeers.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace vcl::qt {

namespace {

class ImageBox final : public QWidget {
public:
    ImageBox(QWidget* parent, std::function<void(TCanvas&)> paint)
        : QWidget(parent)
        , paint_(std::move(paint))
    {
        static const bool factoryInstalled = [] {
            QAccessible::installFactory(&accessibleImageBox);
            return true;
        }();
        (void)factoryInstalled;
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter painter(this);
        TCanvas canvas(painter);
        guarded([&] { paint_(canvas); });
    }

private:
    // A screen reader should hear a picture, not an empty pane.
    static QAccessibleInterface* accessibleImageBox(const QString& /*className*/, QObject* object)
    {
        // Qt asks the factory about objects of other classes too; null leaves them to other
        // factories.
        auto* box = dynamic_cast<ImageBox*>(object);
        return box ? new QAccessibleWidget(box, QAccessible::Graphic) : nullptr;
    }

    std::function<void(TCanvas&)> paint_;
};

class ImagePeer final : public WidgetPeer<backend::ImagePeer> {
public:
    ImagePeer(QWidget* parent, std::function<void(TCanvas&)> paint)
        : WidgetPeer(new ImageBox(parent, std::move(paint)))
    {
    }

    // Only queues a repaint: the callback runs later from the event loop, and repeated calls may
    // merge.
    void Invalidate() override { widget_->update(); }
};

} // namespace

QImage ImageOf(const TJPEGImage::Bitmap& bitmap)
{
    // The image neither copies nor frees Pixels here, so bitmap must outlive it.
    QImage image(bitmap.Pixels.get(), bitmap.Width, bitmap.Height, static_cast<qsizetype>(bitmap.Stride),
                 bitmap.Indexed ? QImage::Format_Indexed8 : QImage::Format_RGB32);
    if (bitmap.Indexed)
        image.setColorTable(QList<QRgb>(bitmap.Palette.begin(), bitmap.Palette.end()));
    return image;
}

} // namespace vcl::qt

namespace vcl::backend {

std::unique_ptr<ImagePeer> CreateImage(Peer* owner, std::function<void(TCanvas&)> paint)
{
    return std::make_unique<qt::ImagePeer>(qt::clientOf(owner), std::move(paint));
}

void StretchDraw(TCanvas& canvas, const TRect& rect, const TJPEGImage::Bitmap& bitmap)
{
    canvas.painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // QRect's corner points are inclusive: Left 10 and Right 110 cover columns 10 to 109, width
    // 100.
    canvas.painter.drawImage(QRect(QPoint(rect.Left, rect.Top), QPoint(rect.Right - 1, rect.Bottom - 1)),
                             qt::ImageOf(bitmap));
}

} // namespace vcl::backend
