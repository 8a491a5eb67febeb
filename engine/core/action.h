// Timed actions. Each step consumes time and hands back what it did not use, so the next
// step of a sequence starts in the same frame with the rest. Moves, Bezier moves, move-by,
// rotate-by and scale-by apply increments, so several of them on one node add up.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {

class Node;

class Action {
  public:
    explicit Action(float duration) : duration_(duration) {}
    virtual ~Action() = default;

    // Binds the action to its node and resets its clock.
    virtual void start(Node* target);
    // Advances by dt seconds; returns the time left over once the action is done (else 0).
    virtual double step(double dt) = 0;
    virtual bool done() const = 0;
    virtual std::unique_ptr<Action> clone() const = 0;
    // The action played backwards; actions without a meaningful reverse give a copy.
    virtual std::unique_ptr<Action> reverse() const { return clone(); }

    float duration() const { return duration_; }
    Node* target() const { return target_; }

  protected:
    float duration_;
    Node* target_ = nullptr;
};

// An action over time: update(t) is called with t rising from 0 to 1.
class IntervalAction : public Action {
  public:
    using Action::Action;
    void start(Node* target) override;
    double step(double dt) override;
    bool done() const override { return done_; }
    // Progress 0..1 as the action sees it; eased actions remap it.
    virtual void update(float t) = 0;

  protected:
    double elapsed_ = 0;
    bool done_ = false;
};

using ActionPtr = std::unique_ptr<Action>;

// --- factories: the whole action set ---
ActionPtr move_to(float duration, Vec2 to);
ActionPtr move_by(float duration, Vec2 by);
ActionPtr scale_to(float duration, float s);
ActionPtr scale_to(float duration, float sx, float sy);
ActionPtr scale_by(float duration, float s);
ActionPtr scale_by(float duration, float sx, float sy);
ActionPtr rotate_to(float duration, float degrees);
ActionPtr rotate_by(float duration, float degrees);
// Cubic Bezier from the node's position through two control points to an end point,
// all in the parent's coordinates.
ActionPtr bezier_to(float duration, Vec2 control1, Vec2 control2, Vec2 end);
ActionPtr delay(float duration);
ActionPtr call_func(std::function<void()> callback);
ActionPtr sequence(std::vector<ActionPtr> actions);
ActionPtr spawn(std::vector<ActionPtr> actions);
ActionPtr repeat_forever(ActionPtr action);
ActionPtr ease_elastic_out(ActionPtr action, float period = 0.3f);

// Variadic helpers so call sites read like the timeline they describe.
template <class... A>
ActionPtr sequence(ActionPtr first, A&&... rest) {
    std::vector<ActionPtr> list;
    list.push_back(std::move(first));
    (list.push_back(std::forward<A>(rest)), ...);
    return sequence(std::move(list));
}
template <class... A>
ActionPtr spawn(ActionPtr first, A&&... rest) {
    std::vector<ActionPtr> list;
    list.push_back(std::move(first));
    (list.push_back(std::forward<A>(rest)), ...);
    return spawn(std::move(list));
}

// The elastic ease-out curve on its own (pure, tested against a table of values).
float elastic_out(float t, float period);

}  // namespace engine
