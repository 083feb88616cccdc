/*
 * Declares a control that draws its picture at natural size unless stretching to its bounds is on.
 */
#pragma once

#include "vcl/Controls.h"

// A box that shows a picture.
class TImage : public TControl {
public:
    explicit TImage(TComponent* Owner);

    bool Stretch() const { return stretch_; }
    void SetStretch(bool Stretch);

    bool ReadProperty(const String& Name, const TPropertyValue& Value) override;

private:
    bool stretch_ = false;
};
