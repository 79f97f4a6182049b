/*
 * Walks the chunks of a WAVE image once, noting the first format chunk and the first data chunk,
 * and judges them only after the walk. A format chunk may therefore follow the data. The samples
 * are copied into out at the very end, so they stay empty on failure, though other fields may
 * already be filled.
 */
#include "sound/WavDecoder.h"

#include <cstring>

#include "core/Format.h"
#include "core/LittleEndian.h"

namespace tesk {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxFrequency = 384000;
// Tools that write a stream before its length is known put a length this large in its place.
constexpr size_t kUnknownLength = 0x7FFFF000;

using le::loadU16;
using le::loadU32;

}  // namespace

bool WavDecoder::decode(const uint8_t* data, size_t size, Pcm& out, std::string& error) {
    out = Pcm();
    if (data == nullptr || size < 12 || std::memcmp(data, "RIFF", 4) != 0 ||
        std::memcmp(data + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE image";
        return false;
    }
    bool haveFormat = false;
    uint16_t formatTag = 0;
    const uint8_t* samples = nullptr;
    size_t sampleBytes = 0;
    size_t at = 12;
    // The loop keeps at <= size, so this unsigned subtraction cannot wrap; fewer than 8 bytes left
    // cannot hold a chunk header.
    while (size - at >= 8) {
        const uint8_t* chunk = data + at;
        const size_t declared = loadU32(chunk + 4);
        const size_t available = size - at - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !haveFormat) {
            if (declared < 16 || declared > available) {
                error = "format chunk cut short";
                return false;
            }
            formatTag = loadU16(chunk + 8);
            out.channels = loadU16(chunk + 10);
            // A rate too large for int normally turns negative here and is then refused by the
            // frequency test below.
            out.frequency = static_cast<int>(loadU32(chunk + 12));
            out.bitsPerSample = loadU16(chunk + 22);
            // The extensible form names its real format in the first two bytes of a sub-format id.
            if (formatTag == kFormatExtensible && declared >= 26) {
                formatTag = loadU16(chunk + 32);
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && samples == nullptr) {
            samples = chunk + 8;
            // With 1000 bytes declared and 600 available, 600 are used and missingBytes becomes
            // 400.
            sampleBytes = declared < available ? declared : available;
            if (declared > available && declared < kUnknownLength) {
                out.missingBytes = declared - available;
            }
        }
        // Past this test declared is below available, so even with the pad byte the step below
        // cannot pass the end.
        if (declared >= available) {
            break;
        }
        // Chunks start at even offsets: a 5-byte body advances by 8 + 5 + 1 = 14.
        at += 8 + declared + (declared & 1);
    }
    if (!haveFormat) {
        error = "no format chunk";
        return false;
    }
    if (formatTag != kFormatPcm || (out.channels != 1 && out.channels != 2) ||
        (out.bitsPerSample != 8 && out.bitsPerSample != 16) || out.frequency <= 0 ||
        out.frequency > kMaxFrequency) {
        error = format("unsupported format (tag %d, %d channels, %d bits, %d Hz)",
                       static_cast<int>(formatTag), out.channels, out.bitsPerSample, out.frequency);
        return false;
    }
    if (samples == nullptr) {
        error = "no data chunk";
        return false;
    }
    // The checks above leave 1, 2 or 4 here, so the division below is never by zero.
    const size_t frameBytes = static_cast<size_t>(out.channels * out.bitsPerSample / 8);
    // Rounds down to whole frames: 10 bytes of 16-bit stereo give 10 / 4 * 4 = 8. An empty data
    // chunk succeeds with no samples.
    out.samples.assign(samples, samples + sampleBytes / frameBytes * frameBytes);
    return true;
}

}  // namespace tesk
