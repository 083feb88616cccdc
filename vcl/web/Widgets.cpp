// What every element of this backend shares: the page's events, texts,
// fonts and pixels.

#include "WebPeers.h"

#include "Errors.h"
#include "Text.h"

#include <emscripten/emscripten.h>
#include <emscripten/heap.h>
#include <unistd.h>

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

namespace {

// A paste's UTF-8 (up to three bytes for each of the browser's UTF-16
// units), the line kept of it, and the copy kept for the page to read.
constexpr std::size_t pasteBytesPerCharacter = 9;

} // namespace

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

EMSCRIPTEN_KEEPALIVE void vcl_web_refuse_paste()
{
    vcl::guarded([] { throw Exception(vcl::Say(vcl::Sentence::PasteTooLong)); });
}

// Whether the field, of length characters, can take a paste of added more;
// if not, the user is told. The page's field keeps its text in the browser;
// the program's heap holds the paste's UTF-8 and the line kept of it.
EMSCRIPTEN_KEEPALIVE int vcl_web_paste_fits(double length, double added)
{
    const auto room = static_cast<std::size_t>(emscripten_get_heap_max() - reinterpret_cast<std::uintptr_t>(sbrk(0)));
    if (vcl::TextFits(static_cast<std::size_t>(length), static_cast<std::size_t>(added), pasteBytesPerCharacter, room))
        return 1;
    vcl_web_refuse_paste();
    return 0;
}

EMSCRIPTEN_KEEPALIVE const char* vcl_web_pasted_line(const char* text)
{
    static String line;
    vcl::guarded([&] { line = vcl::PastedLine(text); });
    return line.c_str();
}

} // extern "C"
