/*
 * Turns touches into clicks, and hands them over to an enclosing scroll view once they become
 * drags. The listener built in the constructor claims a touch that lands on the enabled, visible
 * button; later moves decide between held and dragged, and the release clicks only if no drag took
 * place. One flag carries the drag decision from the first contact to the release. The title is
 * laid out again whenever the pictures, text or font size change.
 */
#include "engine/core/button.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/label.h"
#include "engine/core/scroll_view.h"
#include "engine/io/bitmap_font.h"
#include "engine/io/resources.h"

namespace engine {

namespace {
// The scrolling window a button sits in, if any: drags that start on the button move it.
ScrollView* enclosing_scroll_view(const Node& node) {
    // Walks upwards, so the nearest of several nested scroll views wins.
    for (Node* p = node.parent(); p; p = p->parent())
        if (p->kind() == NodeKind::scroll_view)
            return static_cast<ScrollView*>(p);
    return nullptr;
}
}  // namespace

Button::Button(Engine& engine, std::string_view normal, std::string_view pressed,
               std::string_view disabled)
    : Node(engine) {
    set_anchor({0.5f, 0.5f});
    load_textures(normal, pressed, disabled);
    TouchListener listener;
    listener.swallow = true;
    listener.on_began = [this](const Touch& t) {
        // Returning false leaves the touch unclaimed, so listeners further down are offered it.
        if (!enabled_ || !hit(t.location))
            return false;
        dragged_ = false;
        // A touch that stops a gliding list only stops it: it never clicks.
        if (ScrollView* scroll = enclosing_scroll_view(*this))
            dragged_ = scroll->touch_began(t.id);
        // A touch spent on stopping the list is still claimed, but the button does not look
        // pressed.
        pressed_now_ = !dragged_;
        return true;
    };
    listener.on_moved = [this](const Touch& t) {
        const Vec2 d = t.location - t.start_location;
        // The distance is measured from the start point, not from the last move: (8, 8) is about
        // 11.3 and still a press, (9, 9) about 12.7 and a drag. Once set, the flag stays until the
        // next touch begins, so moving back does not restore the click.
        if (std::hypot(d.x, d.y) > drag_slop)
            dragged_ = true;
        pressed_now_ = !dragged_ && hit(t.location);
        if (!dragged_)
            return;
        if (ScrollView* scroll = enclosing_scroll_view(*this))
            scroll->drag_from_child(t.id, t.start_location, t.location);
    };
    // A touch that became a drag never clicks, wherever it ends.
    listener.on_ended = [this](const Touch& t) {
        const bool inside = hit(t.location);
        pressed_now_ = false;
        // The list lets go first: the click may replace the scene.
        if (ScrollView* scroll = enclosing_scroll_view(*this))
            scroll->end_drag(t.id);
        // Enabled is tested again because the button may have been disabled while held. The click
        // comes last, so nothing here reads the button after its handler has run.
        if (!dragged_ && inside && enabled_)
            click();
    };
    listener.on_cancelled = [this](const Touch& t) {
        pressed_now_ = false;
        if (ScrollView* scroll = enclosing_scroll_view(*this))
            scroll->end_drag(t.id);
    };
    // The dispatcher owns the listener; this pointer is only borrowed to change its swallow flag.
    listener_ = engine.event_dispatcher().add_touch_listener(this, std::move(listener));
}

Button::~Button() = default;

void Button::load_textures(std::string_view normal, std::string_view pressed,
                           std::string_view disabled) {
    normal_ = std::string(normal);
    pressed_ = std::string(pressed);
    disabled_ = std::string(disabled);
    if (!normal_.empty()) {
        const auto size = engine().resources().image_size(normal_);
        // The button takes the size of its normal picture, or zero if that size is unknown. An
        // empty name keeps the previous size.
        set_content_size(size ? *size : Size{});
    }
    layout_title();
}

const std::string& Button::current_texture() const {
    // A state without a picture falls through to the next test and finally to the normal picture.
    if (!enabled_ && !disabled_.empty())
        return disabled_;
    if (pressed_now_ && !pressed_.empty())
        return pressed_;
    return normal_;
}

void Button::click() {
    if (!on_click_)
        return;
    auto handler = on_click_;  // the handler may replace the scene or this button
    handler();
}

void Button::set_swallow_touches(bool on) {
    // A touch already claimed is not affected: the dispatcher reads the flag when a touch begins.
    if (listener_)
        listener_->swallow = on;
}

bool Button::hit(Vec2 world) const {
    if (!visible_in_tree())
        return false;
    const Vec2 local = convert_to_node_space(world);
    const Size s = content_size();
    // The edges count as inside.
    if (local.x < 0 || local.y < 0 || local.x > s.width || local.y > s.height)
        return false;
    // Inside a scrolling window, only the visible part of the content can be touched.
    for (const Node* p = parent(); p; p = p->parent())
        if (p->kind() == NodeKind::scroll_view) {
            // The loop goes on past the first scroll view, so with nested ones the point must lie
            // inside all of them.
            const Vec2 in_view = p->convert_to_node_space(world);
            const Size v = p->content_size();
            if (in_view.x < 0 || in_view.y < 0 || in_view.x > v.width || in_view.y > v.height)
                return false;
        }
    return true;
}

void Button::set_title(std::string_view font, std::string_view text, float font_size,
                       Color3 color) {
    if (!title_)
        title_ = add(Label::create(engine(), font, text), 1);
    title_->set_string(text);
    title_->set_color(color);
    title_size_ = font_size;
    layout_title();
}

void Button::set_title_text(std::string_view text) {
    if (title_)
        title_->set_string(text);
    layout_title();
}

void Button::set_title_font_size(float size) {
    title_size_ = size;
    layout_title();
}

void Button::layout_title() {
    // The constructor gets here through load_textures before any title exists.
    if (!title_)
        return;
    const Size s = content_size();
    title_->set_position(s.width / 2, s.height / 2);
    const BitmapFont* font = title_->font();
    const float line = font && font->line_height > 0 ? float(font->line_height) : 1.0f;
    // The label is scaled so that one line is as tall as the font size: size 24 with a line height
    // of 32 gives 0.75. Without a usable line height the divisor is 1.
    title_->set_scale(title_size_ / line);
    title_->set_visible(title_size_ > 0);
}

}  // namespace engine
