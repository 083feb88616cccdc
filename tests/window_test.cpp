// The main window through real clicks and key presses on Qt's offscreen
// platform: its start state, Compute, errors, keyboard, resizing and Exit.

#include "QtTest.h"
#include "Conformance.h"
#include "app/Startup.h"
#include "ui/Unit1.h"
#include "QtPeers.h"
#include "vcl/Reader.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <malloc.h>

#include <algorithm>

// Drives the main form with synthetic mouse, key, clipboard and accessibility events and checks
// both the VCL-style properties and the Qt widgets behind them. WindowTest gets a new Form1 before
// each case and data row and deletes it afterwards, so a case may leave the fields in whatever
// state it likes. Input goes through small helpers that turn a control into its widget, and
// ErrorBox answers modal boxes that would otherwise block. Expected results are written with one
// decimal separator, so many cases skip under another locale. StartupTest runs the program with
// forms whose constructors throw.
Q_DECLARE_METATYPE(conformance::KeyPress)
Q_DECLARE_METATYPE(conformance::Paste)

namespace {

// Takes any control, the form included, to the Qt widget that stands for it. The tests click and
// measure that widget, while texts are mostly read back through the control.
QWidget* widgetOf(const TControl* control)
{
    return vcl::qt::WidgetOf(*control);
}

// The cast is unchecked: it holds only as long as the layer builds a TEdit on a QLineEdit. If that
// changes, this helper must change with it.
QLineEdit* editOf(const TEdit* edit)
{
    return static_cast<QLineEdit*>(widgetOf(edit));
}

// The form's peer is a scroll area, which is why the tests can ask it for scroll bars, and why a
// control's geometry stays the same while the window shrinks.
QScrollArea* windowOf(const TForm1* form)
{
    return static_cast<QScrollArea*>(widgetOf(form));
}

// A quoted text is isolated from the direction of the sentence around it;
// the conversion tests check how, these only what is said.
QString withoutIsolates(QString text)
{
    return text.remove(QChar(0x2068)).remove(QChar(0x2069));
}

// Asks the setting the program itself uses, not QLocale, so a case is skipped or run by the same
// separator that its numbers are read and written with.
bool commaSeparator()
{
    return FormatSettings().DecimalSeparator == ",";
}

// Closes the next modal box by the Enter key as soon as it shows, and keeps
// what it said.
struct ErrorBox {
    QString text;
    QString title;
    QFont font;
    // Stays false when no message box turned up, so a test must check it before it trusts the
    // other fields.
    bool seen = false;

    // Call it before the action that fails. A modal box runs its own event loop and the click does
    // not return until the box closes, so the timer has to be queued already to fire inside that
    // loop. The object must outlive the polling, since the timers hold its address.
    void expect()
    {
        seen = false;
        text.clear();
        QTimer::singleShot(0, [this] { poll(200); });
    }

    // Looks every 5 ms and gives up after 200 retries, about a second, leaving seen false. A modal
    // widget of another class fails the cast and counts as no box yet.
    void poll(int attempts)
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (attempts > 0)
                QTimer::singleShot(5, [this, attempts] { poll(attempts - 1); });
            return;
        }
        seen = true;
        // Everything is copied before the key press, because Return closes the box and its owner
        // may then destroy it.
        text = box->text();
        title = box->windowTitle();
        font = box->font();
        QTest::keyClick(box, Qt::Key_Return);
    }
};

// Replaces the field's text by keystrokes, so it passes through the same input handling as a
// user's typing, which setText would bypass.
void type(TEdit* edit, const QString& text)
{
    QLineEdit* line = editOf(edit);
    line->setFocus();
    line->selectAll();
    // Typing an empty string sends no key at all and would leave the old text selected but still
    // there, so emptying needs Delete.
    if (text.isEmpty())
        QTest::keyClick(line, Qt::Key_Delete);
    else
        QTest::keyClicks(line, text);
}

// The click is delivered synchronously: when this returns, the handler has run and the labels can
// be read at once. If the handler shows a box, this returns only after the box is closed, so
// ErrorBox::expect() has to come first.
void clickCompute()
{
    QTest::mouseClick(widgetOf(Form1->Button1), Qt::LeftButton);
}

} // namespace

