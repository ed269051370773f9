// Every entry of the computation's text catalogue takes the same printf
// arguments in English and in Chinese.
#include "compute/ComputeTexts.h"

#include "../support/TextCatalogueCheck.h"

#include <gtest/gtest.h>

namespace {

class ComputeTextsTest : public testing::TestWithParam<NamedText> {};

TEST_P(ComputeTextsTest, BothLanguagesTakeTheSameArguments) { ExpectSameConversions(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Catalogue, ComputeTextsTest, testing::ValuesIn(ComputeTexts::kAll), EntryName);

} // namespace
