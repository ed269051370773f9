// The headless reporter: each message on a line of its own, in the order
// told; status lines are not written.
#include "analysis/StderrReporter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string ReadBack(std::FILE* stream)
{
    std::rewind(stream);
    std::string text;
    for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream))
        text.push_back(static_cast<char>(c));
    return text;
}

TEST(StderrReporterTest, WritesEveryMessageOnItsOwnLineAndNoStatus)
{
    std::FILE* stream = std::tmpfile();
    ASSERT_TRUE(stream);
    StderrReporter reporter(false, stream);
    EXPECT_FALSE(reporter.IsEnglish());
    reporter.SetStatus("Loading response waves");
    reporter.Show("内存不够!");
    reporter.Show(nullptr);
    reporter.Show("File a.frf not found");
    EXPECT_EQ(ReadBack(stream), "内存不够!\n\nFile a.frf not found\n");
    std::fclose(stream);
    EXPECT_TRUE(StderrReporter(true).IsEnglish());
}

} // namespace
