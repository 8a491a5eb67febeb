/*
 * Runs actions on nodes of a live scene, frame by frame, and checks where they leave position,
 * rotation and scale. The cases cover actions running side by side, sequences, reversal, easing
 * and curves, then callbacks that remove the node, the scene or the actions being run. A default
 * step is a sixtieth of a second, so durations translate into frame counts, usually with some
 * frames to spare.
 */
#include "engine/core/action.h"

#include <gtest/gtest.h>

#include "support/test_engine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

struct ActionTest : ::testing::Test {
    // Declaration order matters: the engine must exist before the scene, and the scene before the
    // node it takes in. Both pointers are borrowed.
    TestEngine t;
    Scene* scene = t.run_scene();
    Node* node = scene->add(Node::create(*t));
};

TEST_F(ActionTest, RelativeMovesStartedInOneFrameAddUp) {
    node->set_position(100, 300);
    for (int i = 0; i < 3; ++i)
        node->run_action(move_by(0.2f, {0, -50}));
    // The moves last 12 frames and take 150 off y together. If each wrote its own absolute
    // position, only one drop of 50 would remain.
    t.step(30);
    EXPECT_FLOAT_EQ(node->position().x, 100);
    EXPECT_NEAR(node->position().y, 150, 1e-3);
}

TEST_F(ActionTest, LongMovesEndExactlyOnTheirPoint) {
    // 450 frames of a walk must not drift: game rules compare the end point exactly.
    node->set_position(30, 540);
    node->run_action(move_to(7.5f, {380, 540}));
    Node* other = scene->add(Node::create(*t));
    other->set_position(0.1f, 0.3f);
    other->run_action(move_by(7.5f, {379.9f, -0.3f}));
    // 7.5 s is 450 frames; one more lets rounding in the summed time do no harm.
    t.step(451);
    EXPECT_EQ(node->position(), (Vec2{380, 540}));
    EXPECT_FLOAT_EQ(other->position().x, 380);
    EXPECT_FLOAT_EQ(other->position().y, 0);
}

TEST_F(ActionTest, MoveToStacksWithAMoveByRunningBeside) {
    // A piece still arriving at its cell that is told to fall one cell ends one cell lower.
    node->set_position(0, 900);
    node->run_action(move_to(1.0f, {0, 100}));
    // The longer move still has to allow for this shift while it runs: 100 - 50 = 50 at the end.
    node->run_action(move_by(0.2f, {0, -50}));
    t.step(70);
    EXPECT_NEAR(node->position().y, 50, 1e-3);
}

TEST_F(ActionTest, CallbackInASequenceRunsExactlyOnce) {
    int calls = 0;
    node->run_action(sequence(delay(0.1f), call_func([&] { ++calls; }), delay(0.5f)));
    // Three frames are 0.05 s, short of the 0.1 s delay. The next 60 pass the end of the whole 0.6
    // s sequence.
    t.step(3);
    EXPECT_EQ(calls, 0);
    t.step(60);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTest, SequenceHandsLeftoverTimeToTheNextStep) {
    // Two 0.25 s moves over 0.5 s of frames end exactly at their sum, not a frame late.
    node->run_action(sequence(move_by(0.25f, {10, 0}), move_by(0.25f, {10, 0})));
    // The first move uses 0.25 s and gives 10; the 0.05 s left is a fifth of the second move,
    // giving 2 more.
    t.step(1, 0.3f);
    EXPECT_NEAR(node->position().x, 12, 1e-3);
    t.step(1, 0.2f);
    EXPECT_NEAR(node->position().x, 20, 1e-3);
    EXPECT_EQ(node->running_action_count(), 0u);
}

TEST_F(ActionTest, ReverseUndoesASpawnOfRelativeActions) {
    node->set_position(10, 10);
    auto s = spawn(rotate_by(1.0f, 5), move_by(1.0f, {0, 3}));
    // Taken before the spawn is moved into the sequence, which leaves `s` empty.
    auto r = s->reverse();
    node->run_action(sequence(std::move(s), std::move(r)));
    // Half of the forward second: 2.5 of the 5 degrees. The later 100 frames cover the rest and
    // the way back.
    t.step(30);
    EXPECT_NEAR(node->rotation(), 2.5f, 0.01f);
    t.step(100);
    EXPECT_NEAR(node->rotation(), 0, 1e-3);
    EXPECT_NEAR(node->position().y, 10, 1e-3);
}

TEST_F(ActionTest, RepeatForeverKeepsCyclingAndNeverEnds) {
    node->run_action(repeat_forever(sequence(move_by(0.5f, {10, 0}), move_by(0.5f, {-10, 0}))));
    t.step(60 * 5 + 30);  // five whole cycles and a half
    EXPECT_NEAR(node->position().x, 10, 1e-2);
    EXPECT_EQ(node->running_action_count(), 1u);
}

