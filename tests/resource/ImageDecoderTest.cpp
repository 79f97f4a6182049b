/*
 * Runs image files built in memory through loadImage and checks what comes out. One table, from
 * decodeCases, pairs generated PNG, JPEG, TGA and DDS bytes with the fields and pixels expected; a
 * second, inside the corrupt-file test, pairs damaged files with the log text expected. Rows of
 * both go through decode, and the extension of the given name selects the decoder: an empty file
 * called a.png is still reported as a PNG error. Two kinds of failure are kept apart: a picture
 * that cannot be decoded gives an ImageData with loaded false, while a record that is refused
 * outright gives a null pointer.
 */
#include <gtest/gtest.h>

#include <functional>

#include "resource/ImageData.h"
#include "resource/ResourceData.h"
#include "support/CapturedLog.h"
#include "support/ImageFixtures.h"

namespace tesk {
namespace {

using test::DdsSpec;
using test::PngSpec;
using Bytes = std::vector<uint8_t>;

// The record is a local that is gone once this returns, so the tests read the image after its
// source has been destroyed. The image must therefore not point into the record's bytes.
std::unique_ptr<ImageData> decode(const std::string& name, const std::string& bytes) {
    ResourceData record(name, bytes);
    return loadImage(record);
}

// The file is held as a function, so its bytes are built inside the test loop, after the label has
// been put in the trace. A failure while encoding is then reported under the right case.
struct DecodeCase {
    const char* label;
    std::function<std::string()> file;
    const char* name;
    PixelFormat format;
    uint32_t width;
    uint32_t height;
    // For the DXT formats this is not the stored size: a 4x4 DXT1 picture takes 8 bytes in all,
    // yet 3 is expected here.
    uint16_t bytesPerPixel;
    Bytes pixels;
    int tolerance;  // lossy formats
};

// Joins header and body without comparing them, so a case can state one size in the header and
// supply fewer bytes.
std::string ddsWith(const DdsSpec& spec, const Bytes& body) {
    return test::encodeDdsHeader(spec) + std::string(body.begin(), body.end());
}

// Three pixels of 3 bytes make a 9-byte row, which is no multiple of 4, so a decoder that padded
// or aligned rows would shift the second one. The channels differ within each pixel, so a swapped
// order shows too.
const Bytes kRgb3x2 = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90};

std::vector<DecodeCase> decodeCases() {
    std::vector<DecodeCase> cases;
    // The PNG values are width, height, colour type, bit depth and row data; here 3 x 2, type 2
    // (RGB), 8 bits.
    cases.push_back({"png rgb odd size",
                     [] {
                         return test::encodePng({3, 2, 2, 8, kRgb3x2});
                     },
                     "a.png", PixelFormat::RGB, 3, 2, 3, kRgb3x2, 0});
    cases.push_back({"png rgba",
                     [] {
                         return test::encodePng({1, 3, 6, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}});
                     },
                     "a.png",
                     PixelFormat::RGBA,
                     1,
                     3,
                     4,
                     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0},
                     0});
    cases.push_back({"png grey widens to rgb",
                     [] {
                         return test::encodePng({3, 1, 0, 8, {0, 128, 255}});
                     },
                     "g.png",
                     PixelFormat::RGB,
                     3,
                     1,
                     3,
                     {0, 0, 0, 128, 128, 128, 255, 255, 255},
                     0});
    // 0xA0 is 1010 0000 in binary. The pixels are taken from the highest bit down, giving 1, 0, 1
    // and so 255, 0, 255; the five low bits only fill up the byte and must not become pixels.
    cases.push_back({"png 1-bit grey",
                     [] {
                         return test::encodePng({3, 1, 0, 1, {0xA0}});
                     },
                     "g.png",
                     PixelFormat::RGB,
                     3,
                     1,
                     3,
                     {255, 255, 255, 0, 0, 0, 255, 255, 255},
                     0});
    // The data is grey and alpha in pairs: (9, 100) and (200, 255). Grey is copied to three
    // channels and alpha stays as it is, so the first pixel becomes 9, 9, 9, 100.
    cases.push_back({"png grey alpha",
                     [] {
                         return test::encodePng({2, 1, 4, 8, {9, 100, 200, 255}});
                     },
                     "g.png",
                     PixelFormat::RGBA,
                     2,
                     1,
                     4,
                     {9, 9, 9, 100, 200, 200, 200, 255},
                     0});
    // The row data holds palette indexes, not colours. Index 1 picks the second triple, 40, 50,
    // 60, and index 0 the first.
    cases.push_back({"png palette",
                     [] {
                         PngSpec spec{3, 1, 3, 8, {1, 0, 1}};
                         spec.palette = {10, 20, 30, 40, 50, 60};
                         return test::encodePng(spec);
                     },
                     "p.png",
                     PixelFormat::RGB,
                     3,
                     1,
                     3,
                     {40, 50, 60, 10, 20, 30, 40, 50, 60},
                     0});
    cases.push_back({"png palette with transparency",
                     [] {
                         PngSpec spec{2, 1, 3, 8, {0, 1}};
                         spec.palette = {10, 20, 30, 40, 50, 60};
                         // One alpha value for two colours: index 0 becomes fully transparent, and
                         // index 1, which has no entry, counts as opaque and gets 255. Having this
                         // list is also what turns the result from RGB into RGBA.
                         spec.paletteAlpha = {0};
                         return test::encodePng(spec);
                     },
                     "p.png",
                     PixelFormat::RGBA,
                     2,
                     1,
                     4,
                     {10, 20, 30, 0, 40, 50, 60, 255},
                     0});
    // PNG stores 16-bit samples high byte first, so the pixel is 0x1234, 0x5678, 0x9ABC and the
    // bytes kept are 0x12, 0x56 and 0x9A.
    cases.push_back({"png 16-bit rgb keeps the high bytes",
                     [] {
                         return test::encodePng({1, 1, 2, 16, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}});
                     },
                     "d.png",
                     PixelFormat::RGB,
                     1,
                     1,
                     3,
                     {0x12, 0x56, 0x9A},
                     0});
    // The assignment yields the vector assigned to, so the encoder receives 45 bytes of 200. One
    // flat colour keeps the JPEG loss within the tolerance of 3, and 5 x 3 does not fill the 8 x 8
    // blocks JPEG works in.
    cases.push_back({"jpeg rgb odd size",
                     [] { return test::encodeJpeg(5, 3, 3, Bytes(5 * 3 * 3, 0) = Bytes(45, 200)); }, "a.jpg",
                     PixelFormat::RGB, 5, 3, 3, Bytes(45, 200), 3});
    cases.push_back({"jpeg grey widens to rgb", [] { return test::encodeJpeg(3, 3, 1, Bytes(9, 90)); },
                     "g.jpg", PixelFormat::RGB, 3, 3, 3, Bytes(27, 90), 3});
    // TGA pixels are handed on in file order and labelled BGR, so input and expected bytes are the
    // same. The uncompressed DDS cases below differ: there the channels are swapped and the label
    // is RGB or RGBA.
    cases.push_back({"tga 24-bit", [] { return test::encodeTga(3, 2, 24, kRgb3x2); }, "a.tga",
                     PixelFormat::BGR, 3, 2, 3, kRgb3x2, 0});
    cases.push_back({"tga 32-bit",
                     [] {
                         return test::encodeTga(1, 1, 32, {1, 2, 3, 4});
                     },
                     "a.tga",
                     PixelFormat::BGRA,
                     1,
                     1,
                     4,
                     {1, 2, 3, 4},
                     0});
    cases.push_back({"dds 24-bit rows padded to 4 bytes",
                     [] {
                         DdsSpec spec{5, 2};
                         Bytes body;
                         for (int row = 0; row < 2; ++row) {
                             for (int x = 0; x < 5; ++x) {
                                 body.insert(body.end(), {uint8_t(x), uint8_t(row), 200});  // B, G, R
                             }
                             // Five pixels take 15 bytes, so one more brings the row to 16. If the
                             // decoder took it for a pixel byte, the whole second row would be off
                             // by one.
                             body.push_back(0xEE);  // padding
                         }
                         return ddsWith(spec, body);
                     },
                     "a.dds", PixelFormat::RGB, 5, 2, 3,
                     [] {
                         // Same loops as the body above, with the channels reversed and no
                         // padding: 2 rows of 15 bytes, 30 in all.
                         Bytes expected;
                         for (int row = 0; row < 2; ++row) {
                             for (int x = 0; x < 5; ++x) {
                                 expected.insert(expected.end(), {200, uint8_t(row), uint8_t(x)});
                             }
                         }
                         return expected;
                     }(),
                     0});
    cases.push_back({"dds 32-bit",
                     [] {
                         DdsSpec spec{1, 2};
                         spec.pixelFlags = 0x41;
                         spec.bitCount = 32;
                         // The alpha mask covers the top byte of a little-endian word, which is
                         // the fourth byte in the file. So 1, 2, 3, 4 becomes 3, 2, 1, 4: blue and
                         // red change places and alpha stays last.
                         spec.masks[3] = 0xFF000000u;
                         return ddsWith(spec, {1, 2, 3, 4, 5, 6, 7, 8});
                     },
                     "a.dds",
                     PixelFormat::RGBA,
                     1,
                     2,
                     4,
                     {3, 2, 1, 4, 7, 6, 5, 8},
                     0});
    cases.push_back({"dds dxt1 kept as stored",
                     [] {
                         DdsSpec spec{4, 4};
                         spec.fourCC = "DXT1";
                         return ddsWith(spec, {1, 2, 3, 4, 5, 6, 7, 8});
                     },
                     "a.dds",
                     PixelFormat::DXT1,
                     4,
                     4,
                     3,
                     {1, 2, 3, 4, 5, 6, 7, 8},
                     0});
    // A DXT5 block is 16 bytes, and a level smaller than 4 x 4 still takes a whole one, hence 5 *
    // 16 = 80 bytes. The pixels are expected to hold the entire chain, not just the top level.
    cases.push_back({"dds dxt5 with a mip chain",
                     [] {
                         DdsSpec spec{8, 4};
                         spec.fourCC = "DXT5";
                         spec.mipCount = 4;  // 8x4, 4x2, 2x1, 1x1: 2 + 1 + 1 + 1 blocks
                         return ddsWith(spec, Bytes(5 * 16, 7));
                     },
                     "a.dds", PixelFormat::DXT5, 8, 4, 4, Bytes(80, 7), 0});
    return cases;
}

