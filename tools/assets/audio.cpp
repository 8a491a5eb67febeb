// Synthesis helpers and the Vorbis encoder loop.
#include "audio.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>

namespace assets {

Track::Track(std::size_t frames, int channels, bool loop)
    : frames_(frames), channels_(channels), loop_(loop), samples_(frames * channels, 0.0f) {}

// Mixes into what is already there, so voices can overlap and sums may pass 1 until normalise is
// called.
void Track::add(double start, double duration, double pan,
                const std::function<double(double)>& voice) {
    const auto first = static_cast<long long>(std::llround(start * sample_rate));
    const auto count = static_cast<long long>(std::llround(duration * sample_rate));
    // Constant-power pan.
    const double angle = (pan + 1) * 0.25 * 3.14159265358979323846;
    // The squares of the two gains add up to 1. With the factor of root two below, pan 0 gives
    // 0.7071 * 1.4142 = 1 on both sides, and pan -1 gives 1.4142 on the left and 0 on the right.
    const double gains[2] = {std::cos(angle), std::sin(angle)};
    for (long long i = 0; i < count; ++i) {
        long long index = first + i;
        if (loop_) {
            // In a loop of 100 frames, index 105 lands on frame 5.
            index %= static_cast<long long>(frames_);
        } else if (index < 0 || index >= static_cast<long long>(frames_)) {
            continue;
        }
        // Time counts from the voice's own start, so frames cut off before the track begins do not
        // shift its phase.
        const double v = voice(static_cast<double>(i) / sample_rate);
        if (channels_ == 1) {
            samples_[static_cast<std::size_t>(index)] += static_cast<float>(v);
        } else {
            for (int c = 0; c < 2; ++c) {
                samples_[static_cast<std::size_t>(index) * 2 + c] +=
                    static_cast<float>(v * gains[c] * 1.41421356);
            }
        }
    }
}

double Track::peak() const {
    double p = 0;
    for (float s : samples_) {
        p = std::max(p, static_cast<double>(std::fabs(s)));
    }
    return p;
}

void Track::normalise(double target) {
    const double p = peak();
    // A silent or empty track has no peak to scale by, and dividing by it would fail.
    if (p <= 0) {
        return;
    }
    const double gain = target / p;
    for (float& s : samples_) {
        s = static_cast<float>(s * gain);
    }
}

double Noise::next() {
    // Unsigned arithmetic wraps at 32 bits, which keeps the sequence the same on every run for one
    // seed.
    state_ = state_ * 1664525u + 1013904223u;
    // Dropping 8 bits leaves 0 to 2^24 - 1; dividing by 2^23 and taking 1 away gives -1 up to just
    // under 1.
    return (state_ >> 8) / static_cast<double>(1u << 23) - 1.0;
}

double midi_hz(double note) {
    // Twelve notes double the frequency: 69 gives 440, 81 gives 880 and 57 gives 220.
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

double envelope(double t, double duration, double attack, double decay, double release) {
    if (t < 0 || t >= duration) {
        return 0;
    }
    // With an attack of 0 the first branch is never taken, so there is no division by zero and the
    // sound starts at 1.
    double e = t < attack ? t / attack : std::exp(-(t - attack) / decay);
    const double left = duration - t;
    if (left < release) {
        // The release scales the decay rather than replacing it: with a duration of 1 and a
        // release of 0.2, t = 0.9 halves the level.
        e *= left / release;
    }
    return e;
}

std::vector<unsigned char> encode_ogg(const Track& track, float quality, int serial) {
    std::vector<unsigned char> out;
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, track.channels(), sample_rate, quality);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    auto append = [&out](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, header_comment, header_code;
    vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &header_comment);
    ogg_stream_packetin(&stream, &header_code);
    ogg_page page;
    // Flushing closes the header pages, since Vorbis audio must begin on a fresh page.
    while (ogg_stream_flush(&stream, &page) != 0) {
        append(page);
    }

    const std::size_t chunk = 4096;
    const auto& samples = track.samples();
    const int channels = track.channels();
    std::size_t done = 0;
    bool end = false;
    while (!end) {
        const std::size_t n = std::min(chunk, track.frames() - done);
        if (n == 0) {
            // Writing zero frames tells the encoder that the input is over, so it can mark the
            // last packet; an empty track comes here at once.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i) {
                for (int c = 0; c < channels; ++c) {
                    buffer[c][i] = samples[(done + i) * channels + c];
                }
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        }
        // A chunk may yield no block or several, so each stage is drained before more samples go
        // in.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    append(page);
                    if (ogg_page_eos(&page) != 0) {
                        end = true;
                    }
                }
            }
        }
        // If the input is over and no end page came out above, the remaining pages are written and
        // the loop is stopped here; otherwise it would go round again with nothing to add.
        if (n == 0 && !end) {
            while (ogg_stream_flush(&stream, &page) != 0) {
                append(page);
            }
            end = true;
        }
    }
    // Cleared in the reverse order of setup, because the block and the encoder state refer to what
    // was set up before them.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace assets
