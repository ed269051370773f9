// What the catalogue tests of every layer check of an entry: both halves
// are there and take the same printf arguments in the same order, so that
// either language can be formatted with the same argument list. Qt's
// markers %1, %2, ... name their argument, so a language may place them in
// another order; each must still be in both.
#pragma once

#include "BilingualText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

// The printf conversions ("%d", "%.2f", "%lld") of a format in order, as
// written, and apart from them Qt's markers ("%1"). "%%" takes no argument
// and is left out; a stray '%' counts as a conversion "%", so that it too
// has to be in both languages.
struct FormatArguments {
    std::vector<std::string> conversions;
    std::vector<std::string> qtMarkers;
};

inline FormatArguments ReadFormatArguments(const std::string& format)
{
    const auto skip = [&](std::size_t i, const char* set) {
        while (i < format.size() && std::strchr(set, format[i]))
            ++i;
        return i;
    };
    FormatArguments found;
    std::size_t i = 0;
    while ((i = format.find('%', i)) != std::string::npos) {
        const std::size_t start = i++;
        if (i < format.size() && format[i] == '%') {
            ++i;
            continue;
        }
        // Digits that no precision, length or conversion follows: a Qt marker.
        const std::size_t digits = skip(i, "0123456789");
        const bool qtMarker = digits > i && format[i] != '0' &&
                              (digits == format.size() || !std::strchr(".hlLqjztdiouxXeEfFgGaAcspn$", format[digits]));
        if (qtMarker) {
            found.qtMarkers.push_back(format.substr(start, digits - start));
            i = digits;
            continue;
        }
        i = skip(i, "-+ #0'");
        i = skip(i, "*0123456789");
        if (i < format.size() && format[i] == '.')
            i = skip(i + 1, "*0123456789");
        i = skip(i, "hlLqjzt");
        if (i < format.size() && std::strchr("diouxXeEfFgGaAcspn", format[i]))
            ++i;
        found.conversions.push_back(format.substr(start, i - start));
    }
    std::sort(found.qtMarkers.begin(), found.qtMarkers.end());
    return found;
}

inline std::vector<std::string> PrintfConversions(const std::string& format)
{
    return ReadFormatArguments(format).conversions;
}

inline void ExpectSameConversions(const NamedText& entry)
{
    ASSERT_NE(entry.text.english, nullptr) << entry.name;
    ASSERT_NE(entry.text.chinese, nullptr) << entry.name;
    EXPECT_STRNE(entry.text.english, "") << entry.name;
    EXPECT_STRNE(entry.text.chinese, "") << entry.name;
    const FormatArguments english = ReadFormatArguments(entry.text.english);
    const FormatArguments chinese = ReadFormatArguments(entry.text.chinese);
    EXPECT_EQ(english.conversions, chinese.conversions)
        << entry.name << ": \"" << entry.text.english << "\" against \"" << entry.text.chinese << "\"";
    EXPECT_EQ(english.qtMarkers, chinese.qtMarkers)
        << entry.name << ": \"" << entry.text.english << "\" against \"" << entry.text.chinese << "\"";
}

// Test parameters print as the entry's name.
inline void PrintTo(const NamedText& entry, std::ostream* os) { *os << entry.name; }

// Test names after the entries.
inline std::string EntryName(const testing::TestParamInfo<NamedText>& info) { return info.param.name; }
