#include "engine/core/action_manager.h"

#include <algorithm>

#include "engine/core/node.h"

namespace engine {

ActionManager::~ActionManager() = default;

Action* ActionManager::add(Node* target, ActionPtr action) {
    if (!target || !action)
        return nullptr;
    Action* raw = action.get();
    ++target->action_entries_;
    raw->start(target);
    added_.push_back({target, std::move(action), target->action_epoch_});
    return raw;
}

bool ActionManager::stale(const Entry& e) const {
    return e.dead || e.target->removed_ || e.epoch != e.target->action_epoch_;
}

void ActionManager::update(double dt) {
    for (auto& e : added_)
        active_.push_back(std::move(e));
    added_.clear();
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        // Index access: call-backs may add entries (they go to added_), never erase them.
        Entry& e = active_[i];
        if (stale(e)) {
            e.dead = true;
            continue;
        }
        if (!e.target->running_)
            continue;  // not yet in the running scene: paused
        Action* action = e.action.get();
        action->step(dt);
        Entry& again = active_[i];
        if (action->done())
            again.dead = true;
    }
}

void ActionManager::compact() {
    finished_ = false;
    for (auto* list : {&active_, &added_}) {
        auto keep = std::remove_if(list->begin(), list->end(), [this](Entry& e) {
            if (!stale(e))
                return false;
            if (e.target)
                --e.target->action_entries_;
            return true;
        });
        list->erase(keep, list->end());
    }
}

// A node destroyed outside the end-of-frame sweep: mark its entries without erasing them,
// since the action pass may be walking the list right now.
void ActionManager::forget(Node* target) {
    for (auto* list : {&active_, &added_})
        for (auto& e : *list)
            if (e.target == target) {
                e.target = nullptr;
                e.dead = true;
            }
    target->action_entries_ = 0;
}

size_t ActionManager::count_for(const Node* target) const {
    size_t n = 0;
    for (const auto* list : {&active_, &added_})
        for (const auto& e : *list)
            if (e.target == target && !stale(e))
                ++n;
    return n;
}

}  // namespace engine
