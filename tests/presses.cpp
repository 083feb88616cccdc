// Presses of «Вычислить» through the window's own handler, offscreen, for
// comparing the program with the model and one build with another.
//
// Each line of input holds the two field texts in hexadecimal UTF-8, parted
// by a space; each line of output the label texts after the press and the
// error's message («-» for none), parted by tabs, after a first line that
// holds the user's decimal separator.

#include "ui/Unit1.h"

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

namespace {

std::optional<std::string> fromHex(std::string_view hex)
{
    if (hex.size() % 2)
        return std::nullopt;
    std::string text;
    text.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const auto nibble = [](char c) {
            return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        };
        const int high = nibble(hex[i]);
        const int low = nibble(hex[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        text += static_cast<char>(high * 16 + low);
    }
    return text;
}

} // namespace

int main()
{
    Application->Initialize();
    Application->CreateForm(Form1);
    std::ios::sync_with_stdio(false);
    std::cout << FormatSettings().DecimalSeparator << '\n';
    int status = 0;
    for (std::string line; std::getline(std::cin, line);) {
        const std::size_t space = line.find(' ');
        const auto phi = fromHex(std::string_view(line).substr(0, space));
        const auto theta = space == std::string::npos ? std::nullopt : fromHex(std::string_view(line).substr(space + 1));
        if (!phi || !theta) {
            std::cerr << "presses: not two hexadecimal texts: " << line << '\n';
            status = 2;
            break;
        }
        Form1->Edit3->SetText(*phi);
        Form1->Edit1->SetText(*theta);
        std::string message = "-";
        try {
            Form1->Button1Click(Form1->Button1);
        } catch (const EConvertError& error) {
            message = error.Message();
        }
        std::cout << Form1->Label8->GetText() << '\t' << Form1->Label6->GetText() << '\t' << message << '\n';
    }
    std::cout.flush();
    Application->Shutdown();
    return status;
}
