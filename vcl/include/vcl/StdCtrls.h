#pragma once

#include "vcl/Controls.h"

#include <optional>

namespace vcl::backend {
class ButtonPeer;
class EditPeer;
class LabelPeer;
}

// A caption that sizes itself to its text and paints an opaque background in
// its parent's colour.
class TLabel : public TControl {
public:
    explicit TLabel(TComponent* Owner);

    String GetText() const override;
    void SetText(const String& Text) override;
    bool ReadProperty(const String& Name, const TPropertyValue& Value, const TMethodLookup& Methods) override;
    void Loaded() override;

    // A selectable label's text can be selected with the mouse and copied.
    bool Selectable() const { return selectable_; }
    void SetSelectable(bool Selectable);

    // Whether screen readers announce each new text, with the label's
    // accessible description, without the focus moving.
    bool AnnounceChanges() const { return announceChanges_; }
    void SetAnnounceChanges(bool AnnounceChanges) { announceChanges_ = AnnounceChanges; }

    // The control the label names, for screen readers.
    TControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TControl* Control);

protected:
    void ApplyBounds() override;
    void FontChanged() override;

private:
    vcl::backend::LabelPeer& label() const;
    void adjustSize();

    String caption_;
    TControl* focusControl_ = nullptr;
    bool selectable_ = false;
    bool announceChanges_ = false;
    String focusControlName_; // read before the control it names exists
};

// A single-line edit field, of any length; it selects its whole text whenever it
// gets the focus from the keyboard.
class TEdit : public TControl {
public:
    explicit TEdit(TComponent* Owner);

    String GetText() const override;
    void SetText(const String& Text) override;
    bool ReadProperty(const String& Name, const TPropertyValue& Value, const TMethodLookup& Methods) override;
    void Loaded() override;

private:
    vcl::backend::EditPeer& edit() const;

    std::optional<String> pendingText_; // read from a description, shown at Loaded
};

// A push button; neither the window's default nor its cancel button.
class TButton : public TControl {
public:
    explicit TButton(TComponent* Owner);

    String GetText() const override;
    void SetText(const String& Text) override;
    bool ReadProperty(const String& Name, const TPropertyValue& Value, const TMethodLookup& Methods) override;

private:
    String caption_;
};

// Registers TLabel, TEdit and TButton for window descriptions.
void RegisterStdCtrls();
