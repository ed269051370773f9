// Every entry of the module's text catalogues takes the same printf
// arguments in English and in Chinese.
#include "data/DataTexts.h"
#include "display/DisplayTexts.h"
#include "shell/ShellTexts.h"

#include "../TextCatalogueCheck.h"

#include <gtest/gtest.h>

namespace {

// Runs one check over three text catalogues: the entries of a catalogue's kAll list become test
// cases named by EntryName, and ExpectSameConversions looks at each entry's two languages. The
// three suites share no state, and an entry added to a kAll list is tested without a change here.
class DataTextsTest : public testing::TestWithParam<NamedText> {};
TEST_P(DataTextsTest, BothLanguagesTakeTheSameArguments) { ExpectSameConversions(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Catalogue, DataTextsTest, testing::ValuesIn(DataTexts::kAll), EntryName);

class DisplayTextsTest : public testing::TestWithParam<NamedText> {};
TEST_P(DisplayTextsTest, BothLanguagesTakeTheSameArguments) { ExpectSameConversions(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Catalogue, DisplayTextsTest, testing::ValuesIn(DisplayTexts::kAll), EntryName);

class ShellTextsTest : public testing::TestWithParam<NamedText> {};
TEST_P(ShellTextsTest, BothLanguagesTakeTheSameArguments) { ExpectSameConversions(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Catalogue, ShellTextsTest, testing::ValuesIn(ShellTexts::kAll), EntryName);

} // namespace
