/*
 * One table pairs each policy with its command-line name and is searched in both directions, so a
 * listed policy's printed name parses back to the same policy. Matching is exact, including upper
 * and lower case.
 */
#include "tools/lab/policy_kind.h"

#include <array>
#include <utility>

namespace orbelune::lab {

namespace {

constexpr std::array<std::pair<PolicyKind, std::string_view>, 4> names{{
    {PolicyKind::random, "random"},
    {PolicyKind::greedy, "greedy"},
    {PolicyKind::score, "score"},
    {PolicyKind::lookahead, "lookahead"},
}};

}  // namespace

std::string_view policy_name(PolicyKind kind) {
    for (const auto& [k, name] : names)
        if (k == kind)
            return name;
    return "?";
}

std::optional<PolicyKind> parse_policy(std::string_view name) {
    for (const auto& [k, n] : names)
        if (n == name)
            return k;
    return std::nullopt;
}

}  // namespace orbelune::lab
