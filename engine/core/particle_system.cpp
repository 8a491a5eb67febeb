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
    }
}

void ParticleSystem::on_enter() {
    if (scheduled_)
        return;
    scheduled_ = true;
    schedule_update([this](float dt) { update(dt); });
}

bool ParticleSystem::finished() const {
    if (duration_ < 0)
        return false;
    const float longest = life_ + (def_ ? def_->life_variance : 0);
    return elapsed_ >= double(duration_) + double(longest);
}

void ParticleSystem::update(float dt) {
    elapsed_ += dt;
    if (engine().simulate_particles())
        simulate(dt);
    if (auto_remove_ && finished())
        remove_from_parent();
}

void ParticleSystem::simulate(float dt) {
    if (!def_)
        return;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity = p.velocity + def_->gravity * dt;
        p.position = p.position + p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    const bool emitting = duration_ < 0 || elapsed_ <= double(duration_);
    if (!emitting)
        return;
    const float rate = def_->emission_rate > 0
                           ? def_->emission_rate
                           : float(def_->max_particles) / std::max(life_, 0.01f);
    emit_debt_ += rate * dt;
    auto spread = [this](float v) { return v * (random_.uniform01() * 2 - 1); };
    while (emit_debt_ >= 1 && int(particles_.size()) < def_->max_particles) {
        emit_debt_ -= 1;
        Particle p;
        p.position = {spread(def_->position_variance.x), spread(def_->position_variance.y)};
        const float angle =
            (def_->angle + spread(def_->angle_variance)) * std::numbers::pi_v<float> / 180;
        const float speed = def_->speed + spread(def_->speed_variance);
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.life = std::max(0.01f, life_ + spread(def_->life_variance));
        p.size = std::max(0.0f, def_->start_size + spread(def_->start_size_variance));
        p.end_size = def_->end_size < 0 ? p.size : def_->end_size;
        p.spin = def_->start_spin;
        p.end_spin = def_->end_spin;
        particles_.push_back(p);
    }
    if (emit_debt_ > 1)
        emit_debt_ = 1;
}

}  // namespace engine
