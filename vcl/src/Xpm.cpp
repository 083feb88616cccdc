#include "Xpm.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace vcl {

namespace {

// The four numbers that open an XPM image, each within int, separated by
// blanks; anything may follow them (a hot spot, "XPMEXT").
bool readHeader(const String& header, std::initializer_list<int*> numbers)
{
    const char* at = header.data();
    const char* const end = at + header.size();
    for (int* number : numbers) {
        while (at < end && (*at == ' ' || *at == '\t'))
            ++at;
        const auto [next, error] = std::from_chars(at, end, *number);
        if (error != std::errc() || next == at)
            return false;
        at = next;
    }
    return at == end || *at == ' ' || *at == '\t';
}

} // namespace

std::optional<TPixels> ReadXpm(const std::vector<unsigned char>& source)
{
    std::vector<String> lines;
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (source[i] != '"')
            continue;
        String line;
        for (++i; i < source.size() && source[i] != '"'; ++i) {
            if (source[i] == '\\' && i + 1 < source.size())
                ++i;
            line += static_cast<char>(source[i]);
        }
        lines.push_back(std::move(line));
    }
    int width = 0;
    int height = 0;
    int colours = 0;
    int perPixel = 0;
    if (lines.empty() || !readHeader(lines.front(), {&width, &height, &colours, &perPixel}) || width <= 0 ||
        height <= 0 || colours <= 0 || perPixel <= 0 || width > 1024 || height > 1024 || perPixel > 4 ||
        lines.size() < 1 + static_cast<std::size_t>(colours) + static_cast<std::size_t>(height))
        return std::nullopt;
    const auto keyLength = static_cast<std::size_t>(perPixel);

    // A pixel's characters packed into a word, to look up by.
    const auto packed = [keyLength](const char* key) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < keyLength; ++k)
            word = word << 8 | static_cast<unsigned char>(key[k]);
        return word;
    };
    std::vector<std::pair<std::uint32_t, std::uint32_t>> palette; // key, 0xAARRGGBB
    for (std::size_t i = 1; i <= static_cast<std::size_t>(colours); ++i) {
        const String& line = lines[i];
        if (line.size() < keyLength)
            return std::nullopt;
        const String definition = line.substr(keyLength);
        const std::size_t c = definition.find(" c ");
        if (c == String::npos)
            return std::nullopt;
        std::size_t at = definition.find_first_not_of(" \t", c + 3);
        const String colour = at == String::npos ? String() : definition.substr(at, definition.find_first_of(" \t", at) - at);
        std::uint32_t value = 0; // None: transparent
        if (colour.size() == 7 && colour[0] == '#') {
            const auto [end, error] = std::from_chars(colour.data() + 1, colour.data() + 7, value, 16);
            if (error != std::errc() || end != colour.data() + 7)
                return std::nullopt;
            value |= 0xFF000000u;
        } else if (colour != "None") {
            return std::nullopt;
        }
        palette.emplace_back(packed(line.data()), value);
    }
    std::sort(palette.begin(), palette.end());

    TPixels pixels;
    pixels.Width = width;
    pixels.Height = height;
    pixels.Stride = static_cast<std::size_t>(width) * 4;
    pixels.Pixels = std::make_unique<unsigned char[]>(pixels.Stride * static_cast<std::size_t>(height));
    const std::size_t firstRow = 1 + static_cast<std::size_t>(colours);
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        const String& row = lines[firstRow + y];
        if (row.size() < static_cast<std::size_t>(width) * keyLength)
            return std::nullopt;
        auto* words = reinterpret_cast<std::uint32_t*>(pixels.Pixels.get() + y * pixels.Stride);
        for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
            const std::uint32_t key = packed(row.data() + x * keyLength);
            const auto found = std::lower_bound(palette.begin(), palette.end(), std::pair{key, std::uint32_t{0}});
            if (found == palette.end() || found->first != key)
                return std::nullopt;
            words[x] = found->second;
            pixels.HasAlpha = pixels.HasAlpha || found->second >> 24 != 0xFF;
        }
    }
    return pixels;
}

} // namespace vcl
