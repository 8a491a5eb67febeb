// Writes the scripts that take the README screenshots: it plays the game on a headless stage
// with the same seed and frame steps as the offscreen run will, reading the board from the
// pieces' pictures, and records every wait and tap. One tour plays level 1 to a win (largest
// group first), the other to a fail (smallest groups only).
//
//   screen_tour ASSETS OUT_DIR SHOT_DIR   -> OUT_DIR/win.txt, OUT_DIR/fail.txt
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/label.h"
#include "engine/core/node.h"
#include "engine/core/sprite.h"
#include "support/game_stage.h"

namespace {

constexpr uint64_t tour_seed = 5;
using Grid = std::array<std::array<int, 9>, 9>;  // [row][col], -1: no colour piece

class Tour {
  public:
    Tour(const std::filesystem::path& assets, const std::filesystem::path& script,
         std::filesystem::path shots)
        : stage_({.seed = tour_seed, .assets = assets, .data_dir = {}}),
          out_(script),
          shots_(std::move(shots)) {
        stage_.launch();
    }
    bool ok() const { return bool(out_); }
    void wait(int frames) {
        stage_->step(frames);
        out_ << "wait " << frames << "\n";
    }
    void tap(engine::Vec2 p) {
        stage_->tap(p);
        out_ << "tap " << p.x << " " << p.y << "\n";
    }
    void shot(const char* name) { out_ << "shot " << (shots_ / name).string() << "\n"; }
    void quit() { out_ << "quit\n"; }
    engine::HeadlessStage& stage() { return *stage_; }

  private:
    testing_support::GameStage stage_;
    std::ofstream out_;
    std::filesystem::path shots_;
};

void walk(engine::Node* node, const std::function<void(engine::Node*)>& f) {
    f(node);
    for (const auto& c : node->children())
        walk(c.get(), f);
}

engine::Vec2 centre(const engine::Node* n) {
    const engine::Size s = n->content_size();
    return n->convert_to_world_space({s.width / 2, s.height / 2});
}

std::optional<engine::Vec2> level_button(engine::HeadlessStage& stage, const std::string& number) {
    for (engine::Label* label : stage.labels())
        if (label->string() == number && label->parent() &&
            label->parent()->kind() == engine::NodeKind::button)
            return centre(label->parent());
    return std::nullopt;
}

bool shows_picture(engine::HeadlessStage& stage, const std::string& picture) {
    bool found = false;
    walk(stage.running_scene(), [&](engine::Node* n) {
        if (n->kind() == engine::NodeKind::sprite && n->visible_in_tree() &&
            static_cast<engine::Sprite*>(n)->texture() == picture)
            found = true;
    });
    return found;
}

Grid read_board(engine::HeadlessStage& stage) {
    Grid grid;
    for (auto& row : grid)
        row.fill(-1);
    walk(stage.running_scene(), [&](engine::Node* n) {
        if (n->kind() != engine::NodeKind::sprite)
            return;
        const std::string& t = static_cast<engine::Sprite*>(n)->texture();
        if (t.size() != 11 || !t.starts_with("image/") || t[6] < '0' || t[6] > '4')
            return;
        const engine::Vec2 p = centre(n);
        const int col = int(std::lround((p.x - 40) / 50)), row = int(std::lround((p.y - 100) / 50));
        if (row < 0 || row > 8 || col < 0 || col > 8 ||
            std::hypot(p.x - float(col * 50 + 40), p.y - float(row * 50 + 100)) > 3)
            return;
        grid[size_t(row)][size_t(col)] = t[6] - '0';
    });
    return grid;
}

// The group to tap: the largest, or the smallest of two or more.
std::optional<std::pair<int, int>> pick(const Grid& grid, bool largest) {
    std::array<std::array<bool, 9>, 9> seen{};
    std::optional<std::pair<int, int>> best;
    size_t best_size = 0;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            if (seen[size_t(r)][size_t(c)] || grid[size_t(r)][size_t(c)] < 0)
                continue;
            std::vector<std::pair<int, int>> todo{{r, c}};
            seen[size_t(r)][size_t(c)] = true;
            size_t size = 0;
            while (!todo.empty()) {
                auto [y, x] = todo.back();
                todo.pop_back();
                ++size;
                for (auto [dy, dx] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int ny = y + dy, nx = x + dx;
                    if (ny < 0 || ny > 8 || nx < 0 || nx > 8 || seen[size_t(ny)][size_t(nx)] ||
                        grid[size_t(ny)][size_t(nx)] != grid[size_t(r)][size_t(c)])
                        continue;
                    seen[size_t(ny)][size_t(nx)] = true;
                    todo.emplace_back(ny, nx);
                }
            }
            if (size >= 2 && (!best || (largest ? size > best_size : size < best_size))) {
                best = {r, c};
                best_size = size;
            }
        }
    return best;
}

bool play(Tour& tour, bool to_win) {
    tour.wait(30);
    if (to_win)
        tour.shot("loading.png");
    tour.wait(160);  // the main menu, its title settled
    if (to_win)
        tour.shot("main_menu.png");
    engine::Node* play_button = tour.stage().find("Button_13");
    if (!play_button)
        return std::fprintf(stderr, "screen_tour: no play button\n"), false;
    tour.tap(centre(play_button));
    tour.wait(60);
    if (to_win)
        tour.shot("level_select.png");
    const auto level1 = level_button(tour.stage(), "1");
    if (!level1)
        return std::fprintf(stderr, "screen_tour: no button for level 1\n"), false;
    tour.tap(*level1);
    tour.wait(90);  // the start panel slides in
    engine::Node* start = tour.stage().find("Button_1");
    if (!start)
        return std::fprintf(stderr, "screen_tour: no start button\n"), false;
    tour.tap(centre(start));
    tour.wait(120);
    const char* panel = to_win ? "image1/panel_win.png" : "image1/panel_score_fail.png";
    for (int move = 0; move < 80 && !shows_picture(tour.stage(), panel); ++move) {
        const auto cell = pick(read_board(tour.stage()), to_win);
        if (!cell)
            return std::fprintf(stderr, "screen_tour: no group to tap\n"), false;
        tour.tap({float(cell->second * 50 + 40), float(cell->first * 50 + 100)});
        if (to_win && move == 3) {
            tour.wait(20);  // pieces falling, particles flying
            tour.shot("level_in_play.png");
            tour.wait(70);
        } else {
            tour.wait(90);
        }
    }
    if (!shows_picture(tour.stage(), panel))
        return std::fprintf(stderr, "screen_tour: the level never ended as planned\n"), false;
    tour.wait(240);  // the panel in place, stars shown
    tour.shot(to_win ? "win_panel.png" : "fail_panel.png");
    tour.quit();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: screen_tour ASSETS OUT_DIR SHOT_DIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[2];
    std::filesystem::create_directories(out);
    for (bool to_win : {true, false}) {
        Tour tour(argv[1], out / (to_win ? "win.txt" : "fail.txt"), argv[3]);
        if (!tour.ok() || !play(tour, to_win))
            return 1;
    }
    return 0;
}
