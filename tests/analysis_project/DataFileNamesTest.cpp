// The names of a test's data files, as the loaders, the panel, the host and
// the tools that make projects use them.
#include "analysis/project/DataFileNames.h"

#include <gtest/gtest.h>

namespace {

TEST(DataFileNamesTest, NamesFollowTheOneRule)
{
    struct Case {
        const char* testName;
        const char* testNo;
        int response, path;
        const char* header; // in the data folder "/d"
        const char* samples;
        const char* frf;
    };
    const Case cases[] = {
        {"Car01", "1", 1, 1, "/d/Car011#R1.tsp", "/d/Car011#R1.sts", "/d/Car011#1_1.frf"},
        // Response number first, then path number.
        {"Car01", "1", 3, 2, "/d/Car011#R3.tsp", "/d/Car011#R3.sts", "/d/Car011#3_2.frf"},
        {"T", "007", 12, 50, "/d/T007#R12.tsp", "/d/T007#R12.sts", "/d/T007#12_50.frf"},
        {"发动机", "A 2", 50, 10, "/d/发动机A 2#R50.tsp", "/d/发动机A 2#R50.sts", "/d/发动机A 2#50_10.frf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResponseWaveHeaderFile("/d", c.testName, c.testNo, c.response), c.header);
        EXPECT_EQ(ResponseSampleFile("/d", c.testName, c.testNo, c.response), c.samples);
        EXPECT_EQ(FrfFile("/d", c.testName, c.testNo, c.response, c.path), c.frf);
        // Without the folder, the names alone.
        EXPECT_EQ("/d/" + ResponseWaveHeaderName(c.testName, c.testNo, c.response), c.header);
        EXPECT_EQ("/d/" + ResponseSampleName(c.testName, c.testNo, c.response), c.samples);
        EXPECT_EQ("/d/" + FrfName(c.testName, c.testNo, c.response, c.path), c.frf);
    }
}

} // namespace
