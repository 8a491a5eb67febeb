/*
 * Runs KeyValueStore against real files in temporary folders: loading, flushing, setting damaged
 * files aside, and carrying on in memory when the file cannot be read or replaced. A typical test
 * plants a file or an obstacle, constructs the store, which loads at once and may already log or
 * write, then sets values, flushes, and compares the bytes on disk with writes(), persistent() and
 * the captured log. Special conditions have their own helpers: a child process under another user
 * for an unreadable file, a loading thread with a time limit for files that could block, and a
 * small tmpfs for a full disk. The last test drives default_data_dir through environment variables
 * that are put back afterwards.
 */
#include "engine/io/key_value_store.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/tmpfs_mount.h"
#include "temp_dir.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

// Collects each log line for the tests to inspect. The sink holds `this`, so the object has to
// stay at one address while its log is in use. The tests declare it before the store, which is
// therefore destroyed first.
struct CapturedLog {
    CapturedLog() {
        log.set_sink([this](std::string_view line) { lines.emplace_back(line); });
    }
    Log log;
    std::vector<std::string> lines;
};

// The two fields tell three outcomes apart: an untouched file keeps both, a rewrite in place keeps
// the inode but changes the time, and a replacement by rename brings another inode.
struct FileIdentity {
    ino_t inode = 0;
    timespec mtime{};
};

// Empty when stat fails, for instance because the file does not exist. stat follows links, so a
// link would give the identity of its target.
std::optional<FileIdentity> identity(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return std::nullopt;
    return FileIdentity{info.st_ino, info.st_mtim};
}

TEST(KeyValueStore, ReadsDefaultsAndKeepsValuesAcrossStores) {
    testing::TempDir dir;
    const auto file = dir / "nested" / "orbelune" / "progress.txt";  // folders made on flush
    CapturedLog log;
    {
        // This store ends with the block, so `again` below can get its values only from the file.
        KeyValueStore store(file, log.log);
        EXPECT_EQ(store.get_int("HighScore"), 0);
        EXPECT_EQ(store.get_int("HighScore", 7), 7);
        store.set_int("HighScore", 3);
        store.set_int("0", -3450);
        EXPECT_EQ(store.get_int("HighScore"), 3);
        store.flush();
        EXPECT_EQ(store.writes(), 1);
        EXPECT_TRUE(store.persistent());
    }
    // "0" was set after "HighScore" but comes first: the expected text is in key order, not in
    // order of setting.
    EXPECT_EQ(testing::read_text(file), "orbelune-store 1\n0=-3450\nHighScore=3\n");
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
    KeyValueStore again(file, log.log);
    EXPECT_EQ(again.get_int("HighScore"), 3);
    EXPECT_EQ(again.get_int("0"), -3450);
    EXPECT_EQ(again.get_int("1", 5), 5);
    EXPECT_THAT(log.lines, ::testing::IsEmpty());
}

TEST(KeyValueStore, AFlushThatChangesNothingWritesNothing) {
    testing::TempDir dir;
    const auto file = dir / "progress.txt";
    CapturedLog log;
    {
        KeyValueStore fresh(file, log.log);
        fresh.flush();
        EXPECT_EQ(fresh.writes(), 0);
        EXPECT_FALSE(std::filesystem::exists(file)) << "an untouched store creates no file";
        fresh.set_int("A", 1);
        fresh.flush();
        // Nothing changed since the flush before it, so the count stays at 1.
        fresh.flush();
        EXPECT_EQ(fresh.writes(), 1);
    }
    const auto before = identity(file);
    ASSERT_TRUE(before);
    KeyValueStore store(file, log.log);
    // Setting an equal value must not count as a change. This store has its own count, which
    // starts at 0 whatever `fresh` wrote.
    store.set_int("A", 1);  // the value it already holds
    store.flush();
    EXPECT_EQ(store.writes(), 0);
    const auto after = identity(file);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->inode, before->inode);
    EXPECT_EQ(after->mtime.tv_sec, before->mtime.tv_sec);
    EXPECT_EQ(after->mtime.tv_nsec, before->mtime.tv_nsec);

    store.set_int("A", 2);
    store.flush();
    EXPECT_EQ(store.writes(), 1);
    // The old file still holds its inode while its replacement is being made, so the two numbers
    // have to differ.
    EXPECT_NE(identity(file)->inode, before->inode) << "replaced by rename, not rewritten in place";
}

