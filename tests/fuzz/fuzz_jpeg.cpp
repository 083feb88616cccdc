// Any bytes as a JPEG stream: a bitmap or "JPEG error #N", never a crash. The
// first byte chooses the pixel format.

#include "Fixture.h"
#include "vcl/Jpeg.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    StartToolkit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto count = static_cast<std::uint32_t>(size - 1);
    std::vector<unsigned char> counted = {static_cast<unsigned char>(count), static_cast<unsigned char>(count >> 8),
                                          static_cast<unsigned char>(count >> 16),
                                          static_cast<unsigned char>(count >> 24)};
    counted.insert(counted.end(), data + 1, data + size);
    TJPEGImage jpeg;
    try {
        jpeg.ReadData(counted.data(), counted.size());
        jpeg.SetPixelFormat(data[0] & 1 ? jf8Bit : jf24Bit);
        jpeg.DIBNeeded();
    } catch (const EJPEG&) {
    }
    return 0;
}
