// What the host and the module agree on, seen from the host's side.
#include "shell/HostApp.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

struct EntryCase {
    std::string_view entry;
    int number;
};

// The leading whole number as the C library's atoi reads it, but 0 where it
// would overflow.
constexpr EntryCase kEntries[] = {
    {"12 (Front seat)", 12},
    {"07 (x)", 7},
    {"  3", 3},
    {"\t\n4 (y)", 4},
    {"+5 (z)", 5},
    {"-2", -2},
    {"(x)", 0},
    {"", 0},
    {"   ", 0},
    {"+", 0},
    {"+-3", 0},
    {"--3", 0},
    {"x12", 0},
    {"2147483647", 2147483647},
    {"2147483648", 0},
    {"1e3", 1},
    {"50(Seat)", 50},
};

TEST(HostContractTest, ResponseNumberIsTheEntrysLeadingInteger)
{
    for (const EntryCase& c : kEntries)
        EXPECT_EQ(ResponseNumberOfEntry(c.entry), c.number) << '"' << c.entry << '"';
}

} // namespace
