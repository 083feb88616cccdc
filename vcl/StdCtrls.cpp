#include "vcl/StdCtrls.h"

#include "vcl/Native.h"
#include "vcl/TypInfo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <limits>

namespace {

QLabel* newLabel()
{
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setAutoFillBackground(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Qt's line edit keeps every character of every edit in its undo history for
// as long as it lives, so pasting long texts again and again would grow memory
// without bound. After an edit on a long text the history starts afresh: such
// an edit cannot be undone, every other can.
class EditField final : public QLineEdit {
public:
    EditField()
    {
        setMaxLength(std::numeric_limits<int>::max()); // Qt's default stops at 32767
        connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (std::max(text.size(), previousLength_) > longText)
                forgetHistory();
        });
        connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { previousLength_ = text.size(); });
    }

private:
    static constexpr qsizetype longText = 4096;

    void forgetHistory()
    {
        const int cursor = cursorPosition();
        setText(text()); // a programmatic change clears the undo history
        setCursorPosition(cursor);
    }

    qsizetype previousLength_ = 0;
};

QLineEdit* newEdit()
{
    return new EditField;
}

QPushButton* newButton()
{
    auto* button = new QPushButton;
    button->setAutoDefault(false);
    return button;
}

} // namespace

TLabel::TLabel(TComponent* Owner)
    : TControl(Owner, std::make_unique<Native>(newLabel()))
{
}

String TLabel::GetText() const
{
    return vcl::fromQString(static_cast<QLabel*>(native().widget.data())->text());
}

void TLabel::SetText(const String& Text)
{
    static_cast<QLabel*>(native().widget.data())->setText(vcl::toQString(Text));
    adjustSize();
}

bool TLabel::ReadProperty(const String& Name, const TPropertyValue& Value)
{
    if (Name == "Caption") {
        SetText(Value.AsString());
        return true;
    }
    if (Name == "FocusControl") {
        focusControlName_ = Value.AsIdentifier();
        return true;
    }
    return TControl::ReadProperty(Name, Value);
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
    : TControl(Owner, std::make_unique<Native>(newEdit()))
{
    SetTabOrder(0);
}

String TEdit::GetText() const
{
    return vcl::fromQString(static_cast<QLineEdit*>(native().widget.data())->text());
}

void TEdit::SetText(const String& Text)
{
    static_cast<QLineEdit*>(native().widget.data())->setText(vcl::toQString(Text));
}

bool TEdit::ReadProperty(const String& Name, const TPropertyValue& Value)
{
    if (Name == "Text") {
        SetText(Value.AsString());
        return true;
    }
    return TControl::ReadProperty(Name, Value);
}

TButton::TButton(TComponent* Owner)
    : TControl(Owner, std::make_unique<Native>(newButton()))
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

bool TButton::ReadProperty(const String& Name, const TPropertyValue& Value)
{
    if (Name == "Caption") {
        SetText(Value.AsString());
        return true;
    }
    return TControl::ReadProperty(Name, Value);
}

void RegisterStdCtrls()
{
    RegisterClasses({
        TComponentClass::Of<TLabel>("TLabel"),
        TComponentClass::Of<TEdit>("TEdit"),
        TComponentClass::Of<TButton>("TButton"),
    });
}
