/*
 * Checks how a JSON layout becomes a tree of nodes, and how a bad one is turned away. The good
 * path goes through load_layout, which finds panel.csb in the fixture folder given to the engine
 * and returns a root whose children are looked up by name. Bad texts go straight to parse_layout,
 * which returns null and puts its reason in a string, whereas a failed load_layout leaves its
 * message in the engine's log.
 */
#include "engine/io/layout_loader.h"

#include <gtest/gtest.h>

#include "engine/core/armature.h"
#include "engine/core/button.h"
#include "engine/core/progress_bar.h"
#include "engine/core/scroll_view.h"
#include "engine/core/sprite.h"
#include "support/test_engine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

TEST(LayoutLoader, BuildsNamedNodesOfTheRightTypes) {
    TestEngine t(ORBELUNE_FIXTURES "/layout");
    auto root = load_layout(*t, "panel.csb");
    ASSERT_NE(root, nullptr);
    // The cast gives null for an absent child as well as for one of another type, so the assert
    // below covers both before the pointer is used.
    auto* button = dynamic_cast<Button*>(root->get_child_by_name("Button_1"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->content_size(), (Size{120, 60}));
    EXPECT_EQ(button->position(), (Vec2{240, 200}));
    EXPECT_EQ(root->get_child_by_name("Image_8")->opacity(), 128);
    EXPECT_EQ(root->get_child_by_name("Image_8")->z_order(), 3);
    auto* bar = dynamic_cast<ProgressBar*>(root->get_child_by_name("LoadingBar_1"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->percent(), 100);
    EXPECT_EQ(bar->direction(), BarDirection::from_right);
    auto* scroll = dynamic_cast<ScrollView*>(root->get_child_by_name("Scroll"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_NE(scroll->inner_container()->get_child_by_name("Image_16"), nullptr);
    auto* dog = dynamic_cast<Armature*>(root->get_child_by_name("ArmatureNode_1"));
    ASSERT_NE(dog, nullptr);
    EXPECT_TRUE(dog->has_animation("walking"));
    ASSERT_NE(dog->bone("tail"), nullptr);
    EXPECT_EQ(dog->bone("tail")->parent(), dog->bone("body"));
    // The missing button picture was reported once, by name.
    int mentions = 0;
    // The comparison adds 0 or 1 per line, so this counts log lines holding the name; a second
    // line about the same picture would fail the test.
    for (const auto& line : *t.log)
        mentions += line.find("missing.png") != std::string::npos;
    EXPECT_EQ(mentions, 1);
}

TEST(LayoutLoader, MissingOrMalformedFileGivesOneLineNamingIt) {
    TestEngine t(ORBELUNE_FIXTURES "/layout");
    struct Case {
        const char* text;
        const char* reason;
    } cases[] = {
        {"{ not json", "not valid JSON"},
        {R"({"format": "something-else", "root": {}})", "not an orbelune layout"},
        {R"({"format": "orbelune-layout"})", "no \"root\""},
        {R"({"format": "orbelune-layout", "root": {"type": "Teapot"}})", "unknown node type"},
        {R"({"format": "orbelune-layout", "root": {"children": 5}})", "not an array"},
        {R"({"format": "orbelune-layout", "root": {"children": [7]}})", "not an object"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(parse_layout(*t, c.text, "x.csb", &error), nullptr) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // Emptied first so that the size check below counts the lines of load_layout alone.
    t.log->clear();
    EXPECT_EQ(load_layout(*t, "Layer404.csb"), nullptr);
    ASSERT_EQ(t.log->size(), 1u);
    EXPECT_NE(t.log->front().find("Layer404.csb"), std::string::npos);
}

TEST(LayoutLoader, DeepNestingIsRefusedNotOverflowed) {
    TestEngine t;
    std::string text = R"({"format": "orbelune-layout", "root": )";
    // A round opens one object and one array, and the second loop closes both with ]}, so the
    // brackets balance and the depth of 5000 is what gets refused, not the syntax.
    for (int i = 0; i < 5000; ++i)
        text += R"({"children": [)";
    text += "{}";
    for (int i = 0; i < 5000; ++i)
        text += "]}";
    text += "}";
    std::string error;
    EXPECT_EQ(parse_layout(*t, text, "deep.csb", &error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
