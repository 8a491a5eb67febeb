// Writes the scripts that take the screenshots of docs/screens: it plays the game on a
// headless stage with the same seed, store and frame steps as the offscreen run will,
// reading the board from the pieces' pictures, and records every wait and tap. For each of
// the ten modes, one tour opens the mode's first level, plays it to a win (largest group
// first), replays it and plays to a loss (smallest groups, or in the clock modes one tap and
// then the clock running out), with a shot of the start panel, the board in play and both
// panels. The first tour also takes the loading screen, the main menu and the level select.
// A seed is searched for each tour until both its win and its loss come out as planned.
//
//   screen_tour ASSETS OUT_DIR SHOT_DIR
//     -> OUT_DIR/NAME.txt (the script), OUT_DIR/NAME.seed, OUT_DIR/NAME/ (its data folder)
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/button.h"
#include "engine/core/label.h"
#include "engine/core/node.h"
#include "engine/core/sprite.h"
#include "engine/io/key_value_store.h"
#include "modes/game_statics.h"
#include "progress/hello_world.h"
#include "progress/level_catalogue.h"
#include "support/game_stage.h"

namespace {

using Grid = std::array<std::array<int, 9>, 9>;  // [row][col], -1: no colour piece

// Levels 1 to 11 open: the first level of every mode.
constexpr int unlocked_index = 10;

void open_levels(engine::KeyValueStore& store) {
    store.set_int("HighScore", unlocked_index);
    store.flush();
}

class Tour {
  public:
    Tour(const std::filesystem::path& assets, const std::filesystem::path& script,
         std::filesystem::path shots, uint64_t seed)
        : stage_(
              (orbelune::reset_game_statics(),
               testing_support::GameStageOptions{.seed = seed, .assets = assets, .data_dir = {}})),
          out_(script),
          shots_(std::move(shots)) {
        open_levels(stage_->store());
        stage_.launch();
    }
    bool ok() const { return bool(out_); }
    void wait(int frames) {
        if (frames <= 0)
            return;
        stage_->step(frames);
        out_ << "wait " << frames << "\n";
    }
    // Waits frame by frame until `done` (at most `limit` frames), as one wait step.
    bool wait_until(const std::function<bool()>& done, int limit) {
        int frames = 0;
        while (!done() && frames < limit)
            stage_->step(), ++frames;
        if (frames > 0)
            out_ << "wait " << frames << "\n";
        return done();
    }
    void tap(engine::Vec2 p) {
        stage_->tap(p);
        out_ << "tap " << p.x << " " << p.y << "\n";
    }
    void shot(const std::string& name) { out_ << "shot " << (shots_ / name).string() << "\n"; }
    void quit() { out_ << "quit\n"; }
    engine::HeadlessStage& stage() { return *stage_; }

