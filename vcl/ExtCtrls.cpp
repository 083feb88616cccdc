#include "vcl/ExtCtrls.h"

#include "vcl/Native.h"
#include "vcl/Reader.h"

#include <QWidget>

TImage::TImage(TComponent* Owner)
    : TControl(Owner, std::make_unique<Native>(new QWidget))
{
}

void TImage::SetStretch(bool Stretch)
{
    stretch_ = Stretch;
    native().widget->update();
}

bool TImage::ReadProperty(const String& Name, const TPropertyValue& Value)
{
    if (Name == "Stretch") {
        SetStretch(Value.AsBoolean());
        return true;
    }
    return TControl::ReadProperty(Name, Value);
}
