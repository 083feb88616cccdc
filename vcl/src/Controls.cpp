#include "vcl/Controls.h"

#include "Backend.h"
#include "vcl/TypInfo.h"

#include <algorithm>
#include <string>

namespace {

// Larger than any screen shows whole; the toolkit would lay out glyphs of any size.
constexpr long long maximumFontHeight = 1000;

} // namespace

TControl::TControl(TComponent* Owner, std::unique_ptr<vcl::backend::Peer> Widget)
    : TComponent(Owner)
    , peer_(std::move(Widget))
{
}

vcl::backend::Peer* TControl::ClientOf(TComponent* Owner)
{
    auto* control = dynamic_cast<TControl*>(Owner);
    return control ? control->peer_.get() : nullptr;
}

TControl::~TControl()
{
    DestroyComponents();
    for (TControl* child : controls_)
        child->parent_ = nullptr;
    if (parent_)
        std::erase(parent_->controls_, this);
    peer_.reset(); // takes with it the widgets of children still inside
}

void TControl::SetParent(TControl* Parent)
{
    if (Parent == parent_)
        return;
    // A widget inside one that holds no controls would die with it behind our back.
    if (Parent && !Parent->AcceptsControls())
        throw Exception("«" + Parent->Name() + "» не может содержать других элементов управления");
    if (parent_)
        std::erase(parent_->controls_, this);
    parent_ = Parent;
    peer_->SetParent(parent_ ? parent_->peer_.get() : nullptr);
    if (!parent_)
        return;
    parent_->controls_.push_back(this);
    if (parentFont_) {
        font_ = parent_->font_;
        applyFont();
    }
    if (Loading())
        return; // Loaded shows it, once its bounds and font are known
    ApplyBounds();
    peer_->Show(); // a reparented widget is hidden until told otherwise
    parent_->ChildBoundsChanged();
}

void TControl::SetBounds(int Left, int Top, int Width, int Height)
{
    left_ = Left;
    top_ = Top;
    width_ = Width;
    height_ = Height;
    if (Loading())
        return; // Loaded applies them once
    ApplyBounds();
    if (parent_)
        parent_->ChildBoundsChanged();
}

void TControl::ApplyBounds()
{
    peer_->SetBounds(left_, top_, width_, height_);
}

void TControl::UpdateBounds(int Left, int Top, int Width, int Height)
{
    left_ = Left;
    top_ = Top;
    width_ = Width;
    height_ = Height;
    if (parent_)
        parent_->ChildBoundsChanged();
}

String TControl::GetText() const
{
    return {};
}

void TControl::SetText(const String& /*Text*/)
{
}

void TControl::SetFont(const TFont& Font)
{
    parentFont_ = false;
    font_ = Font;
    applyFont();
}

void TControl::SetParentFont(bool ParentFont)
{
    parentFont_ = ParentFont;
    if (parentFont_ && parent_) {
        font_ = parent_->font_;
        applyFont();
    }
}

void TControl::applyFont()
{
    // Loaded applies a control's font once, not once per font property. A
    // form's applies at once: its controls are made inside it, in its font.
    if (Loading() && Owner() && dynamic_cast<TControl*>(Owner()))
        return;
    TFont shown = font_;
    const long long height = font_.Height; // -INT_MIN is no int
    shown.Height = static_cast<int>(std::clamp(height, -maximumFontHeight, maximumFontHeight));
    peer_->SetFont(shown);
    FontChanged();
    for (TControl* child : controls_) {
        if (child->parentFont_ && child->font_ != font_) {
            child->font_ = font_;
            child->applyFont();
        }
    }
}

void TControl::SetTabOrder(int TabOrder)
{
    tabOrder_ = TabOrder;
    if (parent_)
        parent_->ChildBoundsChanged();
}

void TControl::SetAccessibleName(const String& Name)
{
    accessibleName_ = Name;
    peer_->SetAccessibleName(Name);
}

void TControl::SetAccessibleDescription(const String& Description)
{
    accessibleDescription_ = Description;
    peer_->SetAccessibleDescription(Description);
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

bool TControl::ReadProperty(const String& Name, const TPropertyValue& Value, const TMethodLookup& Methods)
{
    if (Name == "Left") {
        SetBounds(Value.AsInteger(), top_, width_, height_);
    } else if (Name == "Top") {
        SetBounds(left_, Value.AsInteger(), width_, height_);
    } else if (Name == "Width") {
        SetBounds(left_, top_, Value.AsInteger(), height_);
    } else if (Name == "Height") {
        SetBounds(left_, top_, width_, Value.AsInteger());
    } else if (Name == "TabOrder") {
        SetTabOrder(Value.AsInteger());
    } else if (Name == "ParentFont") {
        SetParentFont(Value.AsBoolean());
    } else if (Name == "OnClick") {
        OnClick = Value.AsEvent(Methods);
    } else if (Name == "AccessibleName") {
        SetAccessibleName(Value.AsString());
    } else if (Name == "AccessibleDescription") {
        SetAccessibleDescription(Value.AsString());
    } else if (Name.starts_with("Font.")) {
        return readFontProperty(Name.substr(5), Value);
    } else {
        return false;
    }
    return true;
}

bool TControl::readFontProperty(const String& Name, const TPropertyValue& Value)
{
    TFont font = font_;
    if (Name == "Name") {
        font.Name = Value.AsString();
    } else if (Name == "Height") {
        font.Height = Value.AsInteger();
        if (font.Height < -maximumFontHeight || font.Height > maximumFontHeight)
            throw EReadError("высота шрифта " + std::to_string(font.Height) + " вне пределов от -" +
                             std::to_string(maximumFontHeight) + " до " + std::to_string(maximumFontHeight));
    } else if (Name == "Style") {
        font.Bold = false;
        for (const String& style : Value.AsSet()) {
            if (style != "fsBold")
                throw EReadError("неизвестный стиль шрифта «" + style + "»");
            font.Bold = true;
        }
    } else if (Name == "Color") {
        font.Color = ReadColor(Value);
    } else if (Name == "Charset") {
        if (Value.AsIdentifier() != "DEFAULT_CHARSET")
            throw EReadError("неизвестный набор символов «" + Value.AsIdentifier() + "»");
    } else {
        return false;
    }
    SetFont(font);
    return true;
}

TColor TControl::ReadColor(const TPropertyValue& Value)
{
    const String& name = Value.AsIdentifier();
    if (name == "clBtnFace")
        return clBtnFace;
    if (name == "clWindowText")
        return clWindowText;
    throw EReadError("неизвестный цвет «" + name + "»");
}

void TControl::Loaded()
{
    TComponent::Loaded();
    applyFont();
    ApplyBounds();
    // Shown after its geometry is set, or the toolkit would first size it to a guess.
    if (parent_)
        peer_->Show();
}
