// The ways the lab chooses its taps, by the names the command line uses.
#pragma once

#include <optional>
#include <string_view>

namespace orbelune::lab {

enum class PolicyKind {
    random,     // any group of two or more, each group as likely as the next
    greedy,     // the largest group
    score,      // the tap worth most at once, counting the level's goal as well as points
    lookahead,  // each candidate tap judged by a few random roll-outs of the moves after it
};

std::string_view policy_name(PolicyKind kind);
std::optional<PolicyKind> parse_policy(std::string_view name);

}  // namespace orbelune::lab
