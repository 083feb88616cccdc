// Any text as a window description: a form, or an Exception naming the entry.
// The form has the program window's class, fields and handlers, so that the
// window's own description (a seed) reads to its end and mutations of it
// reach every property the controls read.

#include "Fixture.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Reader.h"
#include "vcl/StdCtrls.h"

#include <cstdint>
#include <string_view>

namespace {

class TFuzzForm : public TForm {
public:
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* Label6 = nullptr;
    TLabel* Label7 = nullptr;
    TLabel* Label8 = nullptr;
    TEdit* Edit1 = nullptr;
    TEdit* Edit3 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TImage* Image1 = nullptr;

    void Button1Click(TObject* /*Sender*/) {}
    void Button2Click(TObject* /*Sender*/) {}

    TFuzzForm(TComponent* Owner, std::string_view Description)
        : TForm(Owner)
    {
        ReadDescription(Description,
                        TPublishedOf<TFuzzForm>(*this, "TForm1")
                            .Field("Label3", &TFuzzForm::Label3)
                            .Field("Label4", &TFuzzForm::Label4)
                            .Field("Label5", &TFuzzForm::Label5)
                            .Field("Label6", &TFuzzForm::Label6)
                            .Field("Label7", &TFuzzForm::Label7)
                            .Field("Label8", &TFuzzForm::Label8)
                            .Field("Edit1", &TFuzzForm::Edit1)
                            .Field("Edit3", &TFuzzForm::Edit3)
                            .Field("Button1", &TFuzzForm::Button1)
                            .Field("Button2", &TFuzzForm::Button2)
                            .Field("Image1", &TFuzzForm::Image1)
                            .Method("Button1Click", &TFuzzForm::Button1Click)
                            .Method("Button2Click", &TFuzzForm::Button2Click),
                        "Fuzz.dfm");
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    StartToolkit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        TFuzzForm form(nullptr, std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const Exception&) {
    }
    return 0;
}
