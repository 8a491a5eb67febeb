// Pairs the quads of two drawings in order, as far as they are the same: one removed or
// added (a popped piece, a particle born) shifts the rest of the list without changing them.
// A pixel that only paired quads cover is drawn by the same quads in the same order in both.
#pragma once

#include <cstddef>

namespace engine {

// How far ahead the pairing looks for a quad again: far enough for the pieces a pop removes
// at one place; every moving particle looks ahead in vain, so no further (at 96 a desktop
// frame of the board popping took 10 % longer).
inline constexpr size_t pairing_look_ahead = 16;

// `same(i, j)`: quad i of now is quad j of before. Calls `paired(i, j)` for every pair and
// `only_now(i)` / `only_before(j)` for the rest, in list order.
template <class Same, class Paired, class OnlyNow, class OnlyBefore>
void pair_in_order(size_t now_n, size_t before_n, Same same, Paired paired, OnlyNow only_now,
                   OnlyBefore only_before) {
    for (size_t i = 0, j = 0; i < now_n || j < before_n;) {
        if (i < now_n && j < before_n && same(i, j)) {
            paired(i++, j++);
            continue;
        }
        // The nearest place where the lists meet again: quads only now, or only before.
        size_t ahead_now = 0, ahead_before = 0;
        for (size_t k = 1; k <= pairing_look_ahead && !ahead_now && !ahead_before; ++k) {
            if (j < before_n && i + k < now_n && same(i + k, j))
                ahead_now = k;
            else if (i < now_n && j + k < before_n && same(i, j + k))
                ahead_before = k;
        }
        if (ahead_now || ahead_before) {
            for (; ahead_now > 0; --ahead_now)
                only_now(i++);
            for (; ahead_before > 0; --ahead_before)
                only_before(j++);
        } else {
            if (i < now_n)
                only_now(i++);
            if (j < before_n)
                only_before(j++);
        }
    }
}

}  // namespace engine
