// What the catalogue tests of every layer check of an entry: both halves
// are there and take the same printf arguments in the same order, so that
// either language can be formatted with the same argument list.
#pragma once

#include "BilingualText.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

// The conversions of a printf format in order, as written ("%d", "%.2f",
// "%lld"). "%%" takes no argument and is left out. A '%' that starts no
// conversion yields what was read after it, so that a Qt marker such as
// "%1" or a stray '%' still has to match in the other language.
inline std::vector<std::string> PrintfConversions(const std::string& format)
{
    const auto skip = [&](std::size_t i, const char* set) {
        while (i < format.size() && std::strchr(set, format[i]))
            ++i;
        return i;
    };
    std::vector<std::string> found;
    std::size_t i = 0;
    while ((i = format.find('%', i)) != std::string::npos) {
        const std::size_t start = i++;
        if (i < format.size() && format[i] == '%') {
            ++i;
            continue;
        }
        i = skip(i, "-+ #0'");
        i = skip(i, "*0123456789");
        if (i < format.size() && format[i] == '.')
            i = skip(i + 1, "*0123456789");
        i = skip(i, "hlLqjzt");
        if (i < format.size() && std::strchr("diouxXeEfFgGaAcspn", format[i]))
            ++i;
        found.push_back(format.substr(start, i - start));
    }
    return found;
}

inline void ExpectSameConversions(const NamedText& entry)
{
    ASSERT_NE(entry.text.english, nullptr) << entry.name;
    ASSERT_NE(entry.text.chinese, nullptr) << entry.name;
    EXPECT_STRNE(entry.text.english, "") << entry.name;
    EXPECT_STRNE(entry.text.chinese, "") << entry.name;
    EXPECT_EQ(PrintfConversions(entry.text.english), PrintfConversions(entry.text.chinese))
        << entry.name << ": \"" << entry.text.english << "\" against \"" << entry.text.chinese << "\"";
}

// Test names after the entries.
inline std::string EntryName(const testing::TestParamInfo<NamedText>& info) { return info.param.name; }