TEST(ImageDecoder, DecodesEachFormatIntoTheExpectedPixels) {
    for (const DecodeCase& c : decodeCases()) {
        SCOPED_TRACE(c.label);
        // Made anew for each case, so the check for "error" at the end of the loop sees only this
        // case's messages.
        test::CapturedLog log;
        auto image = decode(c.name, c.file());
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->loaded);
        EXPECT_EQ(image->name, c.name);
        EXPECT_EQ(image->pixelFormat, c.format);
        EXPECT_EQ(image->width, c.width);
        EXPECT_EQ(image->height, c.height);
        EXPECT_EQ(image->bytesPerPixel, c.bytesPerPixel);
        EXPECT_EQ(image->dataSize, image->pixels.size());
        // Must be fatal, because the loop below indexes the image by the expected size and would
        // run past a shorter one.
        ASSERT_EQ(image->pixels.size(), c.pixels.size());
        for (size_t i = 0; i < c.pixels.size(); ++i) {
            // With tolerance 0 this is plain equality. Being fatal, it reports the first wrong
            // byte and ends the test, so the remaining cases do not run.
            ASSERT_NEAR(image->pixels[i], c.pixels[i], c.tolerance) << "byte " << i;
        }
        EXPECT_EQ(log.entries().find("error"), std::string::npos) << log.entries();
    }
}

