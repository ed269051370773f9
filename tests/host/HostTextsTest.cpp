// Every entry of the host's text catalogue takes the same printf arguments,
// and the same Qt markers %1, %2, ..., in English and in Chinese.
#include "HostTexts.h"

#include "../support/TextCatalogueCheck.h"

#include <gtest/gtest.h>

namespace {

class HostTextsTest : public testing::TestWithParam<NamedText> {};
TEST_P(HostTextsTest, BothLanguagesTakeTheSameArguments) { ExpectSameConversions(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Catalogue, HostTextsTest, testing::ValuesIn(HostTexts::kAll), EntryName);

} // namespace
