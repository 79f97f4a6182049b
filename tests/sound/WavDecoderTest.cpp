/*
 * Feeds WavDecoder small WAV images built in memory and checks what it reads or why it refuses.
 * The helpers nest: u16 and u32 make little-endian fields, chunk() wraps a body in its header,
 * fmt() builds a format chunk and riff() puts the file header in front. One table covers accepted
 * layouts and refusals with their error text, the other the count of missing sample bytes.
 */
#include "sound/WavDecoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/LittleEndian.h"

namespace tesk {
namespace {

std::string u16(uint16_t v) {
    std::string out;
    le::appendU16(out, v);
    return out;
}

std::string u32(uint32_t v) {
    std::string out;
    le::appendU32(out, v);
    return out;
}

// A negative declared length means the body's true size, with the pad byte an odd body needs. Any
// other value is written as it stands and without padding, which lets a case declare more than it
// holds.
std::string chunk(const std::string& id, const std::string& body, int declared = -1) {
    std::string out =
        id + u32(declared < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(declared)) + body;
    if (body.size() % 2 == 1 && declared < 0) {
        out.push_back('\0');
    }
    return out;
}

// Builds the 16-byte PCM form. The frame size follows from the arguments: 2 channels of 16 bits
// give 4 bytes, and at 8000 Hz 32000 bytes a second.
std::string fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    return chunk("fmt ", u16(tag) + u16(channels) + u32(rate) + u32(rate * align) + u16(align) + u16(bits));
}

std::string riff(const std::string& chunks) {
    // The RIFF length counts "WAVE" and the chunks, but not the 8 bytes before them.
    return "RIFF" + u32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

// One image and its expected outcome. The error is compared only for refused images, the numbers
// only for accepted ones.
struct Case {
    const char* what;
    std::string bytes;
    bool ok;
    int channels;
    int bits;
    int frequency;
    size_t sampleBytes;
    const char* error;
};

TEST(WavDecoder, ReadsPcmWithinTheImageAndRefusesTheRest) {
    // Eight frames as 16-bit mono or 8-bit stereo, both of which take 2 bytes a frame.
    const std::string eightFrames(16, '\x10');
    // The extensible form has 22 more bytes after the usual fields; the real format tag, 1 for
    // PCM, opens the 16-byte sub-format at their end.
    const std::string extensibleFormat =
        chunk("fmt ", u16(0xFFFE) + u16(2) + u32(22050) + u32(88200) + u16(4) + u16(16) + u16(22) + u16(16) +
                          u32(3) + u16(1) + std::string(14, '\0'));
    // Some numbers come from the layout. The cut data holds 10 bytes of 4-byte frames, so 8
    // remain. The cut format chunk ends at byte 30, after 12 bytes of file header, 8 of chunk
    // header and 10 of the 16 body bytes. Padding after "abc" puts the next chunk at an even
    // offset.
    const Case cases[] = {
        {"16-bit mono", riff(fmt(1, 1, 44100, 16) + chunk("data", eightFrames)), true, 1, 16, 44100, 16, ""},
        {"8-bit stereo", riff(fmt(1, 2, 11025, 8) + chunk("data", eightFrames)), true, 2, 8, 11025, 16, ""},
        {"extensible PCM", riff(extensibleFormat + chunk("data", eightFrames)), true, 2, 16, 22050, 16, ""},
        {"odd chunk padded", riff(chunk("LIST", "abc") + fmt(1, 1, 8000, 16) + chunk("data", eightFrames)),
         true, 1, 16, 8000, 16, ""},
        {"data before format", riff(chunk("data", eightFrames) + fmt(1, 1, 8000, 16)), true, 1, 16, 8000, 16,
         ""},
        {"data cut short keeps whole frames",
         riff(fmt(1, 2, 8000, 16) + chunk("data", std::string(10, 'x'), 1000)), true, 2, 16, 8000, 8, ""},
        {"no samples", riff(fmt(1, 1, 8000, 16) + chunk("data", "")), true, 1, 16, 8000, 0, ""},
        {"not RIFF", "RIFX" + riff("").substr(4), false, 0, 0, 0, 0, "not a RIFF WAVE image"},
        {"too short", "RIFF", false, 0, 0, 0, 0, "not a RIFF WAVE image"},
        {"format cut short", riff(fmt(1, 1, 8000, 16)).substr(0, 30), false, 0, 0, 0, 0,
         "format chunk cut short"},
        {"format too small", riff(chunk("fmt ", std::string(8, '\1'))), false, 0, 0, 0, 0,
         "format chunk cut short"},
        {"huge chunk", riff(chunk("junk", "ab", -2)), false, 0, 0, 0, 0, "no format chunk"},
        {"float samples", riff(fmt(3, 1, 8000, 32) + chunk("data", eightFrames)), false, 0, 0, 0, 0,
         "unsupported"},
        {"three channels", riff(fmt(1, 3, 8000, 16) + chunk("data", eightFrames)), false, 0, 0, 0, 0,
         "unsupported"},
        {"24 bits", riff(fmt(1, 1, 8000, 24) + chunk("data", eightFrames)), false, 0, 0, 0, 0, "unsupported"},
        {"no rate", riff(fmt(1, 1, 0, 16) + chunk("data", eightFrames)), false, 0, 0, 0, 0, "unsupported"},
        {"no data", riff(fmt(1, 1, 8000, 16)), false, 0, 0, 0, 0, "no data chunk"},
    };
    for (const Case& c : cases) {
        WavDecoder::Pcm pcm;
        std::string error;
        const bool ok =
            WavDecoder::decode(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), pcm, error);
        // Stops at a wrong outcome, since the checks below rely on it, and names the case and the
        // decoder's error.
        ASSERT_EQ(c.ok, ok) << c.what << ": " << error;
        if (ok) {
            EXPECT_EQ(c.channels, pcm.channels) << c.what;
            EXPECT_EQ(c.bits, pcm.bitsPerSample) << c.what;
            EXPECT_EQ(c.frequency, pcm.frequency) << c.what;
            EXPECT_EQ(c.sampleBytes, pcm.samples.size()) << c.what;
        } else {
            // A part of the message is enough, so one word can cover several unsupported formats.
            EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        }
    }
}

// A data chunk that declares more than the image holds tells how much is missing, unless the
// length is a streaming tool's placeholder for "not known yet".
TEST(WavDecoder, TellsHowManySampleBytesACutFileLacks) {
    const std::string eightBytes(8, 'x');
    // Missing is the declared length less the 8 bytes present: 1000 - 8 = 992. Both placeholder
    // lengths must give 0.
    const struct {
        const char* what;
        int declared;
        size_t missing;
    } cases[] = {
        {"whole", 8, 0},
        {"cut short", 1000, 992},
        {"placeholder of a stream", -1, 0},
        {"large placeholder of a stream", 0x7FFFF000, 0},
    };
    for (const auto& c : cases) {
        // The data chunk is put together by hand because chunk() would turn -1 into the true size;
        // here -1 stands for the length 0xFFFFFFFF.
        const std::string bytes = riff(fmt(1, 1, 8000, 16) + "data" +
                                       u32(c.declared < 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(c.declared)) +
                                       eightBytes);
        WavDecoder::Pcm pcm;
        std::string error;
        // A cut file is still decoded; the lack shows only in missingBytes.
        ASSERT_TRUE(WavDecoder::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), pcm, error))
            << c.what << ": " << error;
        // Whatever length is declared, the samples are the 8 bytes that are there.
        EXPECT_EQ(pcm.samples.size(), 8u) << c.what;
        EXPECT_EQ(pcm.missingBytes, c.missing) << c.what;
    }
}

}  // namespace
}  // namespace tesk
