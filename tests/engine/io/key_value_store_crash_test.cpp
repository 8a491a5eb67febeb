// Kills a process in the middle of its flushes, many times, and checks that the store file
// always holds one complete content or the other.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

// Alternates the two contents for ever, sending one byte after each file written.
[[noreturn]] void flush_for_ever(const std::filesystem::path& file,
                                 const StoreValues (&contents)[2], int written_fd) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a test run that stopped
    Log quiet;
    quiet.set_sink([](std::string_view) {});
    KeyValueStore store(file, quiet);
    for (long round = 0;; ++round) {
        const int before = store.writes();
        for (const auto& [key, value] : contents[round % 2])
            store.set_int(key, value);
        store.flush();
        if (!store.persistent())
            ::_exit(2);
        const char byte = 1;
        if (store.writes() != before && ::write(written_fd, &byte, 1) != 1)
            ::_exit(3);
    }
}

struct Writer {
    pid_t pid = -1;
    int written_fd = -1;

    bool wait_for_write() const {
        char byte = 0;
        return ::read(written_fd, &byte, 1) == 1;
    }
    // Returns true when the writer was still running, as it must be.
    bool kill() {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(written_fd);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
};

Writer start_writer(const std::filesystem::path& file, const StoreValues (&contents)[2]) {
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        flush_for_ever(file, contents, fds[1]);
    }
    ::close(fds[1]);
    return {pid, fds[0]};
}

TEST(KeyValueStoreCrash, AKilledWriterLeavesTheOldOrTheNewContent) {
    testing::TempDir dir;
    const auto file = dir / "progress.txt";
    const StoreValues contents[2] = {content(false), content(true)};
    const std::string first = format_store_text(contents[0]);
    const std::string second = format_store_text(contents[1]);
    testing::write_text(file, first);

    // How long one round of the writer takes on this machine and build, so that the kills
    // spread over whole rounds whether the build is optimised or sanitised.
    std::chrono::microseconds round{};
    {
        Writer writer = start_writer(file, contents);
        ASSERT_GT(writer.pid, 0);
        ASSERT_TRUE(writer.wait_for_write());
        const auto start = std::chrono::steady_clock::now();
        constexpr int rounds = 8;
        for (int i = 0; i < rounds; ++i)
            ASSERT_TRUE(writer.wait_for_write());
        round = std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::steady_clock::now() - start) /
                rounds;
        ASSERT_TRUE(writer.kill());
    }

    std::mt19937 random(20240601);
    std::uniform_int_distribution<long> delay_us(0, 2 * round.count());
    int seen_first = 0, seen_second = 0, inside_flush = 0;
    constexpr int kills = 250;
    for (int kill = 0; kill < kills; ++kill) {
        Writer writer = start_writer(file, contents);
        ASSERT_GT(writer.pid, 0);
        // Once the writer has written a whole file, kill it at a random moment after.
        const bool wrote = writer.wait_for_write();
        ::usleep(useconds_t(delay_us(random)));
        ASSERT_TRUE(writer.kill()) << "the writer stopped by itself";
        ASSERT_TRUE(wrote) << "the writer stopped before its first flush";

        const std::string text = testing::read_text(file);
        const StoreText parsed = parse_store_text(text);
        ASSERT_FALSE(parsed.damaged) << "after kill " << kill << ": " << parsed.problem;
        ASSERT_TRUE(text == first || text == second)
            << "after kill " << kill << ": a mixed file of " << text.size() << " bytes";
        (text == first ? seen_first : seen_second)++;
        // A temporary file left behind means the kill landed inside a flush (the next writer
        // removes it when it starts).
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().filename().string().starts_with("progress.txt.tmp")) {
                ++inside_flush;
                break;
            }
    }
    // Both contents turn up and some kills cut a flush short: the test did test something.
    EXPECT_GT(seen_first, 0);
    EXPECT_GT(seen_second, 0);
    EXPECT_GT(inside_flush, 0);
    RecordProperty("kills", kills);
    RecordProperty("kills_inside_a_flush", inside_flush);
    RecordProperty("writer_round_us", int(round.count()));
}

}  // namespace
}  // namespace engine
