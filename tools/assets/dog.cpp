// The dog of the house mode: bone pictures under "dog/" and the skeletal figure with its
// looping "walking" animation. The figure stands on the top edge of its 300 x 24 box
// (the box is its ground shadow), so with the game's anchor (1, 1) its feet touch the
// meadow line instead of hanging below it.
#include <cmath>

#include "kit.h"
#include "layout_nodes.h"

namespace assets {

namespace {
constexpr double pi = 3.14159265358979323846;

const Rgb fur = hex(0xf2b46a);
const Rgb fur_dark = hex(0xc97a3a);
const Rgb line = hex(0x4a2410);

Gloss fur_gloss(Rgb base) {
    return Gloss{lighter(base, 0.35), darker(base, 0.12), line, 3.5, 0.35};
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
    cairo_restore(cr);
}

void body(Kit& kit) {
    Picture p(170, 90, kit.scale);
    cairo_t* cr = p.cr();
    glossy(
        cr, [&] { rounded_rect(cr, 4, 6, 162, 80, 40); }, 6, 86, fur_gloss(fur));
    // Cream belly and a darker patch on the back.
    cairo_new_path(cr);
    ellipse(cr, 92, 72, 52, 13);
    set_rgb(cr, hex(0xfff0d8), 0.9);
    cairo_fill(cr);
    cairo_new_path(cr);
    ellipse(cr, 62, 28, 26, 16);
    set_rgb(cr, fur_dark, 0.8);
    cairo_fill(cr);
    kit.out.png("dog/body.png", p);
}

void head(Kit& kit) {
    Picture p(110, 100, kit.scale);
    cairo_t* cr = p.cr();
    glossy(
        cr, [&] { cairo_arc(cr, 50, 48, 40, 0, 2 * pi); }, 8, 88, fur_gloss(fur));
    // Muzzle pointing forward (to the right).
    glossy(
        cr, [&] { ellipse(cr, 82, 62, 24, 18); }, 44, 80,
        Gloss{hex(0xfffaf0), hex(0xf0dcc0), line, 3.0, 0.3});
    cairo_new_path(cr);
    ellipse(cr, 100, 54, 8, 6.5);
    set_rgb(cr, hex(0x2a1408));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 98, 52, 2, 0, 2 * pi);
    set_rgb(cr, hex(0xffffff), 0.8);
    cairo_fill(cr);
    // A happy eye and smile.
    cairo_new_path(cr);
    ellipse(cr, 62, 38, 6.5, 8);
    set_rgb(cr, hex(0x2a1408));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 64, 35, 2.4, 0, 2 * pi);
    set_rgb(cr, hex(0xffffff));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 84, 66, 10, pi * 0.15, pi * 0.8);
    cairo_set_line_width(cr, 3);
    set_rgb(cr, line);
    cairo_stroke(cr);
    cairo_new_path(cr);
    ellipse(cr, 80, 77, 5, 6);
    set_rgb(cr, hex(0xff6a8a));
    cairo_fill(cr);
    // Pink cheek.
    cairo_new_path(cr);
    ellipse(cr, 56, 60, 7, 4.5);
    set_rgb(cr, hex(0xff9aa8), 0.6);
    cairo_fill(cr);
    // Collar under the chin.
    cairo_new_path(cr);
    rounded_rect(cr, 18, 84, 56, 12, 6);
    cairo_set_line_width(cr, 3);
    set_rgb(cr, line);
    cairo_stroke_preserve(cr);
    set_rgb(cr, hex(0xff4a5c));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 46, 96, 4.5, 0, 2 * pi);
    set_rgb(cr, hex(0xffd21f));
    cairo_fill(cr);
    kit.out.png("dog/head.png", p);
}

void ear(Kit& kit, const char* name, Rgb tone) {
    Picture p(40, 64, kit.scale);
    cairo_t* cr = p.cr();
    glossy(
        cr,
        [&] {
            cairo_move_to(cr, 10, 4);
            cairo_curve_to(cr, 34, 2, 38, 30, 30, 56);
            cairo_curve_to(cr, 26, 64, 10, 62, 6, 50);
            cairo_curve_to(cr, 2, 34, 2, 14, 10, 4);
            cairo_close_path(cr);
        },
        4, 60, fur_gloss(tone));
    kit.out.png(name, p);
}

void tail(Kit& kit) {
    Picture p(64, 30, kit.scale);
    cairo_t* cr = p.cr();
    glossy(
        cr,
        [&] {
            cairo_move_to(cr, 60, 10);
            cairo_curve_to(cr, 40, 4, 16, 2, 6, 12);
            cairo_curve_to(cr, 2, 18, 8, 24, 16, 22);
            cairo_curve_to(cr, 30, 18, 44, 20, 60, 22);
            cairo_close_path(cr);
        },
        2, 26, fur_gloss(fur_dark));
    cairo_new_path(cr);
    cairo_arc(cr, 10, 16, 6, 0, 2 * pi);
    set_rgb(cr, hex(0xfff0d8));
    cairo_fill(cr);
    kit.out.png("dog/tail.png", p);
}

