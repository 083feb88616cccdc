#pragma once

#include "vcl/Controls.h"

// A box that shows a picture, stretched over the whole box or at its own size.
class TImage : public TControl {
public:
    explicit TImage(TComponent* Owner);

    TPicture& Picture() { return picture_; }
    bool Stretch() const { return stretch_; }
    void SetStretch(bool Stretch);

    bool ReadProperty(const String& Name, const TPropertyValue& Value, const TMethodLookup& Methods) override;
    void Loaded() override;

    // Paints the picture; called by the box's widget.
    void Paint(TCanvas& Canvas);

private:
    void pictureChanged();

    TPicture picture_;
    bool stretch_ = false;
};

// Registers TImage for window descriptions.
void RegisterExtCtrls();