TEST(KeyValueStore, RefusesBadKeys) {
    testing::TempDir dir;
    CapturedLog log;
    KeyValueStore store(dir / "progress.txt", log.log);
    // In the file "=" ends the key and a newline ends the entry, so the first and third keys could
    // not be read back as they were set.
    store.set_int("a=b", 1);
    store.set_int("", 1);
    store.set_int("line\nbreak", 1);
    EXPECT_EQ(store.get_int("a=b", -1), -1);
    EXPECT_TRUE(store.values().empty());
    // One line for each refused key. The refused calls also leave nothing to save, so the flush
    // below writes no file.
    EXPECT_EQ(log.lines.size(), 3u);
    store.flush();
    EXPECT_EQ(store.writes(), 0);
}

TEST(KeyValueStore, SetsADamagedFileAsideAndKeepsItsReadableKeys) {
    // Damage costs only the lines it touches. With the wrong header both keys are still read;
    // 99999999999 does not fit an int and is dropped rather than clamped; "100=" has no value and
    // is dropped, while HighScore before it stays.
    const struct {
        const char* what;
        std::string text;
        StoreValues kept;
    } cases[] = {
        {"bad header", "orbelune-store 9\nHighScore=3\n100=2\n", {{"HighScore", 3}, {"100", 2}}},
        {"garbage line",
         "orbelune-store 1\nHighScore=3\n\xde\xad\xbe\xef\n100=2\n",
         {{"HighScore", 3}, {"100", 2}}},
        {"out of range", "orbelune-store 1\nHighScore=99999999999\n100=2\n", {{"100", 2}}},
        {"cut last line", "orbelune-store 1\nHighScore=3\n100=", {{"HighScore", 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempDir dir;
        const auto file = dir / "progress.txt";
        testing::write_text(file, c.text);
        CapturedLog log;
        KeyValueStore store(file, log.log);
        EXPECT_EQ(store.values(), c.kept);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_THAT(log.lines[0], HasSubstr(file.string()));
        EXPECT_THAT(log.lines[0], HasSubstr("progress.txt.damaged"));
        // The copy has to match the input exactly, including the lines that could not be parsed,
        // since `kept` no longer holds them.
        EXPECT_EQ(testing::read_text(file.string() + ".damaged"), c.text)
            << "the original, byte for byte";
        // The readable keys are on disk again, in a clean file.
        EXPECT_EQ(testing::read_text(file), format_store_text(c.kept));
        EXPECT_TRUE(store.persistent());
    }
}

TEST(KeyValueStore, NeverOverwritesAnEarlierDamagedCopy) {
    testing::TempDir dir;
    const auto file = dir / "progress.txt";
    testing::write_text(file.string() + ".damaged", "first");
    testing::write_text(file.string() + ".damaged.1", "second");
    // "third" stands where the header belongs, which makes the file damaged, while A=1 after it is
    // still readable.
    testing::write_text(file, "third\nA=1\n");
    CapturedLog log;
    KeyValueStore store(file, log.log);
    EXPECT_EQ(store.get_int("A"), 1);
    EXPECT_EQ(testing::read_text(file.string() + ".damaged"), "first");
    EXPECT_EQ(testing::read_text(file.string() + ".damaged.1"), "second");
    // The plain suffix and .1 are taken, so the copy goes to the next free number, 2.
    EXPECT_EQ(testing::read_text(file.string() + ".damaged.2"), "third\nA=1\n");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0], HasSubstr("progress.txt.damaged.2"));
}

TEST(KeyValueStore, ADamagedFileThatCannotBeKeptAsideIsNotOverwritten) {
    testing::TempDir dir;
    const auto file = dir / "progress.txt";
    testing::write_text(file.string() + ".damaged", "old");
    // Together with the plain ".damaged" this takes 100 names, the numbered ones running from 1 to
    // 99. The check for ".damaged.100" below shows that the search stops there.
    for (int n = 1; n < 100; ++n)
        testing::write_text(file.string() + ".damaged." + std::to_string(n), "old");
    testing::write_text(file, "garbage\nA=1\n");
    CapturedLog log;
    KeyValueStore store(file, log.log);
    EXPECT_EQ(store.get_int("A"), 1);
    // With no copy set aside, the file itself is the only record of the damaged content. The store
    // therefore works from memory, and the later flush must leave the file as it was.
    EXPECT_FALSE(store.persistent());
    store.set_int("A", 2);
    store.flush();
    EXPECT_EQ(store.get_int("A"), 2);
    EXPECT_EQ(testing::read_text(file), "garbage\nA=1\n");
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".damaged.100"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0], HasSubstr(file.string()));
    EXPECT_THAT(log.lines[0], HasSubstr("too many damaged copies"));
}

