#include "engine/core/scroll_view.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

ScrollView::ScrollView(Engine& engine) : Node(engine) {
    inner_ = add(Node::create(engine));
    TouchListener listener;
    listener.on_began = [this](const Touch& t) {
        if (!inside(t.location))
            return false;
        drag_touch_ = -1;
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

Vec2 ScrollView::clamp(Vec2 offset) const {
    const Vec2 low = min_offset();
    Vec2 out{std::clamp(offset.x, low.x, 0.0f), std::clamp(offset.y, low.y, 0.0f)};
    if (direction_ == ScrollDirection::vertical)
        out.x = inner_->position().x;
    if (direction_ == ScrollDirection::horizontal)
        out.y = inner_->position().y;
    return out;
}

void ScrollView::set_content_offset(Vec2 offset) {
    inner_->set_position(clamp(offset));
}

void ScrollView::drag(int touch_id, Vec2 start_world, Vec2 now_world) {
    if (drag_touch_ != touch_id) {
        drag_touch_ = touch_id;
        drag_start_offset_ = content_offset();
    }
    const Vec2 a = convert_to_node_space(start_world), b = convert_to_node_space(now_world);
    set_content_offset(drag_start_offset_ + (b - a));
}

void ScrollView::drag_from_child(int touch_id, Vec2 start_world, Vec2 now_world) {
    drag(touch_id, start_world, now_world);
}

void ScrollView::end_drag(int touch_id) {
    if (drag_touch_ == touch_id)
        drag_touch_ = -1;
}

}  // namespace engine
