/*
 * Implements the timed actions that move, scale and turn a node, and the containers that combine
 * them. A caller starts an action on a node and then steps it with the frame time; interval
 * actions turn that time into a progress for update(), and containers pass it on to their
 * children. Time left over flows back through the return value of step(), which lets a sequence or
 * a loop go on within the same frame. Containers compare the node's action epoch around child
 * calls, because a call-back may stop the actions or remove the node.
 */
#include "engine/core/action.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/node.h"

namespace engine {

void Action::start(Node* target) {
    target_ = target;
}

void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
    done_ = false;
    // The start state is applied at once, so a subclass must record its starting values before it
    // calls this.
    update(0);
}

// With a duration of 0.5 and two steps of 0.3, the first calls update(0.6) and returns 0; the
// second calls update(1) and returns the spare 0.1. A duration of zero finishes on the first step
// and hands back all of its time.
double IntervalAction::step(double dt) {
    if (done_)
        return dt;
    elapsed_ += dt;
    if (duration_ <= 0 || elapsed_ >= double(duration_)) {
        // The last update gets exactly 1, whatever the frame times were, and the paths below test
        // for that value to land on their end point.
        update(1);
        done_ = true;
        return duration_ <= 0 ? elapsed_ : elapsed_ - double(duration_);
    }
    update(float(elapsed_ / double(duration_)));
    return 0;
}

// Starts at 0, shoots past 1 and swings around it with a shrinking amplitude. With a period of
// 0.3, t = 0.15 gives about 1.35. The two ends are pinned, as the decaying wave has not quite died
// out at t = 1.
float elastic_out(float t, float period) {
    if (t <= 0 || t >= 1)
        return t <= 0 ? 0.0f : 1.0f;
    const float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * std::numbers::pi_v<float> / period) + 1;
}

namespace {

// A path of positions from the node's start point. Whatever else moved the node since the
// last update (other moves running beside this one) is carried along, so moves add up; and
// the path itself is never summed step by step, so a move alone ends exactly on its point.
class PathAction : public IntervalAction {
  public:
    using IntervalAction::IntervalAction;
    void start(Node* target) override {
        // These three must be set before the base start, whose update(0) already reads them.
        origin_ = target->position();
        placed_ = origin_;
        outside_ = {};
        IntervalAction::start(target);
    }
    void update(float t) override {
        // Any gap between where the node is and where this action last put it came from elsewhere.
        // If a move by 10 placed the node at 0 and something else pushed it to 3, then at t = 0.5
        // the path gives 5 and the node goes to 8. With no further push, the next gap is 0 and the
        // 3 is kept.
        outside_ = outside_ + (target_->position() - placed_);
        placed_ = path(t) + outside_;
        target_->set_position(placed_);
    }

  protected:
    // The position at progress t, for a node that nothing else moves.
    virtual Vec2 path(float t) const = 0;
    Vec2 origin_;

  private:
    Vec2 placed_;
    Vec2 outside_;
};

class MoveBy : public PathAction {
  public:
    MoveBy(float d, Vec2 by) : PathAction(d), by_(by) {}
    // A clone carries the settings only, not the progress, and has to be started itself.
    ActionPtr clone() const override { return std::make_unique<MoveBy>(duration_, by_); }
    ActionPtr reverse() const override {
        return std::make_unique<MoveBy>(duration_, Vec2{-by_.x, -by_.y});
    }

  private:
    Vec2 path(float t) const override { return t == 1 ? origin_ + by_ : origin_ + by_ * t; }
    Vec2 by_;
};

// A move to a point goes the distance measured when it starts; alone it ends exactly on the
// point, and it still adds up with moves running beside it.
class MoveTo : public PathAction {
  public:
    MoveTo(float d, Vec2 to) : PathAction(d), to_(to) {}
    ActionPtr clone() const override { return std::make_unique<MoveTo>(duration_, to_); }

  private:
    // Returning the target itself at the end avoids the rounding of origin plus difference.
    Vec2 path(float t) const override { return t == 1 ? to_ : origin_ + (to_ - origin_) * t; }
    Vec2 to_;
};

class BezierTo : public PathAction {
  public:
    BezierTo(float d, Vec2 c1, Vec2 c2, Vec2 end) : PathAction(d), c1_(c1), c2_(c2), end_(end) {}
    ActionPtr clone() const override {
        return std::make_unique<BezierTo>(duration_, c1_, c2_, end_);
    }

