/*
 * Checks the text form of the saved integer values: a header line, then one key=value line per
 * entry. Values go out through format_store_text and come back through parse_store_text, which
 * returns what it could read together with a damaged flag and a description of the problem. Damage
 * does not discard the readable entries, and the key rule keeps out names that would break the
 * line form.
 */
#include "engine/io/store_file.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(StoreFile, FormatsSortedLinesThatReadBackClean) {
    // Covers both ends of the int range. The lowest value is written as a subtraction because
    // 2147483648 itself does not fit an int.
    const StoreValues values{
        {"HighScore", 3}, {"100", -2}, {"0", 2147483647}, {"a b", -2147483647 - 1}};
    const std::string text = format_store_text(values);
    // Keys sort by character code, so digits come before capitals and capitals before small
    // letters.
    EXPECT_EQ(text, "orbelune-store 1\n0=2147483647\n100=-2\nHighScore=3\na b=-2147483648\n");
    const StoreText read = parse_store_text(text);
    EXPECT_FALSE(read.damaged) << read.problem;
    EXPECT_EQ(read.values, values);
    // No values still gives a header line, which reads back undamaged, unlike an empty file.
    EXPECT_FALSE(parse_store_text(format_store_text({})).damaged);
}

TEST(StoreFile, KeepsEveryReadableLineOfADamagedFile) {
    const struct {
        const char* what;
        std::string text;
        StoreValues kept;
        std::string problem;
    } cases[] = {
        {"empty file", "", {}, "line 1: empty file"},
        {"bad header",
         "orbelune-store 2\nA=1\n",
         {{"A", 1}},
         "line 1: not an orbelune-store 1 header"},
        {"no header", "A=1\nB=2\n", {{"A", 1}, {"B", 2}}, "line 1: not an orbelune-store 1 header"},
        {"garbage line",
         "orbelune-store 1\nA=1\n\x01\x02garbage\nB=2\n",
         {{"A", 1}, {"B", 2}},
         "line 3: not key=value"},
        {"blank line",
         "orbelune-store 1\nA=1\n\nB=2\n",
         {{"A", 1}, {"B", 2}},
         "line 3: not key=value"},
        {"out of range",
         "orbelune-store 1\nA=2147483648\nB=2\n",
         {{"B", 2}},
         "line 2: value out of range"},
        {"not a number",
         "orbelune-store 1\nA=12x\nB=+3\nC=\nD=4\n",
         {{"D", 4}},
         "line 2: bad value"},
        {"empty key", "orbelune-store 1\n=5\nB=2\n", {{"B", 2}}, "line 2: bad key"},
        {"control in key", "orbelune-store 1\nA\tB=5\nB=2\n", {{"B", 2}}, "line 2: bad key"},
        {"cut last line", "orbelune-store 1\nA=1\nB=34", {{"A", 1}}, "line 3: cut short"},
        {"cut header", "orbelune-st", {}, "line 1: cut short"},
        {"repeated key", "orbelune-store 1\nA=1\nA=2\n", {{"A", 2}}, "line 3: key repeated"},
        {"NUL bytes",
         std::string("orbelune-store 1\nA=1\n\0\0\0\0\n", 26),
         {{"A", 1}},
         "line 3: not key=value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const StoreText read = parse_store_text(c.text);
        EXPECT_TRUE(read.damaged);
        EXPECT_EQ(read.values, c.kept);
        EXPECT_EQ(read.problem, c.problem);
    }
}

TEST(StoreFile, AcceptsWindowsLineEnds) {
    const StoreText read = parse_store_text("orbelune-store 1\r\nA=1\r\n");
    EXPECT_FALSE(read.damaged) << read.problem;
    EXPECT_EQ(read.values, (StoreValues{{"A", 1}}));
}

TEST(StoreFile, KeyRule) {
    EXPECT_TRUE(is_valid_store_key("HighScore"));
    EXPECT_TRUE(is_valid_store_key("level 12"));
    // Bytes above 0x7f are allowed, so UTF-8 names work, while 0x7f itself is refused below.
    EXPECT_TRUE(is_valid_store_key("\xc3\xa9t\xc3\xa9"));
    for (const char* bad : {"", "a=b", "a\nb", "a\rb", "\x7f"}) {
        EXPECT_FALSE(is_valid_store_key(bad)) << bad;
    }
}

}  // namespace
}  // namespace engine
