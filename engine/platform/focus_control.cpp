#include "engine/platform/focus_control.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/scroll_view.h"

namespace engine {

namespace {

Vec2 centre(const Rect& r) {
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

// Room kept between a revealed target and the edge of its scrolling window.
constexpr float reveal_margin = 24;

}  // namespace

void FocusControl::refresh() {
    if (engine_.running_scene() != scene_) {
        scene_ = engine_.running_scene();
        nav_.forget();
        held_.reset();
    }
    found_ = find_focus_targets(engine_);
    nav_.set_targets(found_.targets, !found_.grid);
}

void FocusControl::reveal() {
    const FocusTarget* at = nav_.current();
    if (!at)
        return;
    for (size_t i = 0; i < found_.targets.size(); ++i)
        if (found_.targets[i].owner == at->owner && found_.targets[i].cell == at->cell &&
            found_.scrolls[i]) {
            found_.scrolls[i]->reveal(at->area, reveal_margin);
            refresh();
            return;
        }
}

void FocusControl::move(FocusMove move) {
    refresh();
    nav_.move(move);
    reveal();
}

void FocusControl::hold(FocusMove move) {
    held_ = move;
    held_for_ = 0;
    next_repeat_ = repeat_delay;
    this->move(move);
}

void FocusControl::release(FocusMove move) {
    if (held_ == move)
        held_.reset();
}

void FocusControl::tick(double seconds) {
    if (!held_)
        return;
    held_for_ += seconds;
    while (held_ && held_for_ >= next_repeat_) {
        next_repeat_ += repeat_interval;
        move(*held_);
    }
}

void FocusControl::press() {
    if (touch_)
        return;
    refresh();
    if (!nav_.current()) {
        nav_.show();
        reveal();
        return;
    }
    touch_ = next_touch_id_--;
    touch_at_ = centre(nav_.current()->area);
    engine_.queue_input(TouchEvent{TouchPhase::began, touch_at_, *touch_});
}

void FocusControl::release_press() {
    if (!touch_)
        return;
    engine_.queue_input(TouchEvent{TouchPhase::ended, touch_at_, *touch_});
    touch_.reset();
}

void FocusControl::pointer_used() {
    nav_.hide();
    let_go();
}

void FocusControl::let_go() {
    held_.reset();
    if (touch_)
        engine_.queue_input(TouchEvent{TouchPhase::cancelled, touch_at_, *touch_});
    touch_.reset();
}

void FocusControl::update() {
    // Nothing to follow while hidden: the targets are found again on the next key.
    if (nav_.shown() || engine_.running_scene() != scene_)
        refresh();
}

std::optional<FocusControl::Ring> FocusControl::ring() const {
    const FocusTarget* at = nav_.current();
    if (!at)
        return std::nullopt;
    const Size s = at->area.size;
    if (found_.grid)  // the cell's own rounded square
        return Ring{at->area, std::min(s.width, s.height) * 0.25f};
    // A rounded rectangle a little outside the button's box: it sits well around round,
    // pill-shaped and square pictures alike without cutting their corners.
    constexpr float pad = 4;
    const Rect around{at->area.origin - Vec2{pad, pad}, {s.width + 2 * pad, s.height + 2 * pad}};
    return Ring{around, std::min(around.size.width, around.size.height) * 0.3f};
}

}  // namespace engine