TEST_F(ActionTest, ElasticEaseOvershootsThenSettlesOnTheTarget) {
    node->set_position(0, 0);
    node->run_action(ease_elastic_out(move_to(1.5f, {100, 0})));
    float most = 0;
    // 90 frames are the full 1.5 s. The peak has to be caught on the way, since the end position
    // shows no overshoot.
    for (int i = 0; i < 90; ++i) {
        t.step();
        most = std::max(most, node->position().x);
    }
    EXPECT_GT(most, 105);
    EXPECT_NEAR(node->position().x, 100, 1e-3);
}

TEST(ElasticCurve, MatchesKnownValues) {
    struct Case {
        // With a period of 0.3 the sine term is zero at 0.075, so the curve crosses 1 there. It
        // peaks at 0.15 with 1 + 2^-1.5 = 1.3536 and dips at 0.3 to 1 - 2^-3 = 0.875.
        float t, expected;
    } cases[] = {{0, 0}, {1, 1}, {0.075f, 1.0f}, {0.15f, 1.3536f}, {0.3f, 0.875f}, {0.5f, 1.0156f}};
    for (const auto& c : cases)
        EXPECT_NEAR(elastic_out(c.t, 0.3f), c.expected, 2e-3) << "t=" << c.t;
}

TEST_F(ActionTest, BezierEndsOnItsEndPointAndPassesNearTheControls) {
    // The curve starts from the node's own position, so this is p0 in the half-way sum.
    node->set_position(40, 100);
    node->run_action(bezier_to(1.0f, {200, 160}, {400, 320}, {480, 400}));
    t.step(30);
    // Half way a cubic Bezier is at (p0 + 3 c1 + 3 c2 + p3) / 8.
    EXPECT_NEAR(node->position().x, (40 + 600 + 1200 + 480) / 8.0f, 1.0f);
    t.step(31);
    EXPECT_NEAR(node->position().x, 480, 1e-3);
    EXPECT_NEAR(node->position().y, 400, 1e-3);
}

TEST_F(ActionTest, ScaleByComposesMultiplicatively) {
    node->run_action(scale_by(0.1f, 1.2f));
    node->run_action(scale_by(0.1f, 2.0f));
    t.step(10);
    // 1.2 * 2 = 2.4; scaling from the starting size alone would let one action overwrite the
    // other.
    EXPECT_NEAR(node->scale_x(), 2.4f, 1e-4);
}

TEST_F(ActionTest, NodeRemovingItselfFromItsOwnCallbackIsSafe) {
    Node* doomed = scene->add(Node::create(*t));
    int after = 0;
    doomed->run_action(sequence(call_func([doomed] { doomed->remove_from_parent(); }),
                                call_func([&] { ++after; }), move_by(1.0f, {5, 5})));
    // Counted with the doomed node still alive, so its destruction shows as exactly one less.
    const auto before = t->live_nodes();
    t.step(5);
    EXPECT_EQ(after, 0) << "steps after the removal must not run";
    EXPECT_EQ(t->live_nodes(), before - 1);
    EXPECT_EQ(scene->child_count(), 1u);
}

TEST_F(ActionTest, SceneReplacedWhileItsActionsRunIsSafe) {
    for (int i = 0; i < 20; ++i) {
        Node* n = scene->add(Node::create(*t));
        n->run_action(repeat_forever(move_by(0.1f, {1, 0})));
        n->run_action(sequence(delay(0.05f), call_func([n] { n->set_rotation(3); })));
    }
    // Fires in the second frame, before the nodes' callbacks at 0.05 s, so the scene goes while
    // those and the endless moves are still pending.
    scene->run_action(
        sequence(delay(0.02f), call_func([this] { t->replace_scene(Scene::create(*t)); })));
    t.step(10);
    // The old scene is gone by now; its pointer is only compared, not followed. The one live node
    // is the new scene.
    EXPECT_NE(t->running_scene(), scene);
    EXPECT_EQ(t->live_nodes(), 1);
}

TEST_F(ActionTest, StopAllActionsFromACallbackStopsTheRestOfTheSequence) {
    int later = 0;
    node->run_action(
        sequence(call_func([this] { node->stop_all_actions(); }), call_func([&] { ++later; })));
    // Started after the sequence, whose callback stops it in the first frame before it has moved
    // the node at all.
    node->run_action(move_by(1.0f, {100, 0}));
    t.step(60);
    EXPECT_EQ(later, 0);
    EXPECT_FLOAT_EQ(node->position().x, 0);
}

}  // namespace
