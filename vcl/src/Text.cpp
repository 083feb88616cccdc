#include "Text.h"

#include "UnicodeTables.h"
#include "Utf8.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <limits>

namespace vcl {

bool IsHiddenCharacter(char32_t c)
{
    const auto* ranges = std::begin(unicode::hidden);
    const auto* after = std::upper_bound(ranges, std::end(unicode::hidden), c,
                                         [](char32_t value, const unicode::Range& range) { return value < range.first; });
    return after != ranges && c <= (after - 1)->last;
}

int DecimalDigitValue(char32_t c)
{
    if (c >= U'0' && c <= U'9')
        return static_cast<int>(c - U'0');
    const auto* zeros = std::begin(unicode::digitZeros);
    const auto* after = std::upper_bound(zeros, std::end(unicode::digitZeros), c);
    return after != zeros && c - *(after - 1) < 10 ? static_cast<int>(c - *(after - 1)) : -1;
}

String PastedLine(std::string_view Text)
{
    bool content = false;
    std::size_t end = Text.size();
    for (std::size_t at = 0, length = 0; at < Text.size(); at += length) {
        const char32_t c = DecodeUtf8(Text, at, &length);
        if (c == U'\n' || c == U'\r' || c == U'\u2028' || c == U'\u2029' || (c == U'\t' && content)) {
            end = at;
            break;
        }
        content = content || (c != U' ' && c != U'\t');
    }
    // A Windows field ends its text at a NUL, and «1», all that it would keep
    // of «1<NUL>5», is a number the user never typed: every field holds the
    // replacement character there instead.
    String line(Text.substr(0, end));
    for (std::size_t at = 0; (at = line.find('\0', at)) != String::npos; at += 3)
        line.replace(at, 1, "\uFFFD");
    return line;
}

bool RoomForText(std::size_t Characters)
{
    // Qt 6.4 lays a line out in about 150 bytes a character; twice that again
    // and a margin for painting leave the program room after the text.
    constexpr std::size_t bytesPerCharacter = 512;
    constexpr std::size_t margin = std::size_t{32} << 20;
    if (Characters > (std::numeric_limits<std::size_t>::max() - margin) / bytesPerCharacter)
        return false;
    // Only address space is asked for: the block is never touched.
    void* room = std::malloc(Characters * bytesPerCharacter + margin);
    std::free(room);
    return room != nullptr;
}

} // namespace vcl
