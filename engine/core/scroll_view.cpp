#include "engine/core/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/sprite.h"

namespace engine {

namespace {

// Past an end the content moves less and less with the finger, never a whole window.
constexpr float resistance = 0.55f;
float rubber(float beyond, float extent) {
    return (1 - 1 / (beyond * resistance / extent + 1)) * extent;
}
float unrubber(float shown, float extent) {
    shown = std::min(shown, extent * 0.999f);
    return extent / resistance * (1 / (1 - shown / extent) - 1);
}
// An offset with `map` (rubber or unrubber) applied to how far it lies past either end of
// [lowest, 0]; inside the ends it is left as it is.
float past_ends(float at, float lowest, float extent, float (*map)(float, float)) {
    if (at > 0)
        return map(at, extent);
    if (at < lowest)
        return lowest - map(lowest - at, extent);
    return at;
}

// The finger's speed is taken over the last tenth of a second before it lets go.
constexpr float velocity_window = 0.1f;
constexpr float max_speed = 8000;
constexpr float stop_speed = 5;
// A glide that runs into an end bounces, but only so far.
constexpr float max_bounce_speed = 2500;
// Slower than this, the touch that stops it is a tap like any other.
constexpr float catch_speed = 30;

constexpr float bar_margin = 4;
constexpr float bar_min_length = 24;
constexpr float bar_shown_for = 0.5f;  // seconds after the content stops
constexpr float bar_fade = 0.3f;

}  // namespace

ScrollView::ScrollView(Engine& engine) : Node(engine) {
    inner_ = add(Node::create(engine));
    TouchListener listener;
    listener.on_began = [this](const Touch& t) {
        if (!inside(t.location))
            return false;
        touch_began(t.id);
        return true;
    };
    listener.on_moved = [this](const Touch& t) { drag(t.id, t.start_location, t.location); };
    listener.on_ended = [this](const Touch& t) { end_drag(t.id); };
    listener.on_cancelled = [this](const Touch& t) { end_drag(t.id); };
    engine.event_dispatcher().add_touch_listener(this, std::move(listener));
    ScrollListener wheel;
    // Turning the wheel away from the player shows what lies above (or, across, to the left).
    wheel.on_scroll = [this](const ScrollEvent& e) {
        if (!inside(e.location))
            return false;
        const float step = e.amount * wheel_step;
        const Vec2 by = direction_ == ScrollDirection::horizontal ? Vec2{step, 0} : Vec2{0, -step};
        set_content_offset(content_offset() + by);
        return true;
    };
    engine.event_dispatcher().add_scroll_listener(this, std::move(wheel));
    schedule_update([this](float dt) { update(dt); });
}

bool ScrollView::inside(Vec2 world) const {
    const Vec2 local = convert_to_node_space(world);
    const Size s = content_size();
    return local.x >= 0 && local.y >= 0 && local.x <= s.width && local.y <= s.height;
}

void ScrollView::set_inner_size(Size size) {
    inner_->set_content_size(size);
}

Vec2 ScrollView::content_offset() const {
    return inner_->position();
}

Vec2 ScrollView::min_offset() const {
    const Size view = content_size(), inner = inner_->content_size();
    return {std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height)};
}

bool ScrollView::at_rest() const {
    return held_by_ == -1 && drag_touch_ == -1 && velocity_ == Vec2{} &&
           clamp(content_offset()) == content_offset();
}

Vec2 ScrollView::clamp(Vec2 offset) const {
    const Vec2 low = min_offset();
    Vec2 out{std::clamp(offset.x, low.x, 0.0f), std::clamp(offset.y, low.y, 0.0f)};
    if (!scrolls_x())
        out.x = inner_->position().x;
    if (!scrolls_y())
        out.y = inner_->position().y;
    return out;
}

void ScrollView::set_content_offset(Vec2 offset) {
    velocity_ = {};
    inner_->set_position(clamp(offset));
}

void ScrollView::set_scroll_bar(std::string_view picture) {
    if (bar_)
        bar_->remove_from_parent();
    bar_ = add(Sprite::create(engine(), picture), 1000);
    bar_->set_anchor({1, 0});
    bar_->set_visible(false);
    bar_idle_ = bar_shown_for + bar_fade;
}

void ScrollView::note_sample() {
    while (!samples_.empty() && samples_.front().time < clock_ - 2 * velocity_window)
        samples_.erase(samples_.begin());
    samples_.push_back({clock_, content_offset()});
}

bool ScrollView::touch_began(int touch_id) {
    const bool gliding = std::hypot(velocity_.x, velocity_.y) > catch_speed ||
                         clamp(content_offset()) != content_offset();
    velocity_ = {};
    held_by_ = touch_id;
    drag_touch_ = -1;
    samples_.clear();
    note_sample();
    return gliding;
}

void ScrollView::reveal(Rect area, float margin) {
    // In the view's own coordinates the window is (0, 0) to its content size.
    const Vec2 a = convert_to_node_space(area.origin);
    const Vec2 b = convert_to_node_space(area.origin + Vec2{area.size.width, area.size.height});
    const float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const float bottom = std::min(a.y, b.y), top = std::max(a.y, b.y);
    const Size view = content_size();
    auto shift = [margin](float low, float high, float length) {
        if (high - low + 2 * margin > length)
            return length / 2 - (low + high) / 2;  // too big to show whole: centre it
        if (low < margin)
            return margin - low;
        if (high > length - margin)
            return length - margin - high;
        return 0.0f;
    };
    set_content_offset(content_offset() +
                       Vec2{shift(left, right, view.width), shift(bottom, top, view.height)});
}

