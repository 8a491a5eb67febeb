/*
 * Turns layout JSON into a tree of engine nodes: the first error ends the build, and the part
 * already made is destroyed with its owning pointers. load_layout reads the bytes and logs
 * failures, parse_layout checks the outer shape of the document, and Builder then walks down from
 * "root", creating a node by its "type", applying the shared properties and attaching the
 * children. Small typed readers sit between the JSON and the engine calls, so a scalar of the
 * wrong type counts as absent, while a broken structure, such as "children" that is not an array,
 * is an error. The reason travels back through one shared string.
 */
#include "engine/io/layout_loader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/armature.h"
#include "engine/core/button.h"
#include "engine/core/engine.h"
#include "engine/core/label.h"
#include "engine/core/progress_bar.h"
#include "engine/core/scroll_view.h"
#include "engine/core/sprite.h"
#include "engine/io/file_system.h"

namespace engine {

namespace {

using json = nlohmann::json;

// Layouts are data from outside: every read checks its type and falls back to a default.
constexpr int max_depth = 64;

// Integers and fractions both count as numbers; a string such as "5" or a boolean does not and
// gives the fallback.
float number(const json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

// A whole number (z-orders, frame numbers): fractions are dropped and values beyond int are
// clamped, since casting such a float to int is undefined.
int whole(const json& j, const char* key, int fallback) {
    // The clamp has to come before the cast: 2.9 becomes 2, -2.9 becomes -2, and 1e12 becomes
    // 2147483520.
    const float value = number(j, key, float(fallback));
    constexpr float limit = 2147483520.0f;  // the largest float below 2^31
    return int(std::clamp(value, -limit, limit));
}

std::string text(const json& j, const char* key, std::string fallback = {}) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Just a JSON true or false is taken; 0, 1 or "true" give the fallback.
bool boolean(const json& j, const char* key, bool fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// A single number stands for both parts, so "scale": 2 gives {2, 2} and "scale": [1, 2] gives {1,
// 2}. An array of another length or with a non-number in it gives nothing, which lets the caller
// tell an absent pair from {0, 0} and pick its own default.
std::optional<Vec2> pair(const json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end())
        return std::nullopt;
    if (it->is_number())
        return Vec2{it->get<float>(), it->get<float>()};
    if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number())
        return Vec2{(*it)[0].get<float>(), (*it)[1].get<float>()};
    return std::nullopt;
}

// Needs exactly three numbers; one bad entry drops the whole colour rather than mixing in a
// default channel.
std::optional<Color3> color(const json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() != 3)
        return std::nullopt;
    uint8_t c[3];
    for (int i = 0; i < 3; ++i) {
        if (!(*it)[i].is_number())
            return std::nullopt;
        // Clamped before the narrowing cast, so 300 becomes 255 and -5 becomes 0; a fraction is
        // cut, so 127.9 becomes 127.
        c[i] = uint8_t(std::clamp((*it)[i].get<float>(), 0.0f, 255.0f));
    }
    return Color3{c[0], c[1], c[2]};
}

class Builder {
  public:
    Builder(Engine& engine, std::string* error) : engine_(engine), error_(error) {}

