#include "shell/TimeRange.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(RecordLengthTest, SamplesOverSampleRate)
{
    EXPECT_EQ(RecordLength(40960, 4000.0), 10.24);
    EXPECT_EQ(RecordLength(0, 4000.0), std::nullopt);
    EXPECT_EQ(RecordLength(40960, 0.0), std::nullopt);
    EXPECT_EQ(RecordLength(40960, -1.0), std::nullopt);
}

struct EndCase {
    const char* start;
    const char* end;
    std::optional<double> recordLength;
    std::optional<std::string> corrected;
};

const EndCase kEndCases[] = {
    {"1", "abc", 10.24, "10.24"}, // unreadable end is 0, before the start
    {"0", "5", 10.24, std::nullopt},
    {"0", "10.24", 10.24, std::nullopt}, // the loader's own text stays
    {"0", "10.25", 10.24, "10.24"},
    {"5", "3", 10.24, "10.24"},
    {"3", "3", 10.24, std::nullopt}, // an empty range is not reversed
    {" 2.5", "2.5e0", 10.24, std::nullopt},
    {"0", "0x10", 10.24, std::nullopt}, // reads as 0, not 16
    {"0", "1e999", 10.24, "10.24"},
    {"0", "0.4", 2048 / 5120.0, std::nullopt},
    // Before a wave is loaded: only a reversed range is mended.
    {"2", "1", std::nullopt, "2"},
    {"1.234", "1", std::nullopt, "1.234"}, // the start's own text: no rounding below it
    {"1", "99", std::nullopt, std::nullopt},
    {"", "", std::nullopt, std::nullopt},
};

class EndTimeTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndTimeTest, EndIsMendedWhenReversedOrPastTheRecord)
{
    const EndCase& c = GetParam();
    EXPECT_EQ(CorrectEndTime(c.start, c.end, c.recordLength), c.corrected)
        << "start \"" << c.start << "\" end \"" << c.end << '"';
}

INSTANTIATE_TEST_SUITE_P(Ranges, EndTimeTest, ::testing::ValuesIn(kEndCases));

struct StartCase {
    const char* start;
    const char* end;
    std::optional<std::string> corrected;
};

const StartCase kStartCases[] = {
    {"6", "5", "0"},           {"5", "5", std::nullopt},   {"1", "5", std::nullopt},
    {"-3", "5", std::nullopt}, // nothing but the order is checked
    {"1", "abc", "0"},         {"abc", "1", std::nullopt}, {"99", "", "0"},
};

class StartTimeTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartTimeTest, StartAfterTheEndBecomesZero)
{
    const StartCase& c = GetParam();
    EXPECT_EQ(CorrectStartTime(c.start, c.end), c.corrected) << "start \"" << c.start << "\" end \"" << c.end << '"';
}

INSTANTIATE_TEST_SUITE_P(Ranges, StartTimeTest, ::testing::ValuesIn(kStartCases));

} // namespace
