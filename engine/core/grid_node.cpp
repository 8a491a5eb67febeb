#include "engine/core/grid_node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/engine.h"

namespace engine {

namespace {

// How fast the phase turns across the node: a radian every 100 units, so neighbouring corners
// of a coarse mesh swing out of step and the picture bends instead of sliding.
constexpr float phase_per_unit = 0.01f;

class WavesAction : public IntervalAction {
  public:
    explicit WavesAction(const Waves& w) : IntervalAction(w.duration), waves_(w) {}
    void update(float t) override {
        auto* grid = dynamic_cast<GridNode*>(target_);
        if (!grid)
            return;
        // The end of a run lays the picture flat; a repeat starts its next run in the same step.
        if (t >= 1)
            grid->end_effect();
        else
            grid->show_waves(waves_, std::max(t, 0.0f));
    }
    ActionPtr clone() const override { return std::make_unique<WavesAction>(waves_); }

  private:
    Waves waves_;
};

}  // namespace

GridNode::GridNode(Engine& engine) : Node(engine) {
    set_content_size(engine.design_size());
}

Vec2 GridNode::rest_vertex(int i, int j) const {
    const Size s = content_size();
    const int columns = std::max(waves_.grid.columns, 1);
    const int rows = std::max(waves_.grid.rows, 1);
    return {s.width * float(std::clamp(i, 0, columns)) / float(columns),
            s.height * float(std::clamp(j, 0, rows)) / float(rows)};
}

Vec2 GridNode::offset_at(Vec2 p) const {
    if (!running_)
        return {0, 0};
    const float phase = 2 * std::numbers::pi_v<float> * float(waves_.waves) * progress_;
    const float a = waves_.amplitude;
    return {waves_.horizontal ? a * std::sin(phase + p.y * phase_per_unit) : 0.0f,
            waves_.vertical ? a * std::sin(phase + p.x * phase_per_unit) : 0.0f};
}

Vec2 GridNode::vertex(int i, int j) const {
    const Vec2 rest = rest_vertex(i, j);
    return rest + offset_at(rest);
}

void GridNode::show_waves(const Waves& waves, float progress) {
    waves_ = waves;
    progress_ = progress;
    running_ = true;
}

ActionPtr waves(const Waves& w) {
    return std::make_unique<WavesAction>(w);
}

}  // namespace engine
