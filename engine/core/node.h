// The node tree: every visible thing is a node owned by its parent; a scene owns its root.
// Removing a node detaches it at once (its actions, updates and listeners stop) and destroys
// it at the end of the frame, so a node may remove itself from inside its own call-back.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {

class Engine;
class Action;

// What the renderer must draw for a node; plain nodes draw nothing themselves.
enum class NodeKind {
    node,
    scene,
    sprite,
    label,
    progress_bar,
    button,
    particles,
    armature,
    scroll_view,
    grid
};

class Node {
  public:
    explicit Node(Engine& engine);
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::unique_ptr<Node> create(Engine& engine) { return std::make_unique<Node>(engine); }

    Engine& engine() const { return *engine_; }
    virtual NodeKind kind() const { return NodeKind::node; }

    // --- tree ---
    // Adds a child and returns it; among equal z-orders later children draw on top.
    Node* add_child(std::unique_ptr<Node> child, int z_order = 0);
    template <class T>
    T* add(std::unique_ptr<T> child, int z_order = 0) {
        T* raw = child.get();
        add_child(std::move(child), z_order);
        return raw;
    }
    // Detaches this node from its parent; it is destroyed at the end of the frame.
    void remove_from_parent();
    void remove_all_children();
    Node* parent() const { return parent_; }
    // Children in drawing order (z-order, then order of addition).
    const std::vector<std::unique_ptr<Node>>& children() const;
    size_t child_count() const { return children_.size(); }
    Node* get_child_by_name(std::string_view name) const;
    // Depth-first search through all descendants (tests and tools).
    Node* find_descendant(std::string_view name) const;

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    int tag() const { return tag_; }
    void set_tag(int tag) { tag_ = tag; }

    // --- transform and look ---
    Vec2 position() const { return position_; }
    void set_position(Vec2 p) { position_ = p; }
    void set_position(float x, float y) { position_ = {x, y}; }
    Vec2 anchor() const { return anchor_; }
    void set_anchor(Vec2 a) { anchor_ = a; }
    float scale_x() const { return scale_x_; }
    float scale_y() const { return scale_y_; }
    // The uniform scale; meaningful when both axes agree.
    float scale() const { return scale_x_; }
    void set_scale(float s) { scale_x_ = scale_y_ = s; }
    void set_scale(float sx, float sy) { scale_x_ = sx, scale_y_ = sy; }
    void set_scale_x(float s) { scale_x_ = s; }
    void set_scale_y(float s) { scale_y_ = s; }
    // Degrees, clockwise positive as seen on the design area.
    float rotation() const { return rotation_; }
    void set_rotation(float degrees) { rotation_ = degrees; }
    Size content_size() const { return content_size_; }
    void set_content_size(Size s) { content_size_ = s; }
    uint8_t opacity() const { return opacity_; }
    void set_opacity(uint8_t o) { opacity_ = o; }
    // Opacity as drawn: the product of this node's and its ancestors' opacities.
    uint8_t displayed_opacity() const;
    Color3 color() const { return color_; }
    void set_color(Color3 c) { color_ = c; }
    bool visible() const { return visible_; }
    void set_visible(bool v) { visible_ = v; }
    // True when this node and all its ancestors are visible.
    bool visible_in_tree() const;
    // A render hint: this node (with its children) and everything drawn before it are the
    // scene's backdrop, which stays still while the rest moves over it; a backend that can
    // keeps the backdrop drawn once. Where it is wrong, only the speed of drawing suffers.
    bool backdrop() const { return backdrop_; }
    void set_backdrop(bool b) { backdrop_ = b; }
    int z_order() const { return z_order_; }
    void set_local_z_order(int z);

    Affine node_to_parent() const;
    Affine node_to_world() const;
    Vec2 convert_to_node_space(Vec2 world) const { return node_to_world().inverse().apply(world); }
    Vec2 convert_to_world_space(Vec2 local) const { return node_to_world().apply(local); }
    // This node's content rectangle in its parent's coordinates (axis-aligned hull).
    Rect bounding_box() const;

    // --- actions and per-frame updates ---
    Action* run_action(std::unique_ptr<Action> action);
    void stop_all_actions();
    size_t running_action_count() const;
    void schedule_update(std::function<void(float dt)> update);
    void unschedule_update();

    // True while the node is part of the running scene (or a scene in transition).
    bool is_running() const { return running_; }
    // True once detached or destroyed; its actions, updates and listeners are dropped.
    bool is_removed() const { return removed_; }
    uint32_t action_epoch() const { return action_epoch_; }

    // Called by the engine when the node joins or leaves the running scene.
    void enter_tree();
    void exit_tree(bool removed);

  protected:
    virtual void on_enter() {}
    virtual void on_exit() {}

  private:
    friend class ActionManager;
    friend class Scheduler;
    friend class EventDispatcher;
    void sort_children() const;

    Engine* engine_;
    Node* parent_ = nullptr;
    mutable std::vector<std::unique_ptr<Node>> children_;
    mutable bool children_dirty_ = false;
    uint64_t arrival_ = 0;
    uint64_t next_arrival_ = 0;

    std::string name_;
    int tag_ = -1;
    Vec2 position_;
    Vec2 anchor_;
    float scale_x_ = 1, scale_y_ = 1;
    float rotation_ = 0;
    Size content_size_;
    uint8_t opacity_ = 255;
    Color3 color_;
    bool visible_ = true;
    bool backdrop_ = false;
    int z_order_ = 0;

    bool running_ = false;
    bool removed_ = false;
    uint32_t action_epoch_ = 0;
    // Entries in the engine's managers that still point here; lets the destructor skip scans.
    int action_entries_ = 0;
    int update_entries_ = 0;
    int listener_entries_ = 0;
};

// A scene: the root of one screen. Its content size is the design area.
class Scene : public Node {
  public:
    explicit Scene(Engine& engine);
    NodeKind kind() const override { return NodeKind::scene; }
    static std::unique_ptr<Scene> create(Engine& engine) { return std::make_unique<Scene>(engine); }
};

}  // namespace engine
