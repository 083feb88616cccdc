#pragma once

// One press of «Вычислить» through the window's own handler, as a line of
// the presses protocol (presses.cpp): the two field texts in hexadecimal
// UTF-8, parted by a space, in; the label texts after the press and the
// error's message («-» for none), parted by tabs, out.

#include "ui/Unit1.h"

#include <optional>
#include <string>
#include <string_view>

namespace presses {

inline std::optional<std::string> fromHex(std::string_view hex)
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

// The answer to one line, or nothing for a line that is not two texts.
inline std::optional<std::string> Press(std::string_view line)
{
    const std::size_t space = line.find(' ');
    const auto phi = fromHex(line.substr(0, space));
    const auto theta = space == std::string_view::npos ? std::nullopt : fromHex(line.substr(space + 1));
    if (!phi || !theta)
        return std::nullopt;
    Form1->Edit3->SetText(*phi);
    Form1->Edit1->SetText(*theta);
    std::string message = "-";
    try {
        Form1->Button1Click(Form1->Button1);
    } catch (const EConvertError& error) {
        message = error.Message();
    }
    return Form1->Label8->GetText() + '\t' + Form1->Label6->GetText() + '\t' + message;
}

} // namespace presses
