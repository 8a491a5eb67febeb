// Particle emitters from a definition file: its own and those of its layers. The game may
// override life, emission duration, opacity and scale. It keeps its own random numbers, so
// drawing never changes the game.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/random.h"

namespace engine {

struct ParticleDefinition;

struct Particle {
    Vec2 position;  // in the system's coordinates
    Vec2 velocity;
    float life = 0, age = 0;
    float size = 0, end_size = 0;
    float spin = 0, end_spin = 0;
};

// One emitter of the definition (its own or one of its layers) with its live particles.
struct ParticleLayer {
    const ParticleDefinition* def = nullptr;
    std::vector<Particle> particles;
    float emit_debt = 0;
};

class ParticleSystem : public Node {
  public:
    ParticleSystem(Engine& engine, std::string_view definition);
    static std::unique_ptr<ParticleSystem> create(Engine& engine, std::string_view definition) {
        return std::make_unique<ParticleSystem>(engine, definition);
    }
    NodeKind kind() const override { return NodeKind::particles; }

    // Null when the definition could not be loaded: the system then emits nothing.
    const ParticleDefinition* definition() const { return def_; }
    void set_life(float seconds) { life_ = seconds; }
    float life() const { return life_; }
    void set_duration(float seconds) { duration_ = seconds; }
    float duration() const { return duration_; }
    // Removes itself once it has stopped emitting and its last particle has died.
    void set_auto_remove_on_finish(bool on) { auto_remove_ = on; }
    bool finished() const;
    double elapsed() const { return elapsed_; }
    // The particles of the definition's own emitter.
    const std::vector<Particle>& particles() const;
    // Every emitter, the definition's own first; empty when it could not be loaded.
    const std::vector<ParticleLayer>& layers() const { return layers_; }
    // The life the particles of `layer` are given: the system's, in proportion for a layer.
    float layer_life(const ParticleLayer& layer) const;

  protected:
    void on_enter() override;

  private:
    void update(float dt);
    void simulate(ParticleLayer& layer, float dt);

    const ParticleDefinition* def_ = nullptr;
    float life_ = 1;
    float duration_ = -1;
    bool auto_remove_ = false;
    double elapsed_ = 0;
    bool scheduled_ = false;
    Random random_;
    std::vector<ParticleLayer> layers_;
};

}  // namespace engine
