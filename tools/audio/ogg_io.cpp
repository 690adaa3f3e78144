// Ogg Vorbis in and out.

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "synth.hpp"

namespace hk::audio {
namespace {

// Closes the handle on every way out of a scope, exceptions included. Copying is deleted because
// two owners would close the same handle twice.
struct File {
    std::FILE* f;
    explicit File(const std::string& path, const char* mode) : f(std::fopen(path.c_str(), mode)) {
        if (!f) throw std::runtime_error("cannot open " + path);
    }
    ~File() {
        if (f) std::fclose(f);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
};

// libogg keeps a page's header and body in separate buffers; the body must follow its header
// directly in the file.
void write_page(const ogg_page& page, std::FILE* out) {
    std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), out);
    std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), out);
}

}  // namespace

// Encodes mono samples into a ".part" file and renames it into place at the end, so an exception
// while encoding leaves whatever stood at the path before.
void write_ogg(const std::string& path, const std::vector<float>& samples, bool loop) {
    std::string temporary = path + ".part";
    {
        // The enclosing block closes the file before the rename, which flushes what stdio still
        // buffers.
        File file(temporary, "wb");
        vorbis_info info;
        vorbis_info_init(&info);
        if (vorbis_encode_init_vbr(&info, 1, sample_rate, 0.4f) != 0)
            throw std::runtime_error("the encoder refused its settings");
        vorbis_comment comment;
        vorbis_comment_init(&comment);
        vorbis_comment_add_tag(&comment, "ENCODER", "Harrowkeep chip synthesiser");
        // Tells the measuring pass that the file's end runs straight into its start.
        if (loop) vorbis_comment_add_tag(&comment, "LOOP", "1");
        vorbis_dsp_state dsp;
        vorbis_block block;
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_stream_state stream;
        ogg_stream_init(&stream, 0x484b32);  // a fixed serial keeps rebuilt files identical
        ogg_packet header, header_comment, header_code;
        // A Vorbis stream must open with these three packets in this order: identification,
        // comments, codebooks.
        vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
        ogg_stream_packetin(&stream, &header);
        ogg_stream_packetin(&stream, &header_comment);
        ogg_stream_packetin(&stream, &header_code);
        // Flushing, unlike pageout, forces out part-filled pages, so the first audio packet begins
        // on a fresh page as Vorbis requires.
        ogg_page page;
        while (ogg_stream_flush(&stream, &page)) write_page(page, file.f);

        // Set only once the page marked as end of stream is written, not when the samples run out.
        bool done = false;
        size_t at = 0;
        while (!done) {
            // 10000 samples go in as 4096, 4096 and 1808; the next chunk is 0, which tells the
            // encoder that the input has ended. Empty input gets there on the first pass.
            size_t chunk = std::min<size_t>(4096, samples.size() - at);
            if (chunk == 0) {
                vorbis_analysis_wrote(&dsp, 0);
            } else {
                float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(chunk));
                std::copy(samples.begin() + static_cast<long>(at),
                          samples.begin() + static_cast<long>(at + chunk), buffer[0]);
                vorbis_analysis_wrote(&dsp, static_cast<int>(chunk));
                at += chunk;
            }
            // Blocks overlap, so the encoder holds samples back: one chunk may yield no block or
            // several.
            while (vorbis_analysis_blockout(&dsp, &block) == 1) {
                vorbis_analysis(&block, nullptr);
                // Packets come out through the bitrate manager, which is why the analysis above is
                // given no packet of its own.
                vorbis_bitrate_addblock(&block);
                ogg_packet packet;
                while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                    ogg_stream_packetin(&stream, &packet);
                    while (ogg_stream_pageout(&stream, &page)) {
                        write_page(page, file.f);
                        if (ogg_page_eos(&page)) done = true;
                    }
                }
            }
        }
        // Cleared in reverse order of setup: the block and the encoder state refer to info, so it
        // goes last.
        ogg_stream_clear(&stream);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) throw std::runtime_error("cannot write " + path);
}

Decoded read_ogg(const std::string& path) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) throw std::runtime_error("not an Ogg Vorbis file: " + path);
    // Made only after a successful open, this also releases the decoder when a damaged stream
    // throws below.
    std::unique_ptr<OggVorbis_File, decltype(&ov_clear)> guard(&vf, &ov_clear);
    Decoded out;
    vorbis_info* info = ov_info(&vf, -1);
    out.rate = static_cast<int>(info->rate);
    vorbis_comment* comment = ov_comment(&vf, -1);
    // The comparison is exact and matches the tag that write_ogg adds, stored as name=value.
    for (int i = 0; i < comment->comments; ++i)
        if (std::string(comment->user_comments[i]) == "LOOP=1") out.loop = true;
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        // 4096 is an upper limit, and a call may return fewer. Zero means the end; negative
        // values, gaps in the data among them, are treated as fatal.
        long got = ov_read_float(&vf, &pcm, 4096, &section);
        if (got < 0) throw std::runtime_error("damaged stream in " + path);
        if (got == 0) break;
        for (long i = 0; i < got; ++i) {
            // Channels are averaged to one: 0.5 and 0.1 give 0.3, while a mono file passes through
            // unchanged.
            float sum = 0;
            for (int c = 0; c < info->channels; ++c) sum += pcm[c][i];
            out.samples.push_back(sum / static_cast<float>(info->channels));
        }
    }
    return out;
}

}  // namespace hk::audio
