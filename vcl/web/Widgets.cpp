// What every element of this backend shares: the page's events, texts,
// fonts and pixels.

#include "WebPeers.h"

#include "Errors.h"
#include "Text.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

namespace vcl::web {

namespace {

std::unordered_map<int, std::function<void(int)>>& handlers()
{
    static std::unordered_map<int, std::function<void(int)>> table;
    return table;
}

} // namespace

void Listen(int element, std::function<void(int event)> handler)
{
    handlers()[element] = std::move(handler);
}

void Forget(int element)
{
    handlers().erase(element);
}

int ElementOf(backend::Peer* peer)
{
    const auto* element = dynamic_cast<const Element*>(peer);
    return element ? element->Id() : 0;
}

String CssFont(const TFont& font)
{
    // The face the Qt backend takes for the design's Windows bitmap font:
    // a sans-serif with Cyrillic of near-equal widths.
    const String family = font.Name == "MS Sans Serif" ? "\"Liberation Sans\", Arimo, Arial, \"DejaVu Sans\", sans-serif"
                                                       : "\"" + font.Name + "\", sans-serif";
    const int height = font.Height < 0 ? -font.Height : font.Height;
    return String(font.Bold ? "bold " : "") + std::to_string(height > 0 ? height : 1) + "px " + family;
}

std::vector<unsigned char> Rgba(const TPixels& pixels)
{
    std::vector<unsigned char> rgba(static_cast<std::size_t>(pixels.Width) * static_cast<std::size_t>(pixels.Height) * 4);
    unsigned char* out = rgba.data();
    for (int y = 0; y < pixels.Height; ++y) {
        const unsigned char* row = pixels.Pixels.get() + static_cast<std::size_t>(y) * pixels.Stride;
        for (int x = 0; x < pixels.Width; ++x) {
            std::uint32_t word = 0;
            if (pixels.Indexed) {
                const unsigned char index = row[x];
                word = index < pixels.Palette.size() ? pixels.Palette[index] : 0xFF000000u;
            } else {
                word = reinterpret_cast<const std::uint32_t*>(row)[x];
            }
            *out++ = static_cast<unsigned char>(word >> 16);
            *out++ = static_cast<unsigned char>(word >> 8);
            *out++ = static_cast<unsigned char>(word);
            *out++ = pixels.HasAlpha ? static_cast<unsigned char>(word >> 24) : 0xFF;
        }
    }
    return rgba;
}

} // namespace vcl::web

// The page's entries into the program: each runs guarded, so no exception
// crosses into the browser's frames.
extern "C" {

EMSCRIPTEN_KEEPALIVE void vcl_web_event(int element, int event)
{
    vcl::guarded([&] {
        auto& table = vcl::web::handlers();
        const auto found = table.find(element);
        if (found != table.end()) {
            const auto handler = found->second; // it may forget itself
            handler(event);
        }
    });
}

EMSCRIPTEN_KEEPALIVE const char* vcl_web_pasted_line(const char* text)
{
    static String line;
    vcl::guarded([&] { line = vcl::PastedLine(text); });
    return line.c_str();
}

} // extern "C"
