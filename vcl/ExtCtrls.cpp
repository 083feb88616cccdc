/*
 * Shows a picture in a plain Qt widget that hands its paint events back to its TImage.
 * ReadProperty loads the picture or sets the stretch flag and requests a repaint; Qt later calls
 * paintEvent, which wraps the painter in a canvas and lets Paint choose the target rectangle.
 */
#include "vcl/ExtCtrls.h"

#include "vcl/Native.h"
#include "vcl/TypInfo.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QWidget>

namespace {

class ImageBox final : public QWidget {
public:
    ImageBox(TImage* image, QWidget* parent)
        : QWidget(parent)
        , image_(image)
    {
        // Qt keeps factories globally and offers them objects of other classes too, so one
        // installation is enough and the factory's cast filters.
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
        vcl::guarded([&] { image_->Paint(canvas); });
    }

private:
    // A screen reader should hear a picture, not an empty pane.
    static QAccessibleInterface* accessibleImageBox(const QString& /*className*/, QObject* object)
    {
        auto* box = dynamic_cast<ImageBox*>(object);
        return box ? new QAccessibleWidget(box, QAccessible::Graphic) : nullptr;
    }

    TImage* image_;
};

} // namespace

TImage::TImage(TComponent* Owner)
    : TControl(Owner, std::make_unique<Native>(new ImageBox(this, vcl::clientOf(Owner))))
{
}

void TImage::SetStretch(bool Stretch)
{
    stretch_ = Stretch;
    native().widget->update();
}

void TImage::Paint(TCanvas& Canvas)
{
    TGraphic* graphic = picture_.Graphic();
    if (!graphic)
        return;
    const TRect whole{0, 0, Width(), Height()};
    // For a 32 by 32 graphic in a 100 by 50 box, stretching targets 100 by 50, otherwise 32 by 32
    // from the top left corner.
    const TRect natural{0, 0, graphic->Width(), graphic->Height()};
    graphic->Draw(Canvas, stretch_ ? whole : natural);
}

bool TImage::ReadProperty(const String& Name, const TPropertyValue& Value, const TMethodLookup& Methods)
{
    if (Name == "Stretch") {
        SetStretch(Value.AsBoolean());
    } else if (Name == "Picture.Data") {
        picture_.ReadData(Value.AsBinary());
        native().widget->update();
    } else {
        return TControl::ReadProperty(Name, Value, Methods);
    }
    return true;
}

void RegisterExtCtrls()
{
    RegisterComponentClass(TComponentClass::Of<TImage>("TImage"));
}
