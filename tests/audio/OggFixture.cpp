/*
 * Turns a signal function into a complete Ogg Vorbis stream held in one byte vector. Samples go in
 * by chunks, come out of the analysis as blocks, then packets, then pages, and each stage is
 * drained before the next chunk goes in. The three header packets have to precede the audio.
 */
#include "OggFixture.h"

#include <vorbis/vorbisenc.h>

#include <cstring>
#include <ctime>

namespace audiotest {

std::vector<unsigned char> encodeOgg(int channels, int rate, long frames,
                                     const std::function<float(long, int)>& signal) {
    std::vector<unsigned char> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    vorbis_encode_init_vbr(&vi, channels, rate, 0.6f);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 12345);

    auto writePage = [&](const ogg_page& og) {
        out.insert(out.end(), og.header, og.header + og.header_len);
        out.insert(out.end(), og.body, og.body + og.body_len);
    };
    ogg_packet header, comments, codes;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codes);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codes);
    // Flushing closes the page even when it is not full, so the first audio packet starts on a
    // fresh page, as Vorbis requires.
    ogg_page og;
    while (ogg_stream_flush(&os, &og)) writePage(og);

    const long chunk = 1024;
    // `<=` gives one more pass after the last sample, and its zero-length write tells the encoder
    // that the input has ended, so it releases its tail and marks the last packet. For 22050
    // frames: 21 chunks of 1024, one of 546, then the empty pass.
    for (long done = 0; done <= frames;) {
        const long n = std::min(chunk, frames - done);
        if (n <= 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (long i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c) buffer[c][i] = signal(done + i, c);
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) writePage(og);
            }
        }
        if (n <= 0) break;
        done += n;
    }
    while (ogg_stream_flush(&os, &og)) writePage(og);

    // Cleared in reverse order of setup, since the block refers to the dsp state and that to `vi`.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

} // namespace audiotest
