// Every entry of the texts the host and the module share takes the same
// printf arguments in English and in Chinese.
#include "SharedTexts.h"

#include "../support/TextCatalogueCheck.h"

#include <gtest/gtest.h>

namespace {

class SharedTextsTest : public testing::TestWithParam<NamedText> {};
TEST_P(SharedTextsTest, BothLanguagesTakeTheSameArguments) { ExpectSameConversions(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Catalogue, SharedTextsTest, testing::ValuesIn(SharedTexts::kAll), EntryName);

} // namespace
