/*
 * Feeds interleaved floats through the Vorbis encoder and writes the resulting Ogg pages to disk.
 * Data passes from samples to analysis blocks, from blocks to packets and from packets to pages.
 * The header packets must go out first, then the audio in chunks, then an empty chunk that ends
 * the stream, and the library states are cleared last.
 */
#include "OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>

namespace soundtool {
namespace {

constexpr int kSerial = 0x51554f52;
constexpr long kChunkFrames = 1024;

// The page only points into the stream's own memory, so it is written at once, before the next
// call on the stream.
void writePage(std::ofstream& file, const ogg_page& page) {
    file.write(reinterpret_cast<const char*>(page.header), page.header_len);
    file.write(reinterpret_cast<const char*>(page.body), page.body_len);
}

}  // namespace

bool OggWriter::write(const std::string& path, const std::vector<float>& samples, int channels, int rate,
                      float quality) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        return false;
    }
    vorbis_info info;
    vorbis_info_init(&info);
    // Fails for settings the encoder does not support. The file has been truncated by then, so a
    // false result here leaves it empty.
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "quorlund sound tool");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kSerial);

    ogg_packet header, headerComment, headerCode;
    // A Vorbis decoder expects these three packets first and in this order.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // The headers stand on pages of their own, before any audio.
    while (ogg_stream_flush(&stream, &page) != 0) {
        writePage(file, page);
    }

    // A frame is one sample for each channel, so channels must be above zero. An incomplete last
    // frame is dropped: 11 samples in stereo give 5 frames.
    const long frames = static_cast<long>(samples.size() / static_cast<size_t>(channels));
    long done = 0;
    // Takes out whatever the encoder has ready, which may be nothing after a chunk. Pageout hands
    // over a page only once enough packets have gathered; the rest waits in the stream.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    writePage(file, page);
                }
            }
        }
    };
    while (done < frames) {
        const long count = std::min(kChunkFrames, frames - done);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        for (long i = 0; i < count; ++i) {
            for (int c = 0; c < channels; ++c) {
                // The encoder wants one array for each channel. In stereo, with done at 1024, i at
                // 0 and c at 1, the sample read is number 2049.
                buffer[c][i] = samples[static_cast<size_t>((done + i) * channels + c)];
            }
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        done += count;
        drain();
    }
    // Without this call the encoder would keep its last blocks, waiting for more samples, and the
    // stream would lack its end mark.
    vorbis_analysis_wrote(&dsp, 0);  // end of input
    drain();
    // Forces out packets still too few to fill a page.
    while (ogg_stream_flush(&stream, &page) != 0) {
        writePage(file, page);
    }
    // Reverse of the set-up order: the block and the analysis state depend on info, so info goes
    // last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return static_cast<bool>(file);
}

}  // namespace soundtool
