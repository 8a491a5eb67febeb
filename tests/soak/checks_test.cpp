// The soak's checks must catch what they are for: each case breaks one promise on a real
// game scene (or leaks a node) and expects the watch to say so; an untouched game says nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/reset_statics.h"
#include "board_watch.h"
#include "engine/core/button.h"
#include "modes/gameplay4.h"
#include "progress/hello_world.h"
#include "scene_ledger.h"
#include "support/game_stage.h"
#include "support/test_engine.h"

namespace {

using Failures = std::vector<std::string>;

// Level 1 started and settled, with a watch that saw all of it.
struct WatchedGame {
    // The statics are reset before the launch because they outlive a game and would carry over
    // from the last case. The launch needs one frame to bring up the scene, and watch is still
    // null then, so step() checks nothing in it.
    WatchedGame() {
        testing_support::reset_game_statics();
        stage.launch_to_menu();
        HelloWorld level_select(stage->engine());
        level_select.launch(1);
        step(1);
        scene = dynamic_cast<gameplay4*>(stage->running_scene()->children()[0].get());
        watch = std::make_unique<soak::BoardWatch>(*scene);
        step(20);
        auto* start = scene->start_panel->get_child_by_name("Button_1");
        const engine::Size size = start->content_size();
        stage->tap(start->convert_to_world_space({size.width / 2, size.height / 2}));
        // The tap steps a frame by itself, outside step(), so the watch is called by hand to miss
        // none.
        watch->after_frame(stage->engine(), failures);
        step(120);
    }
    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            stage->step();
            if (watch)
                watch->after_frame(stage->engine(), failures);
        }
    }
    Balloon& piece(int row, int col) { return *scene->grid[size_t(row)][size_t(col)]; }

    // Declared before watch, which refers to a scene inside it, so the watch is destroyed first.
    testing_support::GameStage stage;
    gameplay4* scene = nullptr;
    std::unique_ptr<soak::BoardWatch> watch;
    Failures failures;
};

std::string joined(const Failures& failures) {
    std::string all;
    for (const auto& f : failures)
        all += f + "\n";
    return all;
}

// started() and waiting_for_tap() show that the watch really saw a filled board in play, so an
// empty failure list means something.
TEST(SoakChecks, AGameLeftAloneBreaksNothing) {
    WatchedGame game;
    game.step(300);
    EXPECT_TRUE(game.watch->started());
    EXPECT_TRUE(game.watch->waiting_for_tap(game.stage->engine()));
    EXPECT_TRUE(game.failures.empty()) << joined(game.failures);
}

// Each case gets a fresh game, breaks one thing in it, steps the given number of frames and looks
// for a piece of text in what the watch reported. Other failures may come along with it; only the
// expected one is required.
TEST(SoakChecks, EachBrokenPromiseIsReported) {
    const struct Case {
        const char* what;
        std::function<void(WatchedGame&)> tamper;
        int frames;
        const char* expected;
    } cases[] = {
        {"an empty piece on a waiting board",
         [](WatchedGame& g) { g.piece(4, 4).kind = orbelune::board::empty_kind; }, 1,
         "empty piece at (4,4)"},
        {"a kind outside 0..13", [](WatchedGame& g) { g.piece(0, 8).kind = 14; }, 1,
         "(0,8) of kind 14"},
        {"a piece gone from its cell", [](WatchedGame& g) { g.scene->grid[2][3] = nullptr; }, 1,
         "80 pieces"},
        {"a piece in two cells", [](WatchedGame& g) { g.scene->grid[2][3] = g.scene->grid[2][4]; },
         1, "80 distinct"},
        {"input left off on a board at rest",
         [](WatchedGame& g) { g.stage->engine().event_dispatcher().set_enabled(false); },
         soak::soft_lock_frames + 2, "soft lock"},
        {"a level that ends twice",
         [](WatchedGame& g) {
             // level_cmplt is true in play, so this is the first end. The watch compares one frame
             // with the next, hence a step after each change; the last false is seen by the case's
             // own frame and makes the second end.
             HelloWorld::level_cmplt = false;
             g.step(1);
             HelloWorld::level_cmplt = true;
             g.step(1);
             HelloWorld::level_cmplt = false;
         },
         1, "acted 2 times"},
        {"moves below zero", [](WatchedGame&) { gameplay4::moves = -1; }, 1, "moves below zero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WatchedGame game;
        ASSERT_TRUE(game.failures.empty()) << joined(game.failures);
        // Restores what the game itself must not meet after the check has looked.
        Balloon* cell = game.scene->grid[2][3];
        const int kind_44 = game.piece(4, 4).kind, kind_08 = game.piece(0, 8).kind;
        c.tamper(game);
        // For the soft lock this is 302 frames, enough to pass the limit of 300.
        for (int i = 0; i < c.frames; ++i) {
            game.stage->step();
            game.watch->after_frame(game.stage->engine(), game.failures);
        }
        EXPECT_NE(joined(game.failures).find(c.expected), std::string::npos)
            << joined(game.failures);
        // Put back whichever case ran, before game is destroyed at the end of the loop body.
        game.scene->grid[2][3] = cell;
        game.piece(4, 4).kind = kind_44;
        game.piece(0, 8).kind = kind_08;
        game.stage->engine().event_dispatcher().set_enabled(true);
        gameplay4::moves = 1;
    }
}

TEST(SoakChecks, NodesLeftAliveAfterASceneChangeAreALeak) {
    testing_support::TestEngine t;
    soak::SceneLedger ledger;
    Failures failures;
    t.run_scene();
    // The first call sets the baseline and already counts as a scene change, hence the 3 at the
    // end.
    ledger.after_frame(*t, failures);
    // A clean change: the old scene and all its nodes are gone.
    t.run_scene()->add_child(engine::Node::create(*t));
    t.step();
    ledger.after_frame(*t, failures);
    EXPECT_TRUE(failures.empty()) << joined(failures);

    // Something keeps two nodes of the old screen alive.
    engine::Scene* old_scene = t->running_scene();
    // kept and its child are owned here and belong to no scene, so they make the 2; the node added
    // to old_scene goes away with it and is not counted.
    std::unique_ptr<engine::Node> kept = engine::Node::create(*t);
    kept->add_child(engine::Node::create(*t));
    old_scene->add_child(engine::Node::create(*t));
    t.run_scene();
    t.step();
    ledger.after_frame(*t, failures);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("2 nodes alive outside"), std::string::npos) << failures[0];
    EXPECT_EQ(ledger.scene_changes(), 3);
}

}  // namespace
