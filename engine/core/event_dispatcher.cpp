/*
 * Delivers touches, keys and scrolls to listeners owned by nodes, topmost node first. For each new
 * touch, key or scroll event, the scene tree is walked to number the listener owners in drawing
 * order, and the result is a sorted snapshot of live entries. A listener that accepts the start of
 * a touch gets a claim, and later phases of that touch go to the claimants without a new search.
 * Handlers may add or remove listeners while events are delivered, so removal only marks entries,
 * and compact erases them later.
 */
#include "engine/core/event_dispatcher.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/core/node.h"

namespace engine {

// Entries sit behind pointers so that their addresses hold when the vector grows; a dispatch in
// progress and the callers of the add methods keep such addresses. The counter on the owner tracks
// how many entries refer to it, and compact lowers it again.
void EventDispatcher::register_entry(Entry entry) {
    ++entry.owner->listener_entries_;
    entries_.push_back(std::make_unique<Entry>(std::move(entry)));
}

// The returned pointer belongs to the entry and is valid until compact erases it. The owner must
// not be null, as registering writes to it.
TouchListener* EventDispatcher::add_touch_listener(Node* owner, TouchListener listener) {
    Entry e{owner, std::make_unique<TouchListener>(std::move(listener)), nullptr, nullptr};
    TouchListener* raw = e.touch.get();
    register_entry(std::move(e));
    return raw;
}

KeyboardListener* EventDispatcher::add_keyboard_listener(Node* owner, KeyboardListener listener) {
    Entry e{owner, nullptr, std::make_unique<KeyboardListener>(std::move(listener)), nullptr};
    KeyboardListener* raw = e.keyboard.get();
    register_entry(std::move(e));
    return raw;
}

ScrollListener* EventDispatcher::add_scroll_listener(Node* owner, ScrollListener listener) {
    Entry e{owner, nullptr, nullptr, std::make_unique<ScrollListener>(std::move(listener))};
    ScrollListener* raw = e.scroll.get();
    register_entry(std::move(e));
    return raw;
}

// Only marks the entry: a handler may be removing the very listener it is running from.
void EventDispatcher::remove_listener(const void* listener) {
    for (auto& e : entries_)
        if (e->touch.get() == listener || e->keyboard.get() == listener ||
            e->scroll.get() == listener)
            e->dead = true;
}

void EventDispatcher::remove_listeners_for(Node* owner) {
    for (auto& e : entries_)
        if (e->owner == owner)
            e->dead = true;
}

// For a node that is going away: besides marking, it cuts the link to the owner, so nothing reads
// the node later. The count is reset here because compact can no longer reach it.
void EventDispatcher::forget(Node* owner) {
    for (auto& e : entries_)
        if (e->owner == owner) {
            e->owner = nullptr;
            e->dead = true;
        }
    owner->listener_entries_ = 0;
}

void EventDispatcher::compact() {
    auto keep = std::remove_if(entries_.begin(), entries_.end(), [](std::unique_ptr<Entry>& e) {
        // The dead test comes first: forgotten entries have no owner to ask, but they are marked
        // dead.
        if (!e->dead && !e->owner->is_removed())
            return false;
        if (e->owner)
            --e->owner->listener_entries_;
        return true;
    });
    if (keep == entries_.end())
        return;
    entries_.erase(keep, entries_.end());
    // Runs after the erase, when claims on erased listeners are no longer found in the list and
    // count as not alive.
    std::erase_if(claims_, [this](const Claim& c) { return !alive(c.listener); });
}

bool EventDispatcher::alive(const TouchListener* listener) const {
    // Compares addresses without reading through the pointer, so a claim whose listener is already
    // destroyed can be asked about. An address not in the list gives false.
    for (const auto& e : entries_)
        if (e->touch.get() == listener)
            return !e->dead && e->owner && !e->owner->is_removed();
    return false;
}

namespace {
// Drawing-order numbers of the nodes that own listeners, sorted by node. Only these few are
// needed, so a touch does not build a map of the whole tree: a full board holds hundreds of
// nodes, and mapping them all was a fifth of a headless game's instructions.
using OwnerOrder = std::vector<std::pair<const Node*, int>>;

bool by_node(const std::pair<const Node*, int>& a, const std::pair<const Node*, int>& b) {
    // std::less gives a total order even for unrelated pointers, which a plain < does not promise.
    // The number is ignored, so a search can pass any value for it.
    return std::less<const Node*>()(a.first, b.first);
}

OwnerOrder::iterator find_owner(OwnerOrder& owners, const Node* node) {
    const auto it = std::lower_bound(owners.begin(), owners.end(), std::pair{node, 0}, by_node);
    return it != owners.end() && it->first == node ? it : owners.end();
}

// Numbers every node in drawing order: children below zero, the node, then the rest.
void number_in_draw_order(const Node* node, int& counter, OwnerOrder& owners) {
    // Relies on the children being sorted by z order. For a node with children at -1, 0 and 2 and
    // no deeper levels, the first child gets 0, the node 1 and the others 2 and 3.
    const auto& kids = node->children();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->z_order() < 0; ++i)
        number_in_draw_order(kids[i].get(), counter, owners);
    if (const auto it = find_owner(owners, node); it != owners.end())
        it->second = counter;
    // Nodes without listeners are counted as well, so the numbers have gaps but keep their order.
    ++counter;
    for (; i < kids.size(); ++i)
        number_in_draw_order(kids[i].get(), counter, owners);
}
}  // namespace

