// Panel cards: the pictures behind the start, fail and win panels. A card is drawn in
// the panel's own coordinates (480 x 800, y up) so captions can be put right next to
// the points where the game writes its numbers.
#pragma once

#include <string>

#include "kit.h"

namespace assets {

// Where a card picture sits on its full-screen panel node (anchor (0, 0)).
inline constexpr double card_x = 16;
inline constexpr double card_y = 80;
inline constexpr double card_w = 448;
inline constexpr double card_h = 690;  // body up to y 740 plus the ribbon above it

// The level number's pill: wide enough for "100" with room at both ends.
inline constexpr double level_pill_w = 112;
inline constexpr double level_pill_h = 46;

// A rounded plate behind a number, centred on (cx, cy) in picture coordinates: dark for
// white or gold digits, light for blue.
void draw_plate(cairo_t* c, double cx, double cy, double w, double h, bool dark);

class Card {
  public:
    Card(const Kit& kit, const std::string& title, Rgb ribbon);

    cairo_t* cr() const { return picture_.cr(); }
    // Panel coordinates to picture coordinates.
    double px(double x) const { return x - card_x; }
    double py(double y) const { return card_y + card_h - y; }

    // "Level" caption left of the point (300, y) where the game writes the level number on
    // its own pill ("image1/level_pill.png").
    void level_row(double y);
    // A caption (cap height centred on y).
    void caption(const std::string& text, double x, double y, double size,
                 Align align = Align::center);
    // A rounded plate behind a number: dark for white or gold digits, light for blue.
    void plate(double x, double y, double w, double h, bool dark);
    // Faint star outlines where the star marks land.
    void star_slots(double y_side, double y_middle, double x0 = 130);

    void save(Kit& kit, const std::string& name) const;

  private:
    const Kit& kit_;
    Picture picture_;
};

}  // namespace assets
