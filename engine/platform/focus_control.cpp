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
    // Someone playing with keys sees where they are on every screen, without a key to wake it.
    if (keys_in_use_ && !nav_.shown() && !found_.targets.empty()) {
        nav_.show();
        reveal();
    }
}

void FocusControl::keys_used() {
    keys_in_use_ = true;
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
    const bool was_shown = nav_.shown();
    keys_used();
    refresh();
    if (!was_shown) {
        reveal();  // the first key shows where the focus is, and moves nothing
        return;
    }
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
    const bool was_shown = nav_.shown();
    keys_used();
    refresh();
    if (!was_shown || !nav_.current()) {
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
    keys_in_use_ = false;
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
    // Nothing to follow while hidden by the mouse: the targets are found again on the next key.
    if (nav_.shown() || keys_in_use_ || engine_.running_scene() != scene_)
        refresh();
}

std::optional<FocusControl::Ring> FocusControl::ring(float band) const {
    const FocusTarget* at = nav_.current();
    // Between a pop and its landing the game takes no input: a ring would promise a press.
    if (!at || !engine_.event_dispatcher().enabled())
        return std::nullopt;
    Rect around = at->area;
    float radius = std::min(at->area.size.width, at->area.size.height) * 0.25f;
    if (!found_.grid) {
        // A rounded rectangle a little outside all that is drawn of the button (a level's
        // stars too): it sits well around round, pill-shaped and square pictures alike.
        constexpr float pad = 4;
        const Rect drawn = at->drawn.size.width > 0 ? at->drawn : at->area;
        around = {drawn.origin - Vec2{pad, pad},
                  {drawn.size.width + 2 * pad, drawn.size.height + 2 * pad}};
        radius = std::min(around.size.width, around.size.height) * 0.3f;
    }
    // Inside the screen: a button at its edge gets a ring cut to the screen, not off it.
    const Size screen = engine_.design_size();
    const float left = std::max(around.origin.x, band);
    const float bottom = std::max(around.origin.y, band);
    const float right = std::min(around.origin.x + around.size.width, screen.width - band);
    const float top = std::min(around.origin.y + around.size.height, screen.height - band);
    if (right <= left || top <= bottom)
        return std::nullopt;
    around = {{left, bottom}, {right - left, top - bottom}};
    radius = std::min(radius, std::min(around.size.width, around.size.height) / 2);
    return Ring{around, radius};
}

}  // namespace engine
