/*
 * Runs parse_decimal over a table of accepted and refused texts, then again under a locale that
 * writes decimals with a comma. The table test first compares whether a value came back and then
 * the value itself. The locale test changes a setting shared by the whole process, so it parses,
 * restores the old locale and only then checks the results.
 */
#include "engine/io/decimal.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>

namespace {

using engine::parse_decimal;

struct Case {
    const char* text;
    // Empty means the text must be refused: "1e400" may not become infinity, nor "1e-400" zero.
    std::optional<double> value;
};

TEST(Decimal, ReadsWhatTheDataFilesWriteAndRefusesTheRest) {
    const Case cases[] = {
        {"0", 0.0},
        {"12", 12.0},
        {"-0.5", -0.5},
        {"3.", 3.0},
        {".25", 0.25},
        {"1e3", 1000.0},
        {"2.5E-2", 0.025},
        {"-1e+2", -100.0},
        {"0.000", 0.0},
        {"1e308", 1e308},
        {"", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"1.2.3", std::nullopt},
        {"0x10", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1e400", std::nullopt},
        {"-1e400", std::nullopt},
        {"1e-400", std::nullopt},
        {"12abc", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = parse_decimal(c.text);
        EXPECT_EQ(got.has_value(), c.value.has_value()) << "'" << c.text << "'";
        // EXPECT_EQ does not stop the test on a mismatch, so either side can still be empty here.
        if (got && c.value) {
            EXPECT_DOUBLE_EQ(*got, *c.value) << "'" << c.text << "'";
        }
    }
}

TEST(Decimal, ThePointIsAPointInEveryLocale) {
    // A locale with a decimal comma must not change how files are read. Skipped where the
    // machine has no such locale, but not in CI, whose set-up makes one
    // (scripts/install-packages.sh): there a skip would hide the test for good.
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the string `old` points to.
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8")) {
        if (const char* ci = std::getenv("CI"); ci && *ci)
            FAIL() << "no locale with a decimal comma in CI: scripts/install-packages.sh makes one";
        GTEST_SKIP() << "no locale with a decimal comma here (scripts/install-packages.sh "
                        "makes one)";
    }
    const auto point = parse_decimal("1.5");
    const auto comma = parse_decimal("1,5");
    // Restored before the ASSERT, which leaves the test on failure and would let the comma locale
    // leak into later tests.
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_TRUE(point);
    EXPECT_DOUBLE_EQ(*point, 1.5);
    EXPECT_FALSE(comma);
}

}  // namespace
