// Sound effects: pop, level failed, win, one to three star chimes and the dog's yip.
// Each is synthesised, normalised to -3 dBFS (well under clipping after encoding) and
// faded out to silence.
#include <cmath>
#include <string>

#include "audio.h"
#include "kit.h"

namespace assets {

namespace {
constexpr double pi = 3.14159265358979323846;
constexpr double two_pi = 2 * pi;
constexpr double peak = 0.707;  // -3 dBFS

void save(Kit& kit, const std::string& name, Track& track, int serial) {
    track.normalise(peak);
    kit.out.bytes(name, encode_ogg(track, 0.4f, serial));
}

// A bell-like chime: a few inharmonic partials decaying at different rates.
double chime(double t, double hz) {
    const double partials[4][3] = {
        {1.0, 1.0, 0.55}, {2.0, 0.45, 0.3}, {3.01, 0.2, 0.18}, {4.2, 0.1, 0.1}};
    double v = 0;
    for (const auto& p : partials) {
        v += p[1] * std::sin(two_pi * hz * p[0] * t) * std::exp(-t / p[2]);
    }
    return v * std::min(1.0, t / 0.003);
}

void pop(Kit& kit) {
    const double length = 0.24;
    Track track(static_cast<std::size_t>(length * sample_rate), 1, false);
    double phase = 0;
    track.add(0, length, 0, [&phase](double t) {
        // A bubble: pitch rises fast, then the body rings out.
        const double hz = 320 + 900 * (1 - std::exp(-t / 0.025));
        phase += two_pi * hz / sample_rate;
        const double body = std::sin(phase) + 0.25 * std::sin(2 * phase);
        return body * envelope(t, 0.24, 0.002, 0.045, 0.03);
    });
    Noise noise(17);
    track.add(0, 0.012, 0, [&noise](double t) { return 0.5 * noise.next() * (1 - t / 0.012); });
    save(kit, "ViduvuzErivi.ogg", track, 101);
}

void level_fail(Kit& kit) {
    // Four falling "wah" notes, the last one long with a wobble.
    const double notes[4] = {67, 66, 65, 64};
    const double starts[4] = {0, 0.32, 0.64, 0.96};
    const double lengths[4] = {0.3, 0.3, 0.3, 0.9};
    Track track(static_cast<std::size_t>(1.95 * sample_rate), 1, false);
    for (int i = 0; i < 4; ++i) {
        const double base = midi_hz(notes[i] - 12);
        const double len = lengths[i];
        const bool last = i == 3;
        double phase = 0;
        track.add(starts[i], len, 0, [=](double t) mutable {
            const double wobble = last ? 1 + 0.02 * std::sin(two_pi * 5.5 * t) : 1;
            const double bend = last ? 1 - 0.04 * t : 1;
            phase += two_pi * base * wobble * bend / sample_rate;
            // Soft square: a few odd harmonics, brightness opening then closing ("wah").
            const double open = std::sin(pi * std::min(1.0, t / len));
            double v = 0;
            for (int h = 1; h <= 7; h += 2) {
                v += std::sin(h * phase) / h * (h == 1 ? 1 : open);
            }
            return v * envelope(t, len, 0.02, last ? 0.5 : 0.25, last ? 0.25 : 0.05);
        });
    }
    save(kit, "levelfail.ogg", track, 102);
}

void win(Kit& kit) {
    Track track(static_cast<std::size_t>(2.2 * sample_rate), 1, false);
    const double arpeggio[5] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i) {
        const double hz = midi_hz(arpeggio[i]);
        track.add(i * 0.1, 1.0, 0,
                  [hz](double t) { return 0.6 * chime(t, hz) * envelope(t, 1.0, 0.002, 2, 0.2); });
    }
    const double chord[4] = {72, 76, 79, 84};
    for (double n : chord) {
        const double hz = midi_hz(n);
        track.add(0.55, 1.6, 0, [hz](double t) {
            const double v = std::sin(two_pi * hz * t) + 0.3 * std::sin(two_pi * hz * 2 * t);
            return 0.35 * v * envelope(t, 1.6, 0.03, 0.6, 0.4);
        });
    }
    save(kit, "win.ogg", track, 103);
}

void star(Kit& kit, int count) {
    const double notes[3] = {88, 91, 96};
    Track track(static_cast<std::size_t>((0.9 + 0.16 * count) * sample_rate), 1, false);
    for (int i = 0; i < count; ++i) {
        const double hz = midi_hz(notes[i]);
        track.add(i * 0.16, 0.9, 0,
                  [hz](double t) { return chime(t, hz) * envelope(t, 0.9, 0.002, 3, 0.25); });
    }
    // A short shimmer of high sparkles after the last chime.
    Noise noise(40 + static_cast<std::uint32_t>(count));
    for (int k = 0; k < 4 * count; ++k) {
        const double hz = midi_hz(96 + 12 * (noise.next() * 0.5 + 0.5));
        const double at = 0.05 + (count - 1) * 0.16 + 0.06 * k / count;
        track.add(at, 0.3, 0,
                  [hz](double t) { return 0.15 * chime(t, hz) * envelope(t, 0.3, 0.002, 1, 0.1); });
    }
    save(kit, "star" + std::to_string(count) + ".ogg", track, 103 + count);
}

// A two-pole resonator, used to shape the dog's voice into a vowel.
class Resonator {
  public:
    Resonator(double hz, double q) {
        const double w = two_pi * hz / sample_rate;
        const double alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        b0_ = alpha / a0;
        a1_ = -2 * std::cos(w) / a0;
        a2_ = (1 - alpha) / a0;
    }
    double step(double x) {
        const double y = b0_ * x - b0_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

  private:
    double b0_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

void yip(Kit& kit) {
    // A small dog's bright "arf": a falling buzzy pitch through 'a'-like formants.
    const double length = 0.3;
    Track track(static_cast<std::size_t>(length * sample_rate), 1, false);
    Resonator f1(850, 4);
    Resonator f2(1450, 5);
    Resonator f3(2700, 6);
    Noise noise(9);
    double phase = 0;
    track.add(0, 0.26, 0, [&](double t) {
        const double hz = 720 * std::exp(-t * 3.2) + 330;
        phase += hz / sample_rate;
        phase -= std::floor(phase);
        const double saw = 2 * phase - 1;
        const double breath = 0.25 * noise.next();
        const double source = saw + breath;
        const double v = f1.step(source) * 1.0 + f2.step(source) * 0.7 + f3.step(source) * 0.3;
        return v * envelope(t, 0.26, 0.01, 0.09, 0.06);
    });
    save(kit, "monkey1.ogg", track, 107);
}

}  // namespace

void make_sounds(Kit& kit) {
    pop(kit);
    level_fail(kit);
    win(kit);
    for (int count = 1; count <= 3; ++count) {
        star(kit, count);
    }
    yip(kit);
}

}  // namespace assets