// Builds the snapshot that the dispatch methods walk. Listeners added by a handler are not in it,
// and an entry may die after it was built, so callers test dead again before use.
std::vector<EventDispatcher::Entry*> EventDispatcher::by_priority(Node* scene_root) {
    std::vector<Entry*> live;
    if (!scene_root)
        return live;
    OwnerOrder owners;
    for (const auto& e : entries_)
        if (e->owner)
            owners.emplace_back(e->owner, -1);
    // Sorting serves two steps: the removal of duplicates, for nodes with several listeners, and
    // the binary search in find_owner.
    std::sort(owners.begin(), owners.end(), by_node);
    owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
    int counter = 0;
    number_in_draw_order(scene_root, counter, owners);
    for (auto& e : entries_) {
        if (e->dead || !e->owner || e->owner->is_removed() || !e->owner->is_running())
            continue;
        const auto it = find_owner(owners, e->owner);
        // Left at -1: the owner is not in this scene's tree.
        if (it == owners.end() || it->second < 0 || !e->owner->visible_in_tree())
            continue;
        e->order = it->second;
        live.push_back(e.get());
    }
    // Topmost first; listeners of one node keep the order in which they were added.
    std::stable_sort(live.begin(), live.end(),
                     [](Entry* a, Entry* b) { return a->order > b->order; });
    return live;
}

// Lists touch listeners in the order in which a new touch would be offered to them.
std::vector<std::pair<Node*, const TouchListener*>> EventDispatcher::touch_listeners(
    Node* scene_root) {
    std::vector<std::pair<Node*, const TouchListener*>> out;
    for (Entry* e : by_priority(scene_root))
        if (e->touch)
            out.emplace_back(e->owner, e->touch.get());
    return out;
}

void EventDispatcher::dispatch(const InputEvent& event, Node* scene_root) {
    if (!enabled_)
        return;
    if (auto* t = std::get_if<TouchEvent>(&event))
        dispatch_touch(*t, scene_root);
    if (auto* k = std::get_if<KeyEvent>(&event))
        dispatch_key(*k, scene_root);
    if (auto* s = std::get_if<ScrollEvent>(&event))
        dispatch_scroll(*s, scene_root);
}

void EventDispatcher::dispatch_touch(const TouchEvent& t, Node* scene_root) {
    if (t.phase == TouchPhase::began) {
        // Drops claims left from an earlier touch with the same id, which would otherwise receive
        // the moves of this one.
        std::erase_if(claims_, [&](const Claim& c) { return c.touch_id == t.id; });
        const Touch touch{t.id, t.location, t.location};
        for (Entry* e : by_priority(scene_root)) {
            if (!e->touch || !e->touch->on_began || e->dead)
                continue;
            TouchListener* listener = e->touch.get();
            // Read before the handler runs, so a handler that changes the flag affects later
            // touches, not this one.
            const bool swallow = listener->swallow;
            if (!listener->on_began(touch))
                continue;
            // Keeps the start point, from which later phases fill start_location. Without
            // swallowing, several listeners can claim the same touch.
            claims_.push_back({t.id, listener, t.location});
            // A handler may switch the dispatcher off (a pop does): nobody else hears the touch.
            if (swallow || !enabled_)
                break;
        }
        return;
    }
    // Moves and releases go to the listeners that claimed the touch, while they live.
    std::vector<Claim> mine;
    // Copied out because a handler may change the claims while they are being delivered.
    for (const Claim& c : claims_)
        if (c.touch_id == t.id)
            mine.push_back(c);
    // The claims end before the handlers run, so a release is the last thing a claimant hears of
    // this touch.
    if (t.phase != TouchPhase::moved)
        std::erase_if(claims_, [&](const Claim& c) { return c.touch_id == t.id; });
    for (const Claim& c : mine) {
        // Tested again for each claimant, since the handler before it may have removed this
        // listener or switched the dispatcher off.
        if (!enabled_ || !alive(c.listener))
            continue;
        const Touch touch{t.id, t.location, c.start};
        auto& handler = t.phase == TouchPhase::moved   ? c.listener->on_moved
                        : t.phase == TouchPhase::ended ? c.listener->on_ended
                                                       : c.listener->on_cancelled;
        if (handler) {
            // Called through a copy, so the handler may replace the stored function while it runs.
            auto copy = handler;
            copy(touch);
        }
    }
}

void EventDispatcher::dispatch_key(const KeyEvent& k, Node* scene_root) {
    // Keys are not claimed: the listeners in the snapshot hear them in turn until one switches the
    // dispatcher off.
    for (Entry* e : by_priority(scene_root)) {
        if (!enabled_)
            return;
        if (!e->keyboard || e->dead)
            continue;
        auto handler = k.pressed ? e->keyboard->on_pressed : e->keyboard->on_released;
        if (handler)
            handler(k.code);
    }
}

void EventDispatcher::dispatch_scroll(const ScrollEvent& s, Node* scene_root) {
    for (Entry* e : by_priority(scene_root)) {
        if (!e->scroll || e->dead || !e->scroll->on_scroll)
            continue;
        // A listener that returns true uses up the scroll; false passes it to the next one below.
        if (e->scroll->on_scroll(s))
            return;
    }
}

}  // namespace engine
