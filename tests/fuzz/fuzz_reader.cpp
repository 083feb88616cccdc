// Any text as a window description: a form, or an Exception naming the entry.

#include "QtFixture.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Reader.h"
#include "vcl/StdCtrls.h"

#include <cstdint>
#include <string_view>

namespace {

class TFuzzForm : public TForm {
public:
    TLabel* Label1 = nullptr;
    TEdit* Edit1 = nullptr;
    TButton* Button1 = nullptr;
    TImage* Image1 = nullptr;

    void Button1Click(TObject* /*Sender*/) {}

    TFuzzForm(TComponent* Owner, std::string_view Description)
        : TForm(Owner)
    {
        ReadDescription(Description,
                        TPublishedOf<TFuzzForm>(*this, "TFuzzForm")
                            .Field("Label1", &TFuzzForm::Label1)
                            .Field("Edit1", &TFuzzForm::Edit1)
                            .Field("Button1", &TFuzzForm::Button1)
                            .Field("Image1", &TFuzzForm::Image1)
                            .Method("Button1Click", &TFuzzForm::Button1Click),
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
