#include "AccessibleEdit.h"

#include <QFontMetrics>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace vcl::qt {

namespace {

// QLineEdit tells where its caret is drawn only to subclasses.
struct LineEditAccess : QLineEdit {
    static QRect cursorRectOf(const QLineEdit* edit) { return (edit->*(&LineEditAccess::cursorRect))(); }
};

int length(const QString& text)
{
    return static_cast<int>(text.size());
}

} // namespace

AccessibleEdit::AccessibleEdit(QLineEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText)
{
}

QLineEdit* AccessibleEdit::edit() const
{
    return static_cast<QLineEdit*>(widget());
}

QString AccessibleEdit::shownText() const
{
    return edit()->echoMode() == QLineEdit::Normal ? edit()->text() : edit()->displayText();
}

void* AccessibleEdit::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString AccessibleEdit::text(QAccessible::Text type) const
{
    if (type == QAccessible::Value && edit()->echoMode() != QLineEdit::NoEcho)
        return shownText();
    QString text = QAccessibleWidget::text(type);
    if (text.isEmpty() && type == QAccessible::Description)
        text = edit()->placeholderText();
    return text;
}

void AccessibleEdit::setText(QAccessible::Text type, const QString& text)
{
    if (type == QAccessible::Value)
        edit()->setText(text); // through the edit's validator, as typing goes
    else
        QAccessibleWidget::setText(type, text);
}

QAccessible::State AccessibleEdit::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = edit()->isReadOnly();
    state.editable = !edit()->isReadOnly();
    state.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
    state.selectableText = true;
    return state;
}

void AccessibleEdit::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !edit()->hasSelectedText())
        return;
    *startOffset = edit()->selectionStart();
    *endOffset = edit()->selectionEnd();
}

int AccessibleEdit::selectionCount() const
{
    return edit()->hasSelectedText() ? 1 : 0;
}

void AccessibleEdit::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void AccessibleEdit::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        edit()->deselect();
}

void AccessibleEdit::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    const int size = characterCount();
    startOffset = std::clamp(startOffset, 0, size);
    endOffset = std::clamp(endOffset, 0, size);
    edit()->setSelection(startOffset, endOffset - startOffset);
}

int AccessibleEdit::cursorPosition() const
{
    return edit()->cursorPosition();
}

void AccessibleEdit::setCursorPosition(int position)
{
    edit()->setCursorPosition(position);
}

QString AccessibleEdit::text(int startOffset, int endOffset) const
{
    const QString text = shownText();
    startOffset = std::clamp(startOffset, 0, length(text));
    endOffset = std::clamp(endOffset, startOffset, length(text));
    return text.mid(startOffset, endOffset - startOffset);
}

void AccessibleEdit::Segment(const QString& text, QAccessible::TextBoundaryType boundaryType, int offset, int* start,
                             int* end)
{
    const int size = length(text);
    offset = std::clamp(offset, 0, size);
    QTextBoundaryFinder::BoundaryType finderType = QTextBoundaryFinder::Grapheme;
    switch (boundaryType) {
    case QAccessible::CharBoundary:
        if (offset == size) { // past the last character there is none
            *start = *end = size;
            return;
        }
        break;
    case QAccessible::WordBoundary:
        finderType = QTextBoundaryFinder::Word;
        break;
    case QAccessible::SentenceBoundary:
        finderType = QTextBoundaryFinder::Sentence;
        break;
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary:
    case QAccessible::NoBoundary:
        *start = 0; // one line, one paragraph
        *end = size;
        return;
    }
    if (size == 0) {
        *start = *end = 0;
        return;
    }
    // Each step of the finder moves towards an end of the text, so both
    // searches stop; the ends of the text are boundaries of every kind.
    const int inside = std::min(offset, size - 1);
    QTextBoundaryFinder finder(finderType, text);
    finder.setPosition(inside + 1);
    *start = std::max(0, static_cast<int>(finder.toPreviousBoundary()));
    finder.setPosition(inside);
    const qsizetype next = finder.toNextBoundary();
    *end = next < 0 ? size : static_cast<int>(next);
}

QString AccessibleEdit::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                     int* endOffset) const
{
    const QString text = shownText();
    Segment(text, boundaryType, offset, startOffset, endOffset);
    return text.mid(*startOffset, *endOffset - *startOffset);
}

QString AccessibleEdit::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                         int* endOffset) const
{
    const QString text = shownText();
    int start = 0;
    int end = 0;
    Segment(text, boundaryType, offset, &start, &end);
    if (start == 0) {
        *startOffset = *endOffset = 0;
        return {};
    }
    Segment(text, boundaryType, start - 1, startOffset, endOffset);
    return text.mid(*startOffset, *endOffset - *startOffset);
}

QString AccessibleEdit::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                        int* endOffset) const
{
    const QString text = shownText();
    int start = 0;
    int end = 0;
    Segment(text, boundaryType, offset, &start, &end);
    if (end >= length(text)) {
        *startOffset = *endOffset = length(text);
        return {};
    }
    Segment(text, boundaryType, end, startOffset, endOffset);
    return text.mid(*startOffset, *endOffset - *startOffset);
}

int AccessibleEdit::characterCount() const
{
    return length(shownText());
}

QRect AccessibleEdit::characterRect(int offset) const
{
    const QString text = shownText();
    if (offset < 0 || offset >= length(text))
        return {};
    // Measured from the caret, whose place Qt knows with its scrolling.
    const QFontMetrics metrics = edit()->fontMetrics();
    const QRect caret = LineEditAccess::cursorRectOf(edit());
    const int cursor = std::min(edit()->cursorPosition(), length(text));
    const int x = caret.center().x() + metrics.horizontalAdvance(text, offset) - metrics.horizontalAdvance(text, cursor);
    const QRect local(x, caret.top(), metrics.horizontalAdvance(text.mid(offset, 1)), caret.height());
    return QRect(edit()->mapToGlobal(local.topLeft()), local.size());
}

int AccessibleEdit::offsetAtPoint(const QPoint& point) const
{
    const QPoint local = edit()->mapFromGlobal(point);
    if (!edit()->rect().contains(local))
        return -1;
    return edit()->cursorPositionAt(local);
}

void AccessibleEdit::scrollToSubstring(int startIndex, int endIndex)
{
    edit()->setCursorPosition(endIndex);
    edit()->setCursorPosition(startIndex);
}

QString AccessibleEdit::attributes(int offset, int* startOffset, int* endOffset) const
{
    // One run without attributes of its own over the whole text.
    (void)offset;
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void AccessibleEdit::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void AccessibleEdit::insertText(int offset, const QString& text)
{
    replaceText(offset, offset, text);
}

void AccessibleEdit::replaceText(int startOffset, int endOffset, const QString& text)
{
    QString whole = edit()->text();
    startOffset = std::clamp(startOffset, 0, length(whole));
    endOffset = std::clamp(endOffset, startOffset, length(whole));
    edit()->setText(whole.replace(startOffset, endOffset - startOffset, text));
}

} // namespace vcl::qt
