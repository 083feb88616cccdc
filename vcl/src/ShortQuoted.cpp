#include "vcl/SysUtils.h"

#include "Text.h"
#include "Utf8.h"

#include <algorithm>
#include <cstdio>
#include <string>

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
    const std::string_view head = Text.substr(0, cut);
    String visible;
    for (std::size_t at = 0, length = 0; at < head.size(); at += length) {
        const char32_t c = vcl::DecodeUtf8(head, at, &length);
        if (c != U' ' && vcl::IsHiddenCharacter(c)) {
            char code[16];
            std::snprintf(code, sizeof code, "[U+%04X]", static_cast<unsigned>(c));
            visible += code;
        } else {
            vcl::AppendUtf8(visible, c);
        }
    }
    return "«\u2068" + visible + "\u2069" + (cut < Text.size() ? "…" : "") + "»";
}

