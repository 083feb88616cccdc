// The conformance suite's driver for the Qt backend: Qt Test's key and mouse
// events, on Qt's offscreen platform unless QT_QPA_PLATFORM names another.
#include "conformance/Driver.h"

#include "QtPeers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace conformance {

namespace {

using vcl::qt::fromQString;
using vcl::qt::toQString;
using vcl::qt::WidgetOf;

// Drives the program from inside its own process: keys go to whatever focus() finds, clicks to the
// widget behind a control, and a timer answers message boxes and records them in boxes_. Start
// comes before every other call, since they all need the application object.
class QtDriver final : public Driver {
public:
    void Start(int& argc, char** argv) override
    {
        // Has to be set before the application object is made, which picks its platform in the
        // constructor. A variable that is set but empty counts as unset.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application_ = std::make_unique<QApplication>(argc, argv);
        // A box runs a loop of its own until it is answered: it is answered
        // from inside that loop, as soon as it is up.
        watch_ = std::make_unique<QTimer>();
        QObject::connect(watch_.get(), &QTimer::timeout, [this] { answerBox(); });
        watch_->start(5);
    }

    void Settle() override
    {
        // Handling one batch of events can post more, so there are several rounds, each held to 20
        // ms so that a steady stream of events cannot keep the call from returning.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    bool WaitUntilActive(const TCustomForm& form) override
    {
        QWidget* window = WidgetOf(form);
        window->activateWindow();
        // Where activation does not come within 2 seconds, a window that is on the screen is good
        // enough, so a failure can take 4 seconds.
        return QTest::qWaitForWindowActive(window, 2000) || QTest::qWaitForWindowExposed(window, 2000);
    }

    bool Press(Keystroke key) override
    {
        struct Code {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        };
        static constexpr Code codes[] = {
            {Qt::Key_Tab, Qt::NoModifier},        {Qt::Key_Backtab, Qt::ShiftModifier},
            {Qt::Key_Return, Qt::NoModifier},     {Qt::Key_Enter, Qt::KeypadModifier},
            {Qt::Key_Space, Qt::NoModifier},      {Qt::Key_Escape, Qt::NoModifier},
            {Qt::Key_Home, Qt::NoModifier},       {Qt::Key_Right, Qt::NoModifier},
            {Qt::Key_Delete, Qt::NoModifier},     {Qt::Key_1, Qt::NoModifier},
            {Qt::Key_5, Qt::NoModifier},          {Qt::Key_Period, Qt::NoModifier},
            {Qt::Key_Comma, Qt::NoModifier},      {Qt::Key_Period, Qt::KeypadModifier}, // KP_Decimal, as the us layout sends it
        };
        // The keystroke's value is the index, so the rows must stay in the order of Keystroke's
        // enumerators: value 3 gives Key_Enter with the keypad modifier.
        const Code& code = codes[static_cast<int>(key)];
        QWidget* target = focus();
        if (!target)
            return false;
        QTest::keyClick(target, code.key, code.modifiers);
        return true;
    }

    bool Type(const String& text) override
    {
        QWidget* target = focus();
        if (!target)
            return false;
        QTest::keyClicks(target, toQString(text));
        return true;
    }

    bool Paste(const String& text) override
    {
        QWidget* target = focus();
        if (!target)
            return false;
        // Empty text leaves the clipboard with no content at all, not with an empty string on it.
        if (text.empty())
            QGuiApplication::clipboard()->clear();
        else
            QGuiApplication::clipboard()->setText(toQString(text));
        // Goes through the widget's own handling of Ctrl+V, so whatever the edit does to pasted
        // text is tested too.
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        return true;
    }

    bool Click(const TControl& control) override
    {
        // With no position given, the click lands in the middle of the widget.
        QTest::mouseClick(WidgetOf(control), Qt::LeftButton);
        return true;
    }

    bool CloseByWindowSystem(const TCustomForm& form) override
    {
        QWidget* window = WidgetOf(form);
        // There is no native window until the widget is first shown or otherwise created, and so
        // nothing to close.
        if (!window->windowHandle())
            return false;
        QCloseEvent event; // what the window manager's close button brings
        // Sent to the window, not the widget, so that it takes the path of a real close request.
        // The call is synchronous: the form's close handler has run when it returns.
        QApplication::sendEvent(window->windowHandle(), &event);
        return true;
    }

    std::optional<String> TextOf(const TControl& control) override
    {
        QWidget* widget = WidgetOf(control);
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            return fromQString(edit->text());
        if (auto* label = qobject_cast<QLabel*>(widget))
            return fromQString(label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            return fromQString(button->text());
        // Anything else, a form above all, answers with its caption.
        return fromQString(widget->windowTitle());
    }

    std::optional<String> SelectedText(const TControl& edit) override
    {
        auto* line = qobject_cast<QLineEdit*>(WidgetOf(edit));
        if (!line)
            return {};
        // An edit with nothing selected gives an empty string; no value at all means that the
        // control is not a line edit.
        return fromQString(line->selectedText());
    }

    std::optional<const TControl*> Focused(const TCustomForm& form) override
    {
        // Once a box over it has closed, a window manager makes the window
        // active again; the offscreen platform has none to.
        QWidget* window = WidgetOf(form);
        if (!window->isActiveWindow()) {
            window->activateWindow();
            QTest::qWaitFor([window] { return window->isActiveWindow(); }, 1000);
        }
        const QWidget* focused = QApplication::focusWidget();
        for (int i = 0; i < form.ComponentCount(); ++i)
            if (const auto* control = dynamic_cast<const TControl*>(form.Components(i)); control && WidgetOf(*control) == focused)
                return control;
        // A null pointer inside the optional: the question was answered, and none of the form's
        // controls has the focus.
        return nullptr;
    }

    std::optional<Size> TextExtent(const TControl& control) override
    {
        auto* label = qobject_cast<QLabel*>(WidgetOf(control));
        if (!label)
            return {};
        // Measured in the label's own font and as a single line, whatever size the label has.
        const QFontMetrics metrics(label->font());
        return Size{metrics.horizontalAdvance(label->text()), metrics.height()};
    }

    std::optional<Size> ScrollableSize(const TCustomForm& form) override
    {
        auto* area = qobject_cast<QScrollArea*>(WidgetOf(form));
        if (!area)
            return {};
        // A scroll bar's maximum is the part that does not fit: a viewport of 300 with a maximum
        // of 120 means 420 in all. Where everything fits, the maximum is 0 and the viewport's size
        // is the answer.
        return Size{area->viewport()->width() + area->horizontalScrollBar()->maximum(),
                    area->viewport()->height() + area->verticalScrollBar()->maximum()};
    }

    std::optional<std::vector<ErrorBox>> TakeErrorBoxes() override
    {
        // Lets a box that is already due open and be answered first. The list is then emptied, so
        // each box is reported once.
        Settle();
        return std::exchange(boxes_, {});
    }

private:
    static QWidget* focus()
    {
        QWidget* focused = QApplication::focusWidget();
        // With no focused widget the active window takes the keys; null if there is none either.
        return focused ? focused : QApplication::activeWindow();
    }

    void answerBox()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A timer tick handled during the key click below would otherwise record the same box
        // twice.
        if (!box || answering_)
            return;
        answering_ = true;
        // Read before the key press, which closes the box.
        boxes_.push_back({fromQString(box->windowTitle()), fromQString(box->text()), box->windowModality() != Qt::NonModal});
        QTest::keyClick(box, Qt::Key_Return);
        answering_ = false;
    }

    std::unique_ptr<QApplication> application_;
    // Declared after the application so that it is destroyed before it.
    std::unique_ptr<QTimer> watch_;
    std::vector<ErrorBox> boxes_;
    bool answering_ = false;
};

} // namespace

std::unique_ptr<Driver> MakeDriver()
{
    return std::make_unique<QtDriver>();
}

} // namespace conformance
