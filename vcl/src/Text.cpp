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

namespace {

constexpr std::size_t alwaysFits = 4096; // characters
constexpr std::size_t margin = std::size_t{32} << 20; // for painting, and the box that may follow

// The bytes the field's text would take with the margin; none where that is
// more than memory can have.
std::size_t bytesFor(std::size_t Length, std::size_t Added, std::size_t BytesPerCharacter)
{
    const std::size_t most = (std::numeric_limits<std::size_t>::max() - margin) / std::max<std::size_t>(BytesPerCharacter, 1);
    if (Added > most || Length > most - Added)
        return 0;
    return (Length + Added) * BytesPerCharacter + margin;
}

} // namespace

bool TextFits(std::size_t Length, std::size_t Added, std::size_t BytesPerCharacter)
{
    if (Added <= alwaysFits)
        return true;
    const std::size_t bytes = bytesFor(Length, Added, BytesPerCharacter);
    if (bytes == 0)
        return false;
    // Only address space is asked for: the block is never touched.
    void* room = std::malloc(bytes);
    std::free(room);
    return room != nullptr;
}

bool TextFits(std::size_t Length, std::size_t Added, std::size_t BytesPerCharacter, std::size_t Room)
{
    if (Added <= alwaysFits)
        return true;
    const std::size_t bytes = bytesFor(Length, Added, BytesPerCharacter);
    return bytes != 0 && bytes <= Room;
}

} // namespace vcl
