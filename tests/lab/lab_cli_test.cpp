// The command line as a user meets it: bad options stop with a clear message and exit status
// 2, both in-process and from the real executable; a good one writes every file it is asked.
#include "tools/lab/lab_cli.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace orbelune::lab {
namespace {

// Drives the lab's command line in two ways: run_cli with string streams in place of the terminal,
// and the built executable through the shell, where only the exit status is looked at. The good
// run writes into a directory under the system's temporary path, reads the results back and
// removes the directory at the end.
TEST(LabCli, BadOptionsExitWithStatusTwoAndAMessage) {
    const std::vector<std::vector<std::string_view>> bad = {
        {"--games", "-3"}, {"--levels", "1-200"}, {"--policy"}, {"--fast"}, {"--threads", "x"}};
    for (const auto& args : bad) {
        // New streams for each case, so a message left by one bad option cannot satisfy the checks
        // of the next.
        std::ostringstream out, err;
        EXPECT_EQ(run_cli(args, out, err), exit_usage) << args[0];
        EXPECT_NE(err.str().find("orbelune-lab: "), std::string::npos) << err.str();
        EXPECT_NE(err.str().find("--help"), std::string::npos) << "points to the usage";
        EXPECT_TRUE(out.str().empty()) << "no report for a bad command line";
    }
}

TEST(LabCli, TheExecutableExitsWithStatusTwo) {
    const std::string command =
        std::string(ORBELUNE_LAB_EXECUTABLE) + " --games zero > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    // WEXITSTATUS has a meaning only after a normal exit, so an end by signal stops the test here.
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), 2) << command;
    const int help =
        std::system((std::string(ORBELUNE_LAB_EXECUTABLE) + " --help > /dev/null").c_str());
    EXPECT_EQ(WEXITSTATUS(help), 0) << "--help is not an error";
}

TEST(LabCli, WritesTheReportAndEveryFile) {
    const auto dir = std::filesystem::temp_directory_path() / "orbelune-lab-cli-test";
    // An existing directory is accepted, so files left by an earlier run do not get in the way.
    std::filesystem::create_directories(dir);
    const std::string csv = (dir / "t.csv").string();
    const std::string json = (dir / "t.json").string();
    const std::string svg = (dir / "t.svg").string();
    std::ostringstream out, err;
    const int status = run_cli({"--levels", "1,2", "--games", "2", "--threads", "2", "--csv", csv,
                                "--json", json, "--plot", svg},
                               out, err);
    EXPECT_EQ(status, exit_ok) << err.str();
    EXPECT_NE(out.str().find("policy greedy"), std::string::npos) << out.str();
    // Two levels with two games each make the 4.
    EXPECT_NE(err.str().find("4 games in"), std::string::npos) << "timing on the side";
    std::ifstream j(json);
    // With exceptions switched off, broken text gives a discarded value instead of a throw.
    const nlohmann::json parsed = nlohmann::json::parse(j, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << "valid JSON";
    EXPECT_EQ(parsed["levels"].size(), 2u) << "both levels";
    EXPECT_GT(std::filesystem::file_size(csv), 0u) << "CSV written";
    EXPECT_GT(std::filesystem::file_size(svg), 0u) << "SVG written";

    std::ostringstream out2, err2;
    // Only dir itself was created; no/such is missing under it, so the CSV cannot be opened.
    EXPECT_EQ(
        run_cli({"--levels", "1", "--games", "1", "--csv", (dir / "no/such/dir.csv").string()},
                out2, err2),
        exit_write_failed)
        << "an unwritable file is an error";
    EXPECT_NE(err2.str().find("cannot write"), std::string::npos) << err2.str();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orbelune::lab