  private:
    // The four weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
    Vec2 path(float t) const override {
        if (t == 1)
            return end_;
        const float u = 1 - t;
        return origin_ * (u * u * u) + c1_ * (3 * u * u * t) + c2_ * (3 * u * t * t) +
               end_ * (t * t * t);
    }
    Vec2 c1_, c2_, end_;
};

// Writes absolute values worked out from the scale found at the start, so a scale change made by
// something else meanwhile is overwritten at the next update.
class ScaleTo : public IntervalAction {
  public:
    ScaleTo(float d, float sx, float sy) : IntervalAction(d), to_x_(sx), to_y_(sy) {}
    void start(Node* target) override {
        from_x_ = target->scale_x();
        from_y_ = target->scale_y();
        IntervalAction::start(target);
    }
    void update(float t) override {
        target_->set_scale(from_x_ + (to_x_ - from_x_) * t, from_y_ + (to_y_ - from_y_) * t);
    }
    ActionPtr clone() const override { return std::make_unique<ScaleTo>(duration_, to_x_, to_y_); }

  private:
    float to_x_, to_y_, from_x_ = 1, from_y_ = 1;
};

// Scale-by multiplies by the growth since the last update, so several compose.
class ScaleBy : public IntervalAction {
  public:
    ScaleBy(float d, float sx, float sy) : IntervalAction(d), by_x_(sx), by_y_(sy) {}
    void start(Node* target) override {
        last_x_ = last_y_ = 1;
        IntervalAction::start(target);
    }
    void update(float t) override {
        // For a factor of 3, t = 0.5 gives 2 and the scale doubles; t = 1 gives 3 and the scale
        // grows by 3/2, which makes 3 times in all.
        const float fx = 1 + (by_x_ - 1) * t, fy = 1 + (by_y_ - 1) * t;
        float sx = target_->scale_x(), sy = target_->scale_y();
        // A factor that passed through zero cannot be divided back; fall back to absolute.
        sx = last_x_ != 0 ? sx * fx / last_x_ : fx;
        sy = last_y_ != 0 ? sy * fy / last_y_ : fy;
        target_->set_scale(sx, sy);
        last_x_ = fx;
        last_y_ = fy;
    }
    ActionPtr clone() const override { return std::make_unique<ScaleBy>(duration_, by_x_, by_y_); }
    ActionPtr reverse() const override {
        // The reciprocal undoes the growth, so 2 becomes 0.5. Zero has no reciprocal and stays 0,
        // which avoids the division.
        return std::make_unique<ScaleBy>(duration_, by_x_ != 0 ? 1 / by_x_ : 0,
                                         by_y_ != 0 ? 1 / by_y_ : 0);
    }

  private:
    float by_x_, by_y_, last_x_ = 1, last_y_ = 1;
};

// Blends the plain numbers and does not look for the shorter way round: from 350 to 10 it turns
// back through 340 degrees.
class RotateTo : public IntervalAction {
  public:
    RotateTo(float d, float to) : IntervalAction(d), to_(to) {}
    void start(Node* target) override {
        from_ = target->rotation();
        IntervalAction::start(target);
    }
    void update(float t) override { target_->set_rotation(from_ + (to_ - from_) * t); }
    ActionPtr clone() const override { return std::make_unique<RotateTo>(duration_, to_); }

  private:
    float to_, from_ = 0;
};

class RotateBy : public IntervalAction {
  public:
    RotateBy(float d, float by) : IntervalAction(d), by_(by) {}
    void start(Node* target) override {
        last_ = 0;
        IntervalAction::start(target);
    }
    void update(float t) override {
        // Adds only the share gained since the last update, so other turns are kept. A turn by 90
        // going from t = 0.25 to 0.75 adds 45.
        target_->set_rotation(target_->rotation() + by_ * (t - last_));
        last_ = t;
    }
    ActionPtr clone() const override { return std::make_unique<RotateBy>(duration_, by_); }
    ActionPtr reverse() const override { return std::make_unique<RotateBy>(duration_, -by_); }

  private:
    float by_, last_ = 0;
};

class Delay : public IntervalAction {
  public:
    using IntervalAction::IntervalAction;
    // Nothing to change on the node; the clock of the base class does the waiting.
    void update(float) override {}
    ActionPtr clone() const override { return std::make_unique<Delay>(duration_); }
};

// Runs its call-back exactly once, in the frame its sequence reaches it.
class CallFunc : public Action {
  public:
    explicit CallFunc(std::function<void()> f) : Action(0), callback_(std::move(f)) {}
    void start(Node* target) override {
        Action::start(target);
        // Clearing the flag lets the call-back fire again on each round of a repeat.
        done_ = false;
    }
    double step(double dt) override {
        if (!done_) {
            // Marked before the call, so a step made from within the call-back cannot run it a
            // second time.
            done_ = true;
            if (callback_)
                callback_();
        }
        // Takes no time itself, so the whole of dt goes on to the next action.
        return dt;
    }
    bool done() const override { return done_; }
    ActionPtr clone() const override { return std::make_unique<CallFunc>(callback_); }

