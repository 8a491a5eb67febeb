// The real game binary, run offscreen from a script: it needs no display, writes the shots it
// is asked for, and reports bad scripts and options with exit code 2.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

#include "display/colours.h"
#include "display/game_process.h"
#include "support/test_engine.h"
#include "support/tmpfs_mount.h"

namespace {

using namespace testing_support;

const std::string game = ORBELUNE_GAME;
// The video driver named here does not exist, so a run that tried to open a window would fail. An
// exit code of 0 under this environment shows that --offscreen never asks SDL for a display.
const std::vector<std::string> env = {"ORBELUNE_ASSETS=" ORBELUNE_TEST_ASSETS,
                                      "SDL_VIDEODRIVER=none-at-all"};

TEST(OffscreenRun, AScriptSavesTheLoadingScreenWithoutAnyDisplay) {
    const auto dir = make_temp_dir("offscreen-run");
    const auto script = dir / "steps.txt";
    // The temporary stream closes at the end of the statement, so the whole script is on disk
    // before the game starts. The shots come after 1 and after 1 + 49 = 50 waited frames, and
    // there is no quit step: running out of steps has to end the run as well.
    std::ofstream(script) << "wait 1\nshot first.png\nwait 49\nshot half.png\n";
    const auto shot_dir = dir / "shots";
    std::filesystem::create_directories(shot_dir);
    const auto base = std::filesystem::current_path();
    // The working directory belongs to the whole test process and the game inherits it. It is put
    // back right after the run, before any ASSERT can leave the test, or later tests would start
    // in a folder that is removed here.
    std::filesystem::current_path(shot_dir);  // relative shots land where the game was started
    const int code = run({game, "--offscreen", "--script", script.string(), "--seed", "1",
                          "--data-dir", (dir / "data").string()},
                         env);
    std::filesystem::current_path(base);
    EXPECT_EQ(code, 0) << "the script ends the run after its last step";
    const auto first = read_png(shot_dir / "first.png");
    const auto half = read_png(shot_dir / "half.png");
    // Stops here when a shot is missing or unreadable, because the lines below dereference both
    // pictures.
    ASSERT_TRUE(first && half);
    EXPECT_EQ(half->width, 480);
    EXPECT_EQ(half->height, 800);
    EXPECT_GT(brightness_spread(*half), 20) << "the loading screen is drawn, not blank";
    // The two bounds work as a pair: above 0.9 rules out a different screen, below 1.0 rules out
    // two pictures with the same colour mix, which a bar that stands still would give.
    EXPECT_GT(overlap(histogram(*first), histogram(*half)), 0.9f)
        << "the same screen, only the bar has grown";
    EXPECT_LT(overlap(histogram(*first), histogram(*half)), 1.0f) << "the bar has grown";
    std::filesystem::remove_all(dir);
}

TEST(OffscreenRun, BadScriptsAndOptionsExitWithTwo) {
    const auto dir = make_temp_dir("offscreen-bad");
    std::ofstream(dir / "bad.txt") << "wait 1\nfly 3\n";
    // One case for each way to be refused: an unknown step after a valid one, a script that does
    // not exist, --offscreen with no script at all, and an unknown option. Exit code 2 is kept
    // apart from 1, which the tests below expect when a run fails for other reasons.
    const std::vector<std::vector<std::string>> cases = {
        {game, "--offscreen", "--script", (dir / "bad.txt").string()},
        {game, "--offscreen", "--script", (dir / "missing.txt").string()},
        {game, "--offscreen"},
        {game, "--no-such-option"},
    };
    // EXPECT lets the remaining cases run after a failure. The last argument labels the case, so
    // the one without a script is reported as "--offscreen".
    for (const auto& args : cases)
        EXPECT_EQ(run(args, env), 2) << args.back();
    EXPECT_EQ(run({game, "--version"}, env), 0);
    EXPECT_EQ(run({game, "--help"}, env), 0);
    std::filesystem::remove_all(dir);
}

TEST(OffscreenRun, OnlyARegularFileIsAScript) {
    const auto dir = make_temp_dir("offscreen-not-a-script");
    std::filesystem::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    for (const char* name : {"folder", "fifo"}) {
        const auto script = (dir / name).string();
        // A FIFO nobody writes to would hold the run until the time is up (-1).
        const auto result = run_reading_errors(
            {game, "--offscreen", "--script", script, "--data-dir", (dir / "data").string()}, env,
            20);
        EXPECT_EQ(result.code, 2) << name;
        // Exit code 2 alone could also come from a bad option or a bad step; the message with the
        // full path proves that this script was refused for what it is.
        EXPECT_NE(result.errors.find("cannot read script " + script), std::string::npos)
            << result.errors;
    }
    std::filesystem::remove_all(dir);
}

TEST(OffscreenRun, AShotThatCannotBeWrittenFailsTheRun) {
    const auto dir = make_temp_dir("offscreen-fail");
    // The folders "no" and "such" are never created, so the picture has nowhere to go. The quit
    // step after it must not turn the failed shot into a success: the run still ends with 1.
    std::ofstream(dir / "steps.txt")
        << "shot " << (dir / "no" / "such" / "dir.png").string() << "\nquit\n";
    EXPECT_EQ(run({game, "--offscreen", "--script", (dir / "steps.txt").string(), "--data-dir",
                   (dir / "data").string()},
                  env),
              1);
    std::filesystem::remove_all(dir);
}

// Each file in `folder` with its bytes.
std::map<std::string, std::string> contents(const std::filesystem::path& folder) {
    // Sorted by name, so two snapshots compare equal whatever order the directory is listed in.
    // Tests take one before and one after a run and compare them with ==.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // The entry is made before the type is looked at, so folders, links and empty files are
        // listed too, and one that appears or vanishes changes the result.
        std::string& kept = files[entry.path().filename().string()];
        // is_regular_file follows links, so a link to a file would pass it; is_symlink catches
        // that case. Reading only real files also keeps a FIFO from blocking the test.
        if (!entry.is_regular_file() || entry.is_symlink()) {
            kept = "<not a file>";  // a folder or a link: its name is what counts
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        // A file that cannot be opened gives an empty string, the same as an empty file.
        kept.assign(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

TEST(OffscreenRun, AShotThatDoesNotFitOnTheDiskFailsNamingItAndLeavesNoPartOfIt) {
    const auto dir = make_temp_dir("offscreen-full");
    std::ofstream(dir / "steps.txt")
        << "wait 2\nshot " << (dir / "disk" / "menu.png").string() << "\nquit\n";
    {
        // The disk object lives in its own block so that it is gone before the folder around it is
        // removed.
        TmpfsMount disk(dir / "disk", 256 * 1024);
        if (!disk.mounted())
            GTEST_SKIP() << disk.why_not();
        // Room for the start of the picture only, so a write that is not checked leaves a cut one.
        ASSERT_TRUE(disk.fill("filler"));
        const auto filler = disk.path() / "filler";
        // Cutting the filler by 16 * 1024 = 16384 bytes frees just that much. The test depends on
        // the picture being larger than this, so that creating the file works and a later write
        // fails.
        std::filesystem::resize_file(filler, std::filesystem::file_size(filler) - 16 * 1024);
        const auto result =
            run_reading_errors({game, "--offscreen", "--script", (dir / "steps.txt").string(),
                                "--data-dir", (dir / "data").string()},
                               env, 30);
        EXPECT_EQ(result.code, 1);
        EXPECT_NE(result.errors.find("cannot save " + (disk.path() / "menu.png").string()),
                  std::string::npos)
            << result.errors;
        EXPECT_FALSE(std::filesystem::exists(disk.path() / "menu.png")) << "the cut file is gone";
    }
    std::filesystem::remove_all(dir);
}

TEST(OffscreenRun, ASecondGameOnAHeldDataFolderRefusesAndTouchesNothing) {
    const auto dir = make_temp_dir("offscreen-two-games");
    const auto data = dir / "data";
    // The first game has taken the folder once it has drawn a frame: its first shot says so.
    // (Probing the lock from here could take it for a moment, just as the game asks.)
    const auto ready = dir / "ready.png";
    // The huge last wait keeps the first game running, and so holding the folder, for as long as
    // the test needs; it ends only by being killed.
    std::ofstream(dir / "long.txt") << "wait 1\nshot " << ready.string() << "\nwait 100000000\n";
    std::ofstream(dir / "short.txt") << "wait 30\nquit\n";
    std::filesystem::create_directories(data);
    std::ofstream(data / "progress.txt") << "orbelune-store 1\nHighScore=3\n";
    // Kills the endless first game on every way out of the test, including a failed ASSERT, so it
    // cannot live on and hold the folder.
    struct Reaper {
        pid_t pid;
        ~Reaper() { kill_and_reap(pid); }
    } first{spawn(
        {game, "--offscreen", "--script", (dir / "long.txt").string(), "--data-dir", data.string()},
        env)};
    ASSERT_GT(first.pid, 0);
    // Polls for at most 3000 * 10 ms, about 30 seconds, and goes on as soon as the shot appears.
    // Only its existence counts, so it does not matter whether the picture is complete yet.
    for (int i = 0; i < 3000 && !std::filesystem::exists(ready); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(std::filesystem::exists(ready)) << "the first game never started";
    // Taken while the first game is running, so whatever it put in the folder on starting is part
    // of the snapshot and is not blamed on the second game.
    const auto before = contents(data);
    ASSERT_EQ(before.at("progress.txt"), "orbelune-store 1\nHighScore=3\n");

    const auto second =
        run_reading_errors({game, "--offscreen", "--script", (dir / "short.txt").string(),
                            "--data-dir", data.string()},
                           env, 30);
    EXPECT_EQ(second.code, 1);
    EXPECT_EQ(std::count(second.errors.begin(), second.errors.end(), '\n'), 1) << second.errors;
    EXPECT_NE(second.errors.find(data.string()), std::string::npos) << second.errors;
    EXPECT_EQ(contents(data), before) << "the refused game wrote nothing in the folder";

    // Killed, the first game lets go of the folder with no help: the next game runs.
    kill_and_reap(first.pid);
    // The destructor still runs at the end of the test, when the old number could belong to
    // another process, so the pid is forgotten once it has been reaped.
    first.pid = -1;
    // The same script and folder that were refused above now succeed, so the refusal came from the
    // running game and not from something left in the folder.
    EXPECT_EQ(run({game, "--offscreen", "--script", (dir / "short.txt").string(), "--data-dir",
                   data.string()},
                  env, 30),
              0);
    std::filesystem::remove_all(dir);
}

TEST(OffscreenRun, AStoreThatIsNotAFileOfProgressIsSetAsideAndTheGameRuns) {
    const auto dir = make_temp_dir("offscreen-not-a-store");
    std::ofstream(dir / "steps.txt") << "wait 30\nquit\n";
    // Each maker puts something at the path of the store that opens or stats like a file but must
    // not be read as one. The lambdas capture nothing, which lets them convert to plain function
    // pointers.
    const std::pair<const char*, void (*)(const std::filesystem::path&)> cases[] = {
        {"a FIFO", [](const auto& f) { ::mkfifo(f.c_str(), 0644); }},
        {"a link to /dev/zero",
         [](const auto& f) { std::filesystem::create_symlink("/dev/zero", f); }},
        {"a 3 GB sparse file",
         [](const auto& f) {
             std::ofstream(f) << "orbelune-store 1\n";
             // 3 << 30 is 3221225472 bytes, too much for an int, hence the cast. The file starts
             // with a valid first line, so only its size gives it away, and being sparse it takes
             // hardly any disk space.
             std::filesystem::resize_file(f, uintmax_t(3) << 30);
         }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        // The label is also the folder's name. The slashes in "a link to /dev/zero" make it
        // several nested folders, which create_directories builds in one go.
        const auto data = dir / what;
        std::filesystem::create_directories(data);
        make(data / "progress.txt");
        // A FIFO read the blocking way would hold the game until the time is up (-1).
        const auto result =
            run_reading_errors({game, "--offscreen", "--script", (dir / "steps.txt").string(),
                                "--data-dir", data.string()},
                               env, 30);
        EXPECT_EQ(result.code, 0) << result.errors;
        EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
        EXPECT_NE(result.errors.find((data / "progress.txt.damaged").string()), std::string::npos)
            << result.errors;
        // symlink_status looks at the entry itself. A plain status would follow a link that was
        // left in place and judge its target instead.
        EXPECT_TRUE(std::filesystem::is_regular_file(
            std::filesystem::symlink_status(data / "progress.txt")));
    }
    std::filesystem::remove_all(dir);
}

TEST(DesktopRun, WithoutADisplayAndWithoutOffscreenItSaysSoInOneLineAndExitsWithOne) {
    const auto dir = make_temp_dir("no-display");
    // A desktop session without any display: its runtime folder is there, no server in it;
    // or no runtime folder either, where libwayland would complain if SDL tried it.
    for (const std::string& runtime :
         {"XDG_RUNTIME_DIR=" + dir.string(), std::string("XDG_RUNTIME_DIR")}) {
        // The shared env is not used, since it sets SDL_VIDEODRIVER and here SDL must look for a
        // display by itself. Entries without "=" stand for variables the game must not have, so
        // the second round has no runtime folder at all.
        const auto result = run_reading_errors({game, "--data-dir", (dir / "data").string()},
                                               {"ORBELUNE_ASSETS=" ORBELUNE_TEST_ASSETS, runtime,
                                                "DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"},
                                               30);
        EXPECT_EQ(result.code, 1) << "-1: it ran on unseen";
        // The whole text is compared, so a single extra line from SDL or libwayland fails the test
        // too.
        EXPECT_EQ(result.errors, "orbelune: no display to open; set DISPLAY or use --offscreen\n")
            << runtime;
    }
    std::filesystem::remove_all(dir);
}

// The game as a player runs it, whom permissions stop (root is not stopped by them): as
// "nobody" when the tests run as root.
std::vector<std::string> as_player(std::vector<std::string> args) {
    // The "--" ends setpriv's own options, so the game's --offscreen and the rest reach the game.
    // setpriv then becomes the game, whose exit code is the one the test sees.
    if (::geteuid() == 0)
        args.insert(args.begin(),
                    {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
    return args;
}

// Opens the level select, whose build saves the stars it merges: a game that may write, does.
void write_to_level_select(const std::filesystem::path& script) {
    // Uses the same waits as the keyboard test's reference run: 130 frames to reach the main menu
    // and 60 for the level select to open.
    std::ofstream(script) << "wait 130\nkey Return\nkey Return\nwait 60\nquit\n";
}

TEST(DesktopRun, ALockThatCannotBeTakenRefusesInOneLineWithExitOneAndLeavesTheStoreAlone) {
    // Each maker occupies the lock's path in a way that must be refused. The symbolic link is
    // relative and so points at the store beside it: a game that opened or wrote the lock through
    // it would be touching the player's progress.
    const struct {
        const char* what;
        void (*make)(const std::filesystem::path& lock);
    } cases[] = {
        {"a folder", [](const auto& lock) { std::filesystem::create_directory(lock); }},
        {"a symbolic link",
         [](const auto& lock) { std::filesystem::create_symlink("progress.txt", lock); }},
        {"a file the player cannot read",
         [](const auto& lock) {
             // The braces matter: with parentheses this would declare a variable called lock
             // instead of creating the empty file.
             std::ofstream{lock};
             std::filesystem::permissions(lock, std::filesystem::perms::none);
         }},
    };
    for (const auto& c : cases) {
        const auto dir = make_temp_dir("lock-refused");
        const auto data = dir / "data";
        std::filesystem::create_directories(data);
        // When the tests run as root the game runs as another user, so both folders and the store
        // are opened to everyone. That leaves the lock as the only thing that can stop the game.
        std::filesystem::permissions(dir, std::filesystem::perms::all);
        std::filesystem::permissions(data, std::filesystem::perms::all);
        std::ofstream(data / "progress.txt") << "orbelune-store 1\n100=3\nHighScore=1\n";
        std::filesystem::permissions(data / "progress.txt", std::filesystem::perms::all);
        write_to_level_select(dir / "steps.txt");
        const auto lock = data / "orbelune.lock";
        c.make(lock);
        const auto before = contents(data);
        // contents() shows a folder and a link by the same marker, so the lock's type is compared
        // separately. The store's write time likewise catches a rewrite with identical bytes.
        const auto kind = std::filesystem::symlink_status(lock).type();
        const auto written = std::filesystem::last_write_time(data / "progress.txt");
        const auto result = run_reading_errors(
            as_player({game, "--offscreen", "--script", (dir / "steps.txt").string(), "--data-dir",
                       data.string()}),
            env, 60);
        EXPECT_EQ(result.code, 1) << c.what << ": " << result.errors;
        EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1)
            << c.what << ": " << result.errors;
        EXPECT_NE(result.errors.find(lock.string()), std::string::npos) << result.errors;
        EXPECT_NE(result.errors.find("--data-dir"), std::string::npos) << "what to do";
        EXPECT_EQ(contents(data), before) << c.what << ": nothing written";
        EXPECT_EQ(std::filesystem::symlink_status(lock).type(), kind) << c.what;
        EXPECT_EQ(std::filesystem::last_write_time(data / "progress.txt"), written) << c.what;
        std::filesystem::remove_all(dir);
    }
}

TEST(DesktopRun, AnUnwritableDataFolderGivesOneWarningWithItsReasonAndTheGamePlaysOn) {
    const auto dir = make_temp_dir("read-only-folder");
    const auto data = dir / "data";
    std::filesystem::create_directories(data);
    std::filesystem::permissions(dir, std::filesystem::perms::all);
    std::ofstream(data / "progress.txt") << "orbelune-store 1\nHighScore=1\n";
    using std::filesystem::perms;
    // The owner bits count when an ordinary user runs the tests, the others bits when root does
    // and the game runs as "nobody".
    std::filesystem::permissions(data / "progress.txt", perms::owner_read | perms::others_read);
    // Read and enter but not write: the store can be loaded, yet no file can be created beside it,
    // not even a lock. Unlike a lock that is there and cannot be taken, this must not stop the
    // game.
    std::filesystem::permissions(
        data, perms::owner_read | perms::owner_exec | perms::others_read | perms::others_exec);
    write_to_level_select(dir / "steps.txt");
    const auto result =
        run_reading_errors(as_player({game, "--offscreen", "--script", (dir / "steps.txt").string(),
                                      "--data-dir", data.string()}),
                           env, 60);
    EXPECT_EQ(result.code, 0) << result.errors;
    // The script goes as far as the level select, where the game saves, and there must still be no
    // second line.
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
    EXPECT_NE(result.errors.find("Permission denied"), std::string::npos)
        << "the real reason: " << result.errors;
    EXPECT_NE(result.errors.find("in memory"), std::string::npos) << result.errors;
    // Without write permission on the folder an ordinary user could not delete the files in it.
    std::filesystem::permissions(data, perms::all);
    std::filesystem::remove_all(dir);
}

}  // namespace
