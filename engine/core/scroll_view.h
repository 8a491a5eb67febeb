// A scrolling window onto a larger inner content, moved as a phone's list is: the content
// follows the finger (also a drag that starts on a button inside it), glides on after a
// flick and slows down, gives way with growing resistance past either end and springs back
// there, and a thin scroll bar shows while it moves. The mouse wheel moves it by steps.
// All motion runs on the frames' time, never on a clock of its own, so a headless run with
// fixed steps gives the same positions every time.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/node.h"

namespace engine {

class Sprite;

enum class ScrollDirection { vertical, horizontal, both };

class ScrollView : public Node {
  public:
    explicit ScrollView(Engine& engine);
    static std::unique_ptr<ScrollView> create(Engine& engine) {
        return std::make_unique<ScrollView>(engine);
    }
    NodeKind kind() const override { return NodeKind::scroll_view; }

    // The content node: add the scrolled children here.
    Node* inner_container() const { return inner_; }
    void set_inner_size(Size size);
    void set_direction(ScrollDirection d) { direction_ = d; }
    ScrollDirection direction() const { return direction_; }

    // Moves the content so its origin sits at `offset` in window coordinates, kept in range;
    // any glide stops.
    void set_content_offset(Vec2 offset);
    Vec2 content_offset() const;
    Vec2 min_offset() const;
    // Design units per second the content glides at; zero at rest or under the finger.
    Vec2 velocity() const { return velocity_; }
    // True while nothing moves the content: no finger, no glide, no spring.
    bool at_rest() const;

    // The scroll bar's picture, drawn along the right edge (the bottom one when scrolling
    // across only) and stretched to the share of the content that the window shows.
    void set_scroll_bar(std::string_view picture);
    const Sprite* scroll_bar() const { return bar_; }

    // Children that claim touches (buttons) tell the view when a touch begins: it stops a
    // glide there, and the answer says whether it did, so that the touch clicks nothing.
    bool touch_began(int touch_id);

    // Scrolls as little as needed to show all of `area` (world space) with `margin` to
    // spare, as far as the content reaches.
    void reveal(Rect area, float margin = 0);

    // Such a child hands the drag over once the touch has travelled, and says when it ends.
    void drag_from_child(int touch_id, Vec2 start_world, Vec2 now_world);
    void end_drag(int touch_id);

    // Design units the content travels for one notch of the mouse wheel.
    static constexpr float wheel_step = 60.0f;
    // A glide loses this share of its speed every second (0.998 a millisecond, as phones).
    static constexpr float glide_decay_per_second = 0.13506f;
    // How stiff the spring past the ends is: it brings the content back in about half a second.
    static constexpr float spring_rate = 11.0f;

  private:
    struct Sample {
        float time;
        Vec2 offset;
    };
    bool inside(Vec2 world) const;
    Vec2 clamp(Vec2 offset) const;
    bool scrolls_x() const { return direction_ != ScrollDirection::vertical; }
    bool scrolls_y() const { return direction_ != ScrollDirection::horizontal; }
    void drag(int touch_id, Vec2 start_world, Vec2 now_world);
    void note_sample();
    void update(float dt);
    void place_bar(float dt, bool moved);

    Node* inner_ = nullptr;
    ScrollDirection direction_ = ScrollDirection::vertical;
    float clock_ = 0;   // seconds of frames since the view was made
    int held_by_ = -1;  // the touch that holds the content, from its start
    int drag_touch_ = -1;
    Vec2 drag_start_offset_;  // where the content would be without the ends' resistance
    std::vector<Sample> samples_;
    Vec2 velocity_;
    Vec2 last_offset_;
    Sprite* bar_ = nullptr;
    float bar_idle_ = 0;  // seconds since the content last moved
};

}  // namespace engine
