#include "vcl/StdCtrls.h"

#include "vcl/AccessibleEdit.h"
#include "vcl/Native.h"
#include "vcl/TypInfo.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// A selectable label offers Copy and Select All on its context menu, in the
// words of Qt's own text controls (and so in their translation); Qt 6.4's label
// pops up no menu for plain text.
//
// Qt's text control, which selection needs, lays out an empty document in the
// application's font as it is made, and a label that has one sizes and paints
// its text through a whole document, several times slower for every result. A
// label that can take the focus gets one at once, so the focus policy waits
// with the text control for the first click: a window that is only looked at
// opens no face it does not draw and sets its results as plain labels do.
class Label final : public QLabel {
public:
    using QLabel::QLabel;

    bool Selectable() const { return selectable_; }
    void SetSelectable(bool selectable)
    {
        selectable_ = selectable;
        if (selectable) {
            setCursor(Qt::IBeamCursor);
        } else {
            unsetCursor();
            setTextInteractionFlags(Qt::NoTextInteraction);
            setFocusPolicy(Qt::NoFocus);
        }
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // The click came before the label could take the focus; it takes it
        // now, as it will from every later click, so that Ctrl+C copies.
        if (prepareSelection())
            setFocus(Qt::MouseFocusReason);
        QLabel::mousePressEvent(event);
    }

    void contextMenuEvent(QContextMenuEvent* event) override
    {
        if (!selectable_) {
            QLabel::contextMenuEvent(event);
            return;
        }
        prepareSelection();
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        QAction* copy = menu->addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy"), this,
                                        [this] { QGuiApplication::clipboard()->setText(selectedText()); });
        copy->setShortcut(QKeySequence::Copy);
        copy->setEnabled(hasSelectedText());
        menu->addSeparator();
        QAction* all = menu->addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"), this,
                                       [this] { setSelection(0, static_cast<int>(text().size())); });
        all->setShortcut(QKeySequence::SelectAll);
        menu->popup(event->globalPos());
    }

private:
    // Whether the label has just become ready to select.
    bool prepareSelection()
    {
        if (!selectable_ || textInteractionFlags().testFlag(Qt::TextSelectableByMouse))
            return false;
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        setFocusPolicy(Qt::ClickFocus); // by mouse only: never from Tab
        return true;
    }

    bool selectable_ = false;
};

// Qt 6.4 has no announcement for screen readers, and its name and description
// change events carry the object instead of the new text, so Orca cannot say
// what changed. What Orca does say, without the focus moving, is a
// notification that appears: the new texts of the labels that changed in one
// event are shown as one, in an empty notification inside their window.
class Notice final : public QWidget {
public:
    // The notice inside parent, made the first time.
    static Notice* Of(QWidget* parent)
    {
        for (QObject* child : parent->children())
            if (auto* notice = dynamic_cast<Notice*>(child))
                return notice;
        static const bool factoryInstalled = [] {
            QAccessible::installFactory(&accessibleNotice);
            return true;
        }();
        (void)factoryInstalled;
        return new Notice(parent);
    }

    void Say(const QString& text)
    {
        hide();
        setAccessibleName(text);
        show(); // Orca speaks a notification as it shows
    }

private:
    explicit Notice(QWidget* parent)
        : QWidget(parent)
    {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, 0, 0, 0); // nothing to see
    }

    static QAccessibleInterface* accessibleNotice(const QString& /*className*/, QObject* object)
    {
        auto* notice = dynamic_cast<Notice*>(object);
        return notice ? new QAccessibleWidget(notice, QAccessible::Notification) : nullptr;
    }
};

class Announcer final : public QObject {
public:
    void Changed(QLabel* label)
    {
        if (std::find(changed_.begin(), changed_.end(), label) == changed_.end())
            changed_.emplace_back(label);
        if (!scheduled_) {
            scheduled_ = true;
            QTimer::singleShot(0, this, [this] { announce(); });
        }
    }

private:
    void announce()
    {
        scheduled_ = false;
        QStringList parts;
        QWidget* host = nullptr;
        for (const QPointer<QLabel>& label : changed_) {
            if (!label || !label->parentWidget())
                continue;
            host = host ? host : label->parentWidget();
            parts << (label->accessibleDescription() + QLatin1Char(' ') + label->text()).trimmed();
        }
        changed_.clear();
        if (!host || !host->isVisible())
            return;
        Notice::Of(host)->Say(parts.join(QStringLiteral(", ")));
    }

