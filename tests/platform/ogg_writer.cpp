/*
 * Makes sine waves and encodes mono samples into Ogg Vorbis files through libvorbis and libogg.
 * The three header packets are written first; then the samples go to the encoder in chunks, and
 * the packets it finishes are gathered into pages and written out. An empty chunk ends the stream,
 * and the library's states are cleared in the reverse order of their making, as the later ones
 * build on the earlier.
 */
#include "ogg_writer.hpp"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>

namespace testing_ogg {

std::vector<float> sine(double frequency, double seconds, long rate, double amplitude) {
    // Rounded, because a product that falls just below a whole number would otherwise lose a
    // sample.
    std::vector<float> out(static_cast<std::size_t>(std::lround(seconds * static_cast<double>(rate))));
    for (std::size_t n = 0; n < out.size(); ++n)
        out[n] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * frequency *
                                                         static_cast<double>(n) / static_cast<double>(rate)));
    return out;
}

void write_ogg(const std::filesystem::path& file, const std::vector<float>& samples, long rate) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) throw std::runtime_error("cannot write " + file.string());
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, rate, 0.6f) != 0) throw std::runtime_error("vorbis_encode_init_vbr");
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    ogg_page og;
    ogg_packet op, header, header_comment, header_code;
    vorbis_analysis_headerout(&vd, &vc, &header, &header_comment, &header_code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &header_comment);
    ogg_stream_packetin(&os, &header_code);
    // Flushing closes a page even when it is not full, so the audio starts on a fresh page, as
    // Vorbis in Ogg requires.
    while (ogg_stream_flush(&os, &og)) {
        std::fwrite(og.header, 1, static_cast<std::size_t>(og.header_len), out);
        std::fwrite(og.body, 1, static_cast<std::size_t>(og.body_len), out);
    }
    // The encoder gives out a block only once it has enough samples, so one chunk may yield none
    // or several.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    std::fwrite(og.header, 1, static_cast<std::size_t>(og.header_len), out);
                    std::fwrite(og.body, 1, static_cast<std::size_t>(og.body_len), out);
                }
            }
        }
    };
    constexpr std::size_t chunk = 4096;
    for (std::size_t at = 0; at < samples.size(); at += chunk) {
        // The last chunk may be short: 10000 samples go in as 4096, 4096 and 1808.
        std::size_t n = std::min(chunk, samples.size() - at);
        float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
        for (std::size_t i = 0; i < n; ++i) buffer[0][i] = samples[at + i];
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        drain();
    }
    // Zero samples tell the encoder that the input has ended, which lets the last drain fetch the
    // blocks it was still holding back.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &og)) {
        std::fwrite(og.header, 1, static_cast<std::size_t>(og.header_len), out);
        std::fwrite(og.body, 1, static_cast<std::size_t>(og.body_len), out);
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    std::fclose(out);
}

}  // namespace testing_ogg
