#include "vcl/StdCtrls.h"

#include "Backend.h"
#include "vcl/TypInfo.h"

#include <utility>

TLabel::TLabel(TComponent* Owner)
    : TControl(Owner, vcl::backend::CreateLabel(ClientOf(Owner)))
{
}

vcl::backend::LabelPeer& TLabel::label() const
{
    return static_cast<vcl::backend::LabelPeer&>(Peer());
}

String TLabel::GetText() const
{
    return caption_;
}

void TLabel::SetText(const String& Text)
{
    caption_ = Text;
    label().SetText(Text);
    adjustSize();
    if (announceChanges_ && !Loading())
        label().Announce();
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
    label().SetBuddy(Control ? &Control->Peer() : nullptr);
}

void TLabel::SetSelectable(bool Selectable)
{
    selectable_ = Selectable;
    label().SetSelectable(Selectable);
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
    const vcl::backend::Size size = label().FittingSize();
    label().SetBounds(Left(), Top(), size.width, size.height);
    UpdateBounds(Left(), Top(), size.width, size.height);
}

TEdit::TEdit(TComponent* Owner)
    : TControl(Owner, vcl::backend::CreateEdit(ClientOf(Owner)))
{
    SetTabOrder(0);
}

vcl::backend::EditPeer& TEdit::edit() const
{
    return static_cast<vcl::backend::EditPeer&>(Peer());
}

String TEdit::GetText() const
{
    if (pendingText_)
        return *pendingText_;
    return edit().Text(); // the user's to change
}

void TEdit::SetText(const String& Text)
{
    if (Loading()) { // laid out once, in the font that Loaded applies
        pendingText_ = Text;
        return;
    }
    edit().SetText(vcl::PastedLine(Text)); // one line, as a paste would leave it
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
    : TControl(Owner, vcl::backend::CreateButton(ClientOf(Owner), vcl::Guarded([this] { Click(); })))
{
    SetTabOrder(0);
}

String TButton::GetText() const
{
    return caption_;
}

void TButton::SetText(const String& Text)
{
    caption_ = Text;
    static_cast<vcl::backend::ButtonPeer&>(Peer()).SetText(Text);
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