TEST(KeyValueStore, AnUnwritableFolderKeepsValuesInMemoryWithOneWarning) {
    testing::TempDir dir;
    testing::write_text(dir / "file", "a plain file where a folder should be");
    // Its folder can never be created, even by root.
    const auto file = dir / "file" / "orbelune" / "progress.txt";
    CapturedLog log;
    KeyValueStore store(file, log.log);
    // A missing folder is no problem while loading; the warning is due only when a flush fails to
    // create it.
    EXPECT_THAT(log.lines, ::testing::IsEmpty());
    store.set_int("HighScore", 3);
    store.flush();
    EXPECT_FALSE(store.persistent());
    store.set_int("HighScore", 4);
    store.flush();
    // Still one warning after three flushes, although the value changed between the first two: the
    // failure is reported once, not per attempt.
    store.flush();
    EXPECT_EQ(store.get_int("HighScore"), 4);
    EXPECT_EQ(store.writes(), 0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0], HasSubstr("warning: "));
    EXPECT_THAT(log.lines[0], HasSubstr(file.string()));
    EXPECT_EQ(testing::read_text(dir / "file"), "a plain file where a folder should be");
}

TEST(KeyValueStore, ASaveWhoseRenameFailsLeavesNoTemporaryBehind) {
    testing::TempDir dir;
    const auto file = dir / "progress.txt";
    CapturedLog log;
    KeyValueStore store(file, log.log);
    store.set_sync(false);
    // Something that no rename can replace takes the file's place after the store was read.
    std::filesystem::create_directories(file / "inside");
    // progress.txt is now a folder with something in it, so renaming a plain file onto it fails
    // even for root.
    store.set_int("HighScore", 3);
    store.flush();
    // A new value gives the second flush something to save, so a temporary left by either attempt
    // would show up in the listing below.
    store.set_int("HighScore", 4);
    store.flush();
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(store.get_int("HighScore"), 4);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        left.push_back(entry.path().filename().string());
    // The listing does not descend, so the folder "inside" is not expected in it.
    EXPECT_EQ(left, std::vector<std::string>{"progress.txt"}) << "no progress.txt.tmp.* left";
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(KeyValueStore, AnUnreadableFileIsWarnedAboutAndNeverOverwritten) {
    testing::TempDir dir;
    // A link to itself cannot be read, whoever runs the test.
    const auto file = dir / "progress.txt";
    // Following this link never reaches a file, so opening it fails with too many levels of links.
    // Permission bits would not do here, as root ignores them.
    std::filesystem::create_symlink("progress.txt", file);
    CapturedLog log;
    KeyValueStore store(file, log.log);
    EXPECT_FALSE(store.persistent());
    store.set_int("A", 1);
    store.flush();
    EXPECT_EQ(store.get_int("A"), 1);
    EXPECT_EQ(store.writes(), 0);
    // is_symlink looks at the link itself: a save that renamed a new file over it would be caught
    // even though the link has no content to compare.
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0], HasSubstr(file.string()));
}