// QtTest runs the private slots in the order they are declared, with init() and cleanup() around
// each one and around each row of a slot that has a _data partner.
class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Application->Initialize(); // again after a run of the whole program
        Application->CreateForm(Form1);
        Form1->Show();
        // Focus and geometry are not settled until the window is exposed, so no case starts before
        // that.
        QVERIFY(QTest::qWaitForWindowExposed(windowOf(Form1)));
    }

    // Clearing the pointer makes a second call harmless. programReturnsZeroAfterExit() calls this
    // itself, and QtTest calls it again when that case ends.
    void cleanup()
    {
        delete Form1;
        Form1 = nullptr;
    }

    // Pins what the user sees before touching anything. The other cases build on these defaults,
    // above all the texts \"1,3\" and \"1\" and the \"...\" in both result labels.
    void startState()
    {
        QScrollArea* window = windowOf(Form1);
        QCOMPARE(Form1->GetText(), "ЛР№ 2. Пример 2.1. Ветвления.");
        QCOMPARE(Form1->Edit3->GetText(), "1,3");
        QCOMPARE(Form1->Edit1->GetText(), "1");
        QCOMPARE(Form1->Label6->GetText(), "...");
        QCOMPARE(Form1->Label8->GetText(), "...");
        QCOMPARE(Form1->Label3->GetText(), "f = ");
        QCOMPARE(Form1->Label4->GetText(), "Ответ: rez = ");
        QCOMPARE(Form1->Label5->GetText(), "Q = ");
        QCOMPARE(Form1->Label7->GetText(), "Номер ветви: ");
        QCOMPARE(Form1->Button1->GetText(), "Вычислить");
        QCOMPARE(Form1->Button2->GetText(), "Выход");

        // Edits, buttons and the image box keep their design bounds.
        QCOMPARE(widgetOf(Form1->Edit3)->geometry(), QRect(43, 12, 86, 28));
        QCOMPARE(widgetOf(Form1->Edit1)->geometry(), QRect(43, 44, 86, 28));
        QCOMPARE(widgetOf(Form1->Button1)->geometry(), QRect(108, 168, 75, 25));
        QCOMPARE(widgetOf(Form1->Button2)->geometry(), QRect(220, 168, 75, 25));
        QCOMPARE(widgetOf(Form1->Image1)->geometry(), QRect(144, 8, 257, 81));
        // Labels stand at their design positions and fit their text.
        for (TLabel* label : {Form1->Label3, Form1->Label4, Form1->Label5, Form1->Label6, Form1->Label7,
                              Form1->Label8}) {
            QWidget* widget = widgetOf(label);
            QCOMPARE(widget->pos(), QPoint(label->Left(), label->Top()));
            // A label is sized by its text and not by a stored width, which the growing and
            // shrinking checks in later cases also rely on.
            QCOMPARE(widget->size(), widget->sizeHint());
            QVERIFY(widget->autoFillBackground());
        }
        // Captions do not run into the values beside them.
        QVERIFY(widgetOf(Form1->Label4)->geometry().right() < Form1->Label6->Left());
        QVERIFY(widgetOf(Form1->Label7)->geometry().right() < Form1->Label8->Left());
        // QRect::right() is the last column inside the rectangle. The strict comparisons above
        // therefore forbid any overlap, while this one lets the caption share one column with the
        // edit: Edit3 starts at 43, so Label3 may reach column 43.
        QVERIFY(widgetOf(Form1->Label3)->geometry().right() <= Form1->Edit3->Left());

        const QFont big = widgetOf(Form1->Label4)->font();
        // pixelSize() is -1 for a font set in points, so this also proves the size was given in
        // pixels and does not depend on the screen's resolution.
        QCOMPARE(big.pixelSize(), 16);
        QVERIFY(big.bold());
        QCOMPARE(widgetOf(Form1->Edit3)->font().pixelSize(), 16);
        QVERIFY(widgetOf(Form1->Edit3)->font().bold());
        const QFont small = widgetOf(Form1->Button1)->font();
        QCOMPARE(small.pixelSize(), 11);
        QVERIFY(!small.bold());
        // QFontInfo tells which font was really matched, while QFont would only repeat the
        // requested family. The label sizes depend on the real one.
        QCOMPARE(QFontInfo(big).family(), "Liberation Sans");

        // The client area holds every control; no scroll bar at the start.
        QVERIFY(window->width() >= 401 && window->height() >= 193);
        QVERIFY(!window->horizontalScrollBar()->isVisible());
        QVERIFY(!window->verticalScrollBar()->isVisible());
        // A Wayland client cannot place its window; the compositor does.
        if (QGuiApplication::platformName() != QLatin1String("wayland")) {
            const QRect desktop = window->screen()->geometry();
            // One pixel of slack, because the centre of a rectangle is rounded to whole pixels and
            // an odd and an even size cannot share it exactly.
            QVERIFY(qAbs(window->frameGeometry().center().x() - desktop.center().x()) <= 1);
            QVERIFY(qAbs(window->frameGeometry().center().y() - desktop.center().y()) <= 1);
        }
        // At scale 1 the window's own 32-pixel icon alone: nothing larger is decoded.
        QCOMPARE(window->windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});

        // The φ field has the focus with its whole text selected.
        QTRY_COMPARE(QApplication::focusWidget(), widgetOf(Form1->Edit3));
        QCOMPARE(editOf(Form1->Edit3)->selectedText(), "1,3");
    }

    // The handler's own results are compute_test's; this proves the button
    // is wired to it, and that the result label grows with its text.
    void computeShowsTheBranchAndValue()
    {
        if (!commaSeparator())
            QSKIP("needs a locale whose decimal separator is a comma");
        // The defaults φ = 1,3 and θ = 1 fit the expression that the image's accessible name
        // begins with: |2·1,3 − 3e²| = |2,6 − 22,1672| = 19,5672, and its logarithm rounds to
        // 2,9739.
        clickCompute();
        QCOMPARE(Form1->Label8->GetText(), conformance::computedBranch);
        QCOMPARE(Form1->Label6->GetText(), conformance::computedRez);
        QWidget* label = widgetOf(Form1->Label6);
        QCOMPARE(label->size(), label->sizeHint());
        QVERIFY(label->width() > 16);
    }

    // Goes from a long text to a short one, to show that nothing of the earlier answer remains in
    // the label or in its width. Only φ is retyped; θ keeps its default 1 throughout.
    void noValueIsReplacedByTheNextValue()
    {
        if (!commaSeparator())
            QSKIP("needs a locale whose decimal separator is a comma");
        type(Form1->Edit3, "8");
        clickCompute();
        QCOMPARE(Form1->Label6->GetText(), "Нет значения!");
        const int wide = widgetOf(Form1->Label6)->width();
        type(Form1->Edit3, "1,3");
        clickCompute();
        QCOMPARE(Form1->Label8->GetText(), "1");
        QCOMPARE(Form1->Label6->GetText(), "2,9739");
        QVERIFY(widgetOf(Form1->Label6)->width() < wide); // and shrinks again
    }

    // Each row is a pair of field texts and the message they lead to. The rows in which both
    // fields are bad fix the reading order: the message names φ, so θ was not reached.
    void errorsLeaveTheLabels_data()
    {
        QTest::addColumn<QString>("phi");
        QTest::addColumn<QString>("theta");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("branch"); // Label8 afterwards
        QTest::addColumn<bool>("thetaRefused"); // else phi's field
        QTest::newRow("letters in phi; theta not read")
            << "abc" << "xyz" << "Поле «f (φ)»: значение «abc» — не число." << "1" << false;
        QTest::newRow("empty theta") << "1,3" << "" << "Поле «Q (θ)» пусто: введите число." << "1" << true;
        QTest::newRow("point under a comma locale")
            << "1,3" << "1.5"
            << "Поле «Q (θ)»: значение «1.5» — не число. Дробную часть отделите запятой: «1,5»."
            << "1" << true;
        QTest::newRow("the same text in both names the field read first")
            << "x" << "x" << "Поле «f (φ)»: значение «x» — не число." << "1" << false;
    }

    // A refused input must change neither result label nor either field, and must leave the window
    // ready for the next attempt.
    void errorsLeaveTheLabels()
    {
        if (!commaSeparator())
            QSKIP("needs a locale whose decimal separator is a comma");
        QFETCH(QString, phi);
        QFETCH(QString, theta);
        QFETCH(QString, message);
        QFETCH(QString, branch);
        QFETCH(bool, thetaRefused);
        // Puts known results in the labels first. Against the initial \"...\" a handler that wrote
        // one label before failing would be harder to tell from one that wrote nothing.
        clickCompute(); // the default texts: 1 and 2,9739
        QCOMPARE(Form1->Label6->GetText(), "2,9739");

        type(Form1->Edit3, phi);
        type(Form1->Edit1, theta);
        ErrorBox box;
        box.expect();
        clickCompute();
        QVERIFY(box.seen);
        QCOMPARE(withoutIsolates(box.text), message);
        QCOMPARE(box.title, QString::fromStdString(Application->Title()));
        QCOMPARE(QString::fromStdString(Form1->Label8->GetText()), branch);
        QCOMPARE(Form1->Label6->GetText(), "2,9739");
        QCOMPARE(editOf(Form1->Edit3)->text(), phi); // the fields stay as typed
        // The refused field has the focus back, its text selected to be typed anew.
        QLineEdit* refused = editOf(thetaRefused ? Form1->Edit1 : Form1->Edit3);
        // Asks the window for its focus widget and not the application: right after a modal box
        // closes the window may not be active again yet, and the application-wide answer could
        // then be null.
        QCOMPARE(windowOf(Form1)->focusWidget(), refused); // the focus it has once active again
        QCOMPARE(refused->selectedText(), refused->text());

        // The window works on.
        QVERIFY(windowOf(Form1)->isVisible());
        // Both fields are retyped, since either may still hold the refused text. A valid
        // computation after the error shows that the handler recovered.
        type(Form1->Edit3, "6");
        type(Form1->Edit1, "1");
        clickCompute();
        QCOMPARE(Form1->Label8->GetText(), "2");
        QCOMPARE(Form1->Label6->GetText(), "4,2341");
    }

    // The default φ text is written with a comma, so under a point locale the very first press is
    // an error. The labels must still show their initial dots, and the message must suggest the
    // point form.
    void pointSeparatorRejectsTheDefaultText()
    {
        if (commaSeparator())
            QSKIP("needs a locale whose decimal separator is a point");
        ErrorBox box;
        box.expect();
        clickCompute();
        QVERIFY(box.seen);
        QCOMPARE(withoutIsolates(box.text),
                 "Поле «f (φ)»: значение «1,3» — не число. Дробную часть отделите точкой: «1.3».");
        QCOMPARE(Form1->Label6->GetText(), "...");
        // θ is left alone: \"1\" has no fraction and reads the same under either separator.
        type(Form1->Edit3, "6.5");
        clickCompute();
        QCOMPARE(Form1->Label6->GetText(), "4.4006");
    }

    // The toolkit's reading of the locale, which the display-free tests do
    // not see: they run on the null backend.
    void decimalSeparatorIsTheLocales()
    {
        // Rows are matched by prefix, so ru_RU.UTF-8 finds the row ru_RU. With LC_ALL unset the
        // value is empty, no row matches and the case is skipped.
        const QByteArray locale = qgetenv("LC_ALL");
        const struct {
            const char* locale;
            const char* separator;
        } rows[] = {{"ru_RU", ","}, {"ar_EG", "\u066B"}, {"C", "."}};
        for (const auto& row : rows) {
            if (locale.startsWith(row.locale)) {
                QCOMPARE(FormatSettings().DecimalSeparator, row.separator);
                return;
            }
        }
        QSKIP("a locale this test has no row for");
    }

    // Each turn first checks where the focus is and then sends Tab, so the check at the top of the
    // next turn proves where that Tab went. The first turn checks the initial focus, which is why
    // the focus is awaited before the loop. Where the last Tab leads is not checked.
    void tabOrder()
    {
        QTRY_COMPARE(QApplication::focusWidget(), widgetOf(Form1->Edit3));
        for (const char* name : conformance::tabOrder) {
            QWidget* control = widgetOf(static_cast<TControl*>(Form1->FindComponent(name)));
            QCOMPARE(QApplication::focusWidget(), control);
            // Reaching an edit by Tab must also select its whole text, so that typing replaces it;
            // buttons fail the cast and skip this.
            if (auto* edit = qobject_cast<QLineEdit*>(control))
                QCOMPARE(edit->selectedText(), edit->text());
            QTest::keyClick(control, Qt::Key_Tab);
        }
    }

    // The rows come from the shared conformance table. Naming them by key, control and effect
    // makes a failed row readable without looking the table up.
    void keys_data()
    {
        QTest::addColumn<conformance::KeyPress>("press");
        for (const conformance::KeyPress& press : conformance::keys)
            QTest::addRow("%s on %s: %s", conformance::nameOf(press.key), press.control, conformance::nameOf(press.effect))
                << press;
    }

    // Sends one key to one focused control and expects exactly one of the table's effects: the
    // results appear, the window closes, or nothing changes.
    void keys()
    {
        using conformance::Effect;
        using conformance::Key;
        QFETCH(conformance::KeyPress, press);
        if (press.effect == Effect::Computes && !commaSeparator())
            QSKIP("the default texts are numbers under a comma locale");
        QWidget* widget = widgetOf(static_cast<TControl*>(Form1->FindComponent(press.control)));
        widget->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), widget);
        // Neither button is the window's default: none is drawn as one.
        for (const TButton* button : {Form1->Button1, Form1->Button2})
            QVERIFY(!static_cast<QPushButton*>(widgetOf(button))->isDefault());
        switch (press.key) {
        case Key::Return:
            QTest::keyClick(widget, Qt::Key_Return);
            break;
        // The keypad's Enter is a different key code from Return and carries the keypad modifier,
        // so it needs a row of its own: handling one does not imply handling the other.
        case Key::KeypadEnter:
            QTest::keyClick(widget, Qt::Key_Enter, Qt::KeypadModifier);
            break;
        case Key::Space:
            QTest::keyClick(widget, Qt::Key_Space);
            break;
        case Key::Escape:
            QTest::keyClick(widget, Qt::Key_Escape);
            break;
        }
        // The labels are checked for every effect, so a key that closes the window or does nothing
        // is also proved not to have computed on the way. A closed form is only hidden and can
        // still be asked for its labels and visibility.
        const bool computed = press.effect == Effect::Computes;
        QCOMPARE(Form1->Label8->GetText(), computed ? conformance::computedBranch : "...");
        QCOMPARE(Form1->Label6->GetText(), computed ? conformance::computedRez : "...");
        QCOMPARE(Form1->Visible(), press.effect != Effect::Closes);
    }

    void pastesKeepTheFirstLine_data()
    {
        QTest::addColumn<conformance::Paste>("paste");
        for (const conformance::Paste& paste : conformance::pastes)
            QTest::newRow(paste.name) << paste;
    }

    // Checks pasting at the given cursor, and then dropping the same text when the cursor stands
    // at the end. Both must give the same result.
    void pastesKeepTheFirstLine()
    {
        QFETCH(conformance::Paste, paste);
        const QString before = QString::fromUtf8(paste.before);
        // Counted in QString's units, not in bytes of the UTF-8 source, since it goes to
        // setCursorPosition() and is compared with before.size().
        const int cursor = paste.cursor;
        const QString pasted = QString::fromUtf8(paste.pasted);
        const QString after = QString::fromUtf8(paste.after);
        QLineEdit* edit = editOf(Form1->Edit3);
        edit->setFocus();
        edit->setText(before);
        edit->setCursorPosition(cursor);
        QApplication::clipboard()->setText(pasted);
        QTest::keySequence(edit, QKeySequence::Paste);
        QCOMPARE(edit->text(), after);

        // Dropped text is inserted the same way; dropped at the right end, it
        // goes to the end of the text.
        if (cursor != before.size())
            return;
        // The paste above changed the field, so the drop has to start again from the original
        // text.
        edit->setText(before);
        QMimeData data;
        data.setText(pasted);
        // Four pixels from the right edge at mid-height, beyond the last character of a short
        // text, so the drop position resolves to the end.
        const QPoint end(edit->width() - 4, edit->height() / 2);
        // A drop is acted out as the sequence a real drag produces: enter, move, drop. All three
        // events point to the same data object, which must live until the last is handled.
        QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        QDragMoveEvent move(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &move);
        QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &drop);
        QCOMPARE(edit->text(), after);
    }

    // A copied cell ends with a line break. \"6\\r\\n\" must become plain \"6\" to be accepted as
    // a number; the selection makes it replace \"1,3\" instead of joining it.
    void aPastedCellComputes()
    {
        if (!commaSeparator())
            QSKIP("needs a locale whose decimal separator is a comma");
        QLineEdit* edit = editOf(Form1->Edit3);
        edit->setFocus();
        edit->selectAll();
        QApplication::clipboard()->setText("6\r\n");
        QTest::keySequence(edit, QKeySequence::Paste);
        clickCompute();
        QCOMPARE(Form1->Label8->GetText(), "2");
        QCOMPARE(Form1->Label6->GetText(), "4,2341");
    }

    // The keypad's decimal key gives the locale's separator, while the point and comma of the main
    // keys give themselves. Under a comma locale the keypad's period must therefore turn into a
    // comma.
    void keypadDecimalKeyTypesTheSeparator()
    {
        const QString separator = QString::fromStdString(FormatSettings().DecimalSeparator);
        QLineEdit* edit = editOf(Form1->Edit3);
        edit->setFocus();
        edit->clear();
        QString expected;
        for (const conformance::Typing& typing : conformance::typing) {
            // A null text in the table stands for the running locale's separator, so the same
            // table serves every locale. The expected string grows in step with the keys sent.
            expected += typing.text ? QString::fromUtf8(typing.text) : separator;
            switch (typing.key) {
            case conformance::Typed::Digit1:
                QTest::keyClick(edit, Qt::Key_1);
                break;
            case conformance::Typed::KeypadDecimal: // KP_Decimal, as the us layout sends
                QTest::keyClick(edit, Qt::Key_Period, Qt::KeypadModifier);
                break;
            case conformance::Typed::Digit5:
                QTest::keyClick(edit, Qt::Key_5);
                break;
            case conformance::Typed::Point:
                QTest::keyClick(edit, Qt::Key_Period);
                break;
            case conformance::Typed::Comma:
                QTest::keyClick(edit, Qt::Key_Comma);
                break;
            }
        }
        QCOMPARE(edit->text(), expected);
        // KP_Separator, as the ru layout sends for the same key.
        edit->clear();
        QTest::keyClick(edit, Qt::Key_Comma, Qt::KeypadModifier);
        QCOMPARE(edit->text(), separator);
    }

    // Follows the result label from its cheap, unselected state through a click, a drag, a double
    // click and the context menu. The order matters: the check that no text document exists yet
    // holds only before the first mouse press.
    void resultsCanBeSelectedAndCopied()
    {
        if (!commaSeparator())
            QSKIP("needs a locale whose decimal separator is a comma");
        auto* value = static_cast<QLabel*>(widgetOf(Form1->Label6));
        clickCompute();
        QCOMPARE(value->text(), "2,9739");
        const QPoint left(1, value->height() / 2);
        const QPoint right(value->width() - 1, value->height() / 2);
        // Until then it has no text document, which would make setting every
        // result several times slower.
        const auto textControls = [value] {
            const QObjectList children = value->children();
            return std::count_if(children.begin(), children.end(), [](const QObject* child) {
                // The class is private to Qt and has no public header to cast to, so it is
                // recognised by its class name.
                return qstrcmp(child->metaObject()->className(), "QWidgetTextControl") == 0;
            });
        };
        QCOMPARE(textControls(), 0);
        // A click makes it ready to select and gives it the focus, yet it
        // stays out of the tab chain and looks exactly as when not selectable.
        QTest::mouseClick(value, Qt::LeftButton, Qt::NoModifier, left);
        QVERIFY(value->hasFocus());
        QVERIFY(!(value->focusPolicy() & Qt::TabFocus));
        const QSize size = value->size();
        // The picture is taken while the label is selectable and focused, then compared with one
        // taken after selectability is turned off. It is turned on again below because the drag
        // needs it.
        const QImage selectable = value->grab().toImage();
        Form1->Label6->SetSelectable(false);
        QCOMPARE(value->grab().toImage(), selectable);
        QCOMPARE(value->sizeHint(), size);
        Form1->Label6->SetSelectable(true);

        QTest::mousePress(value, Qt::LeftButton, Qt::NoModifier, left);
        QTest::mouseMove(value, right);
        QTest::mouseRelease(value, Qt::LeftButton, Qt::NoModifier, right);
        QCOMPARE(value->selectedText(), "2,9739");
        // Empties the clipboard, so the comparison below cannot pass on something an earlier case
        // left there.
        QApplication::clipboard()->clear();
        QTest::keySequence(value, QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), "2,9739");

        // A double click selects the whole value, past its sign and its comma.
        type(Form1->Edit3, "0,3");
        type(Form1->Edit1, "0,06");
        clickCompute();
        QCOMPARE(value->text(), "-17,8148");
        const QPoint digits(value->width() - 4, value->height() / 2);
        QTest::mouseDClick(value, Qt::LeftButton, Qt::NoModifier, digits);
        QCOMPARE(value->selectedText(), "-17,8148");
        QTest::keySequence(value, QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), "-17,8148");
        QVERIFY(Form1->Label8->Selectable());

        // Its context menu offers Copy, in the user's language.
        QContextMenuEvent event(QContextMenuEvent::Mouse, left, value->mapToGlobal(left));
        QApplication::sendEvent(value, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()); // a label pops its menu up
        QVERIFY(menu);
        const QString copy = menu->actions().value(0)->text();
        menu->close();
        // Looks for the word inside the action's text, so a mnemonic mark or a shortcut shown with
        // it does not matter.
        QVERIFY2(copy.contains(QLocale::system().name().startsWith(QLatin1String("ru")) ? "Копировать" : "Copy"),
                 qPrintable(copy));
    }

    void editsTakeLongTexts()
    {
        // QLineEdit cuts its text at 32767 characters by default; 40000 passes only if the layer
        // has raised that limit.
        const QString longText(40000, QLatin1Char('7'));
        editOf(Form1->Edit1)->setText(longText);
        QCOMPARE(editOf(Form1->Edit1)->text().size(), longText.size());
    }

    void longPastesDoNotGrowMemory()
    {
        // Qt would keep each pasted character in the edit's undo history.
        QLineEdit* edit = editOf(Form1->Edit3);
        QApplication::clipboard()->setText(QString(100000, QLatin1Char('7')));
        // One round replaces everything with a long paste, deletes it and types a short text, so
        // each round ends in the same visible state and only hidden leftovers can add up.
        auto pasteAndClear = [edit] {
            edit->setFocus();
            edit->selectAll();
            QTest::keySequence(edit, QKeySequence::Paste);
            QCOMPARE(edit->text().size(), 100000);
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, "1,3");
        };
        // The first round runs before the measurement, so buffers that are allocated once and kept
        // are not counted as growth.
        pasteAndClear();
        const auto inUse = [] {
            // Large blocks may be mapped separately from the heap, so both counters are added; the
            // heap counter alone could miss a long text.
            const struct mallinfo2 info = mallinfo2();
            return static_cast<long long>(info.uordblks + info.hblkhd);
        };
        const long long before = inUse();
        for (int round = 0; round < 8; ++round)
            pasteAndClear();
        // Eight rounds paste 800,000 characters. At two bytes each, keeping them would take about
        // 1.6 MB, well over the limit of 1 MiB, while ordinary noise stays below it.
        QVERIFY2(inUse() - before < 1024 * 1024, qPrintable(QString::number((inUse() - before) / 1024) + " KiB"));
        QCOMPARE(edit->text(), "1,3");
        QVERIFY(edit->isUndoAvailable()); // short edits still undo: the typing goes as one step
        // One undo takes back the typed \"1,3\" as a whole and stops at the emptied field; the
        // long text does not come back.
        QTest::keySequence(edit, QKeySequence::Undo);
        QCOMPARE(edit->text(), "");
    }

    // Fields are named by their captions without the trailing \"=\", and images by the formula
    // they show. A result label works the other way round: its name is the value, and the caption
    // beside it becomes the description.
    void screenReadersHearWhatEachControlIs()
    {
        auto accessible = [](const TControl* control) {
            return QAccessible::queryAccessibleInterface(widgetOf(control));
        };
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(windowOf(Form1));
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), "ЛР№ 2. Пример 2.1. Ветвления.");
        QCOMPARE(accessible(Form1->Edit3)->role(), QAccessible::EditableText);
        QCOMPARE(accessible(Form1->Edit3)->text(QAccessible::Name), "f (φ)");
        QCOMPARE(accessible(Form1->Edit1)->text(QAccessible::Name), "Q (θ)");
        QCOMPARE(static_cast<QLabel*>(widgetOf(Form1->Label3))->buddy(), widgetOf(Form1->Edit3));
        // A screen reader names a field by the label that names it.
        QCOMPARE(accessible(Form1->Label3)->text(QAccessible::Name), "f (φ)");
        QCOMPARE(accessible(Form1->Label5)->text(QAccessible::Name), "Q (θ)");
        QCOMPARE(static_cast<QLabel*>(widgetOf(Form1->Label5))->buddy(), widgetOf(Form1->Edit1));
        QCOMPARE(accessible(Form1->Image1)->role(), QAccessible::Graphic);
        QVERIFY(accessible(Form1->Image1)->text(QAccessible::Name).startsWith("Формула: rez = ln(|2φ − 3e²θ|)"));
        QCOMPARE(accessible(Form1->Label6)->text(QAccessible::Description), "Ответ: rez");
        QCOMPARE(accessible(Form1->Label8)->text(QAccessible::Description), "Номер ветви");
        // Returns instead of skipping, because the checks above hold in every locale and should
        // count as passed; only the computed values need the comma.
        if (!commaSeparator())
            return;
        clickCompute();
        QCOMPARE(accessible(Form1->Label6)->text(QAccessible::Name), "2,9739"); // what it shows
        QCOMPARE(accessible(Form1->Label8)->text(QAccessible::Name), "1");
    }

    // The texts cover no text at all, a number with a separator inside, several words and
    // sentences with a double space, and a text long enough to show queries that are too slow.
    void textQueriesOfScreenReadersAnswerEveryOffset_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("stride"); // offsets tested: every stride-th, and the last few
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("a number") << "1,3" << 1;
        QTest::newRow("words and sentences") << "1 234,5 ab. Cd  e" << 1;
        QTest::newRow("100 KB") << (QString(50000, QLatin1Char('7')) + " " + QString(49999, QLatin1Char('x'))) << 997;
    }

    // Asks for the segment at, before and after an offset, for every kind of boundary. Whatever
    // the boundary, the returned text must equal the returned range, and neighbouring segments
    // must meet without a gap or an overlap.
    void textQueriesOfScreenReadersAnswerEveryOffset()
    {
        QFETCH(QString, text);
        QFETCH(int, stride);
        QLineEdit* edit = editOf(Form1->Edit3);
        edit->setText(text);
        QAccessibleTextInterface* queries = QAccessible::queryAccessibleInterface(edit)->textInterface();
        QVERIFY(queries);
        QCOMPARE(queries->characterCount(), text.size());
        const int size = int(text.size());
        for (auto boundary : {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
                              QAccessible::LineBoundary, QAccessible::ParagraphBoundary, QAccessible::NoBoundary}) {
            for (int offset = 0; offset <= size; offset += (offset + 3 >= size ? 1 : stride)) {
                // -2 is no valid offset, so a query that forgets to set its outputs fails the
                // range check below instead of passing on a leftover.
                int start = -2;
                int end = -2;
                const QString at = queries->textAtOffset(offset, boundary, &start, &end);
                QVERIFY2(0 <= start && start <= end && end <= size, qPrintable(QString("%1 at %2: %3..%4").arg(boundary).arg(offset).arg(start).arg(end)));
                QCOMPARE(at, text.mid(start, end - start));
                // Ranges are half-open: start belongs to the segment and end does not. At the very
                // end of the text no character is left to hold, so only the character query has a
                // fixed answer there, the empty string.
                if (offset < size) // the segment holds the offset
                    QVERIFY2(start <= offset && offset < end, qPrintable(QString("%1 at %2").arg(boundary).arg(offset)));
                else if (boundary == QAccessible::CharBoundary)
                    QCOMPARE(at, QString());
                int beforeStart = -2;
                int beforeEnd = -2;
                const QString before = queries->textBeforeOffset(offset, boundary, &beforeStart, &beforeEnd);
                QCOMPARE(before, text.mid(beforeStart, beforeEnd - beforeStart));
                // A non-empty segment before must end exactly where the current one starts. When
                // nothing comes before, the range only has to be empty or begin at 0.
                QVERIFY(before.isEmpty() ? beforeStart == 0 || beforeStart == beforeEnd : beforeEnd == start);
                int afterStart = -2;
                int afterEnd = -2;
                const QString after = queries->textAfterOffset(offset, boundary, &afterStart, &afterEnd);
                QCOMPARE(after, text.mid(afterStart, afterEnd - afterStart));
                QVERIFY(after.isEmpty() ? afterStart == afterEnd : afterStart == end);
            }
        }
        int start = 0;
        int end = 0;
        if (text == "1,3") { // a number is one word, read whole
            // Offset 3 is just past the last character and still answers with the last word;
            // offset 1 is the comma itself, which must not split the number.
            QCOMPARE(queries->textAtOffset(3, QAccessible::WordBoundary, &start, &end), "1,3");
            QCOMPARE(queries->textAtOffset(1, QAccessible::WordBoundary, &start, &end), "1,3");
        }
        if (text.startsWith("1 234")) {
            // Offset 9 is the \"b\" of \"ab\". Its sentence runs from 0 up to 12 and keeps the
            // space after the full stop, so the next one starts directly at \"Cd\".
            QCOMPARE(queries->textAtOffset(9, QAccessible::WordBoundary, &start, &end), "ab");
            QCOMPARE(queries->textAtOffset(9, QAccessible::SentenceBoundary, &start, &end), "1 234,5 ab. ");
            QCOMPARE(queries->textAfterOffset(9, QAccessible::SentenceBoundary, &start, &end), "Cd  e");
        }
    }

    // Finds the notice by its accessible role among the widgets that share the result label's
    // parent, and returns null when there is none. Since it returns a value, QtTest does not run
    // it as a test although it stands among the slots.
    static QAccessibleInterface* notification()
    {
        const auto children = widgetOf(Form1->Label6)->parentWidget()->findChildren<QWidget*>();
        for (QWidget* child : children) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(child);
            if (accessible && accessible->role() == QAccessible::Notification)
                return accessible;
        }
        return nullptr;
    }

    // Nobody to hear it: a press makes and shows no notice, and so costs
    // what a plain window's does.
    void pressWithoutAScreenReaderMakesNoNotice()
    {
        if (!commaSeparator())
            QSKIP("needs a locale whose decimal separator is a comma");
        if (QAccessible::isActive())
            QSKIP("a screen reader's session");
        clickCompute();
        QCOMPARE(Form1->Label6->GetText(), "2,9739");
        // A notice could also be made from a queued event, so the queue is emptied before its
        // absence is checked.
        QCoreApplication::processEvents();
        QVERIFY(!notification());
    }

    void screenReadersHearTheResultWithoutTheFocusMoving()
    {
        if (!commaSeparator())
            QSKIP("needs a locale whose decimal separator is a comma");
        if (!QAccessible::isActive())
            QSKIP("needs Qt's bridge to the accessibility bus: window_test_screen_reader");
        QWidget* button = widgetOf(Form1->Button1);
        button->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), button);
        QTest::keyClick(button, Qt::Key_Space);
        QTRY_VERIFY(notification());
        // The notice joins the descriptions and values of both result labels, branch first, so a
        // listener hears what each number is.
        QCOMPARE(notification()->text(QAccessible::Name), "Номер ветви 1, Ответ: rez 2,9739");
        QVERIFY(notification()->object()->property("visible").toBool());
        QCOMPARE(static_cast<QWidget*>(notification()->object())->size(), QSize(0, 0)); // nothing to see
        type(Form1->Edit3, "8");
        // Typing into the field moved the focus there. It goes back to the button, so that the
        // last check can show that the announcement itself left it alone.
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Return);
        QTRY_COMPARE(notification()->text(QAccessible::Name), "Номер ветви 0, Ответ: rez Нет значения!");
        QCOMPARE(QApplication::focusWidget(), button);
    }

    // The edits are made in the application's font, the layer's default and
    // the window's own, so that no face the window does not show is opened;
    // the windows that Qt makes of its own keep the desktop's font.
    void qtsOwnWindowsKeepTheDesktopFont()
    {
        const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        // A QFont holds its size either in points or in pixels and reports -1 for the other, so
        // both are compared.
        const auto same = [](const QFont& a, const QFont& b) {
            return a.family() == b.family() && a.pointSizeF() == b.pointSizeF() && a.pixelSize() == b.pixelSize() &&
                   a.bold() == b.bold();
        };
        const QFont window = windowOf(Form1)->font();
        QVERIFY2(same(QApplication::font(), window), qPrintable(QApplication::font().toString()));
        if (same(window, desktop))
            QSKIP("the desktop's font is the layer's: nothing tells them apart");

        QFont menuFont;
        // Queued before the event is sent, because the edit's menu blocks in its own loop. The
        // timer reads the font and closes the popup there; if no popup appears, menuFont keeps its
        // default.
        QTimer::singleShot(0, [&menuFont] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                menuFont = popup->font();
                popup->close();
            }
        });
        QLineEdit* edit = editOf(Form1->Edit3);
        QContextMenuEvent onEdit(QContextMenuEvent::Keyboard, QPoint(1, 1), edit->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(edit, &onEdit); // its menu's loop returns once the timer closes it
        QVERIFY2(same(menuFont, desktop), qPrintable(menuFont.toString()));

        type(Form1->Edit3, "6"); // a number under every separator
        type(Form1->Edit1, "1");
        clickCompute();
        auto* value = static_cast<QLabel*>(widgetOf(Form1->Label6));
        QContextMenuEvent onLabel(QContextMenuEvent::Mouse, QPoint(1, 1), value->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(value, &onLabel);
        QWidget* popup = QApplication::activePopupWidget(); // a label pops its menu up
        QVERIFY(popup);
        menuFont = popup->font();
        popup->close();
        QVERIFY2(same(menuFont, desktop), qPrintable(menuFont.toString()));

        type(Form1->Edit3, "x");
        ErrorBox box;
        box.expect();
        clickCompute();
        QVERIFY(box.seen);
        QVERIFY2(same(box.font, desktop), qPrintable(box.font.toString()));
    }

    void contextMenuIsRussianUnderARussianLocale()
    {
        if (!QLocale::system().name().startsWith(QLatin1String("ru")))
            QSKIP("needs a Russian locale");
        // createStandardContextMenu() hands the menu over to the caller, so the smart pointer
        // frees it even when the check below returns early.
        std::unique_ptr<QMenu> menu(editOf(Form1->Edit3)->createStandardContextMenu());
        QVERIFY(menu->actions().first()->text().startsWith("&Отменить действие"));
    }

    void resizingMovesNothingAndScrollsWhenSmall()
    {
        QScrollArea* window = windowOf(Form1);
        const QRect button = widgetOf(Form1->Button2)->geometry();
        // Smaller than the 401 by 193 that the controls need, so both scroll bars must appear. The
        // positions are measured within the scrolled content and therefore must not change.
        window->resize(300, 150);
        QTRY_VERIFY(window->horizontalScrollBar()->isVisible());
        QVERIFY(window->verticalScrollBar()->isVisible());
        QCOMPARE(widgetOf(Form1->Button2)->geometry(), button);

        window->resize(800, 600);
        QTRY_VERIFY(!window->horizontalScrollBar()->isVisible());
        QVERIFY(!window->verticalScrollBar()->isVisible());
        QCOMPARE(widgetOf(Form1->Button2)->geometry(), button);
        QCOMPARE(widgetOf(Form1->Edit3)->geometry(), QRect(43, 12, 86, 28));
    }

    void exitEndsTheLoop()
    {
        // The click is queued first and delivered once Run() is in its loop. Run() returning at
        // all is the main proof; the form is then hidden but still exists for cleanup() to delete.
        QTimer::singleShot(0, [] { QTest::mouseClick(widgetOf(Form1->Button2), Qt::LeftButton); });
        Application->Run();
        QVERIFY(!Form1->Visible());
    }

    // Closing the window directly must end the loop just as the Exit button does, without passing
    // through the button's handler.
    void closingTheWindowEndsTheLoop()
    {
        QTimer::singleShot(0, [] { windowOf(Form1)->close(); });
        Application->Run();
        QVERIFY(!Form1->Visible());
    }

    void programReturnsZeroAfterExit()
    {
        cleanup(); // the program makes its own Form1
        // Runs inside the program's own loop, when Form1 already points to the window that
        // RunProgram() made. A failed check here leaves only the lambda, not the test.
        QTimer::singleShot(0, [] {
            QVERIFY(QTest::qWaitForWindowExposed(windowOf(Form1)));
            QTest::mouseClick(widgetOf(Form1->Button2), Qt::LeftButton);
        });
        QCOMPARE(RunProgram(Form1), 0);
        QCOMPARE(Application->ComponentCount(), 0); // the program freed its window
        // The program has already freed its window, so the pointer is stale; without this,
        // cleanup() would delete the form a second time.
        Form1 = nullptr;
    }
};

