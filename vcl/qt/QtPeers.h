#pragma once

// Private to the Qt backend: the widget behind each peer, and the layer's
// values as Qt's. Tests reach a control's widget through WidgetOf.
//
// Implemented: every function of the contract; of the optional ones the
// accessible names and descriptions, selectable labels (the PRIMARY
// selection on X11 too), buddies, Announce (AT-SPI), the large icon. Pastes
// on X11 are read on a connection of their own (Clipboard.h); the POSIX
// layer (../posix) mends the process and turns the session's signals into
// endSession. X11 and Wayland; the platforms with no desktop window are
// refused with a line.
// Missing: SetPreview (a widget paints at its first show anyway).

#include "Backend.h"
#include "vcl/Controls.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class TCanvas {
public:
    explicit TCanvas(QPainter& Painter)
        : painter(Painter)
    {
    }

    QPainter& painter;
};

namespace vcl::qt {

QColor toQColor(TColor color);
QFont toQFont(const TFont& font);
QString toQString(const String& text);
String fromQString(const QString& text);

// Qt lays out a line edit's text in the application's font while it makes
// the edit, before the edit has a font of its own. With the layer's default
// font as the application's, that is a face the window shows anyway, where
// the desktop's would be opened and read for nothing. The windows that Qt
// makes of its own, a context menu and the error box, keep the desktop's.
void UseLayerFontByDefault();
void UseDesktopFont(QWidget* window); // a QMenu or a QMessageBox

// What every Qt peer holds: its widget, and the widget inside it where the
// widgets of child controls go.
class WidgetHolder {
public:
    virtual QWidget* widget() const = 0;
    virtual QWidget* client() const = 0;

protected:
    ~WidgetHolder() = default;
};

// The client area of owner's widget, or null for none.
QWidget* clientOf(backend::Peer* owner);

// The widget behind a peer, or null for none.
QWidget* widgetOf(backend::Peer* peer);

// The widget behind a control.
QWidget* WidgetOf(const TControl& control);

// The pixels as an image that shares them.
QImage ImageOf(const TPixels& pixels);

// The peers, each made by its own file for Factories.cpp.
std::unique_ptr<backend::LabelPeer> NewLabel(QWidget* parent);
std::unique_ptr<backend::EditPeer> NewEdit(QWidget* parent);
std::unique_ptr<backend::ButtonPeer> NewButton(QWidget* parent, std::function<void()> clicked);
std::unique_ptr<backend::ImagePeer> NewImage(QWidget* parent, std::function<void(TCanvas&)> paint);
std::unique_ptr<backend::FormPeer> NewForm(std::function<void()> closed);

// The part of a peer that is the same for every widget.
template <class Interface>
class WidgetPeer : public Interface, public WidgetHolder {
public:
    explicit WidgetPeer(QWidget* widget, QWidget* client = nullptr)
        : widget_(widget)
        , client_(client ? client : widget)
    {
    }

    ~WidgetPeer() override { delete widget_.data(); } // with the widgets of children still inside

    QWidget* widget() const override { return widget_; }
    QWidget* client() const override { return client_; }

    void SetParent(backend::Peer* parent) override
    {
        QWidget* client = clientOf(parent);
        if (widget_->parentWidget() != client)
            widget_->setParent(client);
    }

    void SetBounds(int left, int top, int width, int height) override
    {
        widget_->setGeometry(left, top, width, height);
    }

    void SetFont(const TFont& font) override
    {
        widget_->setFont(toQFont(font));
        QPalette palette = widget_->palette();
        const QColor colour = toQColor(font.Color);
        palette.setColor(QPalette::WindowText, colour);
        palette.setColor(QPalette::ButtonText, colour);
        palette.setColor(QPalette::Text, colour);
        widget_->setPalette(palette);
    }

    void Show() override { widget_->show(); }
    void SetAccessibleName(const String& name) override { widget_->setAccessibleName(toQString(name)); }
    void SetAccessibleDescription(const String& description) override
    {
        widget_->setAccessibleDescription(toQString(description));
    }
    void TakeFocus() override { widget_->setFocus(Qt::TabFocusReason); }

protected:
    QPointer<QWidget> widget_;
    QWidget* client_;
};

// What an X event that Qt hands a widget's nativeEvent says of the widget's
// own window: destroyed or unmapped by someone, or neither (also for events
// of other platforms than X11).
enum class XWindowEvent { Other, Destroyed, Unmapped };
XWindowEvent XEventOf(const QByteArray& eventType, const void* message, WId window);

} // namespace vcl::qt
