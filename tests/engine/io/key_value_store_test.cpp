#include "engine/io/key_value_store.h"

#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

struct CapturedLog {
    CapturedLog() {
        log.set_sink([this](std::string_view line) { lines.emplace_back(line); });
    }
    Log log;
    std::vector<std::string> lines;
};

struct FileIdentity {
    ino_t inode = 0;
    timespec mtime{};
};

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
        fresh.flush();
        EXPECT_EQ(fresh.writes(), 1);
    }
    const auto before = identity(file);
    ASSERT_TRUE(before);
    KeyValueStore store(file, log.log);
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
    EXPECT_NE(identity(file)->inode, before->inode) << "replaced by rename, not rewritten in place";
}

TEST(KeyValueStore, RefusesBadKeys) {
    testing::TempDir dir;
    CapturedLog log;
    KeyValueStore store(dir / "progress.txt", log.log);
    store.set_int("a=b", 1);
    store.set_int("", 1);
    store.set_int("line\nbreak", 1);
    EXPECT_EQ(store.get_int("a=b", -1), -1);
    EXPECT_TRUE(store.values().empty());
    EXPECT_EQ(log.lines.size(), 3u);
    store.flush();
    EXPECT_EQ(store.writes(), 0);
}

TEST(KeyValueStore, SetsADamagedFileAsideAndKeepsItsReadableKeys) {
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
    testing::write_text(file, "third\nA=1\n");
    CapturedLog log;
    KeyValueStore store(file, log.log);
    EXPECT_EQ(store.get_int("A"), 1);
    EXPECT_EQ(testing::read_text(file.string() + ".damaged"), "first");
    EXPECT_EQ(testing::read_text(file.string() + ".damaged.1"), "second");
    EXPECT_EQ(testing::read_text(file.string() + ".damaged.2"), "third\nA=1\n");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0], HasSubstr("progress.txt.damaged.2"));
}

TEST(KeyValueStore, ADamagedFileThatCannotBeKeptAsideIsNotOverwritten) {
    testing::TempDir dir;
    const auto file = dir / "progress.txt";
    testing::write_text(file.string() + ".damaged", "old");
    for (int n = 1; n < 100; ++n)
        testing::write_text(file.string() + ".damaged." + std::to_string(n), "old");
    testing::write_text(file, "garbage\nA=1\n");
    CapturedLog log;
    KeyValueStore store(file, log.log);
    EXPECT_EQ(store.get_int("A"), 1);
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
    EXPECT_THAT(log.lines, ::testing::IsEmpty());
    store.set_int("HighScore", 3);
    store.flush();
    EXPECT_FALSE(store.persistent());
    store.set_int("HighScore", 4);
    store.flush();
    store.flush();
    EXPECT_EQ(store.get_int("HighScore"), 4);
    EXPECT_EQ(store.writes(), 0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0], HasSubstr("warning: "));
    EXPECT_THAT(log.lines[0], HasSubstr(file.string()));
    EXPECT_EQ(testing::read_text(dir / "file"), "a plain file where a folder should be");
}

TEST(KeyValueStore, AnUnreadableFileIsWarnedAboutAndNeverOverwritten) {
    testing::TempDir dir;
    // A folder in the file's place cannot be read, whoever runs the test.
    const auto file = dir / "progress.txt";
    std::filesystem::create_directory(file);
    testing::write_text(file / "inside", "kept");
    CapturedLog log;
    KeyValueStore store(file, log.log);
    EXPECT_FALSE(store.persistent());
    store.set_int("A", 1);
    store.flush();
    EXPECT_EQ(store.get_int("A"), 1);
    EXPECT_EQ(store.writes(), 0);
    EXPECT_EQ(testing::read_text(file / "inside"), "kept");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0], HasSubstr(file.string()));
}

// What a store made of a file that its user cannot read, once changed and flushed.
struct UnreadableRun {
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
    run.log = log.lines;
    return run;
}

// Root reads every file, so as root the case runs in a child process as the unprivileged
// user 65534, who owns the folder and the file but has no right to read the file. Nothing,
// with the reason in `why`, where that user cannot be taken on or could still read it.
std::optional<UnreadableRun> change_and_flush_as_nobody(const std::filesystem::path& dir,
                                                        const std::filesystem::path& file,
                                                        std::string* why) {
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
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        // One line saying how it went, then the store's answer: "ran", its persistence and
        // its log lines; or "skip" and why.
        std::string report;
        struct stat info {};
        if (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0 ||
            ::setresuid(nobody, nobody, nobody) != 0) {
            report = "skip\ncannot become user 65534: " + std::string(std::strerror(errno));
        } else if (::stat(file.c_str(), &info) != 0) {
            report = "skip\nuser 65534 cannot reach " + file.string();
        } else if (::access(file.c_str(), R_OK) == 0) {
            report = "skip\nuser 65534 can still read the file";
        } else {
            const UnreadableRun run = change_and_flush(file);
            report = std::string("ran\n") + (run.persistent ? "1" : "0");
            for (const std::string& line : run.log)
                report += "\n" + line;
        }
        const ssize_t written = ::write(out[1], report.data(), report.size());
        ::_exit(written == ssize_t(report.size()) ? 0 : 1);
    }
    ::close(out[1]);
    std::string report;
    char buffer[512];
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, size_t(got));
    ::close(out[0]);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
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
    if (::geteuid() != 0) {
        run = change_and_flush(file);
    } else {
        std::string why;
        run = change_and_flush_as_nobody(dir.path(), file, &why);
        if (!run && !why.empty())
            GTEST_SKIP() << "running as root, and " << why;
    }
    ASSERT_TRUE(run);
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    EXPECT_EQ(testing::read_text(file), "orbelune-store 1\nA=5\n");
    EXPECT_FALSE(run->persistent);
    ASSERT_EQ(run->log.size(), 1u);
    EXPECT_THAT(run->log[0], HasSubstr(file.string()));
}

class ScopedEnv {
  public:
    explicit ScopedEnv(const char* name) : name_(name) {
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
        data.set(c.data);
        xdg.set(c.xdg);
        home.set(c.home);
        EXPECT_EQ(KeyValueStore::default_data_dir(), std::filesystem::path(c.expected))
            << (c.data ? c.data : "-") << " " << (c.xdg ? c.xdg : "-");
    }
}

}  // namespace
}  // namespace engine
