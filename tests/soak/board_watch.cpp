/*
 * Checks a game scene as a frame left it and appends a text for what it finds wrong. check_pieces
 * goes first because it sets filled_, which the waiting and soft-lock checks read; the count of
 * level ends and the check of the scene's mode follow. HelloWorld::level_cmplt is read here as
 * true while the level is in play, and its fall to false as the level's end. Counters and the last
 * panel seen are kept between calls, so a watch needs one call per frame.
 */
#include "board_watch.h"

#include <functional>
#include <map>
#include <set>

#include "board/board_rules.h"
#include "engine/core/sprite.h"
#include "modes/gameplay4.h"
#include "progress/hello_world.h"
#include "progress/navigation.h"

namespace soak {

namespace {

using Failures = std::vector<std::string>;
using ModeCheck = std::function<void(const orbelune::BoardScene&, Failures&)>;

// What only one mode promises, on top of the board core's checks.
const std::map<orbelune::Mode, ModeCheck>& mode_checks() {
    static const std::map<orbelune::Mode, ModeCheck> checks = {
        {orbelune::Mode::gameplay4,
         [](const orbelune::BoardScene&, Failures& failures) {
             if (gameplay4::moves < 0)
                 failures.push_back("moves below zero: " + std::to_string(gameplay4::moves));
         }},
    };
    return checks;
}

// Highest kind allowed: 13 passes and 14 is reported.
constexpr int max_kind = 13;

}  // namespace

void BoardWatch::after_frame(engine::Engine& engine, Failures& failures) {
    check_pieces(failures);
    check_waiting(engine, failures);
    check_end(failures);
    if (auto it = mode_checks().find(scene_.settings().mode); it != mode_checks().end())
        it->second(scene_, failures);
}

void BoardWatch::check_pieces(Failures& failures) {
    int placed = 0;
    // Holds addresses, so one piece standing in two cells shows up: 81 cells filled but only 80
    // distinct pieces.
    std::set<const Balloon*> distinct;
    for (int r = 0; r < orbelune::board::size; ++r)
        for (int c = 0; c < orbelune::board::size; ++c) {
            const Balloon* piece = scene_.grid[size_t(r)][size_t(c)];
            if (!piece)
                continue;
            ++placed;
            distinct.insert(piece);
            if (piece->kind < 0 || piece->kind > max_kind)
                failures.push_back("piece (" + std::to_string(r) + "," + std::to_string(c) +
                                   ") of kind " + std::to_string(piece->kind));
            if (piece->row != r || piece->col != c)
                failures.push_back("piece in cell (" + std::to_string(r) + "," + std::to_string(c) +
                                   ") says it is at (" + std::to_string(piece->row) + "," +
                                   std::to_string(piece->col) + ")");
        }
    // Before the start fill the board is empty; from then on it is full, for good.
    if (placed == 0 && !filled_)
        return;
    // Set once and not cleared again: a board that later loses all its pieces is reported as 0
    // pieces, not taken for one still to be filled. The start fill must also be complete within
    // one frame, since a part-filled board is reported at once.
    filled_ = true;
    if (placed != 81 || distinct.size() != 81)
        failures.push_back(std::to_string(placed) + " pieces on the board (" +
                           std::to_string(distinct.size()) + " distinct), not 81");
}

bool BoardWatch::waiting_for_tap(engine::Engine& engine) const {
    return filled_ && scene_.touch_listener && !scene_.start_panel && HelloWorld::level_cmplt &&
           !scene_.win_panel && !scene_.fail_panel && engine.event_dispatcher().enabled() &&
           !engine.in_transition();
}

// A null or empty piece means the board is still changing. A piece without a sprite has nothing to
// animate and counts as at rest.
bool BoardWatch::pieces_at_rest() const {
    for (const auto& row : scene_.grid)
        for (const Balloon* piece : row) {
            if (!piece || piece->kind == orbelune::board::empty_kind)
                return false;
            if (piece->sprite && piece->sprite->running_action_count() > 0)
                return false;
        }
    return true;
}

void BoardWatch::check_waiting(engine::Engine& engine, Failures& failures) {
    if (waiting_for_tap(engine)) {
        for (const auto& row : scene_.grid)
            for (const Balloon* piece : row)
                if (piece && piece->kind == orbelune::board::empty_kind) {
                    failures.push_back("an empty piece at (" + std::to_string(piece->row) + "," +
                                       std::to_string(piece->col) +
                                       ") while the board waits for a tap");
                    // One such piece is reported per frame, however many there are.
                    return;
                }
    }
    // At rest, in play and deaf: nothing will ever switch input back on.
    const bool in_play = filled_ && scene_.touch_listener && HelloWorld::level_cmplt &&
                         !scene_.win_panel && !scene_.fail_panel && !engine.in_transition();
    if (in_play && !engine.event_dispatcher().enabled() && pieces_at_rest()) {
        // The count must pass 300, so the report comes on the 301st idle frame; reported_lock_
        // keeps it to one per watch.
        if (++idle_frames_without_input_ > soft_lock_frames && !reported_lock_) {
            reported_lock_ = true;
            failures.push_back("soft lock: every piece at rest for " +
                               std::to_string(idle_frames_without_input_) +
                               " frames with input off");
        }
    } else {
        idle_frames_without_input_ = 0;
    }
}

void BoardWatch::check_end(Failures& failures) {
    // The level-end test may run many times (every landing piece calls it); it acts once.
    if (was_in_play_ && !HelloWorld::level_cmplt && ++level_ends_ > 1)
        failures.push_back("the level-end test acted " + std::to_string(level_ends_) + " times");
    // Stored after the comparison, so only a step from true to false counts as an end; a flag that
    // stays false for many frames adds nothing.
    was_in_play_ = HelloWorld::level_cmplt;
    if (scene_.win_panel && scene_.fail_panel)
        failures.push_back("both the win and the fail panel are up");
    const engine::Node* panel = scene_.win_panel ? scene_.win_panel : scene_.fail_panel;
    // A panel that stays up is met on each frame but counted once, by its address.
    if (!panel || panel == end_panel_)
        return;
    end_panel_ = panel;
    if (++end_panels_ > 1)
        failures.push_back("the level ended " + std::to_string(end_panels_) + " times");
}

}  // namespace soak