    std::vector<QPointer<QLabel>> changed_;
    bool scheduled_ = false;
};

Announcer& announcer()
{
    static auto* instance = new Announcer; // lives as long as the process
    return *instance;
}

QLabel* newLabel(QWidget* parent)
{
    auto* label = new Label(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAutoFillBackground(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Qt's line edit keeps every character of every edit in its undo history for
// as long as it lives, so pasting long texts again and again would grow memory
// without bound. After an edit on a long text the history starts afresh: such
// an edit cannot be undone, every other can.
//
// A single line keeps only the first line of a pasted or dropped text, as
// single-line edits do elsewhere on the desktop; Qt's would keep the breaks.
// The keypad's decimal key types the user's decimal separator, whichever of
// KP_Decimal and KP_Separator the keyboard layout sends.
class EditField final : public QLineEdit {
public:
    explicit EditField(QWidget* parent)
        : QLineEdit(parent)
    {
        setMaxLength(std::numeric_limits<int>::max()); // Qt's default stops at 32767
        setValidator(&firstLine_);
        connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (std::max(text.size(), previousLength_) > longText)
                forgetHistory();
        });
        connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { previousLength_ = text.size(); });
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool decimalKey = event->modifiers().testFlag(Qt::KeypadModifier) &&
                                (event->key() == Qt::Key_Period || event->key() == Qt::Key_Comma);
        if (decimalKey && !isReadOnly()) {
            insert(vcl::toQString(FormatSettings().DecimalSeparator));
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    static constexpr qsizetype longText = 4096;

    // Qt's line edit passes every change through its validator, which may mend
    // the text: an insertion ends at the cursor, so what lies between the first
    // line break and the cursor is the rest of the inserted lines.
    class FirstLine final : public QValidator {
    public:
        State validate(QString& text, int& position) const override
        {
            const auto isBreak = [](QChar c) {
                return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
            };
            const auto found = std::find_if(text.cbegin(), text.cend(), isBreak);
            if (found == text.cend())
                return Acceptable;
            const auto at = found - text.cbegin();
            if (position > at) {
                text.remove(at, position - at);
                position = static_cast<int>(at);
            }
            // Whatever follows another break came from a text set whole, not typed.
            text.truncate(std::find_if(text.cbegin(), text.cend(), isBreak) - text.cbegin());
            position = std::min(position, static_cast<int>(text.size()));
            return Acceptable;
        }
    };

    FirstLine firstLine_;

    void forgetHistory()
    {
        const int cursor = cursorPosition();
        setText(text()); // a programmatic change clears the undo history
        setCursorPosition(cursor);
    }

    qsizetype previousLength_ = 0;
};

QAccessibleInterface* accessibleEdit(const QString& /*className*/, QObject* object)
{
    auto* edit = dynamic_cast<EditField*>(object);
    return edit ? new vcl::AccessibleEdit(edit) : nullptr;
}

QLineEdit* newEdit(QWidget* parent)
{
    // Before the first edit exists: Qt's line edit asks for its interface while
    // it is being made.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&accessibleEdit);
        return true;
    }();
    (void)factoryInstalled;
    return new EditField(parent);
}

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

QPushButton* newButton(QWidget* parent)
{
    return new PushButton(parent);
}

} // namespace

TLabel::TLabel(TComponent* Owner)
    : TControl(Owner, std::make_unique<Native>(newLabel(vcl::clientOf(Owner))))
{
}

String TLabel::GetText() const
{
    return vcl::fromQString(static_cast<QLabel*>(native().widget.data())->text());
}

void TLabel::SetText(const String& Text)
{
    auto* label = static_cast<QLabel*>(native().widget.data());
    label->setText(vcl::toQString(Text));
    adjustSize();
    if (announceChanges_ && !Loading())
        announcer().Changed(label);
}

