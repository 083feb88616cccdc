#include "Xpm.h"

#include <charconv>
#include <initializer_list>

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

std::optional<std::vector<String>> XpmLines(const std::vector<unsigned char>& source)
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
    const std::size_t firstRow = 1 + static_cast<std::size_t>(colours);
    for (std::size_t row = firstRow; row < firstRow + static_cast<std::size_t>(height); ++row)
        if (lines[row].size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(perPixel))
            return std::nullopt;
    return lines;
}

} // namespace vcl
