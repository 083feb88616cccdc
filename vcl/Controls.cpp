#include "vcl/Native.h"
#include "vcl/TypInfo.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QPalette>

#include <algorithm>

namespace {

// Larger than any screen shows whole; the toolkit would lay out glyphs of any size.
constexpr long long maximumFontHeight = 1000;

} // namespace

namespace vcl {

namespace {

// The family that stands for a font name of the design. The Windows bitmap font
// is missing here: a sans-serif with Cyrillic of near-equal widths takes its
// place. Resolved once per name, since a family that is not installed costs
// Qt a fontconfig fallback search at every use.
QString fontFamily(const String& name)
{
    static std::vector<std::pair<String, QString>> resolved;
    for (const auto& [design, family] : resolved)
        if (design == name)
            return family;
    QString family = toQString(name);
    if (!QFontDatabase::hasFamily(family)) {
        const QStringList substitutes = name == "MS Sans Serif"
            ? QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")}
            : QStringList();
        for (const QString& substitute : substitutes) {
            if (QFontDatabase::hasFamily(substitute)) {
                family = substitute;
                break;
            }
        }
    }
    resolved.emplace_back(name, family);
    return family;
}

} // namespace

QColor toQColor(TColor color)
{
    const QPalette palette = QApplication::palette();
    switch (color) {
    case clBtnFace:
        return palette.color(QPalette::Button);
    case clWindowText:
        return palette.color(QPalette::WindowText);
    }
    return palette.color(QPalette::Window);
}

QFont toQFont(const TFont& font)
{
    QFont result(fontFamily(font.Name));
    result.setStyleHint(QFont::SansSerif);
    const long long height = font.Height; // -INT_MIN is no int
    result.setPixelSize(static_cast<int>(std::clamp(height < 0 ? -height : height, 1LL, maximumFontHeight)));
    result.setBold(font.Bold);
    return result;
}

QString toQString(const String& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

String fromQString(const QString& text)
{
    return text.toStdString();
}

QWidget* clientOf(TComponent* owner)
{
    auto* control = dynamic_cast<TControl*>(owner);
    return control ? control->native().client : nullptr;
}

} // namespace vcl

TControl::TControl(TComponent* Owner, std::unique_ptr<Native> Widget)
    : TComponent(Owner)
    , native_(std::move(Widget))
{
}

TControl::~TControl()
{
    DestroyComponents();
    for (TControl* child : controls_)
        child->parent_ = nullptr;
    if (parent_)
        std::erase(parent_->controls_, this);
    delete native_->widget.data(); // takes with it the widgets of children still inside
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
    QWidget* widget = native_->widget;
    QWidget* client = parent_ ? parent_->native_->client : nullptr;
    if (widget->parentWidget() != client)
        widget->setParent(client);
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
    widget->show(); // a reparented widget is hidden until told otherwise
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
    native_->widget->setGeometry(left_, top_, width_, height_);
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
    QWidget* widget = native_->widget;
    widget->setFont(vcl::toQFont(font_));
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, vcl::toQColor(font_.Color));
    palette.setColor(QPalette::ButtonText, vcl::toQColor(font_.Color));
    palette.setColor(QPalette::Text, vcl::toQColor(font_.Color));
    widget->setPalette(palette);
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
        native_->widget->setAccessibleName(vcl::toQString(Value.AsString()));
    } else if (Name == "AccessibleDescription") {
        native_->widget->setAccessibleDescription(vcl::toQString(Value.AsString()));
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
    // Shown after its geometry is set, or Qt would first size it to a guess.
    if (parent_)
        native_->widget->show();
}
