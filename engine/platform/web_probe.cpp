/*
 * Walks the running scene's nodes and writes what it finds as JSON text. One depth-first walk,
 * parents before children, serves the labels, the pictures and both searches, which leave out
 * nodes that are hidden themselves or through an ancestor. The screen's name comes from a separate
 * level-by-level search that ignores visibility. With no running scene the lists are empty, the
 * searches give "null" and the name is empty.
 */
#include "engine/platform/web_probe.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/button.h"
#include "engine/core/engine.h"
#include "engine/core/label.h"
#include "engine/core/node.h"
#include "engine/core/sprite.h"

namespace engine::web_probe {

namespace {

nlohmann::json centre_of(const Node& n) {
    const Size s = n.content_size();
    const Vec2 c = n.convert_to_world_space({s.width / 2, s.height / 2});
    return {{"x", c.x}, {"y", c.y}};
}

template <class F>
void walk(const Node* node, F&& f) {
    f(*node);
    for (const auto& c : node->children())
        walk(c.get(), f);
}

// A visible node under a hidden parent does not show, so its own flag is not enough: the climb
// goes up to the root.
bool shown(const Node& n) {
    for (const Node* p = &n; p; p = p->parent())
        if (!p->visible())
            return false;
    return true;
}

template <class Match>
std::string first_centre(const Engine& engine, Match&& match) {
    // The walk has no early exit. Testing `found` first keeps the earliest match and spares the
    // remaining nodes the match and the climb to the root.
    const Node* found = nullptr;
    if (const Scene* scene = engine.running_scene())
        walk(scene, [&](const Node& n) {
            if (!found && match(n) && shown(n))
                found = &n;
        });
    return found ? centre_of(*found).dump() : "null";
}

}  // namespace

std::string describe(const Engine& engine, bool waiting) {
    nlohmann::json labels = nlohmann::json::array();
    if (const Scene* scene = engine.running_scene())
        walk(scene, [&](const Node& n) {
            // The kind must be checked before the cast to Label below, which is unchecked.
            if (n.kind() != NodeKind::label || !shown(n))
                return;
            nlohmann::json label = centre_of(n);
            label["s"] = static_cast<const Label&>(n).string();
            labels.push_back(std::move(label));
        });
    return nlohmann::json{{"frame", engine.frame_count()},
                          {"scene", screen_name(engine)},
                          {"labels", labels},
                          {"ended", engine.has_ended()},
                          {"input", engine.event_dispatcher().enabled()},
                          {"transition", engine.transition() != nullptr},
                          {"waiting", waiting}}
        .dump();
}

std::string find(const Engine& engine, const std::string& name) {
    return first_centre(engine, [&](const Node& n) { return n.name() == name; });
}

std::string find_text(const Engine& engine, const std::string& text) {
    return first_centre(engine, [&](const Node& n) {
        return n.kind() == NodeKind::label && static_cast<const Label&>(n).string() == text;
    });
}

std::string pictures(const Engine& engine) {
    nlohmann::json out = nlohmann::json::array();
    if (const Scene* scene = engine.running_scene())
        walk(scene, [&](const Node& n) {
            std::string picture;
            if (n.kind() == NodeKind::sprite)
                picture = static_cast<const Sprite&>(n).texture();
            else if (n.kind() == NodeKind::button)
                picture = static_cast<const Button&>(n).current_texture();
            // Nodes of other kinds leave `picture` empty, so they drop out here together with
            // sprites and buttons that have no texture.
            if (picture.empty() || !shown(n))
                return;
            nlohmann::json entry = centre_of(n);
            entry["t"] = picture;
            out.push_back(std::move(entry));
        });
    return out.dump();
}

std::string screen_name(const Engine& engine) {
    const Scene* scene = engine.running_scene();
    if (!scene)
        return {};
    // Going level by level, a named child of the scene wins over a named grandchild, even one in
    // an earlier branch. The scene's own name is passed over.
    std::vector<const Node*> level{scene};
    while (!level.empty()) {
        std::vector<const Node*> next;
        for (const Node* n : level) {
            if (n != scene && !n->name().empty())
                return n->name();
            for (const auto& c : n->children())
                next.push_back(c.get());
        }
        level.swap(next);
    }
    return {};
}

}  // namespace engine::web_probe
