/*
 * Emits and moves particles for a definition and its layers, each with its own particle list and
 * emission debt. Entering the tree schedules update, which advances the shared clock, simulates
 * every layer and may finally remove the node. The clock also runs when the engine has simulation
 * switched off, so automatic removal does not depend on it.
 */
#include "engine/core/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/io/particle_definition.h"
#include "engine/io/resources.h"

namespace engine {

ParticleSystem::ParticleSystem(Engine& engine, std::string_view definition)
    : Node(engine), random_(engine.next_particle_seed()) {
    def_ = engine.resources().particles(definition);
    if (def_) {
        life_ = def_->life;
        duration_ = def_->duration;
        layers_.push_back({def_, {}, 0});
        // Points into the definition's own list, so that list must stay in place while this system
        // lives.
        for (const ParticleDefinition& layer : def_->layers)
            layers_.push_back({&layer, {}, 0});
    }
}

const std::vector<Particle>& ParticleSystem::particles() const {
    static const std::vector<Particle> none;
    return layers_.empty() ? none : layers_.front().particles;
}

// If the definition lives 2 s, a layer 1 s and life_ is set to 4, that layer gets 4 * (1 / 2) = 2
// s.
float ParticleSystem::layer_life(const ParticleLayer& layer) const {
    return layer.def == def_ ? life_ : life_ * (layer.def->life / def_->life);
}

void ParticleSystem::on_enter() {
    // Leaving without removal keeps the scheduled update, so entering again needs no second one.
    if (scheduled_)
        return;
    scheduled_ = true;
    schedule_update([this](float dt) { update(dt); });
}

bool ParticleSystem::finished() const {
    if (duration_ < 0)
        return false;
    float longest = life_;
    for (const ParticleLayer& layer : layers_)
        longest = std::max(longest, layer_life(layer) + layer.def->life_variance);
    // Waits for the longest life a last-moment particle can have: duration 1, life 2 and variance
    // 0.5 finish at 3.5 s.
    return elapsed_ >= double(duration_) + double(longest);
}

void ParticleSystem::update(float dt) {
    elapsed_ += dt;
    if (engine().simulate_particles())
        for (ParticleLayer& layer : layers_)
            simulate(layer, dt);
    if (auto_remove_ && finished())
        remove_from_parent();
}

void ParticleSystem::simulate(ParticleLayer& layer, float dt) {
    const ParticleDefinition& def = *layer.def;
    for (auto& p : layer.particles) {
        p.age += dt;
        p.velocity = p.velocity + def.gravity * dt;
        p.position = p.position + p.velocity * dt;
    }
    std::erase_if(layer.particles, [](const Particle& p) { return p.age >= p.life; });
    const bool emitting = duration_ < 0 || elapsed_ <= double(duration_);
    if (!emitting)
        return;
    const float life = layer_life(layer);
    // Without a rate, the limit is spread over one life: 100 particles living 2 s give 50 a
    // second.
    const float rate = def.emission_rate > 0 ? def.emission_rate
                                             : float(def.max_particles) / std::max(life, 0.01f);
    // Fractions carry over: 50 a second at 1/60 s adds about 0.83, so the first frame emits
    // nothing and the second emits one.
    layer.emit_debt += rate * dt;
    auto spread = [this](float v) { return v * (random_.uniform01() * 2 - 1); };
    while (layer.emit_debt >= 1 && int(layer.particles.size()) < def.max_particles) {
        layer.emit_debt -= 1;
        Particle p;
        p.position = {spread(def.position_variance.x), spread(def.position_variance.y)};
        const float angle =
            (def.angle + spread(def.angle_variance)) * std::numbers::pi_v<float> / 180;
        const float speed = def.speed + spread(def.speed_variance);
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.life = std::max(0.01f, life + spread(def.life_variance));
        p.size = std::max(0.0f, def.start_size + spread(def.start_size_variance));
        p.end_size = def.end_size < 0 ? p.size : def.end_size;
        p.spin = def.start_spin;
        p.end_spin = def.end_spin;
        layer.particles.push_back(p);
    }
    // At the particle limit unpaid debt would pile up and burst out once places came free.
    if (layer.emit_debt > 1)
        layer.emit_debt = 1;
}

}  // namespace engine
