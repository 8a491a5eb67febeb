/*
 * Keeps a tree of owned nodes and works out where each one lies, whether it shows and how opaque
 * it is. add_child and remove_from_parent move ownership in and out, while enter_tree and
 * exit_tree carry the running and removed flags down the subtree and call the hooks. Changes of
 * drawing order only set children_dirty_; children() sorts on its next read. World transform,
 * displayed opacity and visibility are computed afresh by walking the parent_ links, so there is
 * no cached value to refresh.
 */
#include "engine/core/node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/engine.h"

namespace engine {

Node::Node(Engine& engine) : engine_(&engine) {
    engine_->node_created();
}

Node::~Node() {
    // Children go first so that every node below is gone before this one.
    children_.clear();
    if (action_entries_ > 0)
        engine_->actions().forget(this);
    // The count includes dead entries until Scheduler::compact drops them, so even an unscheduled
    // node may still be pointed at.
    if (update_entries_ > 0)
        engine_->scheduler().forget(this);
    if (listener_entries_ > 0)
        engine_->event_dispatcher().forget(this);
    engine_->node_destroyed();
}

Node* Node::add_child(std::unique_ptr<Node> child, int z_order) {
    if (!child)
        return nullptr;
    Node* raw = child.get();
    if (raw->parent_)
        return raw;  // already in a tree: ignored rather than stolen
    raw->parent_ = this;
    raw->z_order_ = z_order;
    raw->arrival_ = next_arrival_++;
    raw->removed_ = false;
    children_.push_back(std::move(child));
    children_dirty_ = true;
    // Comes last, so that the child's on_enter already finds its parent and its place among the
    // siblings.
    if (running_)
        raw->enter_tree();
    return raw;
}

void Node::remove_from_parent() {
    if (!parent_)
        return;
    Node* parent = parent_;
    auto& list = parent->children_;
    auto it =
        std::find_if(list.begin(), list.end(), [this](const auto& c) { return c.get() == this; });
    if (it == list.end())
        return;
    // Ownership moves to a local first, because erasing the list's pointer would otherwise destroy
    // this node while its own method runs. exit_tree then sees a null parent_, and bury takes the
    // node over.
    std::unique_ptr<Node> self = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    exit_tree(true);
    engine_->bury(std::move(self));
}

void Node::remove_all_children() {
    while (!children_.empty())
        children_.back()->remove_from_parent();
}

void Node::sort_children() const {
    // Children added with z-orders 0, 0 and -1 come out as third, first, second.
    std::stable_sort(children_.begin(), children_.end(), [](const auto& a, const auto& b) {
        if (a->z_order_ != b->z_order_)
            return a->z_order_ < b->z_order_;
        return a->arrival_ < b->arrival_;
    });
    children_dirty_ = false;
}

const std::vector<std::unique_ptr<Node>>& Node::children() const {
    if (children_dirty_)
        sort_children();
    return children_;
}

void Node::set_local_z_order(int z) {
    z_order_ = z;
    if (parent_)
        parent_->children_dirty_ = true;
}

// Searches direct children in stored order, which may not be sorted yet; among duplicate names the
// first one stored wins.
Node* Node::get_child_by_name(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name)
            return c.get();
    return nullptr;
}

Node* Node::find_descendant(std::string_view name) const {
    for (const auto& c : children()) {
        if (c->name_ == name)
            return c.get();
        if (Node* found = c->find_descendant(name))
            return found;
    }
    return nullptr;
}

uint8_t Node::displayed_opacity() const {
    int value = opacity_;
    // Each step rounds down: 200 under a parent at 128 gives 25600 / 255 = 100.
    for (const Node* p = parent_; p; p = p->parent_)
        value = value * p->opacity_ / 255;
    return uint8_t(value);
}

bool Node::visible_in_tree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_)
            return false;
    return true;
}

Affine Node::node_to_parent() const {
    // Translate by position, rotate (clockwise), scale, then move the anchor to the origin.
    const float radians = -rotation_ * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(radians), sn = std::sin(radians);
    const float ax = anchor_.x * content_size_.width, ay = anchor_.y * content_size_.height;
    Affine t;
    t.a = cs * scale_x_;
    t.b = sn * scale_x_;
    t.c = -sn * scale_y_;
    t.d = cs * scale_y_;
    // Makes the anchor point land on position_. Unrotated, with size 100 x 50, anchor (0.5, 0.5),
    // scale 2 and position (200, 100), the translation is (100, 50).
    t.tx = position_.x - (t.a * ax + t.c * ay);
    t.ty = position_.y - (t.b * ax + t.d * ay);
    return t;
}

Affine Node::node_to_world() const {
    Affine t = node_to_parent();
    for (const Node* p = parent_; p; p = p->parent_)
        t = p->node_to_parent() * t;
    return t;
}

Rect Node::bounding_box() const {
    const Affine t = node_to_parent();
    // Rotation or a negative scale can make any corner the extreme one, so all four are compared.
    const Vec2 corners[4] = {t.apply({0, 0}), t.apply({content_size_.width, 0}),
                             t.apply({0, content_size_.height}),
                             t.apply({content_size_.width, content_size_.height})};
    float min_x = corners[0].x, max_x = min_x, min_y = corners[0].y, max_y = min_y;
    for (const Vec2& c : corners) {
        min_x = std::min(min_x, c.x), max_x = std::max(max_x, c.x);
        min_y = std::min(min_y, c.y), max_y = std::max(max_y, c.y);
    }
    return {{min_x, min_y}, {max_x - min_x, max_y - min_y}};
}

Action* Node::run_action(std::unique_ptr<Action> action) {
    return engine_->actions().add(this, std::move(action));
}

void Node::stop_all_actions() {
    ++action_epoch_;
}

size_t Node::running_action_count() const {
    return action_entries_ > 0 ? engine_->actions().count_for(this) : 0;
}

void Node::schedule_update(std::function<void(float)> update) {
    engine_->scheduler().schedule(this, std::move(update));
}

void Node::unschedule_update() {
    if (update_entries_ > 0) {
        engine_->scheduler().unschedule(this);
        engine_->note_stale_entries();
    }
}

void Node::enter_tree() {
    running_ = true;
    removed_ = false;
    on_enter();
    // Index loop: on_enter of a child may add children.
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->enter_tree();
}

void Node::exit_tree(bool removed) {
    running_ = false;
    // When removed is false, the scheduler keeps this node's update and skips it until the node
    // runs again.
    if (removed) {
        removed_ = true;
        engine_->note_stale_entries();
    }
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->exit_tree(removed);
    on_exit();
}

Scene::Scene(Engine& engine) : Node(engine) {
    set_content_size(engine.design_size());
}

}  // namespace engine
