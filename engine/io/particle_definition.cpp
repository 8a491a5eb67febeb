/*
 * Reads an XML property list into a ParticleDefinition, checking each known value as it arrives.
 * The entry point parses the XML and hands the top dict to parse_emitter, which walks its key and
 * value pairs and looks numbers up in a table of setters that check and store. A "layers" array
 * goes to parse_layers, which calls parse_emitter again for each entry; a layer may not hold
 * layers, so this stops after one level. A failure returns nothing, and the reason gains its layer
 * prefix on the way up.
 */
#include "engine/io/particle_definition.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <pugixml.hpp>
#include <set>

#include "engine/io/decimal.h"
#include "engine/io/file_system.h"

namespace engine {

namespace {

// Returns false so that a caller can record the reason and leave in one statement; a null error
// just drops the reason. The function below does the same for callers that return an optional.
bool refuse(std::string* error, std::string reason) {
    if (error)
        *error = std::move(reason);
    return false;
}

std::optional<ParticleDefinition> fail(std::string* error, std::string reason) {
    refuse(error, std::move(reason));
    return std::nullopt;
}

// Trims the white space that XML files often have around a value and drops one leading plus sign,
// so " +5 " is parsed as "5".
std::optional<double> parse_number(std::string_view text) {
    while (!text.empty() && std::strchr(" \t\r\n", text.front()))
        text.remove_prefix(1);
    while (!text.empty() && std::strchr(" \t\r\n", text.back()))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto value = parse_decimal(text);
    // Every field is a float: a number beyond its range would turn into infinity there.
    if (!value || std::abs(*value) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return value;
}

// 1-based line of a byte offset, for messages.
int line_of(std::string_view xml, ptrdiff_t offset) {
    offset = std::clamp<ptrdiff_t>(offset, 0, ptrdiff_t(xml.size()));
    return 1 + int(std::count(xml.begin(), xml.begin() + offset, '\n'));
}

// One emitter's <dict>; `layer` is 0 for the file's own, 1.. for the entries of "layers".
std::optional<ParticleDefinition> parse_emitter(pugi::xml_node dict, std::string* error,
                                                size_t layer);

// The entries of a "layers" array, appended to `def`; false with the reason in `error`.
bool parse_layers(pugi::xml_node array, std::string* error, ParticleDefinition* def) {
    size_t index = 0;
    for (pugi::xml_node entry = array.first_child(); entry; entry = entry.next_sibling()) {
        // White space and comments between the entries are nodes too; they are skipped and not
        // counted, so messages number the elements alone.
        if (entry.type() != pugi::node_element)
            continue;
        ++index;
        if (std::strcmp(entry.name(), "dict") != 0)
            return refuse(error, "layer " + std::to_string(index) + " is a <" + entry.name() +
                                     ">, not a <dict>");
        // Tested before the entry is parsed, so the ninth dict is refused without reading its
        // contents.
        if (index > max_particle_layers)
            return refuse(error, "more than " + std::to_string(max_particle_layers) + " layers");
        // The layer's reason is collected apart so that its number can go in front, as in "layer
        // 2: no texture".
        std::string why;
        auto layer = parse_emitter(entry, &why, index);
        if (!layer)
            return refuse(error, "layer " + std::to_string(index) + ": " + why);
        def->layers.push_back(std::move(*layer));
    }
    return true;
}

std::optional<ParticleDefinition> parse_emitter(pugi::xml_node dict, std::string* error,
                                                size_t layer) {
    // The setters below hold pointers and references into this local, so it must stay in place
    // until the loop is done.
    ParticleDefinition def;
    bool has_emission_rate = false;
    std::string texture;

    using Setter = std::function<bool(double)>;
    // Both bounds are allowed values. The test is on the double, before it is narrowed to the
    // float field.
    auto in_range = [](float* field, double low, double high) -> Setter {
        // Captures by value: the setter outlives this call, so references to the parameters would
        // dangle.
        return [=](double v) {
            if (v < low || v > high)
                return false;
            *field = float(v);
            return true;
        };
    };
    auto any = [](float* field) -> Setter {
        return [=](double v) {
            *field = float(v);
            return true;
        };
    };
    // Colours are clamped: tools write 1.0000001 as readily as 1.
    auto colour = [](float* field) -> Setter {
        return [=](double v) {
            *field = float(std::clamp(v, 0.0, 1.0));
            return true;
        };
    };
    // Upper bound shared by the rates, times, sizes and variances.
    constexpr double big = 1e9;
    const std::pair<const char*, Setter> numbers[] = {
        {"max_particles",
         [&](double v) {
             // Whole numbers from 1 to 100000: 2.5 is refused, not rounded, and the cast to int
             // below is exact.
             if (v < 1 || v > 100000 || v != std::floor(v))
                 return false;
             def.max_particles = int(v);
             return true;
         }},
        {"emission_rate",
         [&](double v) {
             if (v < 0 || v > big)
                 return false;
             def.emission_rate = float(v);
             // A rate of 0 may be given on purpose, so the value alone cannot show whether the key
             // was present.
             has_emission_rate = true;
             return true;
         }},
        {"duration",
         [&](double v) {
             // -1 is a marker and is let through by itself; other negatives, such as -0.5, are
             // refused. end_size follows the same rule.
             if (v != -1 && (v < 0 || v > big))
                 return false;
             def.duration = float(v);
             return true;
         }},
        {"life", in_range(&def.life, 1e-6, big)},
        {"life_variance", in_range(&def.life_variance, 0, big)},
        {"angle", any(&def.angle)},
        {"angle_variance", in_range(&def.angle_variance, 0, big)},
        {"speed", any(&def.speed)},
        {"speed_variance", in_range(&def.speed_variance, 0, big)},
        {"gravity_x", any(&def.gravity.x)},
        {"gravity_y", any(&def.gravity.y)},
        {"position_variance_x", in_range(&def.position_variance.x, 0, big)},
        {"position_variance_y", in_range(&def.position_variance.y, 0, big)},
        {"start_size", in_range(&def.start_size, 0, big)},
        {"start_size_variance", in_range(&def.start_size_variance, 0, big)},
        {"end_size",
         [&](double v) {
             if (v != -1 && (v < 0 || v > big))
                 return false;
             def.end_size = float(v);
             return true;
         }},
        {"start_spin", any(&def.start_spin)},
        {"end_spin", any(&def.end_spin)},
        {"start_color_r", colour(&def.start_color.r)},
        {"start_color_g", colour(&def.start_color.g)},
        {"start_color_b", colour(&def.start_color.b)},
        {"start_color_a", colour(&def.start_color.a)},
        {"end_color_r", colour(&def.end_color.r)},
        {"end_color_g", colour(&def.end_color.g)},
        {"end_color_b", colour(&def.end_color.b)},
        {"end_color_a", colour(&def.end_color.a)},
    };

    std::set<std::string> seen;
    // A property list dict is a flat run of siblings, a key and then its value, so each turn of
    // the loop takes two elements.
    for (pugi::xml_node node = dict.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element)
            continue;
        if (std::strcmp(node.name(), "key") != 0) {
            return fail(error, std::string("<") + node.name() + "> where a <key> was expected");
        }
        const std::string key = node.child_value();
        pugi::xml_node value = node.next_sibling();
        // Steps over white space and comments between the key and its value.
        while (value && value.type() != pugi::node_element)
            value = value.next_sibling();
        if (!value)
            return fail(error, "key '" + key + "' has no value");
        // Moves the loop on to the value, so that its next step lands after the pair and does not
        // take the value for a key.
        node = value;
        const std::string kind = value.name();
        // Done before the key is looked up, so an unknown key given twice is an error as well.
        if (!seen.insert(key).second)
            return fail(error, "key '" + key + "' appears twice");

        const auto wrong = [&] {
            return fail(error, "key '" + key + "' has a bad <" + kind + "> value");
        };
        if (key == "texture") {
            if (kind != "string")
                return wrong();
            texture = value.child_value();
            continue;
        }
        if (key == "layers") {
            if (kind != "array")
                return wrong();
            // This check is what ends the mutual recursion with parse_layers.
            if (layer > 0)
                return fail(error, "layers inside a layer");
            // The reason is already in error.
            if (!parse_layers(value, error, &def))
                return std::nullopt;
            continue;
        }
        if (key == "additive") {
            // Booleans in a property list are empty elements, so the element's name is the value.
            if (kind != "true" && kind != "false")
                return wrong();
            def.additive = kind == "true";
            continue;
        }
        const auto known = std::find_if(std::begin(numbers), std::end(numbers),
                                        [&](const auto& entry) { return key == entry.first; });
        if (known == std::end(numbers))
            continue;  // someone else's key
        // Either kind is accepted for any number; whether it must be whole is up to the setter.
        if (kind != "real" && kind != "integer")
            return wrong();
        const std::optional<double> number = parse_number(value.child_value());
        // The setter runs only when the text was a number in float range; what it refuses gets the
        // same message as unreadable text.
        if (!number || !known->second(*number))
            return wrong();
    }

    // A missing texture key and an empty one end here alike. This holds for layers too, which do
    // not inherit the outer texture.
    if (texture.empty())
        return fail(error, "no texture");
    if (!is_safe_asset_name(texture) || texture.front() == '/')
        return fail(error, "texture '" + texture + "' is not an asset name");
    def.texture = std::move(texture);
    // Has to wait until the loop is over, since max_particles and life may stand after other keys.
    // With 200 particles and a life of 2 the rate is 100 per second. The lower bound on life keeps
    // the divisor above zero.
    if (!has_emission_rate)
        def.emission_rate = float(def.max_particles) / def.life;
    return def;
}

}  // namespace

std::optional<ParticleDefinition> parse_particle_definition(std::string_view xml,
                                                            std::string* error) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        return fail(error, "line " + std::to_string(line_of(xml, parsed.offset)) +
                               ": malformed XML: " + parsed.description());
    }
    // Asking a null node for a child gives another null node, so one test covers a missing plist
    // and a missing dict.
    const pugi::xml_node dict = document.child("plist").child("dict");
    if (!dict)
        return fail(error, "no <plist><dict> at the top");
    return parse_emitter(dict, error, 0);
}

}  // namespace engine
