/*
 * Runs node callbacks once per frame. New entries wait in added_ until the next update, so
 * scheduling inside a callback never moves entries_ during the loop. Unscheduling only marks
 * entries dead; compact erases them and lowers the node's count.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/node.h"

namespace engine {

void Scheduler::schedule(Node* target, std::function<void(float)> update) {
    unschedule(target);
    ++target->update_entries_;
    added_.push_back({target, std::move(update)});
}

void Scheduler::unschedule(Node* target) {
    for (auto* list : {&entries_, &added_})
        for (auto& e : *list)
            if (e.target == target)
                e.dead = true;
}

void Scheduler::update(float dt) {
    for (auto& e : added_)
        entries_.push_back(std::move(e));
    added_.clear();
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        // The dead flag is tested first because forget leaves a dead entry with a null target.
        if (entries_[i].dead || entries_[i].target->removed_) {
            entries_[i].dead = true;
            continue;
        }
        if (!entries_[i].target->running_)
            continue;
        // Copy: the update may unschedule itself, which must not destroy the running function.
        auto update = entries_[i].update;
        update(dt);
    }
}

// Must not run from inside an update callback, whose loop relies on a fixed entry count.
void Scheduler::compact() {
    for (auto* list : {&entries_, &added_}) {
        auto keep = std::remove_if(list->begin(), list->end(), [](Entry& e) {
            if (!e.dead && !e.target->removed_)
                return false;
            // Forgotten entries have no node left to count down.
            if (e.target)
                --e.target->update_entries_;
            return true;
        });
        list->erase(keep, list->end());
    }
}

void Scheduler::forget(Node* target) {
    for (auto* list : {&entries_, &added_})
        for (auto& e : *list)
            if (e.target == target) {
                e.target = nullptr;
                e.dead = true;
            }
    target->update_entries_ = 0;
}

}  // namespace engine
