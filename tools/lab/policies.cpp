/*
 * Picks a tap on a BoardModel loaded from the snapshot. Random and greedy look at the groups
 * alone, while score and look-ahead rank each group by popping it on a trial copy. Look-ahead then
 * averages several roll-outs for the top candidates. Those draw on the caller's generator, so a
 * repeatable run needs the same calls in the same order.
 */
#include "tools/lab/policies.h"

#include <algorithm>
#include <vector>

namespace orbelune::lab {

namespace {

struct Scored {
    Group group;
    double value;
};

// Every group with the value of popping it now; ties keep row-major order.
std::vector<Scored> score_groups(const BoardModel& model, const Goal& goal) {
    std::vector<Scored> scored;
    for (const Group& g : model.groups()) {
        // Each group is popped on its own copy, so one trial leaves the board unchanged for the
        // next.
        BoardModel trial(model);
        scored.push_back({g, tap_value(trial.pop(g.cell, goal, nullptr), goal)});
    }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const Scored& a, const Scored& b) { return a.value > b.value; });
    return scored;
}

// Model and goal are copies, so each roll-out starts from the same position. The first tap counts
// in full and later ones by powers of the discount: 0.8, 0.64 and 0.512 with the default settings.
// A tap is valued against the goal as it stood before it, and only then is the goal moved on.
double rollout(BoardModel model, Goal goal, board::Cell first, engine::Random& random,
               const LookaheadSettings& s) {
    PopEffect effect = model.pop(first, goal, &random);
    double total = tap_value(effect, goal);
    goal = after_pop(goal, effect);
    double weight = 1;
    for (int d = 0; d < s.depth; ++d) {
        const std::vector<Scored> next = score_groups(model, goal);
        if (next.empty())
            break;
        weight *= s.discount;
        effect = model.pop(next.front().group.cell, goal, &random);
        total += weight * tap_value(effect, goal);
        goal = after_pop(goal, effect);
    }
    return total;
}

}  // namespace

std::optional<board::Cell> choose_tap(PolicyKind policy, const BoardSnapshot& board,
                                      const Goal& goal, engine::Random& random,
                                      const LookaheadSettings& lookahead) {
    BoardModel model;
    model.load(board);
    if (policy == PolicyKind::random || policy == PolicyKind::greedy) {
        const std::vector<Group> groups = model.groups();
        if (groups.empty())
            return std::nullopt;
        if (policy == PolicyKind::random)
            return groups[size_t(random.uniform(0, int(groups.size()) - 1))].cell;
        // The first of the largest, in row-major order.
        return std::max_element(groups.begin(), groups.end(),
                                [](const Group& a, const Group& b) { return a.size < b.size; })
            ->cell;
    }
    const std::vector<Scored> scored = score_groups(model, goal);
    if (scored.empty())
        return std::nullopt;
    if (policy == PolicyKind::score)
        return scored.front().group.cell;

    board::Cell best = scored.front().group.cell;
    double best_mean = -1;
    const size_t candidates = std::min(scored.size(), size_t(std::max(lookahead.candidates, 1)));
    for (size_t c = 0; c < candidates; ++c) {
        double sum = 0;
        for (int r = 0; r < lookahead.rollouts; ++r)
            sum += rollout(model, goal, scored[c].group.cell, random, lookahead);
        const double mean = sum / std::max(lookahead.rollouts, 1);
        // The strict comparison leaves a tie with the earlier candidate, whose immediate value is
        // at least as high.
        if (mean > best_mean) {
            best_mean = mean;
            best = scored[c].group.cell;
        }
    }
    return best;
}

}  // namespace orbelune::lab