  private:
    std::function<void()> callback_;
    bool done_ = false;
};

// True when a call-back stopped the node's actions or removed it: the rest must not run.
bool interrupted(Node* target, uint32_t epoch) {
    return target->is_removed() || target->action_epoch() != epoch;
}

class Sequence : public Action {
  public:
    // The base is initialised before the member, so the durations are summed while the list still
    // holds its actions.
    explicit Sequence(std::vector<ActionPtr> list) : Action(total(list)), list_(std::move(list)) {}
    void start(Node* target) override {
        Action::start(target);
        index_ = 0;
        started_ = false;
    }
    double step(double dt) override {
        const uint32_t epoch = target_->action_epoch();
        while (index_ < list_.size()) {
            Action& current = *list_[index_];
            // Each child starts only when its turn comes, so a move to a point measures its
            // distance from where the earlier children left the node.
            if (!started_) {
                current.start(target_);
                started_ = true;
                if (interrupted(target_, epoch))
                    return 0;
            }
            // With children of 0.2 and 0.5 seconds and a dt of 0.3, the first returns 0.1 and the
            // second starts and advances by that 0.1 in this same call.
            dt = current.step(dt);
            if (interrupted(target_, epoch))
                return 0;
            if (!current.done())
                return 0;
            ++index_;
            started_ = false;
        }
        return dt;
    }
    // An empty sequence counts as done from the start, and its step returns all of dt.
    bool done() const override { return index_ >= list_.size(); }
    ActionPtr clone() const override {
        std::vector<ActionPtr> copy;
        for (const auto& a : list_)
            copy.push_back(a->clone());
        return std::make_unique<Sequence>(std::move(copy));
    }
    // Turns round both the order and each child. A child without a reverse of its own, such as a
    // move to a point, is copied and still heads for the same point.
    ActionPtr reverse() const override {
        std::vector<ActionPtr> backwards;
        for (auto it = list_.rbegin(); it != list_.rend(); ++it)
            backwards.push_back((*it)->reverse());
        return std::make_unique<Sequence>(std::move(backwards));
    }

  private:
    static float total(const std::vector<ActionPtr>& list) {
        float sum = 0;
        for (const auto& a : list)
            sum += a->duration();
        return sum;
    }
    std::vector<ActionPtr> list_;
    size_t index_ = 0;
    bool started_ = false;
};

// Runs its children side by side, each stepped with the same dt, and ends with the last of them.
class Spawn : public Action {
  public:
    explicit Spawn(std::vector<ActionPtr> list) : Action(longest(list)), list_(std::move(list)) {}
    void start(Node* target) override {
        Action::start(target);
        const uint32_t epoch = target->action_epoch();
        for (auto& a : list_) {
            a->start(target);
            if (interrupted(target, epoch))
                return;
        }
        // A negative value marks that no leftover has been worked out yet; real ones are not below
        // zero for a dt of zero or more.
        left_ = -1;
    }
    double step(double dt) override {
        const uint32_t epoch = target_->action_epoch();
        // The child that ends last leaves the least time. With children of 0.2 and 0.5 seconds and
        // a dt of 0.6, the leftovers are 0.4 and 0.1, so 0.1 is passed on. Starting from dt means
        // that an empty spawn uses no time.
        double least_left = dt;
        bool all_done = true;
        for (auto& a : list_) {
            // A finished child would hand back its time again and must not be stepped twice.
            if (a->done())
                continue;
            const double left = a->step(dt);
            if (interrupted(target_, epoch))
                return 0;
            if (a->done())
                least_left = std::min(least_left, left);
            else
                all_done = false;
        }
        if (!all_done)
            return 0;
        if (left_ < 0)
            left_ = least_left;
        return left_;
    }
    bool done() const override {
        return std::all_of(list_.begin(), list_.end(),
                           [](const ActionPtr& a) { return a->done(); });
    }
    ActionPtr clone() const override {
        std::vector<ActionPtr> copy;
        for (const auto& a : list_)
            copy.push_back(a->clone());
        return std::make_unique<Spawn>(std::move(copy));
    }
    ActionPtr reverse() const override {
        std::vector<ActionPtr> backwards;
        for (const auto& a : list_)
            backwards.push_back(a->reverse());
        return std::make_unique<Spawn>(std::move(backwards));
    }