void ScrollView::drag(int touch_id, Vec2 start_world, Vec2 now_world) {
    const Size view = content_size();
    const Vec2 low = min_offset();
    if (drag_touch_ != touch_id) {
        if (held_by_ != touch_id)
            touch_began(touch_id);
        drag_touch_ = touch_id;
        // Where the finger would have put the content had the ends not held it back.
        const Vec2 now = content_offset();
        drag_start_offset_ = {past_ends(now.x, low.x, view.width, unrubber),
                              past_ends(now.y, low.y, view.height, unrubber)};
    }
    const Vec2 a = convert_to_node_space(start_world), b = convert_to_node_space(now_world);
    const Vec2 wanted = drag_start_offset_ + (b - a);
    Vec2 out = inner_->position();
    if (scrolls_x())
        out.x = past_ends(wanted.x, low.x, view.width, rubber);
    if (scrolls_y())
        out.y = past_ends(wanted.y, low.y, view.height, rubber);
    inner_->set_position(out);
    note_sample();
}

void ScrollView::drag_from_child(int touch_id, Vec2 start_world, Vec2 now_world) {
    drag(touch_id, start_world, now_world);
}

void ScrollView::end_drag(int touch_id) {
    if (drag_touch_ == touch_id) {
        note_sample();
        // The speed over the last moments of the drag: a finger held still lets go at rest.
        const Sample& last = samples_.back();
        Vec2 v;
        for (const Sample& s : samples_)
            if (s.time >= last.time - velocity_window && s.time < last.time) {
                v = (last.offset - s.offset) * (1 / (last.time - s.time));
                break;
            }
        const float speed = std::hypot(v.x, v.y);
        if (speed > max_speed)
            v = v * (max_speed / speed);
        velocity_ = {scrolls_x() ? v.x : 0, scrolls_y() ? v.y : 0};
        drag_touch_ = -1;
    }
    if (held_by_ == touch_id)
        held_by_ = -1;
}

void ScrollView::update(float dt) {
    clock_ += dt;
    const Vec2 before = content_offset();
    if (held_by_ == -1 && drag_touch_ == -1 && dt > 0) {
        const Vec2 low = min_offset();
        const float keep = std::pow(glide_decay_per_second, dt);
        const float glide_time = -1 / std::log(glide_decay_per_second);
        auto move = [&](float& at, float& v, float lowest) {
            if (at >= lowest && at <= 0) {
                if (v == 0)
                    return;
                // Exact for any frame time: the distance the slowing glide covers in dt.
                at += v * glide_time * (1 - keep);
                v *= keep;
                if (std::abs(v) < stop_speed)
                    v = 0;
                return;
            }
            // Past an end: a critically damped spring pulls the content back to it, solved
            // exactly over dt so that long and short frames land on the same curve.
            const float edge = at > 0 ? 0 : lowest;
            const float d = at - edge;
            if (v * d > 0)
                v = std::clamp(v, -max_bounce_speed, max_bounce_speed);
            const float w = spring_rate, e = std::exp(-w * dt);
            const float nd = (d + (v + w * d) * dt) * e;
            const float nv = (v - w * (v + w * d) * dt) * e;
            if (std::abs(nd) < 0.5f && std::abs(nv) < 20) {
                at = edge, v = 0;
                return;
            }
            at = edge + nd, v = nv;
        };
        Vec2 at = before;
        if (scrolls_x())
            move(at.x, velocity_.x, low.x);
        if (scrolls_y())
            move(at.y, velocity_.y, low.y);
        inner_->set_position(at);
    }
    const bool moved = content_offset() != last_offset_ || drag_touch_ != -1;
    last_offset_ = content_offset();
    place_bar(dt, moved);
}

void ScrollView::place_bar(float dt, bool moved) {
    if (!bar_)
        return;
    const Size view = content_size(), inner = inner_->content_size();
    const Size picture = bar_->content_size();
    if (!scrolls_y() || inner.height <= view.height || picture.height <= 0) {
        bar_->set_visible(false);
        return;
    }
    bar_idle_ = moved ? 0 : bar_idle_ + dt;
    const float fade = std::clamp((bar_idle_ - bar_shown_for) / bar_fade, 0.0f, 1.0f);
    bar_->set_visible(fade < 1);
    bar_->set_opacity(uint8_t(std::lround(255 * (1 - fade))));
    // The bar's share of its track is the window's share of the content; past an end it
    // shortens by as much as the content has gone beyond it.
    const float track = view.height - 2 * bar_margin;
    const float full = std::max(bar_min_length, track * view.height / inner.height);
    const float at = content_offset().y, lowest = min_offset().y;
    const float beyond = at > 0 ? at : at < lowest ? lowest - at : 0;
    const float length = std::max(bar_min_length / 2, full - beyond);
    // The content's bottom is shown at offset 0, its top at the lowest offset.
    const float progress = std::clamp(at / lowest, 0.0f, 1.0f);
    bar_->set_scale_y(length / picture.height);
    bar_->set_position(view.width - bar_margin, bar_margin + progress * (track - length));
}

}  // namespace engine
