// PNG and JPEG decode time of the engine's decoders beside the plain library decode of the same
// file, per picture of one megapixel (items = pixels, so items/s reads as pixels per second).
#include <benchmark/benchmark.h>
// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on
#include <png.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/JpegEncoder.h"
#include "resource/JPGImage.h"
#include "resource/PNGImage.h"
#include "resource/ResourceData.h"

namespace {

// Draws one synthetic picture of 1024 by 1024 pixels, encodes it in memory as PNG and as JPEG, and
// times how long each file takes to decode. Each file is made on first use and kept for the whole
// process, and the benchmarks fetch it before their loops, so encoding is not timed. The engine
// and library benchmarks of one format read the same bytes, which makes their times comparable.
constexpr uint32_t kSide = 1024;

// A picture with gradients and noise, so neither codec meets a trivially flat image.
std::vector<uint8_t> makePixels(int channels) {
    // The channel count must be 3 or 4: three bytes are written for every pixel, and a fourth only
    // when there are four.
    std::vector<uint8_t> pixels(size_t(kSide) * kSide * channels);
    uint32_t noise = 12345;
    for (uint32_t y = 0; y < kSide; ++y) {
        for (uint32_t x = 0; x < kSide; ++x) {
            // The fixed seed gives the same picture on every run. The product may wrap, which is
            // well defined for unsigned numbers.
            noise = noise * 1103515245u + 12345u;
            uint8_t* p = &pixels[(size_t(y) * kSide + x) * channels];
            p[0] = uint8_t(x / 4);
            p[1] = uint8_t(y / 4);
            // The sum can pass 255 and the cast keeps its low byte: x = 300, y = 5 and noise 7
            // give 297 + 7 = 304, stored as 48.
            p[2] = uint8_t((x ^ y) + ((noise >> 16) & 15));
            if (channels == 4) {
                p[3] = uint8_t(255 - x / 8);
            }
        }
    }
    return pixels;
}

const std::string& pngFile() {
    static const std::string file = [] {
        const std::vector<uint8_t> pixels = makePixels(4);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = kSide;
        image.height = kSide;
        image.format = PNG_FORMAT_RGBA;
        png_alloc_size_t size = 0;
        // With a null buffer libpng only reports the size needed; the second call does the
        // writing. The row stride of 0 means tightly packed rows.
        png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
        std::string out(size, '\0');
        png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
        // The second call stores the number of bytes it really wrote, so the string is cut to
        // that.
        out.resize(size);
        return out;
    }();
    return file;
}

const std::string& jpegFile() {
    static const std::string file = quorlund::writers::JpegEncoder::encode(kSide, kSide, 3, makePixels(3), 85);
    return file;
}

void BM_PngEngineDecode(benchmark::State& state) {
    const std::string& file = pngFile();
    for (auto _ : state) {
        // The record is built inside the loop, so its construction counts towards the engine's
        // time.
        tesk::ResourceData record("bench.png", file);
        tesk::PNGImage image(record);
        benchmark::DoNotOptimize(image.pixels.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_PngEngineDecode)->Unit(benchmark::kMillisecond);

void BM_PngLibraryDecode(benchmark::State& state) {
    const std::string& file = pngFile();
    std::vector<uint8_t> pixels;
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, file.data(), file.size());
        // Set after the header is read, because that call fills in the file's own format. The size
        // below is computed from this format, so it has to come later still.
        image.format = PNG_FORMAT_RGBA;
        pixels.resize(PNG_IMAGE_SIZE(image));
        png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_PngLibraryDecode)->Unit(benchmark::kMillisecond);

void BM_JpegEngineDecode(benchmark::State& state) {
    const std::string& file = jpegFile();
    for (auto _ : state) {
        tesk::ResourceData record("bench.jpg", file);
        tesk::JPGImage image(record);
        benchmark::DoNotOptimize(image.pixels.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_JpegEngineDecode)->Unit(benchmark::kMillisecond);

void BM_JpegLibraryDecode(benchmark::State& state) {
    const std::string& file = jpegFile();
    std::vector<uint8_t> pixels;
    for (auto _ : state) {
        jpeg_decompress_struct info{};
        jpeg_error_mgr errors{};
        // The error handler must be in place before the decompressor is created, since creation
        // can already report errors.
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(file.data()), file.size());
        jpeg_read_header(&info, TRUE);
        jpeg_start_decompress(&info);
        // The output sizes are only valid once decompression has started.
        pixels.resize(size_t(info.output_width) * info.output_height * info.output_components);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row =
                pixels.data() + size_t(info.output_scanline) * info.output_width * info.output_components;
            // Each call advances output_scanline, which both picks the next row and ends the loop.
            // All rows must be read before jpeg_finish_decompress.
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_JpegLibraryDecode)->Unit(benchmark::kMillisecond);

}  // namespace