// The noMip field follows a header flag and not the level count: the same four-level file gives
// true without the flag and false with it.
TEST(ImageDecoder, DdsMipCountAndNoMipFlagComeFromTheHeader) {
    DdsSpec spec{8, 4};
    spec.fourCC = "DXT5";
    spec.mipCount = 4;
    auto image = decode("a.dds", ddsWith(spec, Bytes(80, 7)));
    EXPECT_EQ(image->mipCount, 4u);
    EXPECT_TRUE(image->noMip);
    spec.flags |= 0x80000;  // the linear-size flag
    image = decode("a.dds", ddsWith(spec, Bytes(80, 7)));
    EXPECT_FALSE(image->noMip);
}

struct CorruptCase {
    const char* label;
    std::function<std::string()> file;
    const char* name;
    const char* logged;
};

// Each case must yield an object that is not null but reads as empty, with zero sizes and no
// pixels, so a decoder may not leave half-set fields behind when it gives up.
TEST(ImageDecoder, CorruptFilesLogAndGiveNoImage) {
    const std::string png = test::encodePng({3, 2, 2, 8, kRgb3x2});
    const std::string jpeg = test::encodeJpeg(16, 16, 3, Bytes(16 * 16 * 3, 100));
    // Sizes over the limit miss it by one, 8193 against 8192. The huge TGA stays exactly on the
    // limit, so it passes that check and must fail on its data: it claims 8192 * 8192 * 4 bytes
    // and brings 16. The lambdas capture png and jpeg by reference, which holds because both
    // outlive the loop below.
    const std::vector<CorruptCase> cases = {
        {"png truncated", [&] { return png.substr(0, png.size() - 20); }, "a.png", "PNGImage::"},
        {"png bad signature", [&] { return "xx" + png.substr(2); }, "a.png",
         "PNGImage::PNGImage() PNG file 'a.png'"},
        {"png damaged data",
         [&] {
             std::string bad = png;
             // The PNG signature and IHDR chunk fill bytes 0 to 32, so this hits what comes after
             // them and the header stays readable. XOR with a non-zero value is sure to change the
             // byte.
             bad[45] ^= 0x5A;
             return bad;
         },
         "a.png", "PNGImage::"},
        {"png empty", [] { return std::string(); }, "a.png",
         "PNGImage::PNGImage() PNG file 'a.png' loading error: read past the end of the data"},
        {"png wider than the limit",
         [] { return test::encodePng(test::PngSpec(8193, 1, 0, 1, Bytes(1025))); }, "a.png",
         "PNGImage::PNGImage() PNG file 'a.png' loading error"},
        {"jpeg wider than the limit", [] { return test::encodeJpeg(8193, 1, 1, Bytes(8193), 50); }, "a.jpg",
         "is too large (8193 x 1)"},
        {"jpeg garbage", [] { return std::string(200, 'x'); }, "a.jpg",
         "JPGImage::JPGImage() Jpeg file 'a.jpg' loading error."},
        {"jpeg header only", [&] { return jpeg.substr(0, 2); }, "a.jpg",
         "JPGImage::JPGImage() Jpeg file 'a.jpg' loading error."},
        {"tga short header", [] { return std::string(10, '\0'); }, "a.tga",
         "TGAImage::TGAImage() TGA file 'a.tga' header error."},
        {"tga 16-bit",
         [] {
             return test::encodeTga(1, 1, 16, {1, 2});
         },
         "a.tga",
         "Wrong TGA file 'a.tga' of 16 bits per pixel, only 24 and 32 bit images, plain or RLE compressed, "
         "are supported."},
        {"tga 16-bit run-length coded",
         [] {
             std::string f = test::encodeTga(1, 1, 16, {0x80, 1, 2});
             // Byte 2 of a TGA header is the image type, and 10 means run-length coded true
             // colour. The depth is refused for this type as it is for plain files.
             f[2] = 10;
             return f;
         },
         "a.tga", "of 16 bits per pixel, only 24 and 32 bit images, plain or RLE compressed"},
        {"tga colour-mapped",
         [] {
             std::string f = test::encodeTga(1, 1, 8, {0});
             // Type 1 is colour-mapped. The file is also 8 bits deep, but the message expected is
             // the one about the type, so the type has to be checked before the depth.
             f[2] = 1;
             return f;
         },
         "a.tga", "TGA file 'a.tga' has image type 1; only true-colour images"},
        {"tga zero width", [] { return test::encodeTga(0, 1, 24, {}); }, "a.tga",
         "TGA file 'a.tga' has no pixels (0 x 1)."},
        {"tga truncated pixels", [] { return test::encodeTga(3, 2, 24, Bytes(10)); }, "a.tga",
         "Unexcpected end of file."},
        {"tga huge header small file", [] { return test::encodeTga(8192, 8192, 32, Bytes(16)); }, "a.tga",
         "Unexcpected end of file."},
        {"tga wider than the limit", [] { return test::encodeTga(8193, 1, 24, Bytes(8193 * 3)); }, "a.tga",
         "is too large (8193 x 1, at most 8192 on a side)"},
        {"dds bad magic",
         [] {
             std::string f = ddsWith({1, 1}, Bytes(4));
             f[0] = 'X';
             return f;
         },
         "a.dds", "Invalid DDS file 'a.dds'"},
        {"dds short header",
         [] {
             // A DDS file starts with 128 bytes of magic and header, so 100 bytes end inside it.
             return test::encodeDdsHeader({1, 1}).substr(0, 100);
         },
         "a.dds", "Invalid DDS file"},
        {"dds 8-bit",
         [] {
             DdsSpec s{1, 1};
             s.bitCount = 8;
             return ddsWith(s, Bytes(4));
         },
         "a.dds", "Unsupported format of DDS file"},
        {"dds unknown fourcc",
         [] {
             DdsSpec s{4, 4};
             s.fourCC = "ATI2";
             return ddsWith(s, Bytes(16));
         },
         "a.dds", "Unsupported format of DDS file"},
        {"dds rows missing",
         [] {
             // Rows padded to 16 bytes need 32 for two rows; 20 bytes hold the first and only part
             // of the second.
             return ddsWith({5, 2}, Bytes(20));
         },
         "a.dds", "shorter than its header says"},
        {"dds mip chain missing",
         [] {
             DdsSpec s{8, 4};
             s.fourCC = "DXT1";
             s.mipCount = 4;
             // The chain needs 2 + 1 + 1 + 1 blocks of 8 bytes, 40 in all. These 24 bytes cover
             // the first two levels, so checking the top level alone would let the file through.
             return ddsWith(s, Bytes(24));
         },
         "a.dds", "shorter than its header says"},
        {"dds huge sizes",
         [] {
             // Rounding such a width up to whole blocks in 32 bits wraps: 0xFFFFFFFF + 3 is 2. The
             // sides must be compared with the limit before any size is computed from them.
             DdsSpec s{0xFFFFFFFFu, 0xFFFFFFFFu};
             s.fourCC = "DXT1";
             return ddsWith(s, Bytes(8));
         },
         "a.dds", "DDS file 'a.dds' is too large (4294967295 x 4294967295, at most 8192 on a side)."},
        {"dds zero height",
         [] {
             return ddsWith({4, 0}, Bytes(16));
         },
         "a.dds", "Invalid DDS file 'a.dds'."},
        {"dds huge depth",
         [] {
             DdsSpec s{4, 4};
             // One 8-byte block times 0x40000000 is 2^33, which is 0 in 32 bits and would make any
             // file look long enough. The size has to be computed in a wider type or with a check
             // for overflow.
             s.depth = 0x40000000;
             s.fourCC = "DXT1";
             return ddsWith(s, Bytes(8));
         },
         "a.dds", "shorter than its header says"},
    };
    for (const CorruptCase& c : cases) {
        SCOPED_TRACE(c.label);
        test::CapturedLog log;
        auto image = decode(c.name, c.file());
        ASSERT_NE(image, nullptr);
        EXPECT_FALSE(image->loaded);
        EXPECT_EQ(image->width, 0u);
        EXPECT_EQ(image->height, 0u);
        EXPECT_EQ(image->bytesPerPixel, 0);
        EXPECT_TRUE(image->pixels.empty());
        EXPECT_NE(log.entries().find(c.logged), std::string::npos) << log.entries();
    }
}

