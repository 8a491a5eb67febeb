/*
 * Checks the level table as data and then against the code that launches the levels. The first
 * tests read the rows alone: which mode each level has, which fields may be non-zero, what ranges
 * they keep to and a few rows in full. The Launchers tests then press each level's launcher on a
 * real HelloWorld scene and compare the mode statics it wrote with the row. Both halves rest on
 * mode_statics, whose key names decide which fields of a row belong to its mode. The statics are
 * shared by the whole process, so they are reset before each Launchers test and set to a marker
 * value before a launch.
 */
#include "progress/level_catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "board/board_scene.h"
#include "board/reset_statics.h"
#include "progress/hello_world.h"
#include "support/test_engine.h"

namespace {

using orbelune::LevelRow;
using orbelune::Mode;

// The parameters each mode's launchers write, read back from the mode's statics.
std::map<std::string, int> mode_statics(Mode mode) {
    // The keys matter as much as the values: row_parameters looks each one up among the row's
    // fields, and the tests take any field not named here as foreign to the mode. A new parameter
    // of a mode therefore needs a key here, the same key in all_fields and a line in
    // poison_mode_statics.
    switch (mode) {
        case Mode::gameplay4:
            return {{"target", gameplay4::target}, {"moves", gameplay4::moves}};
        case Mode::gameplay9:
            return {{"target", gameplay9::target}};
        case Mode::gameplay6:
            return {{"moves", gameplay6::moves}};
        case Mode::gameplay7:
            return {{"bomb", gameplay7::bomb},
                    {"bomb_touch", gameplay7::bomb_touch},
                    {"moves", gameplay7::moves}};
        case Mode::gameplay1:
            return {{"fruit_left", gameplay1::fruit_left}, {"moves", gameplay1::moves}};
        case Mode::gameplay11:
            return {{"fruit_left", gameplay11::fruit_left}};
        case Mode::gameplay2:
            return {{"moves", gameplay2::moves},
                    {"ingrdt1", gameplay2::ingrdt1},
                    {"ingrdt2", gameplay2::ingrdt2},
                    {"ingrdt3", gameplay2::ingrdt3}};
        case Mode::gameplay10:
            return {{"moves", gameplay10::moves},
                    {"ingrdt1", gameplay10::ingrdt1},
                    {"ingrdt2", gameplay10::ingrdt2},
                    {"ingrdt3", gameplay10::ingrdt3}};
        case Mode::gameplay3:
            return {{"Red", gameplay3::Red},
                    {"Green", gameplay3::Green},
                    {"Yellow", gameplay3::Yellow},
                    {"moves", gameplay3::moves}};
        case Mode::gameplay8:
            return {{"Red", gameplay8::Red},
                    {"Green", gameplay8::Green},
                    {"Yellow", gameplay8::Yellow},
                    {"moves", gameplay8::moves}};
    }
    // Reached only by a value without a case above. An empty map means the mode owns no parameter,
    // so every field of such a row would have to be 0.
    return {};
}

// Every parameter field of a row, by the name of its static.
std::map<std::string, int> all_fields(const LevelRow& row) {
    // The keys must be spelled as in mode_statics, since row_parameters uses at(), which throws on
    // an unknown name. The divisor is left out because it belongs to rows of every mode and is
    // checked on its own.
    return {{"target", row.target},         {"bomb", row.bomb},      {"bomb_touch", row.bomb_touch},
            {"fruit_left", row.fruit_left}, {"Red", row.Red},        {"Green", row.Green},
            {"Yellow", row.Yellow},         {"moves", row.moves},    {"ingrdt1", row.ingrdt1},
            {"ingrdt2", row.ingrdt2},       {"ingrdt3", row.ingrdt3}};
}

// The fields of a row that its own mode's launchers write.
std::map<std::string, int> row_parameters(const LevelRow& row) {
    const auto all = all_fields(row);
    std::map<std::string, int> own;
    // Only the names are taken from mode_statics; the statics' current values play no part, so
    // this works before any launcher has run. For level 90, a gameplay9 row, the result is just
    // target = 5000.
    for (const auto& [name, value] : mode_statics(row.mode))
        own[name] = all.at(name);
    return own;
}

// An enum cannot be looped over, so the modes are listed by hand. The launcher test walks this
// list to find stray writes, and a mode left out of it would not be looked at.
const std::vector<Mode> all_modes = {
    Mode::gameplay4,  Mode::gameplay9, Mode::gameplay6,  Mode::gameplay7, Mode::gameplay1,
    Mode::gameplay11, Mode::gameplay2, Mode::gameplay10, Mode::gameplay3, Mode::gameplay8};

TEST(LevelCatalogue, EachModeHasItsLevels) {
    // The lists cover 1 to 100 with each level once. Mostly a mode comes back every 11 levels, as
    // gameplay6 does with 6, 17, 28. The exceptions are 8, 19, 30 and so on up to 96, which are
    // spread over several modes, and 100, which is gameplay3 although 1, 12 and 89 are gameplay4.
    const std::map<Mode, std::vector<int>> levels = {
        {Mode::gameplay4, {1, 12, 23, 34, 45, 52, 56, 67, 78, 89}},
        {Mode::gameplay9, {2, 8, 13, 24, 35, 41, 46, 57, 68, 79, 90}},
        {Mode::gameplay2, {3, 14, 25, 30, 36, 47, 58, 69, 80, 91}},
        {Mode::gameplay3, {4, 15, 19, 26, 37, 48, 59, 70, 74, 81, 85, 92, 96, 100}},
        {Mode::gameplay1, {5, 16, 27, 38, 49, 60, 63, 71, 82, 93}},
        {Mode::gameplay6, {6, 17, 28, 39, 50, 61, 72, 83, 94}},
        {Mode::gameplay7, {7, 18, 29, 40, 51, 62, 73, 84, 95}},
        {Mode::gameplay8, {9, 20, 31, 42, 53, 64, 75, 86, 97}},
        {Mode::gameplay10, {10, 21, 32, 43, 54, 65, 76, 87, 98}},
        {Mode::gameplay11, {11, 22, 33, 44, 55, 66, 77, 88, 99}},
    };
    std::map<Mode, std::vector<int>> found;
    // Levels are appended in table order and vectors compare in order, so this fails on a missing,
    // doubled or reassigned level and also on rows of one mode that are out of order.
    for (const LevelRow& row : orbelune::level_catalogue())
        found[row.mode].push_back(row.level);
    EXPECT_EQ(found, levels);
}

TEST(LevelCatalogue, RowsHoldTheirLevelAndOnlyTheirModesParameters) {
    // Held by reference because the loop compares row addresses: find_level has to return a
    // pointer into this same table, not to an equal copy.
    const auto& rows = orbelune::level_catalogue();
    for (size_t i = 0; i < rows.size(); ++i) {
        const LevelRow& row = rows[i];
        // Row i holds level i + 1. The launcher test depends on this when it pairs rows[i] with
        // launchers[i].
        EXPECT_EQ(row.level, int(i) + 1);
        EXPECT_EQ(orbelune::find_level(row.level), &row);
        // The star rule gives no stars when the divisor is 0, so a level without one could never
        // be won with stars.
        EXPECT_GT(row.divisor, 0) << "level " << row.level;
        // This mode has two counts that must agree; level 7, for example, has 30 in both.
        if (row.mode == Mode::gameplay7) {
            EXPECT_EQ(row.bomb_touch, row.moves) << "level " << row.level;
        }
        // A row's fields outside its mode stay 0.
        const auto own = mode_statics(row.mode);
        // Walks all the fields and skips those the mode owns. A gameplay9 row may hold a target,
        // but a number in its moves column fails here, as that mode has no moves static to receive
        // it.
        for (const auto& [name, value] : all_fields(row))
            if (!own.count(name)) {
                EXPECT_EQ(value, 0) << "level " << row.level << " " << name;
            }
    }
    // 0 and 101 are the nearest numbers outside the valid range 1 to 100. Levels count from 1
    // here, whereas HelloWorld::current_level counts from 0.
    EXPECT_EQ(orbelune::find_level(0), nullptr);
    EXPECT_EQ(orbelune::find_level(101), nullptr);
}

// What a level of each mode must ask for to be playable at all, and the ranges the score
// modes keep to: a row zeroed, shifted or typed into the wrong column breaks one of these.
TEST(LevelCatalogue, EveryRowAsksForSomethingPlayable) {
    for (const LevelRow& row : orbelune::level_catalogue()) {
        // Adds the level number to every failure in this round, so the checks below need not
        // repeat it.
        SCOPED_TRACE("level " + std::to_string(row.level));
        switch (row.mode) {
            case Mode::gameplay4:
                // The bounds are inclusive: level 1 sits exactly on 3000.
                EXPECT_GE(row.target, 3000);
                EXPECT_LE(row.target, 7500);
                EXPECT_TRUE(row.moves == 35 || row.moves == 40) << row.moves;
                EXPECT_TRUE(row.divisor == 20 || row.divisor == 25 || row.divisor == 35)
                    << row.divisor;
                break;
            // This mode has no moves parameter, so only the target and the divisor can be checked.
            case Mode::gameplay9:
                EXPECT_GE(row.target, 2000);
                EXPECT_LE(row.target, 5000);
                EXPECT_TRUE(row.divisor == 20 || row.divisor == 30) << row.divisor;
                break;
            case Mode::gameplay6:
                EXPECT_GT(row.moves, 0);
                break;
            case Mode::gameplay7:
                EXPECT_GT(row.bomb, 0);
                EXPECT_GT(row.moves, 0);
                break;
            case Mode::gameplay1:
                EXPECT_GT(row.fruit_left, 0);
                EXPECT_GT(row.moves, 0);
                break;
            case Mode::gameplay11:
                EXPECT_GT(row.fruit_left, 0);
                break;
            case Mode::gameplay2:
            case Mode::gameplay10:
                // The sum is tested because a level need not ask for all three kinds; one of them
                // above 0 is enough.
                EXPECT_GT(row.ingrdt1 + row.ingrdt2 + row.ingrdt3, 0);
                EXPECT_GT(row.moves, 0);
                break;
            case Mode::gameplay3:
            case Mode::gameplay8:
                // As with the ingredients, a single colour may be 0 as long as the three together
                // ask for something.
                EXPECT_GT(row.Red + row.Green + row.Yellow, 0);
                EXPECT_GT(row.moves, 0);
                break;
        }
    }
}

TEST(LevelCatalogue, AHandfulOfRows) {
    struct Case {
        int level;
        Mode mode;
        int divisor;
        std::map<std::string, int> parameters;
    };
    // Full rows written out by hand, with at least one from each of the ten modes, to catch a
    // wrong number that still lies within the ranges above.
    const Case cases[] = {
        {1, Mode::gameplay4, 20, {{"target", 3000}, {"moves", 40}}},
        {6, Mode::gameplay6, 20, {{"moves", 30}}},
        {17, Mode::gameplay6, 20, {{"moves", 25}}},
        {7, Mode::gameplay7, 20, {{"bomb", 2}, {"bomb_touch", 30}, {"moves", 30}}},
        {42, Mode::gameplay8, 30, {{"Red", 30}, {"Green", 30}, {"Yellow", 30}, {"moves", 40}}},
        {52, Mode::gameplay4, 25, {{"target", 5500}, {"moves", 35}}},
        {63, Mode::gameplay1, 35, {{"fruit_left", 30}, {"moves", 22}}},
        {66, Mode::gameplay11, 25, {{"fruit_left", 25}}},
        {87, Mode::gameplay10, 20, {{"moves", 25}, {"ingrdt1", 3}, {"ingrdt2", 3}, {"ingrdt3", 3}}},
        {90, Mode::gameplay9, 20, {{"target", 5000}}},
        {91, Mode::gameplay2, 35, {{"moves", 25}, {"ingrdt1", 2}, {"ingrdt2", 2}, {"ingrdt3", 1}}},
        {100, Mode::gameplay3, 35, {{"Red", 50}, {"Green", 50}, {"Yellow", 50}, {"moves", 40}}},
    };
    for (const Case& c : cases) {
        const LevelRow* row = orbelune::find_level(c.level);
        // The pointer is dereferenced next, so a missing level has to end the test here.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->mode, c.mode) << "level " << c.level;
        EXPECT_EQ(row->divisor, c.divisor) << "level " << c.level;
        // Whole maps are compared, so a case must name every parameter of its mode, not only the
        // interesting ones. The order in which they are written does not matter.
        EXPECT_EQ(row_parameters(*row), c.parameters) << "level " << c.level;
    }
}

// The launchers as the level buttons call them, level 1 first.
using Launcher = void (*)(HelloWorld&);
// Lambdas without a capture convert to plain function pointers, which lets the tests pick a
// launcher by index. Entry i must call level i + 1: launchers[0] is level1 and launchers[99] is
// level100. A swapped pair would show up as a mismatch with the rows.
const Launcher launchers[100] = {
    [](HelloWorld& h) { h.level1(); },  [](HelloWorld& h) { h.level2(); },
    [](HelloWorld& h) { h.level3(); },  [](HelloWorld& h) { h.level4(); },
    [](HelloWorld& h) { h.level5(); },  [](HelloWorld& h) { h.level6(); },
    [](HelloWorld& h) { h.level7(); },  [](HelloWorld& h) { h.level8(); },
    [](HelloWorld& h) { h.level9(); },  [](HelloWorld& h) { h.level10(); },
    [](HelloWorld& h) { h.level11(); }, [](HelloWorld& h) { h.level12(); },
    [](HelloWorld& h) { h.level13(); }, [](HelloWorld& h) { h.level14(); },
    [](HelloWorld& h) { h.level15(); }, [](HelloWorld& h) { h.level16(); },
    [](HelloWorld& h) { h.level17(); }, [](HelloWorld& h) { h.level18(); },
    [](HelloWorld& h) { h.level19(); }, [](HelloWorld& h) { h.level20(); },
    [](HelloWorld& h) { h.level21(); }, [](HelloWorld& h) { h.level22(); },
    [](HelloWorld& h) { h.level23(); }, [](HelloWorld& h) { h.level24(); },
    [](HelloWorld& h) { h.level25(); }, [](HelloWorld& h) { h.level26(); },
    [](HelloWorld& h) { h.level27(); }, [](HelloWorld& h) { h.level28(); },
    [](HelloWorld& h) { h.level29(); }, [](HelloWorld& h) { h.level30(); },
    [](HelloWorld& h) { h.level31(); }, [](HelloWorld& h) { h.level32(); },
    [](HelloWorld& h) { h.level33(); }, [](HelloWorld& h) { h.level34(); },
    [](HelloWorld& h) { h.level35(); }, [](HelloWorld& h) { h.level36(); },
    [](HelloWorld& h) { h.level37(); }, [](HelloWorld& h) { h.level38(); },
    [](HelloWorld& h) { h.level39(); }, [](HelloWorld& h) { h.level40(); },
    [](HelloWorld& h) { h.level41(); }, [](HelloWorld& h) { h.level42(); },
    [](HelloWorld& h) { h.level43(); }, [](HelloWorld& h) { h.level44(); },
    [](HelloWorld& h) { h.level45(); }, [](HelloWorld& h) { h.level46(); },
    [](HelloWorld& h) { h.level47(); }, [](HelloWorld& h) { h.level48(); },
    [](HelloWorld& h) { h.level49(); }, [](HelloWorld& h) { h.level50(); },
    [](HelloWorld& h) { h.level51(); }, [](HelloWorld& h) { h.level52(); },
    [](HelloWorld& h) { h.level53(); }, [](HelloWorld& h) { h.level54(); },
    [](HelloWorld& h) { h.level55(); }, [](HelloWorld& h) { h.level56(); },
    [](HelloWorld& h) { h.level57(); }, [](HelloWorld& h) { h.level58(); },
    [](HelloWorld& h) { h.level59(); }, [](HelloWorld& h) { h.level60(); },
    [](HelloWorld& h) { h.level61(); }, [](HelloWorld& h) { h.level62(); },
    [](HelloWorld& h) { h.level63(); }, [](HelloWorld& h) { h.level64(); },
    [](HelloWorld& h) { h.level65(); }, [](HelloWorld& h) { h.level66(); },
    [](HelloWorld& h) { h.level67(); }, [](HelloWorld& h) { h.level68(); },
    [](HelloWorld& h) { h.level69(); }, [](HelloWorld& h) { h.level70(); },
    [](HelloWorld& h) { h.level71(); }, [](HelloWorld& h) { h.level72(); },
    [](HelloWorld& h) { h.level73(); }, [](HelloWorld& h) { h.level74(); },
    [](HelloWorld& h) { h.level75(); }, [](HelloWorld& h) { h.level76(); },
    [](HelloWorld& h) { h.level77(); }, [](HelloWorld& h) { h.level78(); },
    [](HelloWorld& h) { h.level79(); }, [](HelloWorld& h) { h.level80(); },
    [](HelloWorld& h) { h.level81(); }, [](HelloWorld& h) { h.level82(); },
    [](HelloWorld& h) { h.level83(); }, [](HelloWorld& h) { h.level84(); },
    [](HelloWorld& h) { h.level85(); }, [](HelloWorld& h) { h.level86(); },
    [](HelloWorld& h) { h.level87(); }, [](HelloWorld& h) { h.level88(); },
    [](HelloWorld& h) { h.level89(); }, [](HelloWorld& h) { h.level90(); },
    [](HelloWorld& h) { h.level91(); }, [](HelloWorld& h) { h.level92(); },
    [](HelloWorld& h) { h.level93(); }, [](HelloWorld& h) { h.level94(); },
    [](HelloWorld& h) { h.level95(); }, [](HelloWorld& h) { h.level96(); },
    [](HelloWorld& h) { h.level97(); }, [](HelloWorld& h) { h.level98(); },
    [](HelloWorld& h) { h.level99(); }, [](HelloWorld& h) { h.level100(); },
};

// Starts each test with a fresh level select as the running scene. The scene owns the HelloWorld;
// the fixture keeps plain pointers to both, which have to be set again whenever a new level select
// replaces the old one.
class Launchers : public ::testing::Test {
  protected:
    void SetUp() override {
        // Done before the HelloWorld is built, so that it starts from clean statics and not from
        // what an earlier test left.
        testing_support::reset_game_statics();
        auto scene = engine::Scene::create(*e);
        level_select = scene->add(std::make_unique<HelloWorld>(*e));
        // Taken before the move below, after which the local pointer is empty.
        select_scene = scene.get();
        e->run_with_scene(std::move(scene));
    }
    // Every mode static to a value no launcher writes, to see which ones a launcher touched.
    static void poison_mode_statics() {
        // Must cover every static that mode_statics reads. The marker works both ways: a parameter
        // the launcher forgot stays -7 and differs from the row, and a write to a foreign mode
        // shows because its -7 is gone.
        gameplay4::target = gameplay4::moves = -7;
        gameplay9::target = -7;
        gameplay6::moves = -7;
        gameplay7::bomb = gameplay7::bomb_touch = gameplay7::moves = -7;
        gameplay1::fruit_left = gameplay1::moves = -7;
        gameplay11::fruit_left = -7;
        gameplay2::moves = gameplay2::ingrdt1 = gameplay2::ingrdt2 = gameplay2::ingrdt3 = -7;
        gameplay10::moves = gameplay10::ingrdt1 = gameplay10::ingrdt2 = gameplay10::ingrdt3 = -7;
        gameplay3::Red = gameplay3::Green = gameplay3::Yellow = gameplay3::moves = -7;
        gameplay8::Red = gameplay8::Green = gameplay8::Yellow = gameplay8::moves = -7;
    }

