// Runs every node's actions once a frame. Actions added during a frame's action pass wait for
// the next frame; entries of removed nodes are dropped at the end of the frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/action.h"

namespace engine {

class Node;

class ActionManager {
  public:
    ~ActionManager();
    Action* add(Node* target, ActionPtr action);
    void update(double dt);
    // Drops the entries of stopped and removed nodes; called at the end of each frame.
    void compact();
    void forget(Node* target);
    size_t count_for(const Node* target) const;
    size_t size() const { return active_.size() + added_.size(); }
    bool has_finished() const { return finished_; }

  private:
    struct Entry {
        Node* target;
        ActionPtr action;
        uint32_t epoch;
        bool dead = false;
    };
    bool stale(const Entry& e) const;
    std::vector<Entry> active_;
    std::vector<Entry> added_;
    bool finished_ = false;
};

}  // namespace engine
