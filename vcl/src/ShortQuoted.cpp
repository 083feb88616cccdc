#include "vcl/SysUtils.h"

#include "Backend.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// UTF-8 read as code points, each byte that begins no valid sequence taken as
// U+FFFD: the quote shows what was typed, whatever the bytes.
std::u32string codePoints(std::string_view text)
{
    std::u32string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
        const unsigned char lead = byte(i);
        std::size_t length = 0;
        char32_t c = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            length = 2;
            c = lead & 0x1Fu;
            least = 0x80;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3;
            c = lead & 0x0Fu;
            least = 0x800;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            length = 4;
            c = lead & 0x07u;
            least = 0x10000;
        }
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            valid = (byte(i + k) & 0xC0) == 0x80;
            c = c << 6 | (byte(i + k) & 0x3Fu);
        }
        valid = valid && c >= least && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        result += valid ? c : U'\uFFFD';
        i += valid ? length : 1;
    }
    return result;
}

void appendUtf8(String& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

String ShortQuoted(std::string_view Text)
{
    // A pasted text can be huge; the error box only needs to show where it starts.
    constexpr std::size_t shown = 40;
    std::size_t cut = std::min(shown, Text.size());
    while (cut > 0 && cut < Text.size() && (static_cast<unsigned char>(Text[cut]) & 0xC0) == 0x80)
        --cut; // never split a UTF-8 sequence
    // Each hidden character is shown by its code, and the quote is isolated
    // from the direction of the sentence around it (U+2068 … U+2069), so that
    // neither can change how the message reads.
    String visible;
    for (const char32_t c : codePoints(Text.substr(0, cut))) {
        if (c != U' ' && vcl::backend::IsHiddenCharacter(c)) {
            char code[16];
            std::snprintf(code, sizeof code, "[U+%04X]", static_cast<unsigned>(c));
            visible += code;
        } else {
            appendUtf8(visible, c);
        }
    }
    return "«\u2068" + visible + "\u2069" + (cut < Text.size() ? "…" : "") + "»";
}

