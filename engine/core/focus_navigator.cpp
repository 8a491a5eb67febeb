/*
 * Sorts a screen's targets into rows and moves one index, the focus, among them. set_targets
 * rebuilds the list and the row numbers beside it together, so an index is good only until the
 * next call; the focus is carried over by looking up its owner and cell again. move steps by those
 * row numbers, and current gives out a target only while the focus is shown.
 */
#include "engine/core/focus_navigator.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Vec2 centre(const Rect& r) {
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

// Two targets share a row when their centres are closer in height than half the smaller one.
bool same_row(const FocusTarget& a, const FocusTarget& b) {
    const float half = std::min(a.area.size.height, b.area.size.height) / 2;
    // Heights 40 and 60 give half = 20: centres 15 apart share a row, 20 apart do not. The floor
    // of 1 lets targets without height still share a row.
    return std::abs(centre(a.area).y - centre(b.area).y) < std::max(half, 1.0f);
}

}  // namespace

void FocusNavigator::set_targets(std::vector<FocusTarget> targets, bool wrap) {
    const bool had = current_.has_value();
    // Copied before targets_ is replaced, since the old index means nothing in the new list.
    const FocusTarget before = had ? targets_[*current_] : FocusTarget{};
    wrap_ = wrap;
    // Top row first; a row is read left to right.
    std::stable_sort(targets.begin(), targets.end(),
                     [](const FocusTarget& a, const FocusTarget& b) {
                         return centre(a.area).y > centre(b.area).y;
                     });
    row_of_.assign(targets.size(), 0);
    size_t row_start = 0;
    // Runs one past the end so that the last row is closed and sorted too. Each target is compared
    // with the row's first and highest, not with its neighbour, so a slanting line cannot chain
    // into one row: at height 40, centres at 100, 85 and 70 get rows 0, 0 and 1.
    for (size_t i = 1; i <= targets.size(); ++i) {
        if (i < targets.size() && same_row(targets[row_start], targets[i])) {
            row_of_[i] = row_of_[row_start];
            continue;
        }
        std::stable_sort(targets.begin() + long(row_start), targets.begin() + long(i),
                         [](const FocusTarget& a, const FocusTarget& b) {
                             return centre(a.area).x < centre(b.area).x;
                         });
        if (i < targets.size()) {
            row_of_[i] = row_of_[row_start] + 1;
            row_start = i;
        }
    }
    targets_ = std::move(targets);
    current_.reset();
    if (had)
        current_ = find(before.owner, before.cell);
    // With an empty list the focus stays shown but has no target; the next list that has one puts
    // it on the main target here.
    if (!current_ && shown_ && !targets_.empty())
        current_ = main_index();
}

void FocusNavigator::show() {
    shown_ = true;
    current_.reset();
    if (!targets_.empty())
        current_ = main_index();
}

void FocusNavigator::hide() {
    shown_ = false;
    current_.reset();
}

void FocusNavigator::forget() {
    shown_ = false;
    current_.reset();
    targets_.clear();
    row_of_.clear();
}

const FocusTarget* FocusNavigator::current() const {
    return shown_ && current_ ? &targets_[*current_] : nullptr;
}

void FocusNavigator::move(FocusMove move) {
    if (!shown_ || !current_) {
        show();
        return;
    }
    const size_t at = *current_;
    const int row = row_of_[at];
    switch (move) {
        case FocusMove::left:
            // Neighbours in the list are neighbours in reading order, so with wrap a step left
            // from a row's start lands on the end of the row above. The first and last targets do
            // not join up.
            if (at > 0 && (wrap_ || row_of_[at - 1] == row))
                current_ = at - 1;
            break;
        case FocusMove::right:
            if (at + 1 < targets_.size() && (wrap_ || row_of_[at + 1] == row))
                current_ = at + 1;
            break;
        case FocusMove::up:
        case FocusMove::down:
            // Row -1 or one past the last matches no target, so the focus stays where it is at the
            // top and bottom.
            if (const auto next = nearest_in_row(move == FocusMove::up ? row - 1 : row + 1,
                                                 centre(targets_[at].area).x))
                current_ = *next;
            break;
    }
}

size_t FocusNavigator::main_index() const {
    for (size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].main)
            return i;
    return 0;
}

std::optional<size_t> FocusNavigator::find(const void* owner, int cell) const {
    for (size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].owner == owner && targets_[i].cell == cell)
            return i;
    return std::nullopt;
}

// The target of `row` whose centre is nearest `x` across; the left one of two as near.
std::optional<size_t> FocusNavigator::nearest_in_row(int row, float x) const {
    std::optional<size_t> best;
    float best_distance = 0;
    for (size_t i = 0; i < targets_.size(); ++i) {
        if (row_of_[i] != row)
            continue;
        const float d = std::abs(centre(targets_[i].area).x - x);
        // A row is stored left to right, so the strict comparison keeps the left one of a tie.
        if (!best || d < best_distance)
            best = i, best_distance = d;
    }
    return best;
}

}  // namespace engine