// What a store made of a file that its user cannot read, once changed and flushed.
struct UnreadableRun {
    // Starts as true, the answer the test rejects, so a run that never filled it in cannot pass.
    bool persistent = true;
    std::vector<std::string> log;
};

UnreadableRun change_and_flush(const std::filesystem::path& file) {
    CapturedLog log;
    UnreadableRun run;
    {
        KeyValueStore store(file, log.log);
        store.set_int("A", 6);
        store.flush();
        run.persistent = store.persistent();
    }
    // Taken after the block, so that anything logged while the store is destroyed is included.
    run.log = log.lines;
    return run;
}

// Root reads every file, so as root the case runs in a child process as the unprivileged
// user 65534, who owns the folder and the file but has no right to read the file. Nothing,
// with the reason in `why`, where that user cannot be taken on or could still read it.
std::optional<UnreadableRun> change_and_flush_as_nobody(const std::filesystem::path& dir,
                                                        const std::filesystem::path& file,
                                                        std::string* why) {
    // The folder is handed over along with the file. The child may then create and rename files
    // there, so a store that tried to replace the unreadable file would succeed and be found out.
    constexpr uid_t nobody = 65534;
    if (::chown(dir.c_str(), nobody, nobody) != 0 || ::chown(file.c_str(), nobody, nobody) != 0) {
        *why = "cannot hand the folder to user 65534: " + std::string(std::strerror(errno));
        return std::nullopt;
    }
    int out[2];
    if (::pipe(out) != 0) {
        *why = "no pipe";
        return std::nullopt;
    }
    // The child changes its user for good, which the test process itself must not do: it has to
    // stay root for the tests that follow.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        // One line saying how it went, then the store's answer: "ran", its persistence and
        // its log lines; or "skip" and why.
        std::string report;
        struct stat info {};
        // The order matters: once the user id is given up, the process may no longer change its
        // groups. Setting the real, effective and saved ids together leaves no way back to root.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0 ||
            ::setresuid(nobody, nobody, nobody) != 0) {
            report = "skip\ncannot become user 65534: " + std::string(std::strerror(errno));
        } else if (::stat(file.c_str(), &info) != 0) {
            // Owning the file is not enough: each folder above it must also let this user through,
            // which a temporary folder under a private path may not.
            report = "skip\nuser 65534 cannot reach " + file.string();
        } else if (::access(file.c_str(), R_OK) == 0) {
            // access checks with the real user id, which is why that one had to change too. If the
            // read right is still there, the case would prove nothing.
            report = "skip\nuser 65534 can still read the file";
        } else {
            const UnreadableRun run = change_and_flush(file);
            report = std::string("ran\n") + (run.persistent ? "1" : "0");
            for (const std::string& line : run.log)
                report += "\n" + line;
        }
        // A short write turns into exit status 1, which the parent reports as a failure. Leaving
        // by _exit keeps the child from returning into the test and from running the exit handlers
        // it inherited.
        const ssize_t written = ::write(out[1], report.data(), report.size());
        ::_exit(written == ssize_t(report.size()) ? 0 : 1);
    }
    ::close(out[1]);
    std::string report;
    char buffer[512];
    // read returns 0 only when no write end is open any more, so the parent had to close its own
    // copy first or this loop would never end.
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, size_t(got));
    ::close(out[0]);
    // Waiting comes after reading: a child blocked on a full pipe could not exit, and waiting
    // first would then hang both. A failed fork also ends up here, with an empty report.
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        // `why` stays empty on this path. The caller skips only when a reason is given, so this
        // remains a failure and cannot pass as a skip.
        ADD_FAILURE() << "the child process as user 65534 did not end cleanly";
        return std::nullopt;
    }
    std::vector<std::string> lines;
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    if (lines.size() >= 2 && lines[0] == "skip") {
        *why = lines[1];
        return std::nullopt;
    }
    // The report needs at least the word and the persistence digit; log lines are optional.
    // "ran\n0\nwarning" gives persistent = false and one log line.
    if (lines.size() < 2 || lines[0] != "ran") {
        ADD_FAILURE() << "the child process as user 65534 sent: " << report;
        return std::nullopt;
    }
    UnreadableRun run;
    run.persistent = lines[1] == "1";
    run.log.assign(lines.begin() + 2, lines.end());
    return run;
}

