// Any bytes as a field text: a number or the conversion error, never a crash;
// and a value formatted and read back formats the same at four decimals.

#include "vcl/SysUtils.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const TFormatSettings& settings : {TFormatSettings{","}, TFormatSettings{"."}}) {
        float value = 0;
        try {
            value = static_cast<float>(StrToFloat(text, settings));
        } catch (const EConvertError&) {
            continue;
        }
        if (std::isinf(value)) // the window refuses these; the conversion itself is done
            continue;
        const String shown = FloatToStrF(value, ffFixed, 8, 4, settings);
        const String again = FloatToStrF(StrToFloat(shown, settings), ffFixed, 8, 4, settings);
        if (shown != again)
            std::abort(); // the round trip changed the reading
    }
    return 0;
}