    // Builds one node and, by calling itself, everything below it. The order is fixed: create by
    // type, apply the common properties, then add children. An empty result means that fail has
    // been called somewhere below, and each level passes it up by returning at once.
    std::unique_ptr<Node> build(const json& j, int depth) {
        if (!j.is_object())
            return fail("a node is not an object");
        // Bounds the recursion, and with it the stack that a hostile or broken file can use. The
        // root is depth 0, so depth 64 is still built and depth 65 is refused.
        if (depth > max_depth)
            return fail("nodes nested too deeply");
        const std::string type = text(j, "type", "Node");
        std::unique_ptr<Node> node;
        // Stays null unless the type wants its children somewhere other than directly under
        // itself.
        Node* children_parent = nullptr;
        if (type == "Node") {
            node = Node::create(engine_);
        } else if (type == "Sprite") {
            node = Sprite::create(engine_, text(j, "image"));
        } else if (type == "Button") {
            auto button =
                Button::create(engine_, text(j, "normal"), text(j, "pressed"), text(j, "disabled"));
            button->set_enabled(boolean(j, "enabled", true));
            // Without a title object set_title is not called at all; with one, its missing fields
            // go in as an empty font, empty text, size 0 and a default colour.
            if (auto t = j.find("title"); t != j.end() && t->is_object())
                button->set_title(text(*t, "font"), text(*t, "text"), number(*t, "size", 0),
                                  color(*t, "color").value_or(Color3{}));
            node = std::move(button);
        } else if (type == "LoadingBar") {
            auto bar = ProgressBar::create(engine_, text(j, "image"));
            // Any value but "right" means from the left, so a misspelt direction is not an error.
            // The alignment of a label and the direction of a scroll view fall back in the same
            // way.
            bar->set_direction(text(j, "direction", "left") == "right" ? BarDirection::from_right
                                                                       : BarDirection::from_left);
            bar->set_percent(number(j, "percent", 0));
            node = std::move(bar);
        } else if (type == "Label") {
            auto label = Label::create(engine_, text(j, "font"), text(j, "text"));
            const std::string align = text(j, "align", "center");
            label->set_align(align == "left"    ? TextAlign::left
                             : align == "right" ? TextAlign::right
                                                : TextAlign::center);
            node = std::move(label);
        } else if (type == "ScrollView") {
            auto scroll = ScrollView::create(engine_);
            const std::string dir = text(j, "direction", "vertical");
            scroll->set_direction(dir == "horizontal" ? ScrollDirection::horizontal
                                  : dir == "both"     ? ScrollDirection::both
                                                      : ScrollDirection::vertical);
            if (auto inner = pair(j, "inner_size"))
                scroll->set_inner_size({inner->x, inner->y});
            if (const std::string bar = text(j, "bar"); !bar.empty())
                scroll->set_scroll_bar(bar);
            // Children of a scroll view go into its inner container. The raw pointer is taken
            // while scroll still owns the object; moving the unique_ptr afterwards does not move
            // the object itself, so the pointer stays good.
            children_parent = scroll->inner_container();
            node = std::move(scroll);
        } else if (type == "Armature") {
            auto armature = Armature::create(engine_);
            // The reason is already recorded by build_armature; returning here destroys the
            // half-filled armature.
            if (!build_armature(*armature, j))
                return nullptr;
            node = std::move(armature);
        } else {
            return fail("unknown node type \"" + type + "\"");
        }
        // Runs after the type's own setup, so an explicit "size" is set after whatever creation
        // did.
        apply_common(*node, j, type);
        if (!children_parent)
            children_parent = node.get();
        // Leaving "children" out is fine, but a value that is there and is not an array, null
        // included, fails the build.
        if (auto kids = j.find("children"); kids != j.end()) {
            if (!kids->is_array())
                return fail("\"children\" is not an array");
            for (const auto& k : *kids) {
                auto child = build(k, depth + 1);
                if (!child)
                    return nullptr;
                // Read before the call below: the order in which arguments are evaluated is not
                // fixed, so child could already be moved from when z_order is asked for.
                const int z = child->z_order();
                children_parent->add_child(std::move(child), z);
            }
        }
        return node;
    }

  private:
    // Keeps the first reason and leaves a non-empty string alone, so a caller's string has to come
    // in empty for the message to get through. The empty pointer it returns lets build fail in one
    // statement.
    std::unique_ptr<Node> fail(std::string message) {
        if (error_ && error_->empty())
            *error_ = std::move(message);
        return nullptr;
    }

    void apply_common(Node& node, const json& j, const std::string& type) {
        node.set_name(text(j, "name"));
        // The default anchor depends on the type: a Sprite without "anchor" gets {0.5, 0.5}, a
        // ScrollView or a plain Node {0, 0}.
        const bool centred =
            type == "Sprite" || type == "Button" || type == "LoadingBar" || type == "Label";
        node.set_anchor(pair(j, "anchor").value_or(centred ? Vec2{0.5f, 0.5f} : Vec2{0, 0}));
        if (auto p = pair(j, "position"))
            node.set_position(*p);
        if (auto s = pair(j, "scale"))
            node.set_scale(s->x, s->y);
        node.set_rotation(number(j, "rotation", 0));
        node.set_opacity(uint8_t(std::clamp(number(j, "opacity", 255), 0.0f, 255.0f)));
        if (auto c = color(j, "color"))
            node.set_color(*c);
        node.set_visible(boolean(j, "visible", true));
        // The order among siblings goes through the node: build reads this value back when it adds
        // the node to its parent.
        node.set_local_z_order(whole(j, "z", 0));
        if (auto size = pair(j, "size"))
            node.set_content_size({size->x, size->y});
    }

