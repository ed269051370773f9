// Every entry of the catalogue of the frame's, menu's and control panel's
// texts takes the same printf arguments in English and in Chinese.
#include "shell/ShellTexts.h"

#include "../support/TextCatalogueCheck.h"

#include <gtest/gtest.h>

namespace {

class ShellTextsTest : public testing::TestWithParam<NamedText> {};
TEST_P(ShellTextsTest, BothLanguagesTakeTheSameArguments) { ExpectSameConversions(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Catalogue, ShellTextsTest, testing::ValuesIn(ShellTexts::kAll), EntryName);

} // namespace