void leg(Kit& kit, const char* name, Rgb tone) {
    Picture p(32, 74, kit.scale);
    cairo_t* cr = p.cr();
    glossy(
        cr, [&] { rounded_rect(cr, 6, 3, 20, 62, 10); }, 3, 65, fur_gloss(tone));
    glossy(
        cr, [&] { ellipse(cr, 17, 64, 13, 8); }, 56, 72,
        Gloss{hex(0xfffaf0), hex(0xf0dcc0), line, 3.0, 0.3});
    kit.out.png(name, p);
}

void shadow(Kit& kit) {
    Picture p(260, 24, kit.scale);
    soft_shadow(p.cr(), 130, 12, 124, 10, 0.35);
    kit.out.png("dog/shadow.png", p);
}

Json bone(const std::string& name, const std::string& parent, const std::string& image, Vec at,
          Vec anchor, double rotation, int z) {
    Json b;
    b["name"] = name;
    b["parent"] = parent;
    b["image"] = image;
    b["position"] = Json::array({at.x, at.y});
    b["anchor"] = Json::array({anchor.x, anchor.y});
    b["rotation"] = rotation;
    b["scale"] = Json::array({1, 1});
    b["z"] = z;
    return b;
}

struct Key {
    double rotation;
    double rise;  // vertical offset from the rest position
};

// A looping track: keys evenly spaced over the cycle, the first repeated at its end.
Json track(const std::vector<Key>& keys, int frames, bool with_rise) {
    Json out = Json::array();
    const int steps = static_cast<int>(keys.size());
    for (int i = 0; i <= steps; ++i) {
        const Key& key = keys[static_cast<std::size_t>(i % steps)];
        Json k;
        k["frame"] = frames * i / steps;
        k["rotation"] = key.rotation;
        if (with_rise) {
            k["position"] = Json::array({0, key.rise});
        }
        out.push_back(k);
    }
    return out;
}

}  // namespace

void make_dog(Kit& kit) {
    body(kit);
    head(kit);
    ear(kit, "dog/ear.png", hex(0x9a5a2a));
    ear(kit, "dog/ear_far.png", hex(0x7a4420));
    tail(kit);
    leg(kit, "dog/leg.png", fur);
    leg(kit, "dog/leg_far.png", darker(fur, 0.18));
    shadow(kit);
}

Json dog_armature() {
    Json a;
    a["type"] = "Armature";
    a["name"] = "ArmatureNode_1";
    a["position"] = Json::array({240, 400});
    a["size"] = Json::array({300, 24});
    // Bones drawn behind the body hang from the figure itself rather than from the body,
    // so the drawing order holds with positive z-orders only; they bob with the body
    // through their own tracks.
    Json bones = Json::array();
    bones.push_back(bone("shadow", "", "dog/shadow.png", {150, 12}, {0.5, 0.5}, 0, 0));
    bones.push_back(bone("tail", "", "dog/tail.png", {69, 131}, {0.92, 0.4}, 28, 1));
    bones.push_back(bone("ear_far", "", "dog/ear_far.png", {184, 210}, {0.4, 0.92}, -12, 1));
    bones.push_back(bone("leg_back_far", "", "dog/leg_far.png", {97, 87}, {0.5, 0.9}, 0, 1));
    bones.push_back(bone("leg_front_far", "", "dog/leg_far.png", {201, 87}, {0.5, 0.9}, 0, 1));
    // Body centre 86 above the feet.
    bones.push_back(bone("body", "", "dog/body.png", {140, 110}, {0.5, 0.5}, 0, 2));
    bones.push_back(bone("leg_back_near", "", "dog/leg.png", {85, 85}, {0.5, 0.9}, 0, 3));
    bones.push_back(bone("leg_front_near", "", "dog/leg.png", {189, 85}, {0.5, 0.9}, 0, 3));
    // Head and near ear follow the body and the head (placed in their parent's picture).
    bones.push_back(bone("head", "body", "dog/head.png", {150, 76}, {0.35, 0.2}, 0, 1));
    bones.push_back(bone("ear_near", "head", "dog/ear.png", {30, 88}, {0.4, 0.92}, 8, 1));
    a["bones"] = bones;

    constexpr int frames = 40;  // one cycle: two steps, two bobs
    const double up = 6;
    Json tracks;
    tracks["body"] = track({{0, 0}, {0, up}, {0, 0}, {0, up}}, frames, true);
    tracks["leg_front_near"] = track({{-26, 0}, {0, up}, {26, 0}, {0, up}}, frames, true);
    tracks["leg_back_far"] = track({{-26, 0}, {0, up}, {26, 0}, {0, up}}, frames, true);
    tracks["leg_front_far"] = track({{26, 0}, {0, up}, {-26, 0}, {0, up}}, frames, true);
    tracks["leg_back_near"] = track({{26, 0}, {0, up}, {-26, 0}, {0, up}}, frames, true);
    tracks["tail"] = track({{-22, 0}, {22, up}, {-22, 0}, {22, up}}, frames, true);
    tracks["ear_far"] = track({{8, 0}, {0, up}, {-8, 0}, {0, up}}, frames, true);
    tracks["head"] = track({{-5, 0}, {4, 0}}, frames, false);
    tracks["ear_near"] = track({{-10, 0}, {10, 0}}, frames, false);
    Json walking;
    walking["frames"] = frames;
    walking["tracks"] = tracks;
    a["animations"]["walking"] = walking;
    a["children"] = Json::array();
    return a;
}

}  // namespace assets
