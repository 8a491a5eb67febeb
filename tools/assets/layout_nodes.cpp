// Layout node builders. Numbers are written rounded to 1/1000 so files stay readable.
#include "layout_nodes.h"

#include <cmath>

namespace assets {

namespace {

// Builds the JSON nodes that make up a layout file. The node builders start from the same three
// fields and add their own, and keys are written in the order they are set because the JSON type
// keeps insertion order. Callers set z and scale on a node before appending it, since a parent
// holds its own copy, and wrap the finished root last.
Json num(double v) {
    const double r = std::round(v * 1000) / 1000;
    // Whole values become integers, so 240 is written without a decimal part, and the bound keeps
    // the cast in range. A value like -26.81818 becomes -26.818.
    if (r == std::floor(r) && std::fabs(r) < 1e9) {
        return static_cast<long long>(r);
    }
    return r;
}

Json pair(Vec v) {
    return Json::array({num(v.x), num(v.y)});
}

Json base(const std::string& type, const std::string& name, Vec position) {
    Json n;
    n["type"] = type;
    n["name"] = name;
    n["position"] = pair(position);
    return n;
}

}  // namespace

Json layout_file(const Json& root) {
    Json f;
    f["format"] = "orbelune-layout";
    f["version"] = 1;
    f["root"] = root;
    return f;
}

Json node(const std::string& name, Vec position, Vec size) {
    Json n = base("Node", name, position);
    // A size with neither side above 0, which is the default, leaves the key out.
    if (size.x > 0 || size.y > 0) {
        n["size"] = pair(size);
    }
    n["children"] = Json::array();
    return n;
}

Json sprite(const std::string& name, const std::string& image, Vec position, Vec anchor) {
    Json n = base("Sprite", name, position);
    n["anchor"] = pair(anchor);
    n["image"] = image;
    n["children"] = Json::array();
    return n;
}

Json button(const std::string& name, const std::string& normal, const std::string& pressed,
            Vec position) {
    Json n = base("Button", name, position);
    n["normal"] = normal;
    n["pressed"] = pressed;
    n["disabled"] = "";
    n["children"] = Json::array();
    return n;
}

Json titled_button(const std::string& name, const std::string& normal, const std::string& pressed,
                   Vec position, const std::string& text, const std::string& font, double size) {
    Json n = button(name, normal, pressed, position);
    Json title;
    title["text"] = text;
    title["font"] = font;
    title["size"] = num(size);
    title["color"] = Json::array({255, 255, 255});
    n["title"] = title;
    return n;
}

Json label(const std::string& name, const std::string& font, const std::string& text,
           Vec position) {
    Json n = base("Label", name, position);
    n["font"] = font;
    n["text"] = text;
    n["align"] = "center";
    return n;
}

Json loading_bar(const std::string& name, const std::string& image, Vec position) {
    Json n = base("LoadingBar", name, position);
    n["image"] = image;
    n["direction"] = "left";
    n["percent"] = 0;
    return n;
}

Json& with_z(Json& n, int z) {
    n["z"] = z;
    return n;
}

Json& with_scale(Json& n, double scale) {
    n["scale"] = num(scale);
    return n;
}

// The returned reference points into the parent's array: use it before adding another child to the
// same parent, which may move the elements. A node without a children key gets one here.
Json& add_child(Json& parent, Json child) {
    parent["children"].push_back(std::move(child));
    return parent["children"].back();
}

}  // namespace assets
