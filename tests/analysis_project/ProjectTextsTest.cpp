// Every entry of the project file's text catalogue takes the same arguments
// in English and in Chinese.
#include "analysis/project/ProjectTexts.h"

#include "../support/TextCatalogueCheck.h"

#include <gtest/gtest.h>

namespace {

class ProjectTextsTest : public testing::TestWithParam<NamedText> {};

TEST_P(ProjectTextsTest, BothLanguagesTakeTheSameArguments) { ExpectSameConversions(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Catalogue, ProjectTextsTest, testing::ValuesIn(ProjectTexts::kAll), EntryName);

} // namespace
