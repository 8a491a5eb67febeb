// One dispatcher for the whole app. Touch listeners are asked topmost-first (the node drawn
// on top first); a swallowing listener that claims a touch keeps it from all below. When the
// dispatcher is switched off nothing reaches anyone.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/input.h"

namespace engine {

class Node;

// Equal cells that one listener answers (a board), so that keyboard and gamepad focus can
// step over them: `rows` x `columns` over `area`, in the owner's coordinates, row 0 at the
// bottom. `main_row`, `main_column`: where the focus first shows. `takes_touches` tells
// whether a touch on a cell would do anything now (a board whose level has ended takes none,
// though input is on); empty: always.
struct FocusGrid {
    Rect area;
    int rows = 0, columns = 0;
    int main_row = 0, main_column = 0;
    std::function<bool()> takes_touches;
};

struct TouchListener {
    bool swallow = true;
    // Set by a listener that takes touches on a grid of cells; buttons are found on their own.
    std::optional<FocusGrid> focus_grid;
    std::function<bool(const Touch&)> on_began;
    std::function<void(const Touch&)> on_moved;
    std::function<void(const Touch&)> on_ended;
    std::function<void(const Touch&)> on_cancelled;
};

struct KeyboardListener {
    std::function<void(int code)> on_pressed;
    std::function<void(int code)> on_released;
};

struct ScrollListener {
    std::function<bool(const ScrollEvent&)> on_scroll;  // true: handled
};

class EventDispatcher {
  public:
    // Listeners belong to a node and take its place in the drawing order as their priority.
    TouchListener* add_touch_listener(Node* owner, TouchListener listener);
    KeyboardListener* add_keyboard_listener(Node* owner, KeyboardListener listener);
    ScrollListener* add_scroll_listener(Node* owner, ScrollListener listener);
    void remove_listener(const void* listener);
    void remove_listeners_for(Node* owner);

    void set_enabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }

    void dispatch(const InputEvent& event, Node* scene_root);
    // The live touch listeners of the scene with their owners, topmost first: what a touch
    // would ask, in the order it would ask them.
    std::vector<std::pair<Node*, const TouchListener*>> touch_listeners(Node* scene_root);
    void compact();
    void forget(Node* owner);
    size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        Node* owner;
        std::unique_ptr<TouchListener> touch;
        std::unique_ptr<KeyboardListener> keyboard;
        std::unique_ptr<ScrollListener> scroll;
        bool dead = false;
        int order = 0;  // drawing order, filled in before each dispatch
    };
    struct Claim {
        int touch_id;
        TouchListener* listener;
        Vec2 start;
    };
    void register_entry(Entry entry);
    std::vector<Entry*> by_priority(Node* scene_root);
    bool alive(const TouchListener* listener) const;
    void dispatch_touch(const TouchEvent& touch, Node* scene_root);
    void dispatch_key(const KeyEvent& key, Node* scene_root);
    void dispatch_scroll(const ScrollEvent& scroll, Node* scene_root);

    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<Claim> claims_;
    bool enabled_ = true;
};

}  // namespace engine
