// One tap on a full board, rules only: the flood fill of the largest group, the settling of
// the board and the refill with random colours. No pictures, no actions.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "board/board_rules.h"
#include "engine/core/random.h"

namespace {

namespace board = orbelune::board;

// The cell of the largest group, found once before timing.
board::Cell largest_group(board::Grid& grid, int* size) {
    board::Cell best{0, 0};
    *size = 0;
    for (int r = 0; r < board::size; ++r)
        for (int c = 0; c < board::size; ++c) {
            std::array<int, 81> saved{};
            for (int i = 0; i < 81; ++i)
                saved[size_t(i)] = grid[size_t(i / 9)][size_t(i % 9)]->kind;
            std::vector<Balloon*> marked;
            board::flood_fill(grid, r, c, grid[size_t(r)][size_t(c)]->kind, marked);
            if (int(marked.size()) > *size) {
                *size = int(marked.size());
                best = {r, c};
            }
            for (int i = 0; i < 81; ++i)
                grid[size_t(i / 9)][size_t(i % 9)]->kind = saved[size_t(i)];
        }
    return best;
}

void BM_TapResolution(benchmark::State& state) {
    engine::Random random(7);
    std::vector<std::unique_ptr<Balloon>> pieces;
    board::Grid grid{};
    std::array<int, 81> start{};
    for (int r = 0; r < board::size; ++r)
        for (int c = 0; c < board::size; ++c) {
            const int kind = random.uniform(0, 4);
            start[size_t(r * 9 + c)] = kind;
            pieces.push_back(std::make_unique<Balloon>(kind, r, c));
            grid[size_t(r)][size_t(c)] = pieces.back().get();
        }
    int group = 0;
    const board::Cell tap = largest_group(grid, &group);
    std::vector<Balloon*> marked;
    marked.reserve(81);
    int falls = 0;
    for (auto _ : state) {
        // The same full board every time (81 stores, a few nanoseconds).
        for (int i = 0; i < 81; ++i)
            pieces[size_t(i)]->kind = start[size_t(i)];
        marked.clear();
        board::flood_fill(grid, tap.row, tap.col, start[size_t(tap.row * 9 + tap.col)], marked);
        falls = 0;
        board::settle(grid, [&falls](Balloon&, Balloon&) { ++falls; });
        for (Balloon* piece : board::empty_pieces(grid))
            piece->kind = random.uniform(0, board::colour_count - 1);
        benchmark::DoNotOptimize(grid);
    }
    state.counters["group"] = group;
    state.counters["falls"] = falls;
}
BENCHMARK(BM_TapResolution)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
