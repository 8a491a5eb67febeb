// The game in a bad environment, played through its screens: a data folder that cannot be
// written (read-only, or a disk that is full) keeps the progress in memory with one warning,
// and a damaged progress file at start-up still shows every readable bit of progress.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/reset_statics.h"
#include "engine/core/button.h"
#include "engine/core/sprite.h"
#include "engine/io/key_value_store.h"
#include "progress/hello_world.h"
#include "support/game_stage.h"
#include "support/test_engine.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* lock_picture = "image1/button lock.png";

std::string read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_bytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

struct TempDir {
    TempDir() : path(testing_support::make_temp_dir("bad-env")) {}
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

HelloWorld* level_select(testing_support::GameStage& stage) {
    engine::Scene* scene = stage->running_scene();
    return scene && scene->child_count() > 0 ? dynamic_cast<HelloWorld*>(scene->children()[0].get())
                                             : nullptr;
}

// From the main menu through its play button, as a player goes.
HelloWorld* open_level_select(testing_support::GameStage& stage) {
    engine::Node* play = stage->find("Button_13");
    if (!play)
        return nullptr;
    const engine::Size size = play->content_size();
    stage->tap(play->convert_to_world_space({size.width / 2, size.height / 2}));
    stage->step(60);
    return level_select(stage);
}

// Back to the menu with the back key, and in again: the level select is built anew.
HelloWorld* reopen_level_select(testing_support::GameStage& stage) {
    stage->release_key(engine::key::back);
    stage->step(90);
    return open_level_select(stage);
}

bool locked(const HelloWorld& screen, int level) {
    const engine::Button* b = screen.level_buttons[size_t(level - 1)];
    return b && b->normal_texture() == lock_picture;
}

int stars_shown(const HelloWorld& screen, int level) {
    const engine::Button* b = screen.level_buttons[size_t(level - 1)];
    if (!b)
        return -1;
    for (const auto& child : b->children())
        if (auto* mark = dynamic_cast<const engine::Sprite*>(child.get()))
            for (int n = 1; n <= 3; ++n)
                if (mark->texture() == "star/" + std::to_string(n) + "star.png")
                    return n;
    return 0;
}

int warnings_naming(const testing_support::GameStage& stage, const std::string& file) {
    int n = 0;
    for (const auto& line : const_cast<testing_support::GameStage&>(stage)->log_lines())
        n += line.rfind("warning:", 0) == 0 && line.find(file) != std::string::npos;
    return n;
}

// What a played session leaves in memory: a won level 3 with two stars.
void win_level_three() {
    HelloWorld::unlock_level = std::max(HelloWorld::unlock_level, 3);
    HelloWorld::no_of_stars[2] = 2;
}

// Plays on a store that cannot write, and returns what went wrong (empty: nothing).
std::string play_without_a_writable_store(testing_support::GameStage& stage, int stored_unlock) {
    std::vector<std::string> problems;
    auto expect = [&](bool ok, const std::string& what) {
        if (!ok)
            problems.push_back(what);
    };
    stage.launch_to_menu();
    HelloWorld* screen = open_level_select(stage);
    expect(screen != nullptr, "the level select did not open");
    if (!screen)
        return problems.front();
    win_level_three();
    screen = reopen_level_select(stage);
    expect(screen != nullptr, "the level select did not open again");
    if (!screen)
        return problems.front();
    const std::string file = (stage.data_dir() / "progress.txt").string();
    expect(!stage->store().persistent(), "the store claims to reach the disk");
    expect(warnings_naming(stage, file) == 1,
           "warnings naming the file: " + std::to_string(warnings_naming(stage, file)));
    const int unlocked = std::max(3, stored_unlock);
    expect(stage->store().get_int("HighScore") == unlocked, "HighScore in memory");
    expect(stage->store().get_int("102") == 2, "the stars of level 3 in memory");
    expect(!locked(*screen, unlocked + 1) && locked(*screen, unlocked + 2),
           "the open levels shown");
    expect(stars_shown(*screen, 3) == 2, "the stars of level 3 shown");
    // And the game goes on: a level opens from its button.
    screen->level_buttons[0]->click();
    stage->step(30);
    expect(level_select(stage) == nullptr && stage->running_scene(), "level 1 did not open");
    std::string all;
    for (const auto& p : problems)
        all += p + "; ";
    return all;
}

TEST(BadEnvironment, AFolderThatCannotBeWrittenKeepsProgressInMemoryWithOneWarning) {
    testing_support::reset_game_statics();
    TempDir dir;
    // A data folder under a plain file cannot be made, even by root.
    write_bytes(dir.path / "plain", "not a folder");
    testing_support::GameStageOptions options;
    options.data_dir = dir.path / "plain" / "orbelune";
    testing_support::GameStage stage(options);
    EXPECT_EQ(play_without_a_writable_store(stage, 0), "");
}

TEST(BadEnvironment, AFullDiskKeepsProgressInMemoryAndTheOldFileWhole) {
    TempDir dir;
    const std::string old_file = "orbelune-store 1\nHighScore=2\n100=3\n";
    write_bytes(dir.path / "progress.txt", old_file);
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        // No file of this process may grow past a few bytes: every write of the store
        // fails as on a full disk (EFBIG instead of ENOSPC), and the process lives on.
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string problems;
        {
            testing_support::reset_game_statics();
            testing_support::GameStageOptions options;
            options.data_dir = dir.path;
            testing_support::GameStage stage(options);
            problems = play_without_a_writable_store(stage, 2);
        }
        const ssize_t put = ::write(report[1], problems.data(), problems.size());
        ::_exit(put == ssize_t(problems.size()) ? 0 : 3);
    }
    ::close(report[1]);
    std::string problems;
    char buffer[512];
    for (ssize_t got; (got = ::read(report[0], buffer, sizeof buffer)) > 0;)
        problems.append(buffer, size_t(got));
    ::close(report[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the game in the full disk died";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(problems, "");
    EXPECT_EQ(read_bytes(dir.path / "progress.txt"), old_file) << "the old progress was touched";
}

TEST(BadEnvironment, ADamagedProgressFileStillShowsItsReadableProgress) {
    testing_support::reset_game_statics();
    TempDir dir;
    // Levels 1..5 open, three stars on level 1, two on level 2; a stray line, and a last
    // line cut short whose value is not trusted.
    const std::string damaged =
        "orbelune-store 1\nHighScore=4\n100=3\n101=2\nthis line is not key=value\n102=";
    write_bytes(dir.path / "progress.txt", damaged);
    testing_support::GameStageOptions options;
    options.data_dir = dir.path;
    testing_support::GameStage stage(options);
    stage.launch_to_menu();
    HelloWorld* screen = open_level_select(stage);
    ASSERT_NE(screen, nullptr);

    EXPECT_FALSE(locked(*screen, 5));
    EXPECT_TRUE(locked(*screen, 6));
    EXPECT_EQ(stars_shown(*screen, 1), 3);
    EXPECT_EQ(stars_shown(*screen, 2), 2);
    EXPECT_EQ(stars_shown(*screen, 3), 0);
    // Set aside byte for byte, never overwritten; the file itself is clean again.
    EXPECT_EQ(read_bytes(dir.path / "progress.txt.damaged"), damaged);
    const engine::StoreText now = engine::parse_store_text(read_bytes(dir.path / "progress.txt"));
    EXPECT_FALSE(now.damaged) << now.problem;
    EXPECT_EQ(now.values.at("HighScore"), 4);
    EXPECT_EQ(now.values.at("100"), 3);
    EXPECT_EQ(warnings_naming(stage, (dir.path / "progress.txt").string()), 1);
}

}  // namespace
