// Particle system definitions, read from XML property lists with our own keys.
// Only the data: emitting and drawing particles is the particle node's work.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {

struct ParticleColor {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(ParticleColor, ParticleColor) = default;
};

struct ParticleDefinition {
    // Asset name of the particle picture, like every picture name in a layout file.
    std::string texture;
    int max_particles = 100;
    float emission_rate = 100;  // per second; max_particles / life when not given
    float duration = -1;        // seconds of emission, -1 = for ever
    float life = 1, life_variance = 0;
    float angle = 90, angle_variance = 180;  // degrees counter-clockwise from +x
    float speed = 100, speed_variance = 0;
    Vec2 gravity;
    Vec2 position_variance;
    float start_size = 32, start_size_variance = 0;
    float end_size = -1;  // -1 = same as the start size
    float start_spin = 0, end_spin = 0;
    ParticleColor start_color;
    ParticleColor end_color{1, 1, 1, 0};
    bool additive = false;
    // More emitters, drawn over this one in order (a blast's sparks and smoke over its
    // core), each with its own texture, blend and motion. They take the system's emission
    // duration as it is, and its life in proportion to their own life against this one's.
    std::vector<ParticleDefinition> layers;
};

inline constexpr std::size_t max_particle_layers = 8;

// Parses a property list. Unknown keys are ignored; a missing texture, a value of the
// wrong kind or out of range, layers inside a layer or more than max_particle_layers, or
// malformed XML give nothing with the reason in `error`.
std::optional<ParticleDefinition> parse_particle_definition(std::string_view xml,
                                                            std::string* error);

}  // namespace engine
