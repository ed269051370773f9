// A folder whose files are missing makes one message for the whole load,
// naming the first 20 files, not one modal box per file; the status note
// and the view's script value give their count, and the inputs left out
// are listed as before.
#include "LoaderFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct MissingFilesCase {
    const char* name;
    int paths;
    int responses;
    bool headersMissing; // every .tsp; otherwise the waves load and only the FRFs are missing
    bool english;
};

void PrintTo(const MissingFilesCase& c, std::ostream* os) { *os << c.name; }

class FilesNotLoadedTest : public LoaderTest, public ::testing::WithParamInterface<MissingFilesCase> {
protected:
    std::string Frf(int n, int q) const
    {
        return DataFile("Road07#" + std::to_string(n) + "_" + std::to_string(q) + ".frf");
    }
};

const std::string kNoFile[] = {"\nThere is no file of that name.", "\n没有这个名字的文件。"};
const std::string kCannotFind[] = {"Can't find file ", "找不到文件 "};
const std::string kNoFileLine[] = {": there is no file of that name", ": 没有这个名字的文件"};

TEST_P(FilesNotLoadedTest, OneMessageNamesTheFirstTwentyAndCountsTheRest)
{
    const MissingFilesCase& c = GetParam();
    const int language = c.english ? 0 : 1;
    m_pApp->m_bEnglish = c.english;
    m_pApp->m_nPathCount = c.paths;
    m_pApp->m_nResponseCount = c.responses;
    FlagAll(c.paths, c.responses);
    for (int n = 1; n <= c.responses; ++n) {
        WriteWave(n, Header(5120, 4));
        if (c.headersMissing)
            std::filesystem::remove(m_dataDir / ("Road07#R" + std::to_string(n) + ".tsp"));
    }

    const OpenedDocument opened = OpenDocument();
    ASSERT_TRUE(opened.view);

    // The files in the order of the load: the header it stops at, then the
    // FRFs response by response, path by path.
    std::vector<std::string> files;
    if (c.headersMissing)
        files.push_back(DataFile("Road07#R1.tsp"));
    for (int n = 1; n <= c.responses; ++n)
        for (int q = 1; q <= c.paths; ++q)
            files.push_back(Frf(n, q));
    const int count = static_cast<int>(files.size());
    std::string expected;
    if (count == 1) {
        expected = kCannotFind[language] + files[0] + kNoFile[language];
    } else {
        expected = c.english ? std::to_string(count) + " files were not loaded:\n"
                             : "有 " + std::to_string(count) + " 个文件未调入:\n";
        for (int i = 0; i < count && i < 20; ++i)
            expected += "\n" + kCannotFind[language] + files[static_cast<size_t>(i)] + kNoFile[language];
        if (count > 20)
            expected += c.english ? "\n\nand " + std::to_string(count - 20) + " more"
                                  : "\n\n另有 " + std::to_string(count - 20) + " 个";
    }
    EXPECT_EQ(m_messages, std::vector<std::string>{expected});
    EXPECT_EQ(opened.view->GetScriptValue("files_not_loaded").str(), std::to_string(count));
    const std::string note = count == 1 ? (c.english ? "1 file not loaded" : "1 个文件未调入")
                                        : std::to_string(count) + (c.english ? " files not loaded" : " 个文件未调入");
    const std::string probe = m_pApp->m_strResponseProbe.str();
    EXPECT_EQ(probe.substr(probe.size() - std::min(probe.size(), note.size())), note) << probe;

    // Every input left out keeps its line, the files beyond the first 20 too.
    std::string leftOut;
    const auto line = [&](const std::string& text) { leftOut += (leftOut.empty() ? "" : "\n") + text; };
    if (c.headersMissing) {
        line(DataFile("Road07#R1.tsp") + kNoFileLine[language]);
        for (int n = 2; n <= c.responses; ++n)
            line(DataFile("Road07#R" + std::to_string(n) + ".sts") +
                 (c.english ? ": not read: loading stopped at " : ": 未读取: 调入止于 ") + DataFile("Road07#R1.tsp"));
    }
    for (int n = 1; n <= c.responses; ++n)
        for (int q = 1; q <= c.paths; ++q)
            line(Frf(n, q) + kNoFileLine[language]);
    EXPECT_EQ(opened.view->GetScriptValue("left_out_inputs").str(), leftOut);
}

INSTANTIATE_TEST_SUITE_P(Cases, FilesNotLoadedTest,
                         ::testing::Values(MissingFilesCase{"OneFrf", 1, 1, false, true},
                                           MissingFilesCase{"TwoFrfs", 2, 1, false, true},
                                           MissingFilesCase{"TwentyFrfs", 10, 2, false, true},
                                           MissingFilesCase{"HeadersAndFrfs", 7, 3, true, true},
                                           MissingFilesCase{"HeadersAndFrfsInChinese", 7, 3, true, false},
                                           MissingFilesCase{"FiftyByFifty", 50, 50, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Nothing missing: no message, a count of 0 and the status note as the
// control panel left it.
TEST_F(LoaderTest, CompleteProjectHasNoFileNotLoaded)
{
    const OpenedDocument opened = OpenStandard();
    ASSERT_TRUE(opened.view);
    EXPECT_TRUE(m_messages.empty()) << m_messages.front();
    EXPECT_EQ(opened.view->GetScriptValue("files_not_loaded").str(), "0");
    EXPECT_EQ(m_pApp->m_strResponseProbe.str().find("not loaded"), std::string::npos)
        << m_pApp->m_strResponseProbe.str();
}

// Other refusals are gathered with the missing files, each its own message
// as the first lines of its entry; a warning about the whole load keeps its
// own box.
TEST_F(LoaderTest, RefusedFilesAreGatheredWithTheMissingOnes)
{
    m_pApp->m_nResponseCount = 3;
    WriteWave(1, Header(5120, 4));
    WriteWave(2, "5120;2;4;0;0;1;0;0.05;\"Pa\"");
    WriteWave(3, Header(4096, 4));
    FlagAll(1, 3);
    WriteFrf(1, 1, "2560,0,-2,0");
    WriteFile("Road07#3_1.frf", "2560,0,2,0\n");
    const OpenedDocument opened = OpenDocument();
    ASSERT_TRUE(opened.view);
    EXPECT_EQ(m_messages,
              (std::vector<std::string>{
                  "Wave header " + DataFile("Road07#R3.tsp") + ": sampling frequency 4096 Hz differs from 5120 Hz of " +
                      DataFile("Road07#R1.tsp") + "; the last one loaded is used",
                  "Response wave sampling frequency is not in accordance with FRF",
                  "3 files were not loaded:\n\nWave header " + DataFile("Road07#R2.tsp") +
                      " does not match the format; the response is not loaded\nCan't find file " +
                      DataFile("Road07#2_1.frf") + "\nThere is no file of that name.\nFRF file " +
                      DataFile("Road07#3_1.frf") + ": block count 2 is not negative; the FRF is not loaded"}));
    EXPECT_EQ(opened.view->GetScriptValue("files_not_loaded").str(), "3");
}

} // namespace
