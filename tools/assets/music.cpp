// The game's music: a cheerful 16-bar loop in C major at 120 beats per minute, exactly
// 32 s (1 411 200 frames). Everything is rendered into a wrapping buffer, so tails that
// ring past the end sound at the start and the loop joins without a click or a fade.
#include <cmath>
#include <vector>

#include "audio.h"
#include "kit.h"

namespace assets {

namespace {
constexpr double two_pi = 2 * 3.14159265358979323846;
constexpr double eighth = 0.25;  // seconds
constexpr int bars = 16;
constexpr int eighths_per_bar = 8;

struct Note {
    int start;   // in eighths from the loop start
    int length;  // in eighths
    int midi;
};

// Melody of eight bars; the second half of the loop repeats it with its own ending.
const std::vector<Note>& melody() {
    static const std::vector<Note> notes = {
        {0, 2, 76},  {2, 1, 79},  {3, 1, 81},  {4, 2, 79},  {6, 2, 76},                // C
        {8, 2, 72},  {10, 1, 76}, {11, 1, 81}, {12, 3, 79}, {15, 1, 76},               // Am
        {16, 2, 77}, {18, 1, 81}, {19, 1, 84}, {20, 2, 81}, {22, 1, 77}, {23, 1, 79},  // F
        {24, 3, 79}, {27, 1, 83}, {28, 2, 86}, {30, 1, 83}, {31, 1, 79},               // G
        {32, 1, 76}, {33, 1, 79}, {34, 2, 84}, {36, 1, 83}, {37, 1, 81}, {38, 2, 79},  // C
        {40, 1, 81}, {41, 1, 84}, {42, 2, 88}, {44, 1, 86}, {45, 1, 84}, {46, 2, 81},  // Am
        {48, 1, 77}, {49, 1, 81}, {50, 2, 84}, {52, 1, 83}, {53, 1, 86}, {54, 2, 79},  // F G
    };
    return notes;
}

// Bar 8 closes the first half; bar 16 climbs back to the first note of bar 1.
const std::vector<Note> first_ending = {{56, 3, 84}, {59, 1, 79}, {60, 2, 76}};
const std::vector<Note> second_ending = {{56, 2, 84}, {58, 2, 79}, {60, 1, 76},
                                         {61, 1, 74}, {62, 1, 72}, {63, 1, 74}};

struct Chord {
    int root;  // bass note
    std::vector<int> tones;
};

std::vector<Chord> chords_by_half_bar() {
    const Chord c{36, {60, 64, 67}};
    const Chord am{45, {57, 60, 64}};
    const Chord f{41, {53, 57, 60}};
    const Chord g{43, {55, 59, 62}};
    const Chord g7{43, {55, 59, 65}};
    std::vector<Chord> half;
    const std::vector<Chord> eight_bars[2] = {
        {c, c, am, am, f, f, g, g, c, c, am, am, f, g, c, c},
        {c, c, am, am, f, f, g, g, c, c, am, am, f, g, c, g7}};
    for (const auto& part : eight_bars) {
        half.insert(half.end(), part.begin(), part.end());
    }
    return half;
}

double lead_voice(double t, double hz, double length) {
    const double vibrato = 1 + 0.004 * std::sin(two_pi * 5 * t) * std::min(1.0, t / 0.2);
    const double p = two_pi * hz * vibrato * t;
    const double v = std::sin(p) + 0.3 * std::sin(2 * p) + 0.12 * std::sin(3 * p);
    return v * envelope(t, length + 0.15, 0.006, 0.35, 0.12);
}

double bass_voice(double t, double hz, double length) {
    const double p = two_pi * hz * t;
    const double v = std::sin(p) + std::sin(3 * p) / 9 + std::sin(5 * p) / 25;
    return v * envelope(t, length, 0.005, 0.3, 0.05);
}

double pad_voice(double t, double hz, double length, double detune) {
    const double p = two_pi * hz * detune * t;
    const double v = std::sin(p) + 0.2 * std::sin(2 * p);
    const double attack = std::min(1.0, t / 0.25);
    const double release = std::min(1.0, (length - t) / 0.3);
    return v * attack * std::max(0.0, release);
}

}  // namespace

void make_music(Kit& kit) {
    const double loop = bars * eighths_per_bar * eighth;
    Track track(static_cast<std::size_t>(std::llround(loop * sample_rate)), 2, true);

    // Lead: bright plucked bell, slightly right.
    for (int half = 0; half < 2; ++half) {
        const int offset = half * 64;
        std::vector<Note> notes = melody();
        const auto& ending = half == 0 ? first_ending : second_ending;
        notes.insert(notes.end(), ending.begin(), ending.end());
        for (const Note& n : notes) {
            const double hz = midi_hz(n.midi);
            const double len = n.length * eighth;
            track.add((offset + n.start) * eighth, len + 0.15, 0.25,
                      [=](double t) { return 0.32 * lead_voice(t, hz, len); });
            // An echo a dotted eighth later, softer and to the left.
            track.add((offset + n.start) * eighth + 0.375, len + 0.15, -0.4,
                      [=](double t) { return 0.09 * lead_voice(t, hz, len); });
        }
    }

    const auto chords = chords_by_half_bar();
    for (std::size_t h = 0; h < chords.size(); ++h) {
        const Chord& chord = chords[h];
        const double at = h * 4 * eighth;
        // Bass: root, octave, root, fifth on the eighths of each half bar.
        const int steps[4] = {0, 12, 0, 7};
        for (int k = 0; k < 4; ++k) {
            const double hz = midi_hz(chord.root + steps[k]);
            track.add(at + k * eighth, eighth * 0.95, 0,
                      [=](double t) { return 0.3 * bass_voice(t, hz, eighth * 0.95); });
        }
        // Pad: two detuned voices spread left and right.
        for (int tone : chord.tones) {
            const double hz = midi_hz(tone);
            const double len = 4 * eighth + 0.25;
            track.add(at, len, -0.6, [=](double t) { return 0.05 * pad_voice(t, hz, len, 0.997); });
            track.add(at, len, 0.6, [=](double t) { return 0.05 * pad_voice(t, hz, len, 1.003); });
        }
    }

    // Soft percussion: kick on 1 and 3, a brushed snare on 2 and 4, light hats between.
    Noise noise(2024);
    for (int e = 0; e < bars * eighths_per_bar; ++e) {
        const double at = e * eighth;
        const int in_bar = e % eighths_per_bar;
        if (in_bar == 0 || in_bar == 4) {
            track.add(at, 0.3, 0, [](double t) {
                const double hz = 45 + 90 * std::exp(-t / 0.03);
                return 0.45 * std::sin(two_pi * hz * t) * envelope(t, 0.3, 0.002, 0.09, 0.05);
            });
        }
        if (in_bar == 2 || in_bar == 6) {
            std::vector<double> burst(static_cast<std::size_t>(0.2 * sample_rate));
            double lp = 0;
            for (double& s : burst) {
                lp += 0.5 * (noise.next() - lp);
                s = lp;
            }
            track.add(at, 0.2, 0.1, [burst](double t) {
                const auto i = static_cast<std::size_t>(t * sample_rate);
                return 0.14 * burst[std::min(i, burst.size() - 1)] *
                       envelope(t, 0.2, 0.002, 0.05, 0.05);
            });
        }
        if (in_bar % 2 == 1) {
            std::vector<double> hiss(static_cast<std::size_t>(0.06 * sample_rate));
            double prev = 0;
            for (double& s : hiss) {
                const double x = noise.next();
                s = x - prev;  // high-passed
                prev = x;
            }
            track.add(at, 0.06, -0.2, [hiss](double t) {
                const auto i = static_cast<std::size_t>(t * sample_rate);
                return 0.035 * hiss[std::min(i, hiss.size() - 1)] *
                       envelope(t, 0.06, 0.001, 0.015, 0.01);
            });
        }
    }

    track.normalise(0.7);
    kit.out.bytes("gamemusic.ogg", encode_ogg(track, 0.2f, 201));
}

}  // namespace assets
