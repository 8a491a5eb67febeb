// Per-frame updates of nodes, in the order they were asked for. One update per node.
#pragma once

#include <functional>
#include <vector>

namespace engine {

class Node;

class Scheduler {
  public:
    void schedule(Node* target, std::function<void(float)> update);
    void unschedule(Node* target);
    void update(float dt);
    void compact();
    void forget(Node* target);
    size_t size() const { return entries_.size() + added_.size(); }

  private:
    struct Entry {
        Node* target;
        std::function<void(float)> update;
        bool dead = false;
    };
    std::vector<Entry> entries_;
    std::vector<Entry> added_;
};

}  // namespace engine
