// TJPEGImage's decode of the formula picture against a bare libjpeg loop with
// the same settings on the same bytes, for both pixel formats.

#include "formula_jpg.h"
#include "vcl/Jpeg.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include <jpeglib.h>

namespace {

std::vector<unsigned char> countedFormula()
{
    const auto size = static_cast<std::uint32_t>(sizeof formulaJpg);
    std::vector<unsigned char> data = {static_cast<unsigned char>(size), static_cast<unsigned char>(size >> 8),
                                       static_cast<unsigned char>(size >> 16),
                                       static_cast<unsigned char>(size >> 24)};
    data.insert(data.end(), formulaJpg, formulaJpg + sizeof formulaJpg);
    return data;
}


void TJPEGImageDecode(benchmark::State& state)
{
    const auto format = static_cast<TJPEGPixelFormat>(state.range(0));
    const auto other = format == jf24Bit ? jf8Bit : jf24Bit;
    const std::vector<unsigned char> data = countedFormula();
    TJPEGImage jpeg;
    jpeg.ReadData(data.data(), data.size());
    for (auto _ : state) {
        jpeg.SetPixelFormat(other); // drops the pixels, decodes nothing
        jpeg.SetPixelFormat(format);
        jpeg.DIBNeeded();
    }
    state.counters["decodes"] = jpeg.DecodeCount();
}

void BareLibjpegDecode(benchmark::State& state)
{
    const bool quantized = state.range(0) == jf8Bit;
    for (auto _ : state) {
        jpeg_decompress_struct info;
        jpeg_error_mgr errors;
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, formulaJpg, sizeof formulaJpg);
        jpeg_read_header(&info, TRUE);
        info.scale_num = 1;
        info.scale_denom = 1;
        info.dct_method = JDCT_FLOAT;
        info.do_fancy_upsampling = TRUE;
        info.do_block_smoothing = TRUE;
        if (quantized) {
            info.out_color_space = JCS_RGB;
            info.quantize_colors = TRUE;
            info.desired_number_of_colors = 236;
            info.two_pass_quantize = TRUE;
            info.dither_mode = JDITHER_FS;
        } else {
            info.out_color_space = JCS_EXT_BGRX;
        }
        jpeg_start_decompress(&info);
        const std::size_t stride = info.output_width * static_cast<std::size_t>(info.output_components);
        std::unique_ptr<unsigned char[]> pixels(new unsigned char[stride * info.output_height]);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = pixels.get() + stride * info.output_scanline;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.get());
    }
}

} // namespace

BENCHMARK(TJPEGImageDecode)->Arg(jf24Bit)->Arg(jf8Bit)->ArgName("jf8Bit");
BENCHMARK(BareLibjpegDecode)->Arg(jf24Bit)->Arg(jf8Bit)->ArgName("jf8Bit");

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