bool TLabel::ReadProperty(const String& Name, const TPropertyValue& Value, const TMethodLookup& Methods)
{
    if (Name == "Caption") {
        SetText(Value.AsString());
        return true;
    }
    if (Name == "FocusControl") {
        focusControlName_ = Value.AsIdentifier();
        return true;
    }
    if (Name == "AnnounceChanges") {
        SetAnnounceChanges(Value.AsBoolean());
        return true;
    }
    if (Name == "Selectable") {
        SetSelectable(Value.AsBoolean());
        return true;
    }
    return TControl::ReadProperty(Name, Value, Methods);
}

void TLabel::Loaded()
{
    TControl::Loaded();
    if (focusControlName_.empty())
        return;
    auto* control = Owner() ? dynamic_cast<TControl*>(Owner()->FindComponent(focusControlName_)) : nullptr;
    if (!control)
        throw EReadError("FocusControl: нет компонента «" + focusControlName_ + "»");
    SetFocusControl(control);
}

void TLabel::SetFocusControl(TControl* Control)
{
    focusControl_ = Control;
    static_cast<QLabel*>(native().widget.data())->setBuddy(Control ? Control->native().widget.data() : nullptr);
}

void TLabel::SetSelectable(bool Selectable)
{
    static_cast<Label*>(native().widget.data())->SetSelectable(Selectable);
}

bool TLabel::Selectable() const
{
    return static_cast<const Label*>(native().widget.data())->Selectable();
}

void TLabel::ApplyBounds()
{
    adjustSize(); // the text decides the size, whatever the description stored
}

void TLabel::FontChanged()
{
    adjustSize();
}

void TLabel::adjustSize()
{
    if (Loading())
        return; // the size follows text and font, both known at Loaded
    QWidget* label = native().widget;
    const QSize size = label->sizeHint();
    label->setGeometry(Left(), Top(), size.width(), size.height());
    UpdateBounds(Left(), Top(), size.width(), size.height());
}

TEdit::TEdit(TComponent* Owner)
    : TControl(Owner, std::make_unique<Native>(newEdit(vcl::clientOf(Owner))))
{
    SetTabOrder(0);
}

String TEdit::GetText() const
{
    if (pendingText_)
        return *pendingText_;
    return vcl::fromQString(static_cast<QLineEdit*>(native().widget.data())->text());
}

void TEdit::SetText(const String& Text)
{
    if (Loading()) { // laid out once, in the font that Loaded applies
        pendingText_ = Text;
        return;
    }
    static_cast<QLineEdit*>(native().widget.data())->setText(vcl::toQString(Text));
}

void TEdit::Loaded()
{
    TControl::Loaded();
    if (std::optional<String> text = std::exchange(pendingText_, std::nullopt))
        SetText(*text);
}

bool TEdit::ReadProperty(const String& Name, const TPropertyValue& Value, const TMethodLookup& Methods)
{
    if (Name == "Text") {
        SetText(Value.AsString());
        return true;
    }
    return TControl::ReadProperty(Name, Value, Methods);
}

TButton::TButton(TComponent* Owner)
    : TControl(Owner, std::make_unique<Native>(newButton(vcl::clientOf(Owner))))
{
    SetTabOrder(0);
    QObject::connect(static_cast<QPushButton*>(native().widget.data()), &QPushButton::clicked,
                     native().widget, [this] { vcl::guarded([this] { Click(); }); });
}

String TButton::GetText() const
{
    return vcl::fromQString(static_cast<QPushButton*>(native().widget.data())->text());
}

void TButton::SetText(const String& Text)
{
    static_cast<QPushButton*>(native().widget.data())->setText(vcl::toQString(Text));
}

bool TButton::ReadProperty(const String& Name, const TPropertyValue& Value, const TMethodLookup& Methods)
{
    if (Name == "Caption") {
        SetText(Value.AsString());
        return true;
    }
    return TControl::ReadProperty(Name, Value, Methods);
}

void RegisterStdCtrls()
{
    RegisterComponentClasses({
        TComponentClass::Of<TLabel>("TLabel"),
        TComponentClass::Of<TEdit>("TEdit"),
        TComponentClass::Of<TButton>("TButton"),
    });
}
