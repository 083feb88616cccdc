#include "vcl/ExtCtrls.h"

#include "Backend.h"
#include "vcl/TypInfo.h"

TImage::TImage(TComponent* Owner)
    : TControl(Owner, vcl::backend::CreateImage(ClientOf(Owner), vcl::Guarded<TCanvas&>([this](TCanvas& Canvas) { Paint(Canvas); })))
{
}

void TImage::SetStretch(bool Stretch)
{
    stretch_ = Stretch;
    pictureChanged();
}

void TImage::Loaded()
{
    TControl::Loaded();
    pictureChanged();
}

void TImage::pictureChanged()
{
    if (Loading())
        return; // Loaded shows the picture once, stretched as the description says
    auto& peer = static_cast<vcl::backend::ImagePeer&>(Peer());
    if (const TGraphic* graphic = picture_.Graphic())
        peer.SetPreview(graphic->MediaType(), graphic->Encoded(), stretch_);
    peer.Invalidate();
}

void TImage::Paint(TCanvas& Canvas)
{
    TGraphic* graphic = picture_.Graphic();
    if (!graphic)
        return;
    const TRect whole{0, 0, Width(), Height()};
    const TRect natural{0, 0, graphic->Width(), graphic->Height()};
    graphic->Draw(Canvas, stretch_ ? whole : natural);
}

bool TImage::ReadProperty(const String& Name, const TPropertyValue& Value, const TMethodLookup& Methods)
{
    if (Name == "Stretch") {
        SetStretch(Value.AsBoolean());
    } else if (Name == "Picture.Data") {
        picture_.ReadData(Value.AsBinary());
        pictureChanged();
    } else {
        return TControl::ReadProperty(Name, Value, Methods);
    }
    return true;
}

void RegisterExtCtrls()
{
    RegisterComponentClass(TComponentClass::Of<TImage>("TImage"));
}
