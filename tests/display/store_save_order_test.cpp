// What makes a save survive a power cut is the order of its system calls, which no test of
// the store's results can see: the real game's saves are recorded with strace, and each must
// write a temporary of its own, sync it, rename it over the store and then sync the folder
// (which makes the rename itself durable).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "display/game_process.h"
#include "support/test_engine.h"

namespace {

using namespace testing_support;

struct Call {
    std::string name;  // openat, fsync, rename, ...
    std::string args;
    std::string result;
};

// "1234  openat(AT_FDCWD, "x", O_RDWR) = 4": the call, its arguments and what it returned.
// (Read by hand: std::regex trips GCC's uninitialised-use warning in the sanitizer build.)
std::vector<Call> read_trace(const std::filesystem::path& log) {
    std::vector<Call> calls;
    std::ifstream in(log);
    for (std::string text; std::getline(in, text);) {
        const size_t name_at = text.find_first_not_of("0123456789 ");
        const size_t open = text.find('(', name_at);
        const size_t equals = text.rfind(" = ");  // strace pads before it
        const size_t close = equals == std::string::npos ? equals : text.rfind(')', equals);
        if (name_at == std::string::npos || open == std::string::npos ||
            close == std::string::npos || close < open)
            continue;
        std::string result = text.substr(equals + 3);
        result = result.substr(0, result.find(' '));
        calls.push_back({text.substr(name_at, open - name_at),
                         text.substr(open + 1, close - open - 1), result});
    }
    return calls;
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "..." + std::string + "...".
std::string joined(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view part : parts)
        out.append(part);
    return out;
}

bool syncs(const Call& c, const std::string& fd) {
    return (c.name == "fsync" || c.name == "fdatasync") && c.args == fd && c.result == "0";
}

TEST(StoreSaveOrder, EverySaveSyncsItsTemporaryBeforeTheRenameAndTheFolderAfterIt) {
    ASSERT_EQ(run({"sh", "-c", "strace -V > /dev/null"}, {}, 10), 0)
        << "strace is needed (scripts/packages.txt)";
    const auto dir = make_temp_dir("save-order");
    const auto data = dir / "data";
    // The level select saves the stars it merges.
    std::ofstream(dir / "steps.txt") << "wait 130\nkey Return\nkey Return\nwait 60\nquit\n";
    const auto log = dir / "trace.log";
    ASSERT_EQ(run({"strace", "-f", "-qq", "-o", log.string(), "-e",
                   "trace=%file,fsync,fdatasync,close", ORBELUNE_GAME, "--offscreen", "--script",
                   (dir / "steps.txt").string(), "--data-dir", data.string()},
                  // LeakSanitizer cannot run under a tracer: the sanitizer build leaves it out.
                  {"ORBELUNE_ASSETS=" ORBELUNE_TEST_ASSETS, "SDL_VIDEODRIVER=none-at-all",
                   "ASAN_OPTIONS=detect_leaks=0"},
                  120),
              0);
    const std::vector<Call> calls = read_trace(log);
    ASSERT_GT(calls.size(), 10u) << "strace recorded nothing: is tracing allowed here?";

    const std::string store = joined({"\"", (data / "progress.txt").string(), "\""});
    const std::string folder = joined({"\"", data.string(), "\""});
    int saves = 0;
    for (size_t r = 0; r < calls.size(); ++r) {
        const Call& rename = calls[r];
        if ((rename.name != "rename" && rename.name != "renameat") ||
            !rename.args.ends_with(joined({", ", store})) || rename.result != "0")
            continue;
        ++saves;
        const std::string temporary = rename.args.substr(0, rename.args.find(", "));
        // The temporary was made by this save, and synced before it was renamed.
        size_t made = r;
        for (size_t i = r; i-- > 0;)
            if (calls[i].name == "openat" && calls[i].args.find(temporary) != std::string::npos) {
                made = i;
                break;
            }
        ASSERT_LT(made, r) << "save " << saves << ": the temporary was never opened";
        EXPECT_NE(calls[made].args.find("O_EXCL"), std::string::npos)
            << "a new file of its own, never one that was there: " << calls[made].args;
        const std::string fd = calls[made].result;
        bool synced = false;
        for (size_t i = made + 1; i < r && !synced; ++i) {
            if (calls[i].name == "close" && calls[i].args == fd)
                break;
            synced = syncs(calls[i], fd);
        }
        EXPECT_TRUE(synced) << "save " << saves << ": " << temporary
                            << " renamed before it was synced";
        // Then the folder is opened and synced, before anything else is saved.
        bool folder_synced = false;
        for (size_t i = r + 1; i < calls.size() && !folder_synced; ++i) {
            if (calls[i].name == "rename" || calls[i].name == "renameat")
                break;
            if (calls[i].name != "openat" ||
                !calls[i].args.starts_with(joined({"AT_FDCWD, ", folder})) ||
                calls[i].args.find("O_DIRECTORY") == std::string::npos)
                continue;
            for (size_t j = i + 1; j < calls.size() && !folder_synced; ++j) {
                if (calls[j].name == "close" && calls[j].args == calls[i].result)
                    break;
                folder_synced = syncs(calls[j], calls[i].result);
            }
        }
        EXPECT_TRUE(folder_synced) << "save " << saves << ": the folder was not synced after it";
    }
    EXPECT_GE(saves, 1) << "the game saved nothing: the trace shows no rename onto " << store;
    std::filesystem::remove_all(dir);
}

}  // namespace
