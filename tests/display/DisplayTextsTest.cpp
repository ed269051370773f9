// Every entry of the catalogue of the pages', report's and bitmaps' texts
// takes the same printf arguments in English and in Chinese.
#include "display/DisplayTexts.h"

#include "../support/TextCatalogueCheck.h"

#include <gtest/gtest.h>

namespace {

class DisplayTextsTest : public testing::TestWithParam<NamedText> {};
TEST_P(DisplayTextsTest, BothLanguagesTakeTheSameArguments) { ExpectSameConversions(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Catalogue, DisplayTextsTest, testing::ValuesIn(DisplayTexts::kAll), EntryName);

} // namespace
