/*
 * Checks the node tree: the order of children, world transforms, inherited opacity, the moment
 * removed nodes are destroyed and the moment actions begin. Each test builds a small tree under a
 * scene of its own engine. Parents own their children, so the raw pointers kept here last only as
 * long as the tree holds the nodes.
 */
#include "engine/core/node.h"

#include <gtest/gtest.h>

#include "support/test_engine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

TEST(NodeTree, EqualZOrdersKeepTheOrderOfAddition) {
    TestEngine t;
    Scene* scene = t.run_scene();
    auto named = [&](const char* name, int z) {
        auto n = Node::create(*t);
        n->set_name(name);
        scene->add_child(std::move(n), z);
    };
    named("a", 2);
    named("b", 0);
    named("c", 2);
    named("d", -1);
    std::string order;
    for (const auto& c : scene->children())
        order += c->name();
    // Lowest z first: d at -1, b at 0, then a before c, which share z 2 and were added in that
    // order.
    EXPECT_EQ(order, "dbac");
    EXPECT_EQ(scene->get_child_by_name("c")->z_order(), 2);
}

TEST(NodeTree, WorldTransformAppliesAnchorScaleAndClockwiseRotation) {
    TestEngine t;
    Scene* scene = t.run_scene();
    Node* parent = scene->add(Node::create(*t));
    parent->set_position(100, 100);
    parent->set_rotation(90);  // clockwise: +x of the child points down
    Node* child = parent->add(Node::create(*t));
    child->set_content_size({20, 10});
    child->set_anchor({0.5f, 0.5f});
    child->set_scale(2);
    child->set_position(10, 0);
    // (10, 5) is the middle of the 20 x 10 child and also its anchor, so the scale does not move
    // it and it sits at the child's position (10, 0). The parent's quarter turn makes that (0,
    // -10), and its position brings it to (100, 90).
    const Vec2 centre = child->convert_to_world_space({10, 5});
    EXPECT_NEAR(centre.x, 100, 1e-4);
    EXPECT_NEAR(centre.y, 90, 1e-4);
    const Vec2 back = child->convert_to_node_space(centre);
    EXPECT_NEAR(back.x, 10, 1e-4);
    EXPECT_NEAR(back.y, 5, 1e-4);
}

TEST(NodeTree, OpacityCascadesToChildren) {
    TestEngine t;
    Scene* scene = t.run_scene();
    Node* parent = scene->add(Node::create(*t));
    Node* child = parent->add(Node::create(*t));
    parent->set_opacity(0);
    EXPECT_EQ(child->displayed_opacity(), 0);
    // The parent must be fully opaque again for the child's 128 to come through unchanged.
    parent->set_opacity(255);
    child->set_opacity(128);
    EXPECT_EQ(child->displayed_opacity(), 128);
}

TEST(NodeTree, RemovedSubtreeIsDestroyedAtTheEndOfTheFrame) {
    TestEngine t;
    Scene* scene = t.run_scene();
    const auto baseline = t->live_nodes();
    Node* parent = scene->add(Node::create(*t));
    for (int i = 0; i < 5; ++i)
        parent->add(Node::create(*t));
    // The parent and its five children; the baseline already holds the scene.
    EXPECT_EQ(t->live_nodes(), baseline + 6);
    parent->remove_from_parent();
    EXPECT_EQ(t->live_nodes(), baseline + 6) << "kept alive until the frame ends";
    t.step();
    EXPECT_EQ(t->live_nodes(), baseline);
}

TEST(NodeTree, ActionsWaitUntilTheSceneRuns) {
    TestEngine t;
    t.run_scene();
    auto next = Scene::create(*t);
    Node* n = next->add(Node::create(*t));
    n->run_action(move_by(0.1f, {10, 0}));
    // The move takes 6 frames, so 20 would have finished it had it been running.
    t.step(20);
    EXPECT_FLOAT_EQ(n->position().x, 0);
    t->replace_scene(std::move(next));
    t.step(20);
    EXPECT_NEAR(n->position().x, 10, 1e-4);
}

}  // namespace
