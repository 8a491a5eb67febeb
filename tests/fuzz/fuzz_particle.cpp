// Particle definitions on arbitrary bytes: never a crash, and a definition that is accepted
// holds only values the particle node can use as they are.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/io/file_system.h"
#include "engine/io/particle_definition.h"
#include "fuzz_check.h"

namespace {

// Feeds arbitrary bytes to the particle parser and aborts through FUZZ_CHECK when the outcome
// breaks a rule. A refusal has to carry an error text; an accepted definition goes through the
// range checks first itself and then layer by layer. The colour ranges are tested with comparisons
// that are false for NaN, so a NaN channel fails without an isfinite call.
bool in_unit(const engine::ParticleColor& c) {
    return c.r >= 0 && c.r <= 1 && c.g >= 0 && c.g <= 1 && c.b >= 0 && c.b <= 1 && c.a >= 0 &&
           c.a <= 1;
}

void check_emitter(const engine::ParticleDefinition& def) {
    FUZZ_CHECK(engine::is_safe_asset_name(def.texture), "the texture is an asset name");
    FUZZ_CHECK(def.max_particles >= 1 && def.max_particles <= 100000, "particle count");
    // The comparison alone would let infinity through, so isfinite closes the upper end.
    FUZZ_CHECK(def.life > 0 && std::isfinite(def.life), "life is positive");
    FUZZ_CHECK(std::isfinite(def.emission_rate) && def.emission_rate >= 0, "emission rate");
    // Exactly -1 is the one negative value let through; -0.5 fails both halves.
    FUZZ_CHECK(def.duration == -1 || def.duration >= 0, "duration");
    FUZZ_CHECK(def.start_size >= 0 && (def.end_size == -1 || def.end_size >= 0), "sizes");
    FUZZ_CHECK(std::isfinite(def.angle) && std::isfinite(def.speed) &&
                   std::isfinite(def.gravity.x) && std::isfinite(def.gravity.y),
               "finite motion");
    FUZZ_CHECK(in_unit(def.start_color) && in_unit(def.end_color), "colours in 0..1");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto def = engine::parse_particle_definition(xml, &error);
    if (!def) {
        FUZZ_CHECK(!error.empty(), "a refused file gives a reason");
        return 0;
    }
    FUZZ_CHECK(def->layers.size() <= engine::max_particle_layers, "a bounded number of layers");
    check_emitter(*def);
    for (const engine::ParticleDefinition& layer : def->layers) {
        // check_emitter does not descend into layers, so a nested one would go unchecked.
        FUZZ_CHECK(layer.layers.empty(), "no layers inside a layer");
        check_emitter(layer);
    }
    return 0;
}
