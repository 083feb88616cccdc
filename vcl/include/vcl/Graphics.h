#pragma once

#include "vcl/SysUtils.h"

// Colours by their system role; the toolkit's palette supplies the values.
enum TColor {
    clBtnFace,
    clWindowText,
};

struct TFont {
    String Name = "MS Sans Serif";
    int Height = -11; // negative: the character height in pixels at the design resolution
    bool Bold = false;
    TColor Color = clWindowText;

    bool operator==(const TFont&) const = default;
};

#include "vcl/Classes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// Pixels in memory, rows top to bottom, each Stride bytes: 32-bit 0xAARRGGBB
// words in the machine's byte order, or with Indexed one byte a pixel, an
// index into Palette (0xAARRGGBB). Alpha is 0xff throughout unless HasAlpha.
struct TPixels {
    int Width = 0;
    int Height = 0;
    std::size_t Stride = 0;
    bool Indexed = false;
    bool HasAlpha = false;
    std::unique_ptr<unsigned char[]> Pixels;
    std::vector<std::uint32_t> Palette;
};

// A surface to draw on; the toolkit's painter stands behind it.
class TCanvas;

// A picture format: reads its own data and draws itself.
class TGraphic : public TObject {
public:
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Reads the graphic's data from the start of Data; returns the bytes it used.
    virtual std::size_t ReadData(const unsigned char* Data, std::size_t Size) = 0;
    // Draws the graphic scaled to fill Rect.
    virtual void Draw(TCanvas& Canvas, const TRect& Rect) = 0;
    // The media type of the file format the graphic was read from, with its
    // bytes in Encoded(); empty where a toolkit could not read them itself.
    virtual String MediaType() const { return {}; }
    virtual const std::vector<unsigned char>& Encoded() const;
};

// Holds one graphic of whichever class its data names.
class TPicture {
public:
    TGraphic* Graphic() const { return graphic_.get(); }

    // Data is the length of a class name, the name ("TJPEGImage"), then what
    // that class reads. An unknown class or a short or overlong value raises.
    void ReadData(const std::vector<unsigned char>& Data);

    // The graphic classes that picture data can name, each registered by the
    // unit that defines it; registering a name again replaces it.
    using TGraphicFactory = std::unique_ptr<TGraphic> (*)();
    static void RegisterGraphicClass(const String& ClassName, TGraphicFactory Create);

private:
    std::unique_ptr<TGraphic> graphic_;
};
