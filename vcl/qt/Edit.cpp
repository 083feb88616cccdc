#include "QtPeers.h"

#include "AccessibleEdit.h"
#include "Clipboard.h"
#include "Errors.h"
#include "Text.h"
#include "vcl/SysUtils.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <limits>
#include <memory>

namespace vcl::qt {

namespace {

// Qt's line edit keeps every character of every edit in its undo history for
// as long as it lives, so pasting long texts again and again would grow memory
// without bound. After an edit on a long text the history starts afresh: such
// an edit cannot be undone, every other can.
//
// A paste or a drop keeps what vcl::PastedLine keeps of its text; Qt's
// single line would keep the breaks. One too long for the memory there is
// (vcl::TextFits) is refused with a message.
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
            if (std::max(text.size(), previous_.size()) > longText)
                forgetHistory();
        });
        connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { previous_ = text; });
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool decimalKey = event->modifiers().testFlag(Qt::KeypadModifier) &&
                                (event->key() == Qt::Key_Period || event->key() == Qt::Key_Comma);
        if (decimalKey && !isReadOnly()) {
            insert(toQString(FormatSettings().DecimalSeparator));
            return;
        }
        if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
            pasteFrom(QClipboard::Clipboard);
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

    // Qt's line edit takes memory for an insertion before any validator
    // sees it (a command of its undo history for each character), and does
    // not survive running out: a paste is weighed before Qt has it, by the
    // keyboard, the middle button, the context menu or a drop. The text is
    // asked of its owner once, as some serve it only once.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::MiddleButton && !isReadOnly() && QGuiApplication::clipboard()->supportsSelection()) {
            deselect();
            setCursorPosition(cursorPositionAt(event->position().toPoint()));
            pasteFrom(QClipboard::Selection);
            return;
        }
        QLineEdit::mouseReleaseEvent(event);
    }

    void contextMenuEvent(QContextMenuEvent* event) override
    {
        std::unique_ptr<QMenu> menu(createStandardContextMenu());
        UseDesktopFont(menu.get());
        if (QAction* pasteAction = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
            disconnect(pasteAction, &QAction::triggered, nullptr, nullptr);
            connect(pasteAction, &QAction::triggered, this, [this] { pasteFrom(QClipboard::Clipboard); });
        }
        menu->exec(event->globalPos());
    }

    void dropEvent(QDropEvent* event) override
    {
        if (event->mimeData()->hasText() && !roomFor(event->mimeData()->text().size())) {
            event->ignore();
            return;
        }
        QLineEdit::dropEvent(event);
    }

private:
    static constexpr qsizetype longText = 4096;
    // Qt 6.4 lays a line out in about 150 bytes a character; twice that again
    // leaves room for the painting of it.
    static constexpr std::size_t bytesPerCharacter = 512;

    // As QLineEdit::paste() does, once the text is known to fit; but where
    // there is no text (an empty clipboard, an owner that died or refused),
    // the selection stays, where Qt would delete it: nothing was pasted.
    void pasteFrom(QClipboard::Mode mode)
    {
        const Pasted pasted = PasteText(mode, [this](std::size_t added) {
            return TextFits(static_cast<std::size_t>(text().size()), added, bytesPerCharacter);
        });
        switch (pasted.outcome) {
        case Pasted::Text:
            if (roomFor(pasted.text.size()))
                insert(pasted.text);
            break;
        case Pasted::TooLong:
            refuseLater(Sentence::PasteTooLong);
            break;
        case Pasted::Unfinished:
            refuseLater(Sentence::PasteUnfinished);
            break;
        case Pasted::Nothing:
            break;
        }
    }

    // Whether the field's text with `added` more characters can be held;
    // if not, the user is told, once the event in hand is over.
    bool roomFor(qsizetype added)
    {
        if (TextFits(static_cast<std::size_t>(text().size()), static_cast<std::size_t>(added), bytesPerCharacter))
            return true;
        refuseLater(Sentence::PasteTooLong);
        return false;
    }

    static void refuseLater(Sentence why)
    {
        QTimer::singleShot(0, [why] { guarded([why] { throw Exception(Say(why)); }); });
    }

    // Qt's line edit passes every change through its validator: the text
    // before and after the insertion is the text it had, so what lies between
    // them, up to the cursor at its end, was inserted, and is mended there.
    class FirstLine final : public QValidator {
    public:
        explicit FirstLine(const QString& before)
            : before_(before)
        {
        }

        State validate(QString& text, int& position) const override
        {
            if (text.size() > before_.size() &&
                !TextFits(static_cast<std::size_t>(before_.size()), static_cast<std::size_t>(text.size() - before_.size()),
                          bytesPerCharacter)) {
                // Qt's layout would run out of memory painting it, and Qt does
                // not survive that: the edit is undone, and the user told.
                refuseLater(Sentence::PasteTooLong);
                return Invalid;
            }
            if (!hasBreak(text))
                return Acceptable;
            const QString& before = before_; // Qt has changed its own text already
            const qsizetype after = text.size() - position; // the length of what follows the cursor
            qsizetype start = 0;
            const qsizetype limit = std::min<qsizetype>(position, std::max<qsizetype>(0, before.size() - after));
            while (start < limit && text[start] == before[start])
                ++start;
            const QString kept = toQString(PastedLine(fromQString(text.mid(start, position - start))));
            text = text.left(start) + kept + text.mid(position);
            position = static_cast<int>(start + kept.size());
            return Acceptable;
        }

    private:
        static bool hasBreak(const QString& text)
        {
            for (const QChar c : text)
                if (c == u'\n' || c == u'\r' || c == u'\t' || c == u'\0' || c == QChar::LineSeparator ||
                    c == QChar::ParagraphSeparator)
                    return true;
            return false;
        }

        const QString& before_;
    };

    FirstLine firstLine_{previous_};

    void forgetHistory()
    {
        const int cursor = cursorPosition();
        setText(text()); // a programmatic change clears the undo history
        setCursorPosition(cursor);
    }

    QString previous_; // shared with the text, not copied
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

std::unique_ptr<backend::EditPeer> NewEdit(QWidget* parent)
{
    return std::make_unique<EditPeer>(parent);
}

} // namespace vcl::qt
