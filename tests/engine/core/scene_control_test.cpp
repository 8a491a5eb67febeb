/*
 * Checks when the engine carries out what it is asked for: scene changes, stopping and restarting
 * the frame loop, ending, and writing the store. Requests made inside an update callback are held
 * until the frame ends, so these tests ask, step, and then look at the result. One test stands
 * apart and checks how window pixels map to design units.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/io/key_value_store.h"
#include "support/test_engine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

TEST(SceneControl, ReplacementTakesEffectAtTheEndOfTheFrame) {
    TestEngine t;
    Scene* first = t.run_scene();
    auto second = Scene::create(*t);
    // Taken before the scene is moved away, so that it can still be recognised once it runs.
    Scene* second_raw = second.get();
    first->schedule_update([&](float) {
        // second can be handed over only once; the check keeps a later call from passing on the
        // emptied pointer.
        if (t->running_scene() == first)
            t->replace_scene(std::move(second));
        EXPECT_EQ(t->running_scene(), first) << "not inside the caller";
    });
    t.step();
    EXPECT_EQ(t->running_scene(), second_raw);
}

TEST(SceneControl, TransitionKeepsBothScenesForItsDuration) {
    for (auto kind : {TransitionKind::fade, TransitionKind::fade_tiles_down_left}) {
        TestEngine t;
        Scene* first = t.run_scene();
        (void)first;
        auto next = Scene::create(*t);
        Scene* next_raw = next.get();
        t->replace_scene(std::move(next), kind, 0.5f);
        t.step();
        ASSERT_TRUE(t->in_transition());
        // The new scene counts as the running one from the start of the transition; the old one is
        // reached through leaving_scene() until it is over.
        EXPECT_EQ(t->running_scene(), next_raw);
        EXPECT_NE(t->leaving_scene(), nullptr);
        // 30 frames are the 0.5 s of the transition.
        t.step(30);
        EXPECT_FALSE(t->in_transition());
        EXPECT_EQ(t->leaving_scene(), nullptr);
        EXPECT_EQ(t->live_nodes(), 1) << "the old scene is gone";
    }
}

TEST(SceneControl, StoppedFrameLoopRunsNothingUntilRestarted) {
    TestEngine t;
    Scene* scene = t.run_scene();
    int updates = 0;
    scene->schedule_update([&](float) { ++updates; });
    t.step(3);
    t->stop_animation();
    t.step(10);
    EXPECT_EQ(updates, 3);
    t->start_animation();
    t.step();
    EXPECT_EQ(updates, 4);
}

TEST(SceneControl, ExactFitMapsWindowPixelsToTheDesignArea) {
    TestEngine t;
    t->set_frame_size({960, 1000});  // wider and squatter than 480 x 800
    const Vec2 top_left = t->window_to_design({0, 0});
    const Vec2 centre = t->window_to_design({480, 500});
    // The axes scale separately: x by 480 / 960, y by 800 / 1000. Window y runs down and design y
    // runs up, so the window's (0, 0) is (0, 800) and (480, 500) becomes (240, 800 - 400).
    EXPECT_EQ(top_left, (Vec2{0, 800}));
    EXPECT_EQ(centre, (Vec2{240, 400}));
}

TEST(SceneControl, EndStopsTheApp) {
    TestEngine t;
    Scene* scene = t.run_scene();
    int updates = 0;
    scene->schedule_update([&](float) { ++updates; });
    // Called before the first step, so not a single update may run.
    t->end();
    t.step(5);
    EXPECT_TRUE(t->has_ended());
    EXPECT_EQ(updates, 0);
}

}  // namespace

namespace {

TEST(EngineStore, FlushesOfOneFrameBecomeOneWriteAtItsEnd) {
    TestEngine t;
    engine::Scene* scene = t.run_scene();
    auto& store = t->store();
    const int before = store.writes();
    scene->schedule_update([&](float) {
        for (int i = 0; i < 100; ++i) {
            // The keys run from "100" to "199", each holding its number less 100, so the last one
            // reads 99.
            store.set_int(std::to_string(100 + i), i);
            store.flush();
        }
    });
    t.step();
    EXPECT_EQ(store.writes(), before + 1);
    // Without this the next frame would ask for a flush again.
    scene->unschedule_update();
    t.step();
    EXPECT_EQ(store.writes(), before + 1) << "a frame that asked for nothing writes nothing";
    // What the frame wrote is on the disk for the next process.
    engine::Log log;
    log.set_sink([](std::string_view) {});
    engine::KeyValueStore reread(store.file(), log);
    EXPECT_EQ(reread.get_int("199"), 99);
}

}  // namespace
