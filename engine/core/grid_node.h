// A node whose children ripple together as one picture: the waves effect. The renderer draws
// the children into a texture of their own and shows it as a mesh of columns x rows cells
// whose corners the waves move. Headless nothing is drawn, but the node keeps its children and
// the effect's state, so tests read what the effect is doing. The effect is an action
// (`waves`): stopping the node's actions freezes the ripple where it stands.
#pragma once

#include <memory>

#include "engine/core/action.h"
#include "engine/core/node.h"

namespace engine {

struct GridSize {
    int columns = 1;
    int rows = 1;
    friend bool operator==(GridSize, GridSize) = default;
};

// One run of the waves effect.
struct Waves {
    float duration = 1;      // seconds
    GridSize grid;           // cells of the mesh over the node's content
    int waves = 1;           // whole waves in one run, so a repeated run joins up seamlessly
    float amplitude = 0;     // how far a corner swings, in the node's units
    bool horizontal = true;  // corners swing across
    bool vertical = true;    // corners swing up and down
};

class GridNode : public Node {
  public:
    // The mesh covers the node's content rectangle, at first the design area.
    explicit GridNode(Engine& engine);
    static std::unique_ptr<GridNode> create(Engine& engine) {
        return std::make_unique<GridNode>(engine);
    }
    NodeKind kind() const override { return NodeKind::grid; }

    // True while an effect runs: the children are drawn rippling, else as any node's.
    bool running() const { return running_; }
    // The effect last run (also after it ended) and how far through its run it stands, 0..1.
    const Waves& waves() const { return waves_; }
    float progress() const { return progress_; }

    // The corner of the mesh in column i (0..columns) and row j (0..rows, from the bottom) in
    // the node's coordinates: where it rests, and where the waves have moved it now.
    Vec2 rest_vertex(int i, int j) const;
    Vec2 vertex(int i, int j) const;
    // The displacement of a point resting at `p`, the same rule as the corners'.
    Vec2 offset_at(Vec2 p) const;

    // Called by the waves action as it advances.
    void show_waves(const Waves& waves, float progress);
    void end_effect() { running_ = false; }

  private:
    Waves waves_;
    float progress_ = 0;
    bool running_ = false;
};

// The waves effect as an action on a grid node: one run lasts `w.duration`; repeat it for ever
// to keep the children rippling. On any other node it does nothing.
ActionPtr waves(const Waves& w);

}  // namespace engine
