/*
 * Shows a picture that the caller draws: Invalidate queues a repaint, Qt then sends a paint event,
 * and the box hands the stored callback a canvas over itself.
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
        // Qt's factory list is process-wide, so the static registers this one once, however many
        // boxes are made.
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
        // Painter and canvas end with this event; the callback must not keep the canvas.
        TCanvas canvas(painter);
        paint_(canvas);
    }

private:
    // A screen reader should hear a picture, not an empty pane.
    static QAccessibleInterface* accessibleImageBox(const QString& /*className*/, QObject* object)
    {
        // Qt asks its factories about other objects too; null leaves those to the rest.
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

    void Invalidate() override { widget_->update(); }
};

} // namespace

std::unique_ptr<backend::ImagePeer> NewImage(QWidget* parent, std::function<void(TCanvas&)> paint)
{
    return std::make_unique<ImagePeer>(parent, std::move(paint));
}

} // namespace vcl::qt