TEST(KeyValueStore, AFileWithoutReadPermissionIsNeverOverwritten) {
    testing::TempDir dir;
    const auto file = dir / "progress.txt";
    testing::write_text(file, "orbelune-store 1\nA=5\n");
    std::filesystem::permissions(file, std::filesystem::perms::none);
    std::optional<UnreadableRun> run;
    // Permission bits bind an ordinary user, so no child process is needed.
    if (::geteuid() != 0) {
        run = change_and_flush(file);
    } else {
        std::string why;
        run = change_and_flush_as_nobody(dir.path(), file, &why);
        if (!run && !why.empty())
            GTEST_SKIP() << "running as root, and " << why;
    }
    ASSERT_TRUE(run);
    // Gives the read right back so that the content can be compared.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    EXPECT_EQ(testing::read_text(file), "orbelune-store 1\nA=5\n");
    EXPECT_FALSE(run->persistent);
    ASSERT_EQ(run->log.size(), 1u);
    EXPECT_THAT(run->log[0], HasSubstr(file.string()));
}

// Files in `dir` whose names start with `prefix`.
std::vector<std::string> names_starting(const std::filesystem::path& dir,
                                        const std::string& prefix) {
    // Names come in the order the directory yields them, which is unspecified. Callers therefore
    // expect none or one, or loop over them. A prefix such as "progress.txt.damaged" also finds
    // the numbered copies.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().starts_with(prefix))
            names.push_back(entry.path().filename().string());
    return names;
}

TEST(KeyValueStoreFiles, NeverWritesThroughAPlantedTemporaryLink) {
    testing::TempDir dir;
    const auto file = dir / "data" / "progress.txt";
    std::filesystem::create_directories(file.parent_path());
    const auto outside = dir / "outside.txt";
    testing::write_text(outside, "not the game's");
    // The names a writer of fixed names would take, and one that looks like ours.
    for (const char* name : {"progress.txt.tmp", "progress.txt.tmp.AAAAAA"})
        std::filesystem::create_symlink(outside, file.parent_path() / name);
    CapturedLog log;
    KeyValueStore store(file, log.log);
    store.set_int("HighScore", 4);
    store.flush();
    // create_symlink throws if the name exists, so this works only because the link planted under
    // the same name above is already gone.
    std::filesystem::create_symlink(outside, file.string() + ".tmp");  // planted while running
    store.set_int("HighScore", 5);
    store.flush();
    EXPECT_EQ(store.writes(), 2);
    // Any write that followed one of the links would have changed this file.
    EXPECT_EQ(testing::read_text(outside), "not the game's");
    // symlink_status does not follow links, so a link renamed into the place of the store would be
    // noticed here.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
    EXPECT_EQ(testing::read_text(file), "orbelune-store 1\nHighScore=5\n");
    EXPECT_THAT(log.lines, ::testing::IsEmpty());
    // The links found at the start were leftovers of this store's name and are gone.
    EXPECT_THAT(names_starting(file.parent_path(), "progress.txt.tmp"),
                ::testing::ElementsAre("progress.txt.tmp"));
}

// Loads a store on another thread: a load still blocked after a while fails the test instead
// of hanging it (`unblock` then lets the thread end).
std::unique_ptr<KeyValueStore> load_in_time(const std::filesystem::path& file, Log& log,
                                            const std::function<void()>& unblock) {
    // The thread uses `file` and `log` by reference. That holds because this function does not
    // return before the load has ended.
    auto loading =
        std::async(std::launch::async, [&] { return std::make_unique<KeyValueStore>(file, log); });
    if (loading.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
        ADD_FAILURE() << "loading " << file << " blocked";
        // Needed before get(), which waits without a limit: if the load cannot be freed, the test
        // still hangs there.
        unblock();
    }
    return loading.get();
}

