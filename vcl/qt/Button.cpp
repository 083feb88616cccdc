#include "QtPeers.h"

#include <QKeyEvent>
#include <QPushButton>

namespace vcl::qt {

namespace {

// Enter and Return press the button that has the focus, as Space does. Qt's
// push button takes them only as a dialog's default button, which ours are not.
class PushButton final : public QPushButton {
public:
    explicit PushButton(QWidget* parent)
        : QPushButton(parent)
    {
        setAutoDefault(false);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

class ButtonPeer final : public WidgetPeer<backend::ButtonPeer> {
public:
    ButtonPeer(QWidget* parent, std::function<void()> clicked)
        : WidgetPeer(new PushButton(parent))
    {
        QObject::connect(button(), &QPushButton::clicked, button(), [clicked = std::move(clicked)] { clicked(); });
    }

    void SetText(const String& text) override { button()->setText(toQString(text)); }

private:
    QPushButton* button() const { return static_cast<QPushButton*>(widget_.data()); }
};

} // namespace

std::unique_ptr<backend::ButtonPeer> NewButton(QWidget* parent, std::function<void()> clicked)
{
    return std::make_unique<ButtonPeer>(parent, std::move(clicked));
}

} // namespace vcl::qt
