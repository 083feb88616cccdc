#include "QtPeers.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>

namespace vcl::qt {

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

    // A result is one value: a double click selects all of it, not the word
    // a comma or a minus would end.
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (!selectable_) {
            QLabel::mouseDoubleClickEvent(event);
            return;
        }
        prepareSelection();
        selectAll();
        event->accept();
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
        UseDesktopFont(menu);
        QAction* copy = menu->addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy"), this,
                                        [this] { QGuiApplication::clipboard()->setText(selectedText()); });
        copy->setShortcut(QKeySequence::Copy);
        copy->setEnabled(hasSelectedText());
        menu->addSeparator();
        QAction* all = menu->addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"), this,
                                       [this] { selectAll(); });
        all->setShortcut(QKeySequence::SelectAll);
        menu->popup(event->globalPos());
    }

private:
    // As a drag would: on X11 the selection is also the PRIMARY selection,
    // which a middle click pastes; QLabel's setSelection leaves it empty.
    void selectAll()
    {
        setSelection(0, static_cast<int>(text().size()));
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection())
            clipboard->setText(selectedText(), QClipboard::Selection);
    }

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
        // Without a screen reader nobody hears it: no timer and no notice,
        // and a press repaints what a plain window's does.
        if (!QAccessible::isActive())
            return;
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

class LabelPeer final : public WidgetPeer<backend::LabelPeer> {
public:
    explicit LabelPeer(QWidget* parent)
        : WidgetPeer(new Label(parent))
    {
        label()->setTextFormat(Qt::PlainText);
        label()->setAutoFillBackground(true);
        label()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    void SetText(const String& text) override { label()->setText(toQString(text)); }

    backend::Size FittingSize() const override
    {
        const QSize size = label()->sizeHint();
        return {size.width(), size.height()};
    }

    void SetSelectable(bool selectable) override { label()->SetSelectable(selectable); }

    void SetBuddy(backend::Peer* control) override
    {
        label()->setBuddy(widgetOf(control));
    }

    void Announce() override { announcer().Changed(label()); }

private:
    Label* label() const { return static_cast<Label*>(widget_.data()); }
};

} // namespace

std::unique_ptr<backend::LabelPeer> NewLabel(QWidget* parent)
{
    return std::make_unique<LabelPeer>(parent);
}

} // namespace vcl::qt