namespace {

// Forms whose construction fails, as a broken description would make it.
class TBrokenForm : public TForm {
public:
    explicit TBrokenForm(TComponent* Owner)
        : TForm(Owner)
    {
        // The third line of the text sets a property that labels do not have, so reading throws
        // from inside the constructor. Line number, object name and file name all come back in the
        // message that StartupTest expects.
        ReadDescription("object Form1: TBrokenForm\n  object Label1: TLabel\n    Colour = 1\n  end\nend\n",
                        TPublishedOf<TBrokenForm>(*this, "TBrokenForm"), "Broken.dfm");
    }
};

class TThrowingForm : public TForm {
public:
    explicit TThrowingForm(TComponent* Owner)
        : TForm(Owner)
    {
        // An int carries no message and matches no handler for Exception, so it reaches whatever
        // the program does with unknown errors.
        throw 42; // not an Exception
    }
};

} // namespace

// These cases need no window beforehand: each hands RunProgram() a null form pointer and lets the
// construction fail.
class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void brokenDescriptionIsShownAndTheProgramReturnsZero()
    {
        TBrokenForm* form = nullptr;
        ErrorBox box;
        // The box appears while RunProgram() is still running and would hold it up, so the answer
        // has to be arranged before the call.
        box.expect();
        QCOMPARE(RunProgram(form), 0);
        QVERIFY(box.seen);
        // Compared as it stands, without withoutIsolates(): unlike the messages about the fields,
        // this one must contain no direction marks.
        QCOMPARE(box.text, "Broken.dfm, строка 3, «Label1»: свойство «Colour» не существует.");
        QCOMPARE(form, nullptr);
        QCOMPARE(Application->ComponentCount(), 0); // nothing half-built is left
    }

    // A thrown value that has no text still produces a box, only an empty one, and the program
    // still ends with 0.
    void otherErrorsShowAnEmptyBox()
    {
        TThrowingForm* form = nullptr;
        ErrorBox box;
        box.expect();
        QCOMPARE(RunProgram(form), 0);
        QVERIFY(box.seen);
        QCOMPARE(box.text, "");
    }
};

REGISTER_QT_TEST(WindowTest)
REGISTER_QT_TEST(StartupTest)

#include "window_test.moc"
