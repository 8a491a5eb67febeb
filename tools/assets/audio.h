// Sound synthesis and OGG Vorbis output. Buffers can wrap: a loop buffer adds every
// sample at its index modulo the length, so notes ringing past the end continue at the
// start and the loop has no seam.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace assets {

inline constexpr int sample_rate = 44100;

class Track {
  public:
    Track(std::size_t frames, int channels, bool loop);

    std::size_t frames() const { return frames_; }
    int channels() const { return channels_; }
    // Adds a voice: `voice(t)` for t in seconds from `start`, for `duration` seconds,
    // panned -1 (left) .. 1 (right).
    void add(double start, double duration, double pan, const std::function<double(double)>& voice);
    // Scales so that the highest peak reaches `peak` (linear, below 1).
    void normalise(double peak);
    double peak() const;
    const std::vector<float>& samples() const { return samples_; }  // interleaved

  private:
    std::size_t frames_;
    int channels_;
    bool loop_;
    std::vector<float> samples_;
};

// Repeatable noise in -1..1.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    double next();

  private:
    std::uint32_t state_;
};

double midi_hz(double note);
// Envelope: linear attack, exponential decay with time constant `decay`, then a linear
// release over the last `release` seconds of `duration`.
double envelope(double t, double duration, double attack, double decay, double release);

// Encodes interleaved float samples to an OGG Vorbis stream with a fixed serial number.
std::vector<unsigned char> encode_ogg(const Track& track, float quality, int serial);

}  // namespace assets
