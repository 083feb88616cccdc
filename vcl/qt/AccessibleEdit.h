#pragma once

// Private to the Qt backend: what a screen reader asks of a single-line edit.

#include <QAccessibleWidget>
#include <QLineEdit>

namespace vcl::qt {

// Answers the text queries of assistive technologies for a line edit itself:
// Qt 6.4's own answer to "the word (or sentence) at the end of the text" loops
// for ever inside QAccessibleTextInterface::textAtOffset, freezing the program.
class AccessibleEdit final : public QAccessibleWidget,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface {
public:
    explicit AccessibleEdit(QLineEdit* edit);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text type, const QString& text) override;
    QAccessible::State state() const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

    // The segment of the given kind that holds offset: [start, end). At the
    // end of the text it is the last segment, or empty for a character.
    static void Segment(const QString& text, QAccessible::TextBoundaryType boundaryType, int offset, int* start,
                        int* end);

private:
    QLineEdit* edit() const;
    // What the text interface may show: nothing of a password.
    QString shownText() const;
};

} // namespace vcl::qt
