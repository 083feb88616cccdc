#pragma once

#include "vcl/Controls.h"

#include <optional>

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
    bool Selectable() const;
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
    void adjustSize();

    TControl* focusControl_ = nullptr;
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
    std::optional<String> pendingText_; // read from a description, shown at Loaded
};

// A push button; neither the window's default nor its cancel button.
class TButton : public TControl {
public:
    explicit TButton(TComponent* Owner);

    String GetText() const override;
    void SetText(const String& Text) override;
    bool ReadProperty(const String& Name, const TPropertyValue& Value, const TMethodLookup& Methods) override;
};

// Registers TLabel, TEdit and TButton for window descriptions.
void RegisterStdCtrls();
