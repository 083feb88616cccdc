// Two field texts (split at the first zero byte) through Compute: either both
// labels keep their texts and an Exception says why, or Label8 holds a branch
// number and Label6 a four-decimal value or the no-value message (always for
// branch 0; for branch 1 or 2 only where the logarithm's argument is zero).

#include "Fixture.h"
#include "ui/Unit1.h"

#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    StartToolkit();
    Application->CreateForm(Form1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::regex value("-?[0-9]+,[0-9]{4}");
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    Form1->Edit3->SetText(input.substr(0, split));
    Form1->Edit1->SetText(split == std::string::npos ? std::string() : input.substr(split + 1));
    Form1->Label6->SetText("...");
    Form1->Label8->SetText("...");
    try {
        Form1->Button1Click(nullptr);
    } catch (const Exception&) {
        // Only a field that is no number raises, and then nothing is written.
        if (Form1->Label6->GetText() != "..." || Form1->Label8->GetText() != "...")
            std::abort();
        return 0;
    }
    const String branch = Form1->Label8->GetText();
    const String shown = Form1->Label6->GetText();
    const bool noValue = shown == "Нет значения!";
    if (branch == "0" ? !noValue : (branch != "1" && branch != "2") || !(noValue || std::regex_match(shown, value)))
        std::abort();
    return 0;
}
