#include "ui/Unit1.h"

#include "calc/Branching.h"
#include "ui/Unit1Description.h"
#include "vcl/Published.h"

#include <cmath>

TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* Owner)
    : TForm(Owner)
{
    // C++ has no published section: the class names its fields and handlers itself.
    ReadDescription(Unit1Description(),
                    TPublishedOf<TForm1>(*this, "TForm1")
                        .Field("Label3", &TForm1::Label3)
                        .Field("Edit3", &TForm1::Edit3)
                        .Field("Label4", &TForm1::Label4)
                        .Field("Button1", &TForm1::Button1)
                        .Field("Button2", &TForm1::Button2)
                        .Field("Label5", &TForm1::Label5)
                        .Field("Edit1", &TForm1::Edit1)
                        .Field("Label6", &TForm1::Label6)
                        .Field("Label7", &TForm1::Label7)
                        .Field("Label8", &TForm1::Label8)
                        .Field("Image1", &TForm1::Image1)
                        .Method("Button1Click", &TForm1::Button1Click)
                        .Method("Button2Click", &TForm1::Button2Click),
                    "Unit1.dfm");
}

namespace {

// The fields are read as extended-precision numbers and used in single precision.
float ReadSingle(const TEdit* Edit)
{
    const String text = Edit->GetText();
    const auto value = static_cast<float>(StrToFloat(text));
    if (std::isinf(value))
        throw EConvertError(ceOutOfRange, ShortQuoted(text) + " слишком велико по модулю.", text);
    return value;
}

} // namespace

void TForm1::Button1Click(TObject* /*Sender*/)
{
    const float phi = ReadSingle(Edit3);
    const float theta = ReadSingle(Edit1);
    const int branch = SelectBranch(phi, theta);
    Label8->SetText(IntToStr(branch));
    if (branch == 0) {
        Label6->SetText("Нет значения!");
        return;
    }
    const float rez = Rez(branch, phi, theta);
    // The logarithm of zero: the branch applies, but it has no value.
    Label6->SetText(std::isinf(rez) ? "Нет значения!" : FloatToStrF(rez, ffFixed, 8, 4));
}

void TForm1::Button2Click(TObject* /*Sender*/)
{
    Close();
}
