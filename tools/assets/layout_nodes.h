// Builders for the nodes of our layout files (JSON, "orbelune-layout" version 1).
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace assets {

using Json = nlohmann::ordered_json;

struct Vec {
    double x = 0, y = 0;
};

Json layout_file(const Json& root);
Json node(const std::string& name, Vec position = {}, Vec size = {});
Json sprite(const std::string& name, const std::string& image, Vec position,
            Vec anchor = {0.5, 0.5});
// A push button; pressed "" means no pressed picture.
Json button(const std::string& name, const std::string& normal, const std::string& pressed,
            Vec position);
// A button with a bitmap-font title.
Json titled_button(const std::string& name, const std::string& normal, const std::string& pressed,
                   Vec position, const std::string& text, const std::string& font, double size);
Json label(const std::string& name, const std::string& font, const std::string& text, Vec position);
Json loading_bar(const std::string& name, const std::string& image, Vec position);

// Common fields.
Json& with_z(Json& n, int z);
Json& with_scale(Json& n, double scale);
Json& add_child(Json& parent, Json child);

// The dog figure of "doglayer.csb".
Json dog_armature();

}  // namespace assets
