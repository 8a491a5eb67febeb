// Particle definitions and their textures: the pop burst, light enough for a dozen at once;
// the bomb explosion (smoke, a bright core and sparks in three layers); and the sparkling
// trail under a flying piece.
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "kit.h"

namespace assets {

namespace {
constexpr double pi = 3.14159265358979323846;

using Numbers = std::vector<std::pair<std::string, double>>;

// One set of particle settings. The numbers are kept as an ordered list of pairs, so the keys
// reach the plist in the order written here, and a key listed twice would be written twice.
struct Emitter {
    // The path goes into the XML as it stands, without escaping, so it must not contain characters
    // such as & or <.
    std::string texture;
    Numbers numbers;
    // Glowing emitters leave this out; of the definitions built below, only the explosion's smoke
    // passes false.
    bool additive = true;
};

// The keys of one emitter, each line indented by `indent`.
std::string emitter_keys(const Emitter& e, const std::string& indent) {
    // The stream keeps its default format of six significant digits, which is enough for the
    // settings used here: 0.35 is written as 0.35 and -120 as -120.
    std::ostringstream s;
    s << indent << "<key>texture</key>\n" << indent << "<string>" << e.texture << "</string>\n";
    for (const auto& [key, value] : e.numbers) {
        s << indent << "<key>" << key << "</key>\n";
        // Only max_particles becomes an integer element, and only if it is whole: 150 gives
        // <integer>150</integer>, while a whole speed of 200 still gives <real>200</real>.
        if (value == std::floor(value) && key == "max_particles") {
            s << indent << "<integer>" << static_cast<long>(value) << "</integer>\n";
        } else {
            s << indent << "<real>" << value << "</real>\n";
        }
    }
    // The blend flag is written for every emitter, even when it has the default value, so a
    // definition does not depend on what a reader assumes when the key is absent.
    s << indent << "<key>additive</key>\n"
      << indent << (e.additive ? "<true/>" : "<false/>") << "\n";
    return s.str();
}

// A definition: the first emitter is the file's own, the others its layers, drawn over it
// in order.
std::string plist(const std::vector<Emitter>& emitters) {
    // The list must hold at least one emitter, because front() is undefined on an empty vector.
    std::ostringstream s;
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      << "<plist version=\"1.0\">\n<dict>\n"
      << emitter_keys(emitters.front(), "    ");
    // A single emitter gets no layers key at all, rather than an empty array, so the pop and trail
    // definitions stay flat.
    if (emitters.size() > 1) {
        s << "    <key>layers</key>\n    <array>\n";
        // Starts at 1 because emitter 0 has already been written as the top-level keys. For
        // {smoke, core, sparks} the array holds two dicts, core and then sparks.
        for (std::size_t i = 1; i < emitters.size(); ++i) {
            s << "        <dict>\n"
              << emitter_keys(emitters[i], "            ") << "        </dict>\n";
        }
        s << "    </array>\n";
    }
    s << "</dict>\n</plist>\n";
    return s.str();
}

// A soft, lumpy puff: a few overlapping blobs, white so the definition's colours tint it.
void smoke_texture(Kit& kit) {
    Picture p(64, 64, kit.scale);
    cairo_t* cr = p.cr();
    // Each row is centre x, centre y and radius. Together the blobs span 8 to 57 across and 11 to
    // 56 down, so none is cut off by the edge of the 64-unit picture; keep that margin when moving
    // one.
    const double blobs[][3] = {
        {32, 34, 22}, {22, 28, 14}, {42, 26, 15}, {26, 42, 13}, {41, 41, 14}};
    for (const auto& b : blobs) {
        cairo_pattern_t* g = cairo_pattern_create_radial(b[0], b[1], 0, b[0], b[1], b[2]);
        // The centre stays partly transparent so that overlaps build up unevenly, which makes the
        // lumps. Under cairo's default OVER operator two layers of 0.55 give 0.55 + 0.45 * 0.55,
        // or about 0.80.
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.55);
        cairo_pattern_add_color_stop_rgba(g, 0.6, 1, 1, 1, 0.3);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
        // The context takes its own reference to the pattern, so the destroy after the fill only
        // gives up ours.
        cairo_set_source(cr, g);
        cairo_new_path(cr);
        cairo_arc(cr, b[0], b[1], b[2], 0, 2 * pi);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    kit.out.png("image/smoke.png", p);
}

// Two white layers: a round glow over the whole picture, then a narrow star on top whose rays fade
// towards their tips. Both the pop burst and the explosion's sparks use the result.
void spark_texture(Kit& kit) {
    // A soft star-shaped glint: reads as sparkle even at 8 px.
    Picture p(64, 64, kit.scale);
    cairo_t* cr = p.cr();
    cairo_pattern_t* glow = cairo_pattern_create_radial(32, 32, 0, 32, 32, 32);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(glow, 0.25, 1, 1, 1, 0.75);
    // The fade reaches zero at radius 32, exactly at the picture's sides. The corners lie further
    // out, at about 45, and cairo extends the last stop there, so painting the whole surface
    // leaves no square edge.
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    cairo_new_path(cr);
    star_path(cr, 32, 32, 31, 5, 4, 0);
    // The gradient ends at 31, the same radius that is given to star_path, so the rays vanish at
    // their tips instead of ending in a hard point. Change both together.
    cairo_pattern_t* ray = cairo_pattern_create_radial(32, 32, 0, 32, 32, 31);
    cairo_pattern_add_color_stop_rgba(ray, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(ray, 1, 1, 1, 1, 0);
    cairo_set_source(cr, ray);
    cairo_fill(cr);
    cairo_pattern_destroy(ray);
    kit.out.png("image/esshu.png", p);
}

// A plain round glow with no star in it. The trail uses it and so does the explosion's core, so a
// change here alters both effects.
void trail_texture(Kit& kit) {
    Picture p(64, 64, kit.scale);
    cairo_t* cr = p.cr();
    cairo_pattern_t* glow = cairo_pattern_create_radial(32, 32, 0, 32, 32, 32);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 1);
    // Alpha falls faster near the middle (0.45 over the first 0.4 of the radius) than further out
    // (0.55 over the remaining 0.6), giving a bright centre with a wide soft rim.
    cairo_pattern_add_color_stop_rgba(glow, 0.4, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
    cairo_set_source(cr, glow);
    cairo_new_path(cr);
    // The circle has the gradient's own radius, where alpha is already zero, so its outline does
    // not show.
    cairo_arc(cr, 32, 32, 32, 0, 2 * pi);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    kit.out.png("image/particle_texture.png", p);
}

}  // namespace

// Writes three textures and three definitions. They are tied together only by path strings: the
// texture named in an emitter must match the name passed to kit.out.png above, and nothing here
// checks that.
void make_particles(Kit& kit) {
    spark_texture(kit);
    trail_texture(kit);
    smoke_texture(kit);
    // The pop burst: a popped piece scales it to 0.2-0.3 with 0.1-0.2 s lives, a spray of
    // small warm sparks; a whole group pops at once, so it stays one layer of few particles.
    kit.out.text(
        "image/esshu.plist",
        plist({{"image/esshu.png", {{"max_particles", 150},      {"emission_rate", 700},
                                    {"duration", 0.1},           {"life", 0.5},
                                    {"life_variance", 0.15},     {"angle", 90},
                                    {"angle_variance", 180},     {"speed", 200},
                                    {"speed_variance", 70},      {"gravity_x", 0},
                                    {"gravity_y", -120},         {"position_variance_x", 12},
                                    {"position_variance_y", 12}, {"start_size", 80},
                                    {"start_size_variance", 24}, {"end_size", 24},
                                    {"start_spin", 0},           {"end_spin", 180},
                                    {"start_color_r", 1},        {"start_color_g", 0.96},
                                    {"start_color_b", 0.7},      {"start_color_a", 1},
                                    {"end_color_r", 1},          {"end_color_g", 0.55},
                                    {"end_color_b", 0.35},       {"end_color_a", 0}}}}));
    // The bomb's explosion, scaled to 2 with a 1 s life over 2 s: smoke billowing under a
    // bright core, sparks flying out and falling. The core and sparks live 0.35 and 0.6 of
    // the smoke's life.
    const Emitter smoke{"image/smoke.png",
                        {{"max_particles", 40},
                         {"emission_rate", 40},
                         {"life", 1},
                         {"life_variance", 0.25},
                         {"angle", 90},
                         {"angle_variance", 180},
                         {"speed", 60},
                         {"speed_variance", 35},
                         {"gravity_x", 0},
                         {"gravity_y", 45},
                         {"position_variance_x", 24},
                         {"position_variance_y", 24},
                         {"start_size", 110},
                         {"start_size_variance", 30},
                         {"end_size", 240},
                         {"start_spin", 0},
                         {"end_spin", 90},
                         {"start_color_r", 0.55},
                         {"start_color_g", 0.5},
                         {"start_color_b", 0.48},
                         {"start_color_a", 0.6},
                         {"end_color_r", 0.85},
                         {"end_color_g", 0.83},
                         {"end_color_b", 0.82},
                         {"end_color_a", 0}},
                        false};
    // At 200 a second the cap of 10 is reached after 0.05 s, so the core is a flash rather than a
    // stream. It lists no gravity or spin keys, so those are left to whatever the reader of the
    // definition takes as default.
    const Emitter core{"image/particle_texture.png",
                       {{"max_particles", 10},
                        {"emission_rate", 200},
                        {"life", 0.35},
                        {"life_variance", 0.08},
                        {"angle", 90},
                        {"angle_variance", 180},
                        {"speed", 30},
                        {"speed_variance", 20},
                        {"position_variance_x", 8},
                        {"position_variance_y", 8},
                        {"start_size", 80},
                        {"start_size_variance", 20},
                        {"end_size", 30},
                        {"start_color_r", 1},
                        {"start_color_g", 0.9},
                        {"start_color_b", 0.55},
                        {"start_color_a", 0.75},
                        {"end_color_r", 1},
                        {"end_color_g", 0.3},
                        {"end_color_b", 0.05},
                        {"end_color_a", 0}}};
    // The rate and life would allow about 350 * 0.6 = 210 sparks alive at once, so the cap of 150
    // is what limits this layer. Raising the rate alone fills it sooner without making it denser.
    const Emitter sparks{"image/esshu.png",
                         {{"max_particles", 150},
                          {"emission_rate", 350},
                          {"life", 0.6},
                          {"life_variance", 0.2},
                          {"angle", 90},
                          {"angle_variance", 180},
                          {"speed", 260},
                          {"speed_variance", 120},
                          {"gravity_x", 0},
                          {"gravity_y", -300},
                          {"position_variance_x", 8},
                          {"position_variance_y", 8},
                          {"start_size", 32},
                          {"start_size_variance", 10},
                          {"end_size", 8},
                          {"start_spin", 0},
                          {"end_spin", 360},
                          {"start_color_r", 1},
                          {"start_color_g", 0.95},
                          {"start_color_b", 0.6},
                          {"start_color_a", 1},
                          {"end_color_r", 1},
                          {"end_color_g", 0.35},
                          {"end_color_b", 0.05},
                          {"end_color_a", 0}}};
    // Smoke must come first: it becomes the file's own emitter and is drawn at the bottom. It
    // blends normally so that its grey can cover what is behind it, while the additive core and
    // sparks brighten what lies under them. None of the three sets a duration.
    kit.out.text("image/explosion.plist", plist({smoke, core, sparks}));
    // The trail leaves in a narrow cone, 245 to 295 degrees, where the other emitters use the full
    // circle. With the longest life of 0.6 s, 90 a second gives at most about 54 alive, below the
    // cap of 60, so the flow is not interrupted by it.
    kit.out.text("image/particle_texture.plist", plist({{"image/particle_texture.png",
                                                         {{"max_particles", 60},
                                                          {"emission_rate", 90},
                                                          {"duration", -1},
                                                          {"life", 0.5},
                                                          {"life_variance", 0.1},
                                                          {"angle", 270},
                                                          {"angle_variance", 25},
                                                          {"speed", 60},
                                                          {"speed_variance", 25},
                                                          {"position_variance_x", 40},
                                                          {"position_variance_y", 10},
                                                          {"start_size", 130},
                                                          {"start_size_variance", 30},
                                                          {"end_size", 30},
                                                          {"start_color_r", 0.75},
                                                          {"start_color_g", 0.9},
                                                          {"start_color_b", 1},
                                                          {"start_color_a", 0.9},
                                                          {"end_color_r", 1},
                                                          {"end_color_g", 0.7},
                                                          {"end_color_b", 1},
                                                          {"end_color_a", 0}}}}));
}

}  // namespace assets
