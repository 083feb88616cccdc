#include "QtPeers.h"

#include "AccessibleEdit.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

#include <algorithm>
#include <limits>

namespace vcl::qt {

namespace {

// Qt's line edit keeps every character of every edit in its undo history for
// as long as it lives, so pasting long texts again and again would grow memory
// without bound. After an edit on a long text the history starts afresh: such
// an edit cannot be undone, every other can.
//
// A single line keeps only the first line of a pasted or dropped text, and of
// a row of cells the first cell, as single-line edits do elsewhere on the
// desktop; Qt's would keep the breaks.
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
            insert(toQString(backend::DecimalSeparator()));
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
            const qsizetype at = firstBreak(text);
            if (at < 0)
                return Acceptable;
            if (position > at) {
                text.remove(at, position - at);
                position = static_cast<int>(at);
            }
            // Whatever follows another break came from a text set whole, not typed.
            if (const qsizetype next = firstBreak(text); next >= 0)
                text.truncate(next);
            position = std::min(position, static_cast<int>(text.size()));
            return Acceptable;
        }

    private:
        // Where the first line ends, or the first cell of a pasted row: a tab
        // after something other than blanks parts the cells; one before is a blank.
        static qsizetype firstBreak(const QString& text)
        {
            bool content = false;
            for (qsizetype i = 0; i < text.size(); ++i) {
                const QChar c = text[i];
                if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                    return i;
                if (c == u'\t' && content)
                    return i;
                content = content || (c != u' ' && c != u'\t');
            }
            return -1;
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
    return edit ? new AccessibleEdit(edit) : nullptr;
}

class EditPeer final : public WidgetPeer<backend::EditPeer> {
public:
    explicit EditPeer(QWidget* parent)
        : WidgetPeer(newEdit(parent))
    {
    }

    String Text() const override { return fromQString(edit()->text()); }
    void SetText(const String& text) override { edit()->setText(toQString(text)); }

    void TakeFocus() override
    {
        edit()->setFocus(Qt::TabFocusReason);
        edit()->selectAll(); // as when the focus comes by the Tab key
    }

private:
    static QLineEdit* newEdit(QWidget* parent)
    {
        // Before the first edit exists: Qt's line edit asks for its interface
        // while it is being made.
        static const bool factoryInstalled = [] {
            QAccessible::installFactory(&accessibleEdit);
            return true;
        }();
        (void)factoryInstalled;
        return new EditField(parent);
    }

    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget_.data()); }
};

} // namespace

} // namespace vcl::qt

namespace vcl::backend {

std::unique_ptr<EditPeer> CreateEdit(Peer* owner)
{
    return std::make_unique<qt::EditPeer>(qt::clientOf(owner));
}

} // namespace vcl::backend