    // Fills the armature with its bones first and its animations second. False means that the
    // reason has been recorded and the armature must be dropped.
    bool build_armature(Armature& armature, const json& j) {
        if (auto bones = j.find("bones"); bones != j.end()) {
            // The comma operator discards the empty pointer from fail and makes the statement
            // return false.
            if (!bones->is_array())
                return fail("\"bones\" is not an array"), false;
            for (const auto& b : *bones) {
                if (!b.is_object())
                    return fail("a bone is not an object"), false;
                BoneRest rest;
                rest.position = pair(b, "position").value_or(Vec2{});
                rest.rotation = number(b, "rotation", 0);
                rest.scale = pair(b, "scale").value_or(Vec2{1, 1});
                armature.add_bone(text(b, "name"), text(b, "parent"), text(b, "image"), rest,
                                  pair(b, "anchor").value_or(Vec2{0.5f, 0.5f}), whole(b, "z", 0));
            }
        }
        if (auto anims = j.find("animations"); anims != j.end()) {
            if (!anims->is_object())
                return fail("\"animations\" is not an object"), false;
            for (const auto& [name, a] : anims->items()) {
                if (!a.is_object())
                    return fail("animation \"" + name + "\" is not an object"), false;
                ArmatureAnimation anim;
                // At least one frame, so "frames": 0 or a negative count becomes 1.
                anim.frames = std::max(1, whole(a, "frames", 1));
                if (auto tracks = a.find("tracks"); tracks != a.end() && tracks->is_object())
                    for (const auto& [bone, keys] : tracks->items()) {
                        // Inside the tracks, malformed lists and keys are skipped rather than
                        // failing the layout, unlike bones and animations.
                        if (!keys.is_array())
                            continue;
                        auto& list = anim.tracks[bone];
                        for (const auto& k : keys) {
                            if (!k.is_object())
                                continue;
                            BoneKey key;
                            key.frame = whole(k, "frame", 0);
                            // Position, rotation and scale are each optional in a key: one left
                            // out stays unset, which is different from being set to zero.
                            key.offset = pair(k, "position");
                            if (k.contains("rotation"))
                                key.rotation = number(k, "rotation", 0);
                            key.scale = pair(k, "scale");
                            list.push_back(key);
                        }
                        // Keys may stand in any order in the file. The stable sort keeps file
                        // order among keys of the same frame: frames 10, 0, 10 become 0, the first
                        // 10, the second 10.
                        std::stable_sort(
                            list.begin(), list.end(),
                            [](const BoneKey& x, const BoneKey& y) { return x.frame < y.frame; });
                    }
                armature.add_animation(name, std::move(anim));
            }
        }
        return true;
    }

    Engine& engine_;
    std::string* error_;
};

}  // namespace

std::unique_ptr<Node> parse_layout(Engine& engine, std::string_view text_in, std::string_view file,
                                   std::string* error) {
    (void)file;
    std::string local_error;
    // From here on err is not null, even when the caller passes no string.
    std::string* err = error ? error : &local_error;
    // The last argument turns exceptions off: bad input gives a discarded value, tested next,
    // instead of a throw.
    const json doc = json::parse(text_in.begin(), text_in.end(), nullptr, false);
    if (doc.is_discarded()) {
        *err = "not valid JSON";
        return nullptr;
    }
    // The format mark is tested before "root", so some other JSON file is refused by name rather
    // than for lacking a node.
    if (!doc.is_object() || text(doc, "format") != "orbelune-layout") {
        *err = "not an orbelune layout (missing \"format\": \"orbelune-layout\")";
        return nullptr;
    }
    auto root = doc.find("root");
    if (root == doc.end()) {
        *err = "no \"root\" node";
        return nullptr;
    }
    Builder builder(engine, err);
    return builder.build(*root, 0);
}

std::unique_ptr<Node> load_layout(Engine& engine, std::string_view file) {
    std::string error;
    auto bytes = engine.files().read_file(file, &error);
    if (!bytes) {
        // A string_view need not end in a zero byte, so the name is printed with its length.
        engine.log().error("cannot load layout %.*s: %s", int(file.size()), file.data(),
                           error.c_str());
        return nullptr;
    }
    auto root = parse_layout(engine, *bytes, file, &error);
    if (!root)
        engine.log().error("cannot load layout %.*s: %s", int(file.size()), file.data(),
                           error.c_str());
    return root;
}

}  // namespace engine
