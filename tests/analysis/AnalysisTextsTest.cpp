// Every entry of the catalogue of the loaders' and exports' texts takes
// the same printf arguments in English and in Chinese.
#include "analysis/AnalysisTexts.h"

#include "../support/TextCatalogueCheck.h"

#include <gtest/gtest.h>

namespace {

class AnalysisTextsTest : public testing::TestWithParam<NamedText> {};
TEST_P(AnalysisTextsTest, BothLanguagesTakeTheSameArguments) { ExpectSameConversions(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Catalogue, AnalysisTextsTest, testing::ValuesIn(AnalysisTexts::kAll), EntryName);

} // namespace
