/*
 * Plays a whole level of gameplay4 with a greedy player, checking score, moves and labels after
 * each pop, then the end panel and the stored results. largest_group reads the kinds off the
 * scene's grid and picks the cell to tap; the test taps it, waits until input is back and looks at
 * the board afresh. Each seed gets its own stage, which lets the checks count on keys that start
 * out unset.
 */
#include "modes/gameplay4.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "board/board_stage.h"
#include "engine/io/key_value_store.h"
#include "progress/progress_record.h"

namespace {

using testing_support::BoardStage;

// The largest group on the board, found on a copy of the kinds: (size, a cell of it).
std::pair<int, orbelune::board::Cell> largest_group(const gameplay4& scene) {
    std::array<std::array<int, 9>, 9> kinds{};
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            kinds[size_t(r)][size_t(c)] = scene.grid[size_t(r)][size_t(c)]->kind;
    std::array<std::array<bool, 9>, 9> seen{};
    std::pair<int, orbelune::board::Cell> best{0, {0, 0}};
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            // A cell already counted in a group would only give that group again, and a kind that
            // is no colour does not start one.
            if (seen[size_t(r)][size_t(c)] ||
                !orbelune::board::is_colour(kinds[size_t(r)][size_t(c)]))
                continue;
            int size = 0;
            // Flood fill with an explicit stack. A cell is marked when it is pushed, not when it
            // is taken off, so one that can be reached from two sides is counted once.
            std::vector<std::pair<int, int>> stack{{r, c}};
            seen[size_t(r)][size_t(c)] = true;
            while (!stack.empty()) {
                const auto [i, j] = stack.back();
                stack.pop_back();
                ++size;
                for (const auto& [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int ni = i + di, nj = j + dj;
                    if (ni < 0 || ni > 8 || nj < 0 || nj > 8 || seen[size_t(ni)][size_t(nj)] ||
                        kinds[size_t(ni)][size_t(nj)] != kinds[size_t(r)][size_t(c)])
                        continue;
                    seen[size_t(ni)][size_t(nj)] = true;
                    stack.push_back({ni, nj});
                }
            }
            // Strictly greater, so among equal groups the first one found stays, scanning from row
            // 0 and column 0. Without any colour on the board the size remains 0, which the
            // caller's check for at least 2 catches.
            if (size > best.first)
                best = {size, {r, c}};
        }
    return best;
}

// Level 1 played to its end by popping the largest group each time.
TEST(Gameplay4, PlayThroughOfLevelOne) {
    for (uint64_t seed : {1u, 2u, 3u, 17u, 2024u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        BoardStage s(testing_support::seeded(seed));
        // The pointer is a static shared by all stages, so it is aimed at this seed's engine.
        // Music has to be playing for the paused state checked later to show anything.
        HelloWorld::audio = &s.stage->engine().audio();
        HelloWorld::audio->play_background_music("gamemusic.ogg", true);
        s.open_level(1);
        s.start();
        gameplay4* scene = s.scene();
        ASSERT_NE(scene, nullptr);

        int points = 0, pops = 0;
        // The flag is true while the level is in play and turns false at its end.
        while (HelloWorld::level_cmplt) {
            const auto [size, cell] = largest_group(*scene);
            ASSERT_GE(size, 2) << "a board without any group after " << pops << " pops";
            s.tap_cell(cell.row, cell.col);
            ++pops;
            // A group pays five times the square of its size: 2 pieces give 20, 4 give 80.
            points += 5 * size * size;
            ASSERT_EQ(gameplay4::moves, 40 - pops);
            ASSERT_EQ(scene->moves_label->string(), std::to_string(40 - pops));
            ASSERT_EQ(scene->score_label->string(), std::to_string(points));
            s.wait_for_input();
            ASSERT_LE(pops, 40);
        }
        const bool won = points >= 3000;
        EXPECT_EQ(won, gameplay4::moves > 0) << "greedy play ends on the target or the moves";
        // For example, 3020 points with 12 moves left end as 4220, while a loss keeps the bare
        // points.
        const int final_score = points + (won ? 100 * gameplay4::moves : 0);
        EXPECT_EQ(scene->score, final_score);
        EXPECT_EQ(s.stage->audio().music_state(), engine::RecordingAudio::MusicState::paused);

        s.stage->step(60 * 6);
        engine::KeyValueStore& store = s.stage->store();
        if (!won) {
            ASSERT_NE(scene->fail_panel, nullptr);
            EXPECT_EQ(scene->win_panel, nullptr);
            EXPECT_EQ(store.get_int("HighScore", -1), -1);
            continue;
        }
        ASSERT_NE(scene->win_panel, nullptr);
        EXPECT_EQ(scene->fail_panel, nullptr);
        // No best score was stored before, so this win sets it and the same number stands on the
        // panel twice.
        EXPECT_EQ(BoardStage::labels_under(*scene->win_panel, std::to_string(final_score)).size(),
                  2u)
            << "score and best score";
        // Any win of level 1 has 3000 / 20 = 150 or more: three stars.
        EXPECT_EQ(HelloWorld::no_of_stars[0], 3);
        EXPECT_EQ(BoardStage::sprites_under(*scene->win_panel, "image1/star3.png").size(), 1u);
        EXPECT_EQ(store.get_int("0", -1), final_score);
        EXPECT_EQ(store.get_int("HighScore", -1), 1);
        EXPECT_EQ(HelloWorld::unlock_level, 1);
        EXPECT_EQ(s.stage->host().count("fullPageAd"), 1);

        s.tap_node(*scene->win_panel->get_child_by_name("Button_1"));
        s.stage->step();
        EXPECT_EQ(store.get_int("100", -1), 3) << "the replay's build merged the stars";
        EXPECT_EQ(gameplay4::moves, 40);
    }
}

}  // namespace
