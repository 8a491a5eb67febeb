// Particle definitions and their textures: the pop burst (also the bomb explosion at
// scale 2) and the sparkling trail under a flying piece.
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "kit.h"

namespace assets {

namespace {
constexpr double pi = 3.14159265358979323846;

std::string plist(const std::string& texture,
                  const std::vector<std::pair<std::string, double>>& reals, bool additive) {
    std::ostringstream s;
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      << "<plist version=\"1.0\">\n<dict>\n"
      << "    <key>texture</key>\n    <string>" << texture << "</string>\n";
    for (const auto& [key, value] : reals) {
        s << "    <key>" << key << "</key>\n";
        if (value == std::floor(value) && key == "max_particles") {
            s << "    <integer>" << static_cast<long>(value) << "</integer>\n";
        } else {
            s << "    <real>" << value << "</real>\n";
        }
    }
    s << "    <key>additive</key>\n    " << (additive ? "<true/>" : "<false/>") << "\n";
    s << "</dict>\n</plist>\n";
    return s.str();
}

void spark_texture(Kit& kit) {
    // A soft star-shaped glint: reads as sparkle even at 8 px.
    Picture p(64, 64);
    cairo_t* cr = p.cr();
    cairo_pattern_t* glow = cairo_pattern_create_radial(32, 32, 0, 32, 32, 32);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(glow, 0.25, 1, 1, 1, 0.75);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    cairo_new_path(cr);
    star_path(cr, 32, 32, 31, 5, 4, 0);
    cairo_pattern_t* ray = cairo_pattern_create_radial(32, 32, 0, 32, 32, 31);
    cairo_pattern_add_color_stop_rgba(ray, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(ray, 1, 1, 1, 1, 0);
    cairo_set_source(cr, ray);
    cairo_fill(cr);
    cairo_pattern_destroy(ray);
    kit.out.png("image/esshu.png", p);
}

void trail_texture(Kit& kit) {
    Picture p(64, 64);
    cairo_t* cr = p.cr();
    cairo_pattern_t* glow = cairo_pattern_create_radial(32, 32, 0, 32, 32, 32);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(glow, 0.4, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
    cairo_set_source(cr, glow);
    cairo_new_path(cr);
    cairo_arc(cr, 32, 32, 32, 0, 2 * pi);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    kit.out.png("image/particle_texture.png", p);
}

}  // namespace

void make_particles(Kit& kit) {
    spark_texture(kit);
    trail_texture(kit);
    // The game scales the burst to 0.2-0.3 with 0.1-0.2 s lives for a pop, and to 2 with
    // a 1 s life for the explosion; the numbers suit both.
    kit.out.text("image/esshu.plist",
                 plist("image/esshu.png", {{"max_particles", 150},      {"emission_rate", 700},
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
                                           {"end_color_b", 0.35},       {"end_color_a", 0}},
                       true));
    kit.out.text("image/particle_texture.plist", plist("image/particle_texture.png",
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
                                                        {"end_color_a", 0}},
                                                       true));
}

}  // namespace assets