// Unlike the damaged files above, a JPEG cut short in its picture data counts as loaded at full
// size. Only the size and the warning are checked, since the pixels after the cut are not those
// that were encoded.
TEST(ImageDecoder, TruncatedJpegStillDecodesWithAWarningLine) {
    Bytes pixels(32 * 32 * 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Steps of 7 that wrap at 256 give a picture that compresses poorly, so the cut at two
        // thirds falls in the picture data and not in the tables before it.
        pixels[i] = uint8_t(i * 7);
    }
    const std::string jpeg = test::encodeJpeg(32, 32, 3, pixels, 90);
    test::CapturedLog log;
    auto image = decode("t.jpg", jpeg.substr(0, jpeg.size() * 2 / 3));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->loaded);
    EXPECT_EQ(image->width, 32u);
    EXPECT_EQ(image->pixels.size(), 32u * 32 * 3);
    EXPECT_NE(log.entries().find("JPGImage::OutputMessage() Jpeg loading error: Premature end of JPEG file"),
              std::string::npos)
        << log.entries();
}

// Both refusals happen before any decoder runs and so give null. The first record has a name but
// no data; the second has data, but its name is not that of an image.
TEST(ImageDecoder, LoadImageRefusesClosedRecordsAndOtherKinds) {
    test::CapturedLog log;
    ResourceData missing("textures/none.png");
    EXPECT_EQ(loadImage(missing), nullptr);
    ResourceData sound("sounds/a.wav", std::string("RIFF"));
    EXPECT_EQ(loadImage(sound), nullptr);
    EXPECT_NE(log.entries().find("Can't open image file 'textures/none.png'"), std::string::npos);
    EXPECT_NE(log.entries().find("Unknown image format of file 'sounds/a.wav'"), std::string::npos);
}

}  // namespace
}  // namespace tesk
