#pragma once

#include "vcl/Graphics.h"

#include <cstddef>
#include <memory>
#include <vector>

// A fatal error of the JPEG decoder: "JPEG error #N", N the library's message code.
class EJPEG : public Exception {
public:
    using Exception::Exception;
};

enum TJPEGPixelFormat {
    jf24Bit,
    jf8Bit, // 236 colours, for screens of 8 or fewer bits per pixel
};

// A JPEG stream held in memory. Loading parses only its header; the pixels are
// decoded once, when first needed, and kept.
class TJPEGImage : public TGraphic {
public:
    TJPEGImage();
    ~TJPEGImage() override;

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    bool Grayscale() const { return grayscale_; }
    bool ProgressiveEncoding() const { return progressive_; }

    // Chosen from the screen's depth; setting it drops the decoded pixels.
    TJPEGPixelFormat PixelFormat() const { return pixelFormat_; }
    void SetPixelFormat(TJPEGPixelFormat PixelFormat);

    // A 32-bit little-endian byte count, then that many bytes of JPEG stream.
    std::size_t ReadData(const unsigned char* Data, std::size_t Size) override;

    // Decodes the pixels unless they are decoded already.
    void DIBNeeded();
    int DecodeCount() const { return decodes_; }

    void Draw(TCanvas& Canvas, const TRect& Rect) override;
    String MediaType() const override { return "image/jpeg"; }
    const std::vector<unsigned char>& Encoded() const override { return stream_; }

private:
    friend const TPixels* DecodedBitmap(const TJPEGImage& Image);


    std::vector<unsigned char> stream_;
    int width_ = 0;
    int height_ = 0;
    bool grayscale_ = false;
    bool progressive_ = false;
    TJPEGPixelFormat pixelFormat_ = jf24Bit;
    std::unique_ptr<TPixels> bitmap_;
    int decodes_ = 0;
    bool drawFailed_ = false;
};

// The decoded pixels, or null before the first decode.
const TPixels* DecodedBitmap(const TJPEGImage& Image);

// Registers TJPEGImage for picture data.
void RegisterJpeg();
