#pragma once

#include "vcl/Classes.h"
#include "vcl/Graphics.h"

#include <memory>

class TMethodLookup;
class TPropertyValue;

namespace vcl::backend {
class Peer;
}

class TControl : public TComponent {
public:
    ~TControl() override;

    TControl* Parent() const { return parent_; }
    void SetParent(TControl* Parent);
    // The controls whose parent this is, in creation order.
    const std::vector<TControl*>& Controls() const { return controls_; }

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetBounds(int Left, int Top, int Width, int Height);

    // The caption of a label, button or window; the contents of an edit field.
    virtual String GetText() const;
    virtual void SetText(const String& Text);

    const TFont& Font() const { return font_; }
    void SetFont(const TFont& Font);
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool ParentFont);

    // -1 for a control that takes no keyboard focus.
    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int TabOrder);

    TNotifyEvent OnClick;
    void Click();

    // Whether other controls can be placed inside this one.
    virtual bool AcceptsControls() const { return false; }

    // Sets one property from a window description; false if the class has no
    // property of that name.
    virtual bool ReadProperty(const String& Name, const TPropertyValue& Value, const TMethodLookup& Methods);
    void Loaded() override;

    // The toolkit's widget behind the control, for the layer's own use.
    vcl::backend::Peer& Peer() const { return *peer_; }

    String AccessibleName() const { return accessibleName_; }
    void SetAccessibleName(const String& Name);
    String AccessibleDescription() const { return accessibleDescription_; }
    void SetAccessibleDescription(const String& Description);

protected:
    TControl(TComponent* Owner, std::unique_ptr<vcl::backend::Peer> Widget);
    // Where the widget of a control owned by Owner is made: inside the owner's
    // client area, whose font it inherits from the start; null for on its own.
    static vcl::backend::Peer* ClientOf(TComponent* Owner);

    // Tells a container that a child moved, resized or changed its tab order.
    virtual void ChildBoundsChanged() {}
    // Pushes the stored bounds to the widget.
    virtual void ApplyBounds();
    virtual void FontChanged() {}
    static TColor ReadColor(const TPropertyValue& Value);
    // Bounds changed by the widget itself (a label fitting its text).
    void UpdateBounds(int Left, int Top, int Width, int Height);

private:
    void applyFont();
    bool readFontProperty(const String& Name, const TPropertyValue& Value);

    std::unique_ptr<vcl::backend::Peer> peer_;
    TControl* parent_ = nullptr;
    std::vector<TControl*> controls_;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    TFont font_;
    bool parentFont_ = true;
    int tabOrder_ = -1;
    String accessibleName_;
    String accessibleDescription_;
};
