#include "Utf8.h"

namespace vcl {

char32_t DecodeUtf8(std::string_view text, std::size_t at, std::size_t* length)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t size = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        *length = 1;
        return lead;
    }
    if (lead >= 0xC2 && lead < 0xE0) {
        size = 2;
        c = lead & 0x1Fu;
        least = 0x80;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        size = 3;
        c = lead & 0x0Fu;
        least = 0x800;
    } else if (lead >= 0xF0 && lead < 0xF5) {
        size = 4;
        c = lead & 0x07u;
        least = 0x10000;
    }
    bool valid = size > 0 && at + size <= text.size();
    for (std::size_t k = 1; valid && k < size; ++k) {
        valid = (byte(at + k) & 0xC0) == 0x80;
        c = c << 6 | (byte(at + k) & 0x3Fu);
    }
    // Overlong forms, surrogates and code points beyond Unicode are no characters.
    valid = valid && c >= least && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    *length = valid ? size : 1;
    return valid ? c : U'\uFFFD';
}

void AppendUtf8(String& out, char32_t c)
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

} // namespace vcl
