#include "vcl/Jpeg.h"

#include "Backend.h"

#include <bit>
#include <csetjmp>
#include <cstdint>
#include <cstdio> // jpeglib.h needs FILE
#include <new>
#include <string>

#include <jpeglib.h>

namespace {

// Beyond this a header is refused before anything is allocated for its pixels.
constexpr long long maximumPixels = 64LL * 1024 * 1024;

struct ErrorManager {
    jpeg_error_mgr library;
    std::jmp_buf exit;
};

extern "C" {

// A fatal error: back to the setjmp in the C-style frame that called the library.
static void exitOnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->exit, 1);
}

// Warnings (a corrupt or cut-short scan among them) are ignored; decoding goes on.
static void ignoreMessage(j_common_ptr /*info*/, int /*level*/)
{
}

} // extern "C"

struct Header {
    int width = 0;
    int height = 0;
    bool grayscale = false;
    bool progressive = false;
};

struct Output {
    bool quantized = false;
    unsigned char* pixels = nullptr; // width × height rows of the caller's image
    std::size_t stride = 0;
    unsigned char colormap[256][3] = {};
    int colours = 0;
};

constexpr int noError = -1;

void useErrorManager(jpeg_decompress_struct& info, ErrorManager& errors)
{
    info.err = jpeg_std_error(&errors.library);
    errors.library.error_exit = exitOnError;
    errors.library.emit_message = ignoreMessage;
}

// These two run in frames that hold nothing with a destructor, so that a
// longjmp out of the library skips no C++ clean-up. Each returns the library's
// message code, or noError.

int readHeader(const std::vector<unsigned char>& stream, Header* header)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    useErrorManager(info, errors);
    if (setjmp(errors.exit)) {
        jpeg_destroy_decompress(&info);
        return errors.library.msg_code;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, stream.data(), static_cast<unsigned long>(stream.size()));
    jpeg_read_header(&info, TRUE);
    header->width = static_cast<int>(info.image_width);
    header->height = static_cast<int>(info.image_height);
    header->grayscale = info.jpeg_color_space == JCS_GRAYSCALE;
    header->progressive = jpeg_has_multiple_scans(&info);
    jpeg_destroy_decompress(&info);
    return noError;
}

int decode(const std::vector<unsigned char>& stream, Output* output)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    useErrorManager(info, errors);
    if (setjmp(errors.exit)) {
        jpeg_destroy_decompress(&info);
        return errors.library.msg_code;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, stream.data(), static_cast<unsigned long>(stream.size()));
    jpeg_read_header(&info, TRUE);

    // Best quality at full size.
    info.scale_num = 1;
    info.scale_denom = 1;
    info.dct_method = JDCT_FLOAT;
    info.do_fancy_upsampling = TRUE;
    info.do_block_smoothing = TRUE;
    if (output->quantized) {
        info.out_color_space = JCS_RGB;
        info.quantize_colors = TRUE;
        info.desired_number_of_colors = 236;
        info.two_pass_quantize = TRUE;
        info.dither_mode = JDITHER_FS;
    } else {
        // 0xffRRGGBB in each 32-bit word, whichever way round the machine stores words.
        info.out_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    }
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = output->pixels + output->stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    if (output->quantized) {
        output->colours = info.actual_number_of_colors;
        for (int i = 0; i < info.actual_number_of_colors; ++i)
            for (int c = 0; c < 3; ++c)
                output->colormap[i][c] = info.colormap[c][i];
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return noError;
}

[[noreturn]] void jpegError(int code)
{
    throw EJPEG("JPEG error #" + std::to_string(code));
}

TJPEGPixelFormat screenPixelFormat()
{
    return vcl::backend::ScreenDepth() <= 8 ? jf8Bit : jf24Bit;
}

} // namespace

TJPEGImage::TJPEGImage()
    : pixelFormat_(screenPixelFormat())
{
}

TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::SetPixelFormat(TJPEGPixelFormat PixelFormat)
{
    if (PixelFormat == pixelFormat_)
        return;
    pixelFormat_ = PixelFormat;
    bitmap_.reset();
}

std::size_t TJPEGImage::ReadData(const unsigned char* Data, std::size_t Size)
{
    if (Size < 4)
        throw EJPEG("Данные JPEG: нет счётчика байтов.");
    const std::size_t count = std::size_t(Data[0]) | std::size_t(Data[1]) << 8 | std::size_t(Data[2]) << 16 |
                              std::size_t(Data[3]) << 24;
    if (count > Size - 4)
        throw EJPEG("Данные JPEG: счётчик обещает " + std::to_string(count) + " байт, а их " +
                    std::to_string(Size - 4) + ".");
    std::vector<unsigned char> stream(Data + 4, Data + 4 + count);

    Header header;
    const int error = readHeader(stream, &header);
    if (error != noError)
        jpegError(error);
    if (static_cast<long long>(header.width) * header.height > maximumPixels)
        throw EJPEG("Изображение JPEG слишком велико: " + std::to_string(header.width) + " × " +
                    std::to_string(header.height) + ".");

    stream_ = std::move(stream);
    width_ = header.width;
    height_ = header.height;
    grayscale_ = header.grayscale;
    progressive_ = header.progressive;
    bitmap_.reset();
    drawFailed_ = false;
    return 4 + count;
}

void TJPEGImage::DIBNeeded()
{
    if (bitmap_ || stream_.empty())
        return;
    auto bitmap = std::make_unique<TPixels>();
    Output output;
    output.quantized = pixelFormat_ == jf8Bit;
    bitmap->Width = width_;
    bitmap->Height = height_;
    bitmap->Indexed = output.quantized;
    // Rows start on 32-bit boundaries, as toolkits' images want them.
    const std::size_t pixelBytes = output.quantized ? 1 : 4;
    bitmap->Stride = (static_cast<std::size_t>(width_) * pixelBytes + 3) / 4 * 4;
    try { // the decoder writes every byte of every row
        const std::size_t size = bitmap->Stride * static_cast<std::size_t>(height_);
#if defined(__cpp_lib_smart_ptr_for_overwrite)
        bitmap->Pixels = std::make_unique_for_overwrite<unsigned char[]>(size);
#else // emscripten's libc++ lacks it
        bitmap->Pixels.reset(new unsigned char[size]);
#endif
    } catch (const std::bad_alloc&) {
        throw EJPEG("Не хватает памяти для изображения JPEG.");
    }
    output.pixels = bitmap->Pixels.get();
    output.stride = bitmap->Stride;
    ++decodes_;
    const int error = decode(stream_, &output);
    if (error != noError)
        jpegError(error);
    for (int i = 0; i < output.colours; ++i)
        bitmap->Palette.push_back(0xFF000000u | std::uint32_t(output.colormap[i][0]) << 16 |
                                  std::uint32_t(output.colormap[i][1]) << 8 | output.colormap[i][2]);
    bitmap_ = std::move(bitmap);
}

void TJPEGImage::Draw(TCanvas& Canvas, const TRect& Rect)
{
    if (drawFailed_)
        return; // said once; every repaint would say it again
    try {
        DIBNeeded();
    } catch (...) {
        drawFailed_ = true;
        throw;
    }
    if (!bitmap_)
        return;
    // From the full-size bitmap every time, so a scaled screen gets all its pixels.
    vcl::backend::StretchDraw(Canvas, Rect, *bitmap_);
}

const TPixels* DecodedBitmap(const TJPEGImage& Image)
{
    return Image.bitmap_.get();
}

void RegisterJpeg()
{
    TPicture::RegisterGraphicClass("TJPEGImage", [] { return std::unique_ptr<TGraphic>(std::make_unique<TJPEGImage>()); });
}