  private:
    static float longest(const std::vector<ActionPtr>& list) {
        float most = 0;
        for (const auto& a : list)
            most = std::max(most, a->duration());
        return most;
    }
    std::vector<ActionPtr> list_;
    double left_ = -1;
};

// Restarts its child whenever that finishes and does not end by itself, so actions placed after it
// in a sequence are not reached.
class RepeatForever : public Action {
  public:
    explicit RepeatForever(ActionPtr inner) : Action(inner->duration()), inner_(std::move(inner)) {}
    void start(Node* target) override {
        Action::start(target);
        inner_->start(target);
    }
    double step(double dt) override {
        const uint32_t epoch = target_->action_epoch();
        // A zero-length body would loop for ever within one frame; run it once a frame.
        for (int guard = 0; guard < 1000; ++guard) {
            // Time left by one round goes into the next, so the loop keeps its rhythm. A body of
            // 0.25 seconds with a dt of 0.6 runs two full rounds and 0.1 into the third. The guard
            // ends the call after 1000 rounds, however large dt is.
            dt = inner_->step(dt);
            if (interrupted(target_, epoch))
                return 0;
            if (!inner_->done())
                return 0;
            // Restarted before the length test, so a body of zero length is ready to run again in
            // the next frame.
            inner_->start(target_);
            if (dt <= 0 || inner_->duration() <= 0)
                return 0;
        }
        return 0;
    }
    bool done() const override { return false; }
    ActionPtr clone() const override { return std::make_unique<RepeatForever>(inner_->clone()); }
    ActionPtr reverse() const override {
        return std::make_unique<RepeatForever>(inner_->reverse());
    }

  private:
    ActionPtr inner_;
};

// Remaps the progress of an interval action; other actions are passed through unchanged.
class EaseElasticOut : public IntervalAction {
  public:
    EaseElasticOut(ActionPtr inner, float period)
        : IntervalAction(inner->duration()), inner_(std::move(inner)), period_(period) {}
    void start(Node* target) override {
        // The child starts first and records where it begins, because the base start sends
        // update(0) through to it. After that this action's own clock drives the child, whose
        // step() is not called.
        inner_->start(target);
        IntervalAction::start(target);
    }
    void update(float t) override {
        if (auto* interval = dynamic_cast<IntervalAction*>(inner_.get()))
            interval->update(elastic_out(t, period_));
    }
    ActionPtr clone() const override {
        return std::make_unique<EaseElasticOut>(inner_->clone(), period_);
    }

  private:
    ActionPtr inner_;
    float period_;
};

}  // namespace

// The classes above are local to this source file, so other code builds them through these
// factories and handles them as plain actions.
ActionPtr move_to(float d, Vec2 to) {
    return std::make_unique<MoveTo>(d, to);
}
ActionPtr move_by(float d, Vec2 by) {
    return std::make_unique<MoveBy>(d, by);
}
ActionPtr scale_to(float d, float s) {
    return std::make_unique<ScaleTo>(d, s, s);
}
ActionPtr scale_to(float d, float sx, float sy) {
    return std::make_unique<ScaleTo>(d, sx, sy);
}
ActionPtr scale_by(float d, float s) {
    return std::make_unique<ScaleBy>(d, s, s);
}
ActionPtr scale_by(float d, float sx, float sy) {
    return std::make_unique<ScaleBy>(d, sx, sy);
}
ActionPtr rotate_to(float d, float degrees) {
    return std::make_unique<RotateTo>(d, degrees);
}
ActionPtr rotate_by(float d, float degrees) {
    return std::make_unique<RotateBy>(d, degrees);
}
ActionPtr bezier_to(float d, Vec2 c1, Vec2 c2, Vec2 end) {
    return std::make_unique<BezierTo>(d, c1, c2, end);
}
ActionPtr delay(float d) {
    return std::make_unique<Delay>(d);
}
ActionPtr call_func(std::function<void()> f) {
    return std::make_unique<CallFunc>(std::move(f));
}
ActionPtr sequence(std::vector<ActionPtr> list) {
    return std::make_unique<Sequence>(std::move(list));
}
ActionPtr spawn(std::vector<ActionPtr> list) {
    return std::make_unique<Spawn>(std::move(list));
}
// Takes over the action, which must not be null since its duration is read at once.
ActionPtr repeat_forever(ActionPtr a) {
    return std::make_unique<RepeatForever>(std::move(a));
}
ActionPtr ease_elastic_out(ActionPtr a, float period) {
    return std::make_unique<EaseElasticOut>(std::move(a), period);
}

}  // namespace engine