    testing_support::TestEngine e{ORBELUNE_SOURCE_ASSETS};
    HelloWorld* level_select = nullptr;
    engine::Scene* select_scene = nullptr;
};

TEST_F(Launchers, ALockedLevelOnlyRecordsTheChoice) {
    // A marker like the -7 of the statics: if it is still 99 afterwards, the launcher did not
    // write a divisor.
    HelloWorld::score_divident = 99;
    poison_mode_statics();
    // Index 1 is level 2, a gameplay9 level, which is still locked after the reset. That is why
    // gameplay9::target is the static looked at below.
    launchers[1](*level_select);
    // A scene change shows only after a step, so without this the last check would pass even if
    // the launcher had asked for one.
    e.step();
    EXPECT_EQ(HelloWorld::current_level, 1) << "set before the lock test";
    EXPECT_FALSE(HelloWorld::level_cmplt);
    EXPECT_EQ(HelloWorld::score_divident, 99);
    EXPECT_EQ(gameplay9::target, -7);
    EXPECT_EQ(e->running_scene(), select_scene) << "the level select stays";
}

TEST_F(Launchers, EveryOpenLauncherWritesItsRowAndStartsItsMode) {
    const auto& rows = orbelune::level_catalogue();
    for (int i = 0; i < 100; ++i) {
        const LevelRow& row = rows[size_t(i)];
        // The state is set anew in every round, so no level depends on what the launch before it
        // left behind.
        HelloWorld::unlock_level = 100;
        // Cleared so that the true expected below can only come from this launcher.
        HelloWorld::level_cmplt = false;
        poison_mode_statics();
        launchers[i](*level_select);
        EXPECT_EQ(HelloWorld::current_level, i);
        EXPECT_TRUE(HelloWorld::level_cmplt);
        EXPECT_EQ(HelloWorld::score_divident, row.divisor) << "level " << row.level;
        // The statics are read before e.step(), so they show what the launcher wrote and not what
        // the started scene may do with them.
        EXPECT_EQ(mode_statics(row.mode), row_parameters(row)) << "level " << row.level;
        for (Mode other : all_modes) {
            if (other == row.mode)
                continue;
            for (const auto& [name, value] : mode_statics(other))
                EXPECT_EQ(value, -7) << "level " << row.level << " wrote " << name;
        }
        e.step();
        engine::Scene* running = e->running_scene();
        // The board is expected as the first child of the new scene. The child count is tested
        // before the index, and the cast gives null if something else is there.
        auto* board = running && running->child_count() > 0
                          ? dynamic_cast<orbelune::BoardScene*>(running->children()[0].get())
                          : nullptr;
        EXPECT_NE(board, nullptr) << "level " << row.level << " did not open a game scene";
        if (!board)
            continue;
        // Compared by class name, so a failure prints readable names.
        EXPECT_EQ(orbelune::mode_class_name(board->settings().mode),
                  orbelune::mode_class_name(row.mode))
            << "level " << row.level;
        // Back to the level select for the next launcher.
        auto scene = engine::Scene::create(*e);
        level_select = scene->add(std::make_unique<HelloWorld>(*e));
        select_scene = scene.get();
        // The move empties scene, so both pointers are set before it. The step after it makes the
        // level select the running scene before the next launcher is called.
        e->replace_scene(std::move(scene));
        e.step();
    }
}

}  // namespace
