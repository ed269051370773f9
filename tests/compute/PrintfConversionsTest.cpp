// How the catalogue tests read a format: printf conversions in order, Qt's
// markers apart.
#include "../support/TextCatalogueCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The expected conversions keep their flags, width, precision and length, in the order of the
// format.
struct ConversionCase {
    const char* format;
    std::vector<std::string> conversions;
};

class PrintfConversionsTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(PrintfConversionsTest, FindsEachConversionAsWritten)
{
    EXPECT_EQ(PrintfConversions(GetParam().format), GetParam().conversions) << GetParam().format;
}

// A doubled percent sign yields nothing, even before a letter, and a number alone after the sign
// is a Qt marker. A lone sign at the end is still reported, as "%".
INSTANTIATE_TEST_SUITE_P(
    Formats, PrintfConversionsTest,
    testing::Values(ConversionCase{"no conversion", {}}, ConversionCase{"line %d of %s", {"%d", "%s"}},
                    ConversionCase{"%.2f Hz, %lld samples, %g", {"%.2f", "%lld", "%g"}},
                    ConversionCase{"100%% of %-8.3e", {"%-8.3e"}}, ConversionCase{"%%d is no conversion", {}},
                    ConversionCase{"Qt's %1 and %2", {}}, ConversionCase{"%5d and %12.3f", {"%5d", "%12.3f"}},
                    ConversionCase{"ends in %", {"%"}}));

TEST(PrintfConversionsTest, KeepsQtMarkersApartInAnyOrder)
{
    // The markers appear as 1, 3, 2 in one text and 1, 2, 3 in the other and must compare equal,
    // since Qt fills them by number. A missing marker must still show.
    EXPECT_EQ(ReadFormatArguments("%1: entry %3 of \"%2\"").qtMarkers,
              ReadFormatArguments("%1: \"%2\" 的第 %3 项").qtMarkers);
    EXPECT_NE(ReadFormatArguments("%1 needs %2").qtMarkers, ReadFormatArguments("%1 需要").qtMarkers);
    EXPECT_EQ(ReadFormatArguments("%2 of %s").conversions, std::vector<std::string>{"%s"});
}

TEST(PrintfConversionsTest, TellsADifferentOrderApart)
{
    // Printf takes its arguments by position, so swapped conversions in a translation would read
    // the wrong ones.
    EXPECT_NE(PrintfConversions("%d paths, %s"), PrintfConversions("%s, %d paths"));
    EXPECT_NE(PrintfConversions("%.2f Hz"), PrintfConversions("%d Hz"));
}

} // namespace
