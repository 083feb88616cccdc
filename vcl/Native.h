#pragma once

// Private to the layer: the Qt side of a control.

#include "vcl/Controls.h"
#include "vcl/Jpeg.h"

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QWidget>

struct TControl::Native {
    explicit Native(QWidget* window, QWidget* inner = nullptr)
        : widget(window)
        , client(inner ? inner : window)
    {
    }

    QPointer<QWidget> widget;
    QWidget* client; // where the widgets of child controls go
};

struct TJPEGImage::Bitmap {
    QImage image;
};

class TCanvas {
public:
    explicit TCanvas(QPainter& Painter)
        : painter(Painter)
    {
    }

    QPainter& painter;
};

namespace vcl {

QColor toQColor(TColor color);
QFont toQFont(const TFont& font);
QString toQString(const String& text);
String fromQString(const QString& text);

// Runs an event handler; whatever it raises goes to the application object
// here, so that no exception unwinds through Qt's event dispatch.
template <class Handler>
void guarded(Handler&& handler) noexcept;

void handleException() noexcept; // shows the exception being handled

// Where a control's widget is made: inside its owner's client area, whose font
// it inherits from the start, when the owner is a control; else on its own.
QWidget* clientOf(TComponent* owner);

template <class Handler>
void guarded(Handler&& handler) noexcept
{
    try {
        handler();
    } catch (...) {
        handleException();
    }
}

} // namespace vcl
