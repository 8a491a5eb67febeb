/*
 * Pins down the rules of the 9 by 9 board: which cell a touch hits, which pieces a tap removes and
 * what they score, how columns settle, which pieces need a refill, and how far the progress bar
 * stands. Boards are written as text with the top row first, while cells count rows from the
 * bottom, so the last string is row 0. flood_fill and settle change the grid in place, so tests
 * note kinds or pictures before calling them and compare afterwards.
 */
#include "board/board_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "board/model_board.h"

namespace {

using orbelune::board::Cell;
using testing_support::ModelBoard;
namespace board = orbelune::board;

TEST(BoardRules, HitTestUsesStrictBordersAroundEveryCell) {
    struct Case {
        float x, y;
        std::optional<Cell> cell;
    };
    // Centres lie 50 apart, starting at (40, 100), and a hit must be less than 25 away on both
    // axes. Column 0 thus spans x from 15 to 65 with both ends excluded: 65 hits nothing, 65.01 is
    // already column 1. Cells are given as row, then column.
    const Case cases[] = {
        {40, 100, Cell{0, 0}},    {440, 500, Cell{8, 8}},       {15.01f, 75.01f, Cell{0, 0}},
        {15, 100, std::nullopt},  {65, 100, std::nullopt},      {65.01f, 100, Cell{0, 1}},
        {40, 75, std::nullopt},   {40, 125, std::nullopt},      {40, 125.01f, Cell{1, 0}},
        {465, 500, std::nullopt}, {464.9f, 524.9f, Cell{8, 8}}, {440, 525, std::nullopt},
        {240, 300, Cell{4, 4}},   {0, 0, std::nullopt},         {240, 700, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto hit = board::hit_cell({c.x, c.y});
        EXPECT_EQ(hit.has_value(), c.cell.has_value()) << c.x << "," << c.y;
        // Both sides must hold a cell before they are compared; a mismatch in presence has already
        // been reported above.
        if (hit && c.cell) {
            EXPECT_EQ(*hit, *c.cell) << c.x << "," << c.y;
        }
    }
    EXPECT_EQ(board::cell_centre(0, 0), (engine::Vec2{40, 100}));
    EXPECT_EQ(board::cell_centre(8, 8), (engine::Vec2{440, 500}));
}

TEST(BoardRules, FloodFillMarksTheEdgeConnectedGroupAndScoresIt) {
    struct Case {
        const char* what;
        std::array<std::string_view, 9> rows;
        Cell tap;
        int group;
        int score;
    };
    // Scores grow with the square of the group: the first piece brings 5, the second 15, the third
    // 25, so three make 45 and ten make 500.
    const Case cases[] = {
        {"pair",
         {"012340123", "123401234", "234012340", "340123401", "401234012", "012340123", "123401234",
          "234012340", "004123401"},
         {0, 0},
         2,
         20},
        {"lone piece",
         {"012340123", "123401234", "234012340", "340123401", "401234012", "012340123", "123401234",
          "234012340", "123401234"},
         {0, 0},
         1,
         5},
        {"three",
         {"012340123", "123401234", "234012340", "340123401", "401234012", "012340123", "234012340",
          "134012340", "114123401"},
         {0, 1},
         3,
         45},
        {"ten across rows",
         {"012340123", "123401234", "234012340", "340123401", "401234012", "012340123", "013401340",
          "222220341", "222220134"},
         {1, 3},
         10,
         500},
        {"diagonal neighbours stay apart",
         {"012340123", "123401234", "234012340", "340123401", "401234012", "012340123", "123401234",
          "234012340", "320123401"},
         {0, 0},
         1,
         5},
    };
    for (const Case& c : cases) {
        ModelBoard b(c.rows);
        // Read before the fill, which turns each marked piece, the tapped one included, into
        // empty_kind.
        const int colour = b.kind(c.tap.row, c.tap.col);
        std::vector<Balloon*> marked;
        board::flood_fill(b.grid, c.tap.row, c.tap.col, colour, marked);
        ASSERT_EQ(int(marked.size()), c.group) << c.what;
        EXPECT_EQ(marked.front(), b.grid[size_t(c.tap.row)][size_t(c.tap.col)])
            << c.what << ": the tapped piece comes first";
        int total = 0;
        // piece_score counts from 1, so k is the piece's place in the marking order, and k - 1 its
        // index.
        for (size_t k = 1; k <= marked.size(); ++k) {
            total += board::piece_score(int(k));
            EXPECT_EQ(marked[k - 1]->kind, board::empty_kind) << c.what;
        }
        EXPECT_EQ(total, c.score) << c.what;
        EXPECT_EQ(board::group_score(c.group), c.score) << c.what;
    }
}

TEST(BoardRules, FloodFillVisitsBelowLeftRightAboveDepthFirst) {
    // Colour 2 at (4, 4), (3, 4) below it, (3, 5) right of that and (4, 3) left of the tap.
    ModelBoard b({"010101010", "101010101", "010101010", "101010101", "010220010", "101022101",
                  "010101010", "101010101", "010101010"});
    std::vector<Balloon*> marked;
    // From the tap the fill goes down to (3, 4) and finishes that branch with (3, 5) before it
    // comes back for the left neighbour (4, 3).
    board::flood_fill(b.grid, 4, 4, 2, marked);
    std::vector<Cell> order;
    for (const Balloon* p : marked)
        order.push_back({p->row, p->col});
    const std::vector<Cell> expected = {{4, 4}, {3, 4}, {3, 5}, {4, 3}};
    EXPECT_EQ(order, expected) << "depth first, not breadth first ({4,3} would come second)";
}

TEST(BoardRules, FloodFillIgnoresEverythingButTheTappedColour) {
    ModelBoard b({"R00000000", "C00000000", "600000000", ".00000000", "900000000", "000000000",
                  "000000000", "000000000", "000000000"});
    const std::string before = b.rows_top_first();
    for (int row : {8, 7, 6, 5, 4}) {
        std::vector<Balloon*> marked;
        // Each fill gets the piece's own kind as its colour, so a matching kind alone must not be
        // enough to mark these pieces.
        board::flood_fill(b.grid, row, 0, b.kind(row, 0), marked);
        EXPECT_TRUE(marked.empty()) << "row " << row;
    }
    std::vector<Balloon*> marked;
    board::flood_fill(b.grid, 0, 0, 1, marked);
    EXPECT_TRUE(marked.empty()) << "a colour that differs from the piece marks nothing";
    EXPECT_EQ(b.rows_top_first(), before);
}

TEST(BoardRules, SettlingDropsEachColumnInOrderAndAddsUpMultiCellFalls) {
    struct Case {
        const char* column;  // bottom to top
        const char* settled;
        std::vector<int> falls;  // fall steps received by the picture that ends in each row
    };
    // In the first column, 1 drops from row 1 to 0 and 2 from row 3 to 1, giving falls of 1 and 2.
    // The last one shows that 6, R and C fall like colours, although a flood fill leaves them
    // alone.
    const Case cases[] = {
        {".1.2.....", "12.......", {1, 2, 0, 0, 0, 0, 0, 0, 0}},
        {"0123.....", "0123.....", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"012340123", "012340123", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"....01234", "01234....", {4, 4, 4, 4, 4, 0, 0, 0, 0}},
        {"0.1.2.3.4", "01234....", {0, 1, 2, 3, 4, 0, 0, 0, 0}},
        {"........3", "3........", {8, 0, 0, 0, 0, 0, 0, 0, 0}},
        {".6..R.C..", "6RC......", {1, 3, 4, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        ModelBoard b = ModelBoard::with_column(c.column);
        // A token per piece stands for its picture: it moves with each fall and counts them.
        std::map<const Balloon*, int> token;
        for (int r = 0; r < 9; ++r)
            token[b.grid[size_t(r)][0]] = r;
        std::map<int, int> falls_of_token;
        int calls_outside_column = 0;
        // The callback runs once for each single-row step, so a fall over several cells arrives as
        // several calls: a piece going from row 3 to row 1 makes two.
        board::settle(b.grid, [&](Balloon& lower, Balloon& upper) {
            EXPECT_EQ(lower.kind, upper.kind) << "both hold the falling kind during the call";
            EXPECT_EQ(lower.row + 1, upper.row);
            if (lower.col != 0) {
                ++calls_outside_column;
                return;
            }
            // Swapping hands the falling picture to the lower piece, so the next line credits the
            // step to that picture and not to the Balloon, which stays in its cell.
            std::swap(token[&lower], token[&upper]);
            ++falls_of_token[token[&lower]];
        });
        EXPECT_EQ(b.column(0), c.settled) << c.column;
        EXPECT_EQ(calls_outside_column, 0) << "full columns never fall";
        // Tokens that never fell get a count of 0 on lookup. That covers the empty rows on top
        // too, since a step is credited only to the token that moved down.
        for (int r = 0; r < 9; ++r)
            EXPECT_EQ(falls_of_token[token[b.grid[size_t(r)][0]]], c.falls[size_t(r)])
                << c.column << " row " << r;
    }
}

TEST(BoardRules, RefillListRunsFromTheBottomRowLeftToRight) {
    ModelBoard b({"000.00000", "000000000", "000000000", "000000000", "000000000", "000000000",
                  "000000000", ".00000000", "00000000."});
    const auto list = board::empty_pieces(b.grid);
    std::vector<Cell> cells;
    for (const Balloon* p : list)
        cells.push_back({p->row, p->col});
    // One gap each in the bottom row, the row above it and the top row; the order goes by row
    // first, so column 8 comes before column 0.
    const std::vector<Cell> expected = {{0, 8}, {1, 0}, {8, 3}};
    EXPECT_EQ(cells, expected);
}

TEST(BoardRules, ProgressBarCountsWholePercents) {
    struct Case {
        int score, per_percent, percent;
    };
    // The division drops the remainder: 3999 / 40 gives 99. Scores past the target are not capped,
    // as 6000 / 40 gives 150, and a per_percent of 0 yields 0 instead of dividing by zero.
    for (const Case& c : {Case{39, 40, 0}, Case{40, 40, 1}, Case{3999, 40, 99}, Case{4000, 40, 100},
                          Case{6000, 40, 150}, Case{1999, 20, 99}, Case{500, 0, 0}})
        EXPECT_EQ(board::bar_percent(c.score, c.per_percent), c.percent)
            << c.score << "/" << c.per_percent;
}

}  // namespace
