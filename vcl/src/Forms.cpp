#include "vcl/Forms.h"

#include "Backend.h"
#include "Xpm.h"
#include "vcl/Reader.h"

#include <algorithm>

TCustomForm::TCustomForm(TComponent* Owner)
    : TControl(Owner, vcl::backend::CreateForm(vcl::Guarded([this] { closed(); })))
{
    SetColor(color_);
}

TCustomForm::~TCustomForm()
{
    // The controls' widgets live inside the window: free them while it exists.
    DestroyComponents();
}

vcl::backend::FormPeer& TCustomForm::window() const
{
    return static_cast<vcl::backend::FormPeer&>(Peer());
}

String TCustomForm::GetText() const
{
    return caption_;
}

void TCustomForm::SetText(const String& Text)
{
    caption_ = Text;
    window().SetCaption(Text);
}

void TCustomForm::SetPosition(TPosition Position)
{
    position_ = Position;
}

void TCustomForm::SetColor(TColor Color)
{
    color_ = Color;
    window().SetColor(Color);
}

int TCustomForm::ClientWidth() const
{
    return window().ClientWidth();
}

int TCustomForm::ClientHeight() const
{
    return window().ClientHeight();
}

bool TCustomForm::Visible() const
{
    return window().Visible();
}

void TCustomForm::Show()
{
    if (!shown_) {
        int left = Left();
        int top = Top();
        if (position_ == poDesktopCenter) {
            const vcl::backend::Screen screen = vcl::backend::PrimaryScreen();
            left = screen.desktop.left + (screen.desktop.width - Width()) / 2;
            top = screen.desktop.top + (screen.desktop.height - Height()) / 2;
            // On a screen smaller than the window, its title bar and left edge stay on it.
            left = std::max(left, screen.workArea.left);
            top = std::max(top, screen.workArea.top);
        }
        window().SetBounds(left, top, Width(), Height());
    }
    window().Show();
    if (!shown_) {
        shown_ = true;
        firstShown();
    }
}

void TCustomForm::firstShown()
{
    const std::vector<TControl*> chain = tabChain();
    if (!chain.empty())
        chain.front()->Peer().TakeFocus();
}

std::vector<TControl*> TCustomForm::tabChain() const
{
    std::vector<TControl*> chain;
    std::copy_if(Controls().begin(), Controls().end(), std::back_inserter(chain),
                 [](const TControl* control) { return control->TabOrder() >= 0; });
    std::stable_sort(chain.begin(), chain.end(),
                     [](const TControl* a, const TControl* b) { return a->TabOrder() < b->TabOrder(); });
    return chain;
}

void TCustomForm::Close()
{
    window().Close();
}

void TCustomForm::closed()
{
    if (closedHandler_)
        closedHandler_();
}

void TCustomForm::ReadDescription(std::string_view Text, const TPublished& Published, std::string_view Source)
{
    ReadComponent(*this, Text, Published, Source);
}

bool TCustomForm::ReadProperty(const String& Name, const TPropertyValue& Value, const TMethodLookup& Methods)
{
    if (Name == "Caption") {
        SetText(Value.AsString());
    } else if (Name == "Color") {
        SetColor(ReadColor(Value));
    } else if (Name == "Position") {
        const String& position = Value.AsIdentifier();
        if (position == "poDesigned")
            SetPosition(poDesigned);
        else if (position == "poDesktopCenter")
            SetPosition(poDesktopCenter);
        else
            throw EReadError("неизвестное положение окна «" + position + "»");
    } else if (Name == "PixelsPerInch" || Name == "TextHeight") {
        // The design resolution: the toolkit scales logical pixels to the screen itself.
        if (Value.AsInteger() <= 0)
            throw EReadError("ожидается положительное число");
    } else if (Name == "Icon.Data" || Name == "Icon.Large") {
        const std::optional<TPixels> icon = vcl::ReadXpm(Value.AsBinary());
        if (!icon)
            throw EReadError("данные значка не читаются");
        if (Name == "Icon.Data")
            window().SetIcon(*icon);
        else
            window().AddLargeIcon(*icon);
    } else {
        return TControl::ReadProperty(Name, Value, Methods);
    }
    return true;
}

void TCustomForm::Loaded()
{
    TControl::Loaded();
    std::vector<vcl::backend::Peer*> chain;
    for (const TControl* control : tabChain())
        chain.push_back(&control->Peer());
    window().SetTabOrder(chain);
    ChildBoundsChanged();
}

void TCustomForm::ChildBoundsChanged()
{
    if (Loading())
        return;
    int width = 0;
    int height = 0;
    for (const TControl* control : Controls()) {
        width = std::max(width, control->Left() + control->Width());
        height = std::max(height, control->Top() + control->Height());
    }
    window().SetExtent(width, height);
}

void TCustomForm::ApplyBounds()
{
    // Before the first show the bounds wait for it; later they apply at once.
    if (shown_)
        window().SetBounds(Left(), Top(), Width(), Height());
}
