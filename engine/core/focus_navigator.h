// Keyboard and gamepad focus over the touch targets of one screen, as plain geometry: no
// platform, no scene. Targets arrive in reading order's rows (top row first, left to right);
// up and down go to the nearest target of the next row, left and right to the neighbour in
// reading order. The focus follows its target by key while the screen's targets move, appear
// and vanish, and falls back to the screen's main target when its own one goes.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {

struct FocusTarget {
    const void* owner = nullptr;  // what answers the touch (a button's listener, a grid's)
    int cell = 0;                 // which cell of a grid; 0 for a button
    Rect area;                    // design space
    bool main = false;            // where the focus first shows on its screen
    Rect drawn;  // what is drawn of it (a button's pictures, stars on it): the ring goes round
};

enum class FocusMove { up, down, left, right };

class FocusNavigator {
  public:
    // The screen's targets as they are now, in any order. `wrap`: left and right run on into
    // the rows above and below (buttons read like text); false stops at a row's ends (a grid).
    void set_targets(std::vector<FocusTarget> targets, bool wrap);
    // Hidden: shows the focus on the main target instead of moving.
    void move(FocusMove move);
    // The focus always appears on the main target.
    void show();
    void hide();
    // A new screen: hidden, and nothing of the last one is remembered.
    void forget();

    bool shown() const { return shown_; }
    // The focused target while the focus shows; null otherwise.
    const FocusTarget* current() const;
    // In reading order.
    const std::vector<FocusTarget>& targets() const { return targets_; }

  private:
    size_t main_index() const;
    std::optional<size_t> find(const void* owner, int cell) const;
    std::optional<size_t> nearest_in_row(int row, float x) const;

    std::vector<FocusTarget> targets_;
    std::vector<int> row_of_;
    std::optional<size_t> current_;
    bool shown_ = false;
    bool wrap_ = true;
};

}  // namespace engine
