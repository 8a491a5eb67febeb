#include "modes/colour_rules.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using orbelune::colours::Counters;
namespace colours = orbelune::colours;

TEST(ColourRules, CopiesFlyByTheCountersAsTheyStandAfterThePop) {
    struct Case {
        int colour;
        Counters now;  // red, green, yellow after the subtraction
        Vec2 target;
    };
    const Case cases[] = {
        // All three asked and still short.
        {colours::yellow, {5, 5, 5}, {315, 560}},
        {colours::red, {5, 5, 5}, {155, 560}},
        {colours::green, {5, 5, 5}, {245, 650}},
        // Red and green only: the two icons stand closer together.
        {colours::red, {5, 5, 0}, {185, 580}},
        {colours::green, {5, 5, 0}, {285, 580}},
        // ... until a yellow pop drives yellow below zero, which is "not 0".
        {colours::red, {5, 5, -2}, {155, 560}},
        {colours::green, {5, 5, -2}, {245, 650}},
        // One of the pair done: the other flies as if alone.
        {colours::red, {5, 0, 0}, {155, 560}},
        {colours::green, {-1, 5, 0}, {245, 650}},
        // Its own counter at 0 or below, and the colours that count for nothing.
        {colours::yellow, {5, 5, 0}, {265, 0}},
        {colours::red, {0, 5, 5}, {265, 0}},
        {colours::green, {5, -3, 0}, {265, 0}},
        {1, {5, 5, 5}, {265, 0}},
        {2, {5, 5, 5}, {265, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "colour " << c.colour << " counters " << c.now.red << ","
                                        << c.now.green << "," << c.now.yellow);
        const Vec2 at = colours::fly_target(c.colour, c.now);
        EXPECT_EQ(at.x, c.target.x);
        EXPECT_EQ(at.y, c.target.y);
    }
}

TEST(ColourRules, IconsMoveTogetherOnlyWhenRedAndGreenAreAskedWithoutYellow) {
    struct Case {
        int colour;
        Counters asked;
        Vec2 at;
    };
    const Vec2 yellow_at{290, 560};
    const Case cases[] = {
        {colours::green, {0, 25, 0}, {220, 590}},   {colours::green, {20, 20, 0}, {260, 580}},
        {colours::red, {20, 20, 0}, {160, 580}},    {colours::green, {20, 20, 20}, {220, 590}},
        {colours::red, {20, 20, 20}, {130, 560}},   {colours::red, {20, 0, 0}, {130, 560}},
        {colours::yellow, {20, 20, 20}, yellow_at},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "colour " << c.colour << " asked " << c.asked.red << ","
                                        << c.asked.green << "," << c.asked.yellow);
        const Vec2 at = colours::icon_point(c.colour, c.asked, yellow_at);
        EXPECT_EQ(at.x, c.at.x);
        EXPECT_EQ(at.y, c.at.y);
    }
    EXPECT_TRUE(colours::all_popped({0, -4, 0}));
    EXPECT_FALSE(colours::all_popped({-9, 0, 1}));
}

}  // namespace
