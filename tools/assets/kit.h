// What every part of the generator shares: the output, the face and the palette.
#pragma once

#include <array>

#include "draw.h"
#include "output.h"

namespace assets {

// Fixed path of the rounded face (Debian package fonts-comfortaa).
inline constexpr const char* face_path = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

struct Kit {
    Output& out;
    const Face& face;
    int scale = 1;  // pixels per design pixel of the set being drawn
};

// Piece colours by colour number: 0 yellow, 1 blue, 2 purple, 3 green, 4 red.
struct PieceColour {
    Rgb light;
    Rgb base;
    Rgb dark;
    Rgb outline;
};
const std::array<PieceColour, 5>& piece_colours();

// Shared tones of the interface.
namespace ui {
inline const Rgb ink = hex(0x3b2559);       // dark outline of captions
inline const Rgb card_top = hex(0xfffaf0);  // panel card
inline const Rgb card_bottom = hex(0xffe6c4);
inline const Rgb card_edge = hex(0x8a4b2a);
inline const Rgb ribbon = hex(0xff6f91);  // title ribbons
inline const Rgb play = hex(0x3ccf5a);    // start and play buttons
inline const Rgb replay = hex(0xff9a2e);
inline const Rgb list = hex(0x3f9cf5);
inline const Rgb gold = hex(0xffc93c);
inline const Rgb caption = hex(0x7a3e1d);  // captions printed on cards
}  // namespace ui

// Draws a piece shape of colour `colour` (0..4) centred at (cx, cy) with size s.
void draw_piece_shape(cairo_t* cr, int colour, double cx, double cy, double s);
// Small pictures reused by panels and icons.
void draw_fruit(cairo_t* cr, double cx, double cy, double s);  // the cherry marker
void draw_bomb(cairo_t* cr, double cx, double cy, double s, Rgb band);
void draw_ingredient(cairo_t* cr, int kind, double cx, double cy, double s);  // kind 6..8
void draw_star(cairo_t* cr, double cx, double cy, double r, bool filled);
void draw_house(cairo_t* cr, double x, double y, double w, double h);  // box, cairo coords

// White symbols with a dark outline for button faces.
enum class Icon { play, replay, list, gear, note, speaker, grid, star, shield, lock };
void draw_icon(cairo_t* cr, Icon icon, double cx, double cy, double s, Rgb outline);

// Every picture, font page and particle texture: what each density set holds.
void make_pictures(Kit& kit);
void make_pieces(Kit& kit);
void make_board_extras(Kit& kit);  // bombs, ingredients, blasters, marker, bolt, tiles
void make_hud(Kit& kit);
void make_stars(Kit& kit);
void make_buttons(Kit& kit);
void make_menu_pictures(Kit& kit);
void make_panels(Kit& kit);
void make_level_pages(Kit& kit);
void make_layouts(Kit& kit);
void make_fonts(Kit& kit);
void make_particles(Kit& kit);
void make_sounds(Kit& kit);
void make_music(Kit& kit);
void make_backgrounds(Kit& kit);
void make_dog(Kit& kit);
void make_contact_sheet(Kit& kit);
void make_app_icon(Kit& kit);  // the desktop menus' icon, outside the game's assets

}  // namespace assets
