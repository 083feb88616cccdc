#include "QtPeers.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QWindow>

#include <algorithm>

namespace vcl::qt {

namespace {

// A top-level window whose client area scrolls when the window is smaller
// than the controls inside it.
class Window final : public QScrollArea {
public:
    explicit Window(std::function<void()> closed)
        : closed_(std::move(closed))
    {
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(true);
        auto* client = new QWidget;
        client->setAutoFillBackground(true);
        client->setFocusPolicy(Qt::NoFocus);
        setWidget(client);
        // Ctrl+Q closes the window, as in GNOME's and KDE's programs.
        auto* quit = new QShortcut(QKeySequence::Quit, this);
        connect(quit, &QShortcut::activated, this, &QWidget::close);
        static const bool factoryInstalled = [] {
            QAccessible::installFactory(&accessibleWindow);
            return true;
        }();
        (void)factoryInstalled;
    }

    // The outer size the window is to have, once the window manager frames it.
    QSize outer;
    bool shown = false;

    // Once the window manager has framed the window, shrinks the client area so
    // that the outer size is the design's, but never below the controls' extent.
    void fitToFrame()
    {
        const QWindow* handle = windowHandle();
        if (fitted_ || !handle || !shown)
            return;
        const QMargins frame = handle->frameMargins();
        if (frame.isNull())
            return;
        fitted_ = true;
        const QSize extent = widget()->minimumSize();
        resize(std::max(extent.width(), outer.width() - frame.left() - frame.right()),
               std::max(extent.height(), outer.height() - frame.top() - frame.bottom()));
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->accept();
        closed_();
    }

    // A window destroyed from outside (xdotool windowclose, a window
    // manager's cleanup after a crash) is gone for good, and Qt goes on
    // without it: the program ends as when the window is closed.
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override
    {
        if (XEventOf(eventType, message, winId()) == XWindowEvent::Destroyed)
            QMetaObject::invokeMethod(this, [this] { closed_(); }, Qt::QueuedConnection);
        return QScrollArea::nativeEvent(eventType, message, result);
    }

    bool event(QEvent* event) override
    {
        const bool handled = QScrollArea::event(event);
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::WindowActivate:
            fitToFrame();
            break;
        default:
            break;
        }
        return handled;
    }

private:
    // The top level is a window to a screen reader, not a scrolling pane.
    static QAccessibleInterface* accessibleWindow(const QString& /*className*/, QObject* object)
    {
        auto* window = dynamic_cast<Window*>(object);
        return window ? new QAccessibleWidget(window, QAccessible::Window) : nullptr;
    }

    std::function<void()> closed_;
    bool fitted_ = false;
};

class FormPeer final : public WidgetPeer<backend::FormPeer> {
public:
    explicit FormPeer(Window* window)
        : WidgetPeer(window, window->widget())
        , window_(window)
    {
    }

    void SetBounds(int left, int top, int width, int height) override
    {
        window_->outer = QSize(width, height);
        // Until the window manager tells its frame, the outer size is the client's.
        const QMargins frame =
            window_->shown && window_->windowHandle() ? window_->windowHandle()->frameMargins() : QMargins();
        window_->move(left, top);
        window_->resize(std::max(1, width - frame.left() - frame.right()),
                        std::max(1, height - frame.top() - frame.bottom()));
    }

    void Show() override
    {
        window_->show();
        window_->activateWindow();
        window_->shown = true;
    }

    void SetCaption(const String& caption) override { window_->setWindowTitle(toQString(caption)); }

    void SetColor(TColor color) override
    {
        QPalette palette = client_->palette();
        palette.setColor(QPalette::Window, toQColor(color));
        client_->setPalette(palette);
    }

    void SetIcon(const TPixels& icon) override { window_->setWindowIcon(QIcon(QPixmap::fromImage(ImageOf(icon)))); }

    // Only where the screen is scaled: a title bar and a task bar at 1.5 or 2
    // would blur the 32-pixel icon; at 1 the larger one would be scaled for nothing.
    void AddLargeIcon(const TPixels& icon) override
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen || screen->devicePixelRatio() < 1.5)
            return;
        QIcon shown = window_->windowIcon();
        shown.addPixmap(QPixmap::fromImage(ImageOf(icon)));
        window_->setWindowIcon(shown);
    }

    void SetExtent(int width, int height) override { client_->setMinimumSize(width, height); }

    void SetTabOrder(const std::vector<backend::Peer*>& chain) override
    {
        for (std::size_t i = 1; i < chain.size(); ++i)
            QWidget::setTabOrder(widgetOf(chain[i - 1]), widgetOf(chain[i]));
    }

    void Close() override { window_->close(); }
    bool Visible() const override { return window_->isVisible(); }
    int ClientWidth() const override { return window_->width(); }
    int ClientHeight() const override { return window_->height(); }

private:
    Window* window_;
};

} // namespace

std::unique_ptr<backend::FormPeer> NewForm(std::function<void()> closed)
{
    return std::make_unique<FormPeer>(new Window(std::move(closed)));
}

} // namespace vcl::qt
