// A scrolling window onto a larger inner content. Dragging (also a drag that starts on a
// button inside it) and the mouse wheel move the content; it stops at its ends. There is
// no fling: the content rests where the finger leaves it.
#pragma once

#include <memory>

#include "engine/core/node.h"

namespace engine {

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

    // Moves the content so its origin sits at `offset` in window coordinates, kept in range.
    void set_content_offset(Vec2 offset);
    Vec2 content_offset() const;
    Vec2 min_offset() const;

    // A child that claimed a touch hands the drag over once it has travelled (buttons do),
    // and says when that touch ends, so that the next drag starts from where this one left.
    void drag_from_child(int touch_id, Vec2 start_world, Vec2 now_world);
    void end_drag(int touch_id);

    // Design units the content travels for one notch of the mouse wheel.
    static constexpr float wheel_step = 60.0f;

  private:
    bool inside(Vec2 world) const;
    Vec2 clamp(Vec2 offset) const;
    void drag(int touch_id, Vec2 start_world, Vec2 now_world);

    Node* inner_ = nullptr;
    ScrollDirection direction_ = ScrollDirection::vertical;
    int drag_touch_ = -1;
    Vec2 drag_start_offset_;
};

}  // namespace engine
