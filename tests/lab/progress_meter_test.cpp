// The progress bar is drawn only on a terminal: a file or a pipe gets nothing.
#include "tools/lab/progress_meter.h"

#include <gtest/gtest.h>

#include <string>

namespace orbelune::lab {
namespace {

std::string contents(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;)
        text += char(c);
    return text;
}

TEST(ProgressMeter, SilentUnlessOnATerminal) {
    std::FILE* file = std::tmpfile();
    ASSERT_TRUE(file) << "a temporary file";
    ProgressMeter quiet = ProgressMeter::for_terminal(10, file);
    quiet.update(5);
    quiet.finish();
    EXPECT_EQ(contents(file), "") << "a regular file is no terminal: no bar in logs";

    ProgressMeter drawn(10, file, true);
    drawn.update(5);
    const std::string text = contents(file);
    EXPECT_NE(text.find("\r[####################....................] 5/10 games"),
              std::string::npos)
        << text;
    std::fclose(file);
}

}  // namespace
}  // namespace orbelune::lab
