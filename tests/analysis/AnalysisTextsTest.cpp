// Every entry of the catalogue of the loaders' and exports' texts takes
// the same printf arguments in English and in Chinese.
#include "data/DataTexts.h"

#include "../support/TextCatalogueCheck.h"

#include <gtest/gtest.h>

namespace {

class DataTextsTest : public testing::TestWithParam<NamedText> {};
TEST_P(DataTextsTest, BothLanguagesTakeTheSameArguments) { ExpectSameConversions(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Catalogue, DataTextsTest, testing::ValuesIn(DataTexts::kAll), EntryName);

} // namespace