  private:
    testing_support::GameStage stage_;
    std::ofstream out_;
    std::filesystem::path shots_;
};

// File names of each mode's screens.
std::string mode_label(orbelune::Mode mode) {
    switch (mode) {
        case orbelune::Mode::gameplay4:
            return "score";
        case orbelune::Mode::gameplay9:
            return "score_clock";
        case orbelune::Mode::gameplay6:
            return "house";
        case orbelune::Mode::gameplay7:
            return "bombs";
        case orbelune::Mode::gameplay1:
            return "fruit";
        case orbelune::Mode::gameplay11:
            return "fruit_clock";
        case orbelune::Mode::gameplay2:
            return "ingredients";
        case orbelune::Mode::gameplay10:
            return "ingredients_clock";
        case orbelune::Mode::gameplay3:
            return "colours";
        case orbelune::Mode::gameplay8:
            return "colours_clock";
    }
    return "mode";
}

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

bool is_clock_mode(orbelune::Mode mode) {
    return mode == orbelune::Mode::gameplay9 || mode == orbelune::Mode::gameplay11 ||
           mode == orbelune::Mode::gameplay10 || mode == orbelune::Mode::gameplay8;
}

// The one button a freshly built game scene shows: its start panel's.
engine::Node* start_button(engine::HeadlessStage& stage) {
    engine::Node* found = nullptr;
    walk(stage.running_scene(), [&](engine::Node* n) {
        if (!found && n->kind() == engine::NodeKind::button && n->visible_in_tree())
            found = n;
    });
    return found;
}

bool input_on(engine::HeadlessStage& stage) {
    return stage.engine().event_dispatcher().enabled();
}

// Taps groups until the level is over; says whether it ended as a win, or nothing when it
// could not be played to an end.
std::optional<bool> play_level(Tour& tour, const std::string& name, bool to_win, bool clock) {
    engine::HeadlessStage& stage = tour.stage();
    if (!HelloWorld::level_cmplt)
        return std::fprintf(stderr, "screen_tour: %s is not in play\n", name.c_str()), std::nullopt;
    for (int move = 0; HelloWorld::level_cmplt && move < 200; ++move) {
        if (!tour.wait_until([&] { return input_on(stage) || !HelloWorld::level_cmplt; }, 900))
            return std::nullopt;
        if (!HelloWorld::level_cmplt)
            break;
        tour.wait(6);  // the last pieces land
        const auto cell = pick(read_board(stage), to_win);
        if (!cell) {
            tour.wait(30);  // nothing to tap now: the dog walks, bombs fly, the clock runs
            continue;
        }
        tour.tap({float(cell->second * 50 + 40), float(cell->first * 50 + 100)});
        if (to_win && move == 3) {
            tour.wait(20);  // pieces falling, copies flying
            tour.shot(name + "_play.png");
        }
        if (!to_win && clock) {
            // One tap starts the clock; then the time runs out.
            tour.wait_until([] { return !HelloWorld::level_cmplt; }, 4000);
            break;
        }
    }
    if (HelloWorld::level_cmplt)
        return std::nullopt;
    const bool won =
        tour.wait_until([&] { return shows_picture(stage, "image1/panel_win.png"); }, 400);
    tour.wait(240);  // the panel in place, stars grown, the bomb's blast under way
    return won;
}

bool play(Tour& tour, int level, bool first) {
    const orbelune::LevelRow* row = orbelune::find_level(level);
    if (!row)
        return false;
    const std::string name = mode_label(row->mode);
    tour.wait(30);
    if (first)
        tour.shot("loading.png");
    tour.wait(160);  // the main menu, its title settled
    if (first)
        tour.shot("main_menu.png");
    engine::Node* play_button = tour.stage().find("Button_13");
    if (!play_button)
        return std::fprintf(stderr, "screen_tour: no play button\n"), false;
    tour.tap(centre(play_button));
    tour.wait(60);
    if (first)
        tour.shot("level_select.png");
    const auto button = level_button(tour.stage(), std::to_string(level));
    if (!button)
        return std::fprintf(stderr, "screen_tour: no button for level %d\n", level), false;
    tour.tap(*button);
    for (bool to_win : {true, false}) {
        tour.wait(60);  // the start panel slides in
        if (to_win)
            tour.shot(name + "_start.png");
        engine::Node* start = start_button(tour.stage());
        if (!start)
            return std::fprintf(stderr, "screen_tour: no start button\n"), false;
        tour.tap(centre(start));
        tour.wait(100);  // the board arrives
        if (play_level(tour, name, to_win, is_clock_mode(row->mode)) != std::optional(to_win))
            return false;
        tour.shot(name + (to_win ? "_win.png" : "_fail.png"));
        if (to_win) {
            engine::Node* replay = tour.stage().find("Button_1");
            if (!replay)
                return std::fprintf(stderr, "screen_tour: no replay button\n"), false;
            tour.tap(centre(replay));
        }
    }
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
    // The first level of each mode; level 8 is the second score level against the clock.
    const int levels[] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11};
    for (int level : levels) {
        const std::string name = mode_label(orbelune::find_level(level)->mode);
        const auto script = out / (name + ".txt");
        std::optional<uint64_t> found;
        for (uint64_t seed = 1; seed <= 300 && !found; ++seed) {
            Tour tour(argv[1], script, argv[3], seed);
            if (!tour.ok())
                return std::fprintf(stderr, "screen_tour: cannot write %s\n", script.c_str()), 1;
            if (play(tour, level, level == levels[0]))
                found = seed;
        }
        if (!found)
            return std::fprintf(stderr, "screen_tour: no seed plays level %d as planned\n", level),
                   1;
        std::ofstream(out / (name + ".seed")) << *found << "\n";
        // The game's own store for the replay: the same open levels the tour started from.
        const auto data = out / name;
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        engine::Log log;
        engine::KeyValueStore store(data / "progress.txt", log);
        open_levels(store);
    }
    return 0;
}
