// Kills a process in the middle of its flushes, many times, and checks that the store file
// always holds one complete content or the other.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "engine/io/key_value_store.h"
#include "temp_dir.h"

namespace engine {
namespace {

// Same keys, values of different lengths, so the two files differ in size and content.
StoreValues content(bool second) {
    StoreValues values;
    for (int i = 0; i < 3000; ++i) {
        values["level_" + std::to_string(i)] = second ? -1000000 - 7 * i : i;
    }
    return values;
}

[[noreturn]] void flush_for_ever(const std::filesystem::path& file, int ready_fd) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a test run that stopped
    Log quiet;
    quiet.set_sink([](std::string_view) {});
    KeyValueStore store(file, quiet);
    const StoreValues contents[] = {content(false), content(true)};
    bool told = false;
    for (long round = 0;; ++round) {
        for (const auto& [key, value] : contents[round % 2])
            store.set_int(key, value);
        store.flush();
        if (!store.persistent())
            ::_exit(2);
        if (!told && store.writes() > 0) {
            told = true;
            const char byte = 1;
            if (::write(ready_fd, &byte, 1) != 1)
                ::_exit(3);
        }
    }
}

TEST(KeyValueStoreCrash, AKilledWriterLeavesTheOldOrTheNewContent) {
    testing::TempDir dir;
    const auto file = dir / "progress.txt";
    const std::string first = format_store_text(content(false));
    const std::string second = format_store_text(content(true));
    testing::write_text(file, first);

    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> delay_us(0, 4000);
    int seen_first = 0, seen_second = 0, mid_write = 0;
    constexpr int kills = 250;
    for (int kill = 0; kill < kills; ++kill) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            flush_for_ever(file, ready[1]);
        }
        ::close(ready[1]);
        char byte = 0;
        // Once the child has written a whole file, kill it at a random moment of later ones.
        const bool started = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        ::usleep(useconds_t(delay_us(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(started) << "the writer stopped before its first flush";
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the writer gave up, exit status " << WEXITSTATUS(status);

        const std::string text = testing::read_text(file);
        const StoreText parsed = parse_store_text(text);
        ASSERT_FALSE(parsed.damaged) << "after kill " << kill << ": " << parsed.problem;
        ASSERT_TRUE(text == first || text == second)
            << "after kill " << kill << ": a mixed file of " << text.size() << " bytes";
        (text == first ? seen_first : seen_second)++;
        // A temporary file left behind means the kill landed inside a flush.
        if (std::filesystem::remove(file.string() + ".tmp"))
            ++mid_write;
    }
    // Both contents turn up and some kills cut a flush short: the test did test something.
    EXPECT_GT(seen_first, 0);
    EXPECT_GT(seen_second, 0);
    EXPECT_GT(mid_write, 0);
    RecordProperty("kills", kills);
    RecordProperty("kills_inside_a_flush", mid_write);
}

}  // namespace
}  // namespace engine