TEST(KeyValueStoreFiles, WhatIsNotAStoreIsSetAsideUnreadAndTheGameGoesOn) {
    const struct {
        const char* what;
        // The file type lstat should report for the planted thing, and again once it has been set
        // aside.
        mode_t type;
        std::function<void(const std::filesystem::path&)> make;
    } cases[] = {
        {"a FIFO with no writer", S_IFIFO,
         [](const auto& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }},
        {"a link to /dev/zero", S_IFLNK,
         [](const auto& f) { std::filesystem::create_symlink("/dev/zero", f); }},
        {"a folder", S_IFDIR,
         [](const auto& f) {
             std::filesystem::create_directory(f);
             // Content makes the folder one that cannot simply be removed; it has to move as a
             // whole.
             testing::write_text(f / "inside", "kept");
         }},
        {"a 3 GB sparse file", S_IFREG,
         [](const auto& f) {
             testing::write_text(f, "orbelune-store 1\n");
             // 3 << 30 is 3221225472 bytes, more than a signed 32-bit size can hold. Only the
             // header is stored, and the rest is a hole that takes up next to no disk space.
             std::filesystem::resize_file(f, uintmax_t(3) << 30);
         }},
        {"a well-formed store of more than 1 MiB", S_IFREG,
         [](const auto& f) {
             // Each line here is valid, so size alone is the reason to refuse it. The loop stops
             // at the first text longer than 1048576 bytes.
             std::string text = "orbelune-store 1\n";
             for (int i = 0; text.size() <= (size_t(1) << 20); ++i)
                 text += "key" + std::to_string(i) + "=1\n";
             testing::write_text(f, text);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempDir dir;
        const auto file = dir / "progress.txt";
        // A failed ASSERT inside `make` leaves only the lambda. The lstat below then ends the test
        // if nothing was planted.
        c.make(file);
        struct stat planted {};
        ASSERT_EQ(::lstat(file.c_str(), &planted), 0);
        CapturedLog log;
        auto store = load_in_time(file, log.log, [&] {
            // A reader stuck opening the FIFO is released once a writer opens it, and sees the end
            // of the file when that writer closes. O_NONBLOCK makes this open fail at once,
            // instead of blocking too, when no reader is there.
            const int writer = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        });
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->values().empty()) << "nothing of it is read";
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_THAT(log.lines[0], HasSubstr(file.string()));
        EXPECT_THAT(log.lines[0], HasSubstr("progress.txt.damaged"));
        struct stat aside {};
        ASSERT_EQ(::lstat((file.string() + ".damaged").c_str(), &aside), 0);
        // lstat again, so that the link to /dev/zero counts as a link and not as the device it
        // points to.
        EXPECT_EQ(aside.st_mode & S_IFMT, c.type) << "the same thing, under a new name";
        EXPECT_EQ(aside.st_ino, planted.st_ino) << "moved or linked, never copied";
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
        EXPECT_EQ(testing::read_text(file), "orbelune-store 1\n") << "a clean store in its place";
        store->set_int("HighScore", 2);
        store->flush();
        EXPECT_TRUE(store->persistent());
        // A second store on the same path shows that the value reached the disk and is not just in
        // the first one's memory.
        EXPECT_EQ(KeyValueStore(file, log.log).get_int("HighScore"), 2);
    }
}

TEST(KeyValueStoreFiles, OnAFullDiskADamagedFileIsKeptWholeAndNothingPartialIsLeft) {
    testing::TempDir dir;
    testing_support::TmpfsMount disk(dir / "disk", 64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why_not();
    const auto file = disk.path() / "progress.txt";
    // A bad header over 27 KB of readable keys: its copy would not fit.
    std::string damaged = "orbelune-store 9\n";
    StoreValues readable;
    // Lines such as "level_0=1000" are added until the text reaches 27000 bytes. That fits the
    // 65536 byte disk, and the filler then takes up the free space.
    for (int i = 0; damaged.size() < 27000; ++i) {
        damaged += "level_" + std::to_string(i) + "=" + std::to_string(1000 + i) + "\n";
        readable["level_" + std::to_string(i)] = 1000 + i;
    }
    testing::write_text(file, damaged);
    ASSERT_TRUE(disk.fill("filler"));

    CapturedLog log;
    {
        // The same store lives through both halves: what it read stays in its memory while the
        // disk is full and is written once there is room.
        KeyValueStore store(file, log.log);
        EXPECT_EQ(store.values(), readable);
        EXPECT_FALSE(store.persistent());
        // (Compared whole; the texts are too long to print.)
        EXPECT_TRUE(testing::read_text(file) == damaged) << "the original is still in place";
        // A set-aside name need not exist at this point, but one that does must hold the whole
        // text and not just the part that fitted.
        for (const auto& name : names_starting(disk.path(), "progress.txt.damaged")) {
            const std::string aside = testing::read_text(disk.path() / name);
            EXPECT_TRUE(aside == damaged)
                << name << " holds " << aside.size() << " of " << damaged.size() << " bytes";
        }
        EXPECT_THAT(names_starting(disk.path(), "progress.txt.tmp"), ::testing::IsEmpty());
        EXPECT_GE(log.lines.size(), 1u);

        // Room again: the next flush writes the clean file.
        std::filesystem::remove(disk.path() / "filler");
        // A new value on top of the ones read from the damaged file; the reopened store below must
        // find both kinds.
        store.set_int("HighScore", 7);
        store.flush();
        EXPECT_TRUE(store.persistent());
    }
    KeyValueStore again(file, log.log);
    EXPECT_EQ(again.get_int("HighScore"), 7);
    EXPECT_EQ(again.get_int("level_0"), 1000);
    // The damaged text must have its own name by now, since the flush has put the new content in
    // its place.
    EXPECT_TRUE(testing::read_text(file.string() + ".damaged") == damaged);
}

// Puts an environment variable back as it was when the scope ends, also if a check leaves the test
// early. It keeps only the pointer to the name, so the name has to outlive it; the test passes
// literals.
class ScopedEnv {
  public:
    explicit ScopedEnv(const char* name) : name_(name) {
        // The value is copied, since the setenv calls that follow may invalidate the pointer from
        // getenv. A variable that was not set leaves `saved_` empty, and the destructor then
        // unsets it again.
        if (const char* value = std::getenv(name))
            saved_ = value;
    }
    ~ScopedEnv() {
        if (saved_) {
            ::setenv(name_, saved_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // Null removes the variable while "" sets it to an empty text; the table below needs both.
    void set(const char* value) {
        if (value) {
            ::setenv(name_, value, 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(KeyValueStore, DefaultDataDirFollowsTheEnvironment) {
    ScopedEnv data("ORBELUNE_DATA_DIR"), xdg("XDG_DATA_HOME"), home("HOME");
    // An empty variable counts as one that is not set, and a relative XDG_DATA_HOME is passed over
    // for HOME. ORBELUNE_DATA_DIR is taken as it stands, while the other two get "orbelune"
    // appended.
    const struct {
        const char *data, *xdg, *home, *expected;
    } cases[] = {
        {"/d", "/x", "/h", "/d"},
        {"", "/x", "/h", "/x/orbelune"},
        {nullptr, "/x", "/h", "/x/orbelune"},
        {nullptr, "relative", "/h", "/h/.local/share/orbelune"},
        {nullptr, "", "/h", "/h/.local/share/orbelune"},
        {nullptr, nullptr, "/h", "/h/.local/share/orbelune"},
    };
    for (const auto& c : cases) {
        // All three are set in each round, because the values of the round before would otherwise
        // still be in force.
        data.set(c.data);
        xdg.set(c.xdg);
        home.set(c.home);
        EXPECT_EQ(KeyValueStore::default_data_dir(), std::filesystem::path(c.expected))
            << (c.data ? c.data : "-") << " " << (c.xdg ? c.xdg : "-");
    }
}

}  // namespace
}  // namespace engine
