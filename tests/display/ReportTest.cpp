// The report command: its pages, in order, drawn onto a recording PDF
// document; the summary's numbers against sums taken from the CSV files the
// same command writes; the command before a computation; the cover in both
// languages.
#include "DisplayFixture.h"

#include "../support/CsvFile.h"
#include "afx/folderdialog.h"
#include "display/DrawCommon.h"
#include "display/ReportSummary.h"
#include "resources/resource.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using Page = std::vector<DcRecord>;

// The records of each page, split at the document's "StartPage" records.
std::vector<Page> SplitPages(const std::vector<DcRecord>& records)
{
    // Records that come before the first "StartPage" belong to no page and are dropped, and the
    // "StartPage" records themselves are not kept, so a page may be empty but still counts.
    std::vector<Page> pages;
    for (const DcRecord& r : records) {
        if (r.call == "StartPage")
            pages.emplace_back();
        else if (!pages.empty())
            pages.back().push_back(r);
    }
    return pages;
}

bool HasText(const Page& page, const std::string& text) { return FindText(page, text) != nullptr; }

bool HasTextStarting(const Page& page, const std::string& start)
{
    const auto texts = TextsOf(page);
    // rfind with position 0 can match only at the very start, which makes it a prefix test that
    // does not search the rest of the text.
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.rfind(start, 0) == 0; });
}

// Which display style drew a page, told by what only that style draws.
int StyleOf(const Page& page)
{
    // The first match wins, so the order of these tests is part of the result. Both languages are
    // tried, since the caller may have set either, and a page that matches nothing, such as the
    // cover, ends at -1.
    if (HasText(page, "Force Spectrum!") || HasText(page, "激励自谱!"))
        return 3;
    if (HasText(page, "Source Division!") || HasText(page, "激励源分解!"))
        return 4;
    if (!CallsOf(page, "Ellipse").empty())
        return 2; // the phasor circle
    if (HasText(page, "-180"))
        return 1; // the phase axis
    if (CallsOf(page, "FillSolidRect").size() > 100)
        return 0; // the map's cells and colour bar
    return -1;
}

std::string Printf(const char* format, double value)
{
    // snprintf cuts off whatever exceeds 63 characters, so this suits only formats that print one
    // short number.
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Adds to the display fixture a way to draw the report and read it back page by page, a scripted
// answer to the folder question, and results whose sums can be worked out.
class ReportTest : public DisplayTest {
protected:
    void TearDown() override
    {
        // The handler set by AnswerFolder holds a pointer to this fixture, so it must be removed
        // before the fixture goes away, or a later folder question would call into a dead object.
        AfxSetFolderDialogHandler(nullptr);
        DisplayTest::TearDown();
    }

    // Draws the whole report onto a recording document; its pages.
    std::vector<Page> DrawReportPages()
    {
        CPdfDocumentDC document;
        // Recording has to be on before StartDoc and the drawing, because SplitPages finds the
        // pages only by their recorded "StartPage" calls.
        document.StartRecording();
        const std::string pdf = (m_dataDir / "report.pdf").string();
        DOCINFO info;
        // lpszOutput points into the local string, so that string has to be a named variable that
        // outlives the StartDoc call, not a temporary.
        info.lpszOutput = pdf.c_str();
        // These checks are EXPECT and not ASSERT because a fatal assertion returns without a
        // value, which a function returning pages does not allow.
        EXPECT_GT(document.StartDoc(&info), 0);
        EXPECT_TRUE(m_view->DrawReport(document));
        EXPECT_GT(document.EndDoc(), 0);
        EXPECT_TRUE(fs::exists(pdf));
        return SplitPages(document.Records());
    }

    // Answers the folder chooser with `folder`, counting the questions.
    void AnswerFolder(const fs::path& folder)
    {
        // The folder is captured by value, since the handler is called after this function has
        // returned. Returning TRUE answers as if the user had confirmed the choice.
        AfxSetFolderDialogHandler([this, folder](const char*, CString& chosen) {
            ++m_asked;
            chosen = folder.string().c_str();
            return TRUE;
        });
    }

    // A result whose every line differs, so sums over lines are no product.
    void FillVaryingResults()
    {
        CTULOView& v = *m_view;
        for (int r = 0; r < m_shape.responses; ++r)
            for (int k = 0; k < m_shape.lines; ++k) {
                v.Model().m_ppResponsePower[r][k] = 0.5 + 0.25 * k + r;
                v.Model().m_ppTotalPower[r][k] = 0.4 + 0.3 * k + r;
                // The extra 3 for j == 1 makes the second path the strongest. With four paths the
                // factors before (k + 2) are 0.01, 0.08, 0.03, 0.04 at the first response and
                // 0.02, 0.10, 0.06, 0.08 at the second, so the ranking differs from the path
                // order.
                for (int j = 0; j < m_shape.paths; ++j)
                    v.Model().m_pppContribPower[j][r][k] = 0.01 * (j + 1) * (k + 2) * (r + 1 + (j == 1 ? 3 : 0));
            }
    }

    int m_asked = 0;
};

TEST_F(ReportTest, PagesRunCoverSummaryThreePerResponseThenTheSourcePages)
{
    // The shape is given as paths, responses, lines and sampling frequency, here 3 paths and 2
    // responses.
    ASSERT_TRUE(OpenComputed({3, 2, 9, 1024.0}));
    SetEnglish(true);
    // Response names are stored from slot 1, so slot r + 1 names the zero-based response r. Path
    // names in m_strExcitation start at slot 0 instead.
    m_pApp->m_strMeasPoint[1] = "Seat";
    m_pApp->m_strMeasPoint[2] = "Floor";
    FillVaryingResults();
    const std::vector<Page> pages = DrawReportPages();
    // This has to be an ASSERT, since the fixed indices below would otherwise read past the end of
    // the vector.
    ASSERT_EQ(pages.size(), 10u) << "cover, summary, 2 x 3 response pages, 2 source pages";

    EXPECT_TRUE(HasText(pages[0], "Transfer Path Analysis Report"));
    EXPECT_TRUE(HasText(pages[1], "Summary"));
    const char* const points[] = {"Seat", "Floor"};
    for (int r = 0; r < 2; ++r)
        for (int style = 0; style < 3; ++style) {
            // Two pages precede the responses, and each response takes three. The last one, r = 1
            // and style = 2, is index 7, printed as page 8.
            const Page& page = pages[2 + 3 * r + style];
            EXPECT_EQ(StyleOf(page), style) << "page " << 3 + 3 * r + style;
            EXPECT_TRUE(HasText(page, std::string("TPA of Target ") + points[r])) << "page " << 3 + 3 * r + style;
        }
    EXPECT_EQ(StyleOf(pages[8]), 3);
    EXPECT_EQ(StyleOf(pages[9]), 4);
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(HasText(pages[i], std::to_string(i + 1) + " / 10")) << "page number of page " << i + 1;
        EXPECT_TRUE(HasTextStarting(pages[i], "Date: ")) << "printing footer of page " << i + 1;
        EXPECT_TRUE(HasTextStarting(pages[i], "KOVU  TPA(F)")) << "product line of page " << i + 1;
    }
}

TEST_F(ReportTest, ReportPagesLeaveThePanelsSelectionAndReadoutAlone)
{
    ASSERT_TRUE(OpenComputed({2, 3, 9, 1024.0}));
    SetEnglish(true);
    SelectResponse(2);
    DrawReportPages();
    EXPECT_EQ(m_form->m_comboResponse.GetCurSel(), 2);
    // The view must hold no report page once drawing is over, whatever it used while the report
    // was being drawn.
    EXPECT_EQ(m_view->m_pReportPage, nullptr);
}

// A validation response's summary row: its number, its name in
// parentheses, and the mark after them, not nested inside.
TEST_F(ReportTest, SummaryMarksAValidationResponseAfterItsName)
{
    ASSERT_TRUE(OpenComputed({3, 2, 9, 1024.0}));
    FillVaryingResults();
    m_pApp->m_strMeasPoint[2] = "Floor front";
    // The held-out flags count responses from 0, so index 1 is the response whose name sits in
    // slot 2.
    m_view->Model().m_bHeldOut[1] = 1;
    for (const bool english : {true, false}) {
        SetEnglish(english);
        const std::vector<Page> pages = DrawReportPages();
        ASSERT_GE(pages.size(), 2u);
        // The Chinese mark uses full-width parentheses with no space before it, while the name
        // keeps its ASCII ones.
        EXPECT_TRUE(HasText(pages[1], english ? "2 (Floor front) (validation)" : "2 (Floor front)（验证）"))
            << testing::PrintToString(TextsOf(pages[1]));
    }
}

TEST_F(ReportTest, SummaryLevelsAndSharesMatchSumsOfTheExportedFiles)
{
    const int P = 4, R = 2, L = 17;
    ASSERT_TRUE(OpenComputed({P, R, L, 1024.0}));
    SetEnglish(true);
    for (int j = 0; j < P; ++j)
        m_pApp->m_strExcitation[j] = ("Mount " + std::to_string(j + 1)).c_str();
    FillVaryingResults();
    // Path 2 is the strongest everywhere but has no FRF at response 1: it
    // must not be listed there.
    m_pApp->m_bFrfFlag[1][0] = 0;

    const fs::path out = m_dataDir / "out";
    fs::create_directory(out);
    AnswerFolder(out);
    // Messages left over from opening the project are cleared, so that the list shows only what
    // the command itself reports.
    m_messages.clear();
    m_view->SendMessage(WM_COMMAND, IDM_OUTPUT_REPORT, 0);
    EXPECT_TRUE(m_messages.empty());
    // One question serves both the PDF and the CSV files, which all go to the same folder.
    EXPECT_EQ(m_asked, 1);
    ASSERT_TRUE(fs::exists(out / "report.pdf"));
    // The command draws onto a document of its own, which this test cannot read, so the pages are
    // drawn again from the same unchanged state.
    const std::vector<Page> pages = DrawReportPages();
    ASSERT_GE(pages.size(), 2u);
    const Page& summary = pages[1];

    for (int r = 0; r < R; ++r) {
        const auto rows = ReadCsv(out / ("response_" + std::to_string(r + 1) + ".csv"));
        ASSERT_EQ(rows.size(), static_cast<size_t>(L + 1));
        // Columns are looked up by their heading, so their order in the file does not matter; a
        // missing heading makes at() throw and fails the test.
        std::map<std::string, int> column;
        for (int c = 0; c < static_cast<int>(rows[0].size()); ++c)
            column[rows[0][c]] = c;
        auto sum = [&](const std::string& name) {
            double s = 0;
            // Row 0 holds the headings, so the lines of the spectrum start at row 1.
            for (int l = 1; l <= L; ++l)
                s += std::stod(rows[l][column.at(name)]);
            return s;
        };
        const double target = sum("target_power"), total = sum("total_power");
        EXPECT_TRUE(HasText(summary, Printf("%.2f", 10 * std::log10(target)))) << "target of response " << r + 1;
        EXPECT_TRUE(HasText(summary, Printf("%.2f", 10 * std::log10(total)))) << "total of response " << r + 1;

        // Each entry pairs a path's summed power with its zero-based index, so that the name can
        // still be found after sorting.
        std::vector<std::pair<double, int>> paths;
        for (int j = 0; j < P; ++j)
            if (m_pApp->m_bFrfFlag[j][r])
                paths.push_back({sum("path" + std::to_string(j + 1) + "_power"), j});
        std::sort(paths.begin(), paths.end(), [](auto& a, auto& b) { return a.first > b.first; });
        // Three entries are needed here. Response 1 has exactly that many, as one of its four
        // paths was taken out above.
        for (int i = 0; i < 3; ++i) {
            // The share is taken of the total, not of the target. For path 4 at response 1 the
            // lines add up to 6.8 and the total to 47.6, which gives "8.33 dB  14.3%".
            const std::string cell =
                Printf("%.2f dB  ", 10 * std::log10(paths[i].first)) + Printf("%.1f%%", 100 * paths[i].first / total);
            const DcRecord* shown = FindText(summary, cell);
            ASSERT_NE(shown, nullptr) << "response " << r + 1 << " contribution " << i + 1 << ": " << cell;
            const DcRecord* name = FindText(summary, "Mount " + std::to_string(paths[i].second + 1));
            ASSERT_NE(name, nullptr);
        }
    }
    // Response 1 lists paths 4, 3, 1 (path 2 has no FRF there): the fourth
    // mount's cell comes first on its row, path 2's name only on row 2.
    const auto texts = TextsOf(summary);
    // The count is of whole texts. Response 2 lists paths 2, 4 and 3, so the second mount appears
    // once and the fourth once for each response.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Mount 2"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Mount 4"), 2);
}

// The style pages draw their curves as the print command does: in the
// paths' colours, or every one black while the host prints in black.
TEST_F(ReportTest, StylePagesDrawInColourOrInBlackAsPrintingDoes)
{
    ASSERT_TRUE(OpenComputed({3, 1, 9, 1024.0}));
    SetEnglish(true);
    FillVaryingResults();
    for (const bool black : {false, true}) {
        SCOPED_TRACE(black ? "in black" : "in colour");
        m_pApp->m_bPrintBlack = black;
        std::set<COLORREF> curves;
        for (const Page& page : DrawReportPages())
            if (StyleOf(page) >= 1)
                for (const DcRecord* curve : CallsOf(page, "Polyline"))
                    curves.insert(curve->penColor);
        if (black) {
            // Comparing the whole set also fails when no curve was drawn at all, which a check for
            // stray colours would miss.
            EXPECT_EQ(curves, std::set<COLORREF>{kBlack});
        } else {
            EXPECT_EQ(curves.count(kBlack), 0u);
            for (int j = 0; j < 3; ++j)
                EXPECT_EQ(curves.count(kDefaultPathColors[j]), 1u) << j;
            EXPECT_EQ(curves.count(m_pApp->m_crGraph[kTargetColour]), 1u);
            EXPECT_EQ(curves.count(m_pApp->m_crGraph[kTotalColour]), 1u);
        }
    }
}

TEST_F(ReportTest, BeforeAComputationNothingIsAskedOrWritten)
{
    ASSERT_TRUE(OpenComputed({2, 1, 9, 1024.0}));
    SetEnglish(true);
    // The fixture opens with results in place, so clearing the flag is what brings back the state
    // before a computation.
    m_view->Model().m_bComputed = 0;
    const fs::path out = m_dataDir / "early";
    fs::create_directory(out);
    // The chooser is answered even though no question is expected, so that a wrongly asked one
    // shows up in m_asked and in the folder.
    AnswerFolder(out);
    m_messages.clear();
    m_view->SendMessage(WM_COMMAND, IDM_OUTPUT_REPORT, 0);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], "Nothing to export: no results have been computed yet.");
    EXPECT_EQ(m_asked, 0);
    EXPECT_TRUE(fs::is_empty(out));
}

TEST_F(ReportTest, TheCsvExportStaysTheFilesAlone)
{
    ASSERT_TRUE(OpenComputed({2, 1, 9, 1024.0}));
    const fs::path out = m_dataDir / "csv";
    fs::create_directory(out);
    AnswerFolder(out);
    m_view->SendMessage(WM_COMMAND, IDM_EXPORT_RESULTS, 0);
    EXPECT_TRUE(fs::exists(out / "forces.csv"));
    EXPECT_FALSE(fs::exists(out / "report.pdf"));
}

// One language's expected cover. The texts must match whole, while dateLine is only the start of
// its line because the date itself changes.
struct CoverCase {
    bool english;
    std::vector<std::string> texts;
    std::string dateLine;
};

TEST_F(ReportTest, CoverIsInTheProjectsLanguage)
{
    // The figures follow from the shape opened below: 9 lines mean a frame of 2 * (9 - 1) = 16
    // samples, and 1024 Hz / 16 gives a line spacing of 64 Hz.
    const CoverCase cases[] = {
        {true,
         {"Transfer Path Analysis Report", "KOVU  TPA(F)",
          "Test name:", "Test number:", "Data folder:", "Sampling frequency:", "1024.00 Hz",
          "Frame length:", "16 samples", "Line spacing:", "64.00 Hz", "Time range:", "0.25 s to 1.50 s",
          "Frames averaged:", "Response points:", "Paths:", "1  Seat", "2  Left mount"},
         "Date: "},
        {false,
         {"传递路径分析报告", "KOVU TPA(F)", "试验名称:", "试验编号:", "数据文件夹:", "采样频率:", "1024.00 Hz",
          "帧长:", "16 点", "谱线间隔:", "64.00 Hz", "分析时间段:", "0.25 秒 至 1.50 秒",
          "平均帧数:", "响应点:", "路径:", "1  Seat", "2  Left mount"},
         "日期："},
    };
    ASSERT_TRUE(OpenComputed({2, 1, 9, 1024.0}));
    m_pApp->m_strMeasPoint[1] = "Seat";
    m_pApp->m_strExcitation[1] = "Left mount";
    m_view->Model().m_dTimeStart = 0.25;
    m_view->Model().m_dTimeEnd = 1.5;
    for (const CoverCase& c : cases) {
        SetEnglish(c.english);
        const std::vector<Page> pages = DrawReportPages();
        ASSERT_FALSE(pages.empty());
        for (const std::string& text : c.texts)
            EXPECT_TRUE(HasText(pages[0], text)) << (c.english ? "English: " : "Chinese: ") << text;
        EXPECT_TRUE(HasTextStarting(pages[0], c.dateLine));
        EXPECT_TRUE(HasText(pages[0], m_pApp->m_strDataPath.str()));
    }
}

// A text shortened to its room: one ellipsis between a start and an end of
// the full text, both kept.
bool KeepsBothEnds(const std::string& shown, const std::string& full)
{
    const std::string ellipsis = "\u2026";
    const std::size_t at = shown.find(ellipsis);
    // An ellipsis at the very start would mean that nothing of the beginning was kept, and a
    // second one that the text was cut twice.
    if (at == std::string::npos || at == 0 || shown.find(ellipsis, at + 1) != std::string::npos)
        return false;
    const std::string head = shown.substr(0, at), tail = shown.substr(at + ellipsis.size());
    // The size check must come before the compare: it guarantees that the tail is shorter than the
    // full text, so the subtraction cannot wrap around. Sizes are in bytes, with the ellipsis
    // counted at its encoded length.
    return !tail.empty() && shown.size() < full.size() && full.rfind(head, 0) == 0 &&
           full.compare(full.size() - tail.size(), tail.size(), tail) == 0;
}

bool AnyKeepsBothEnds(const Page& page, const std::string& full)
{
    const auto texts = TextsOf(page);
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return KeepsBothEnds(t, full); });
}

TEST_F(ReportTest, TextsTooLongForTheirRoomKeepBothEnds)
{
    ASSERT_TRUE(OpenComputed({2, 1, 9, 1024.0}));
    SetEnglish(true);
    FillVaryingResults();
    const std::string folder = "/measurements/" + std::string(300, 'x') + "/the-last-folder";
    const std::string path = "Engine mount " + std::string(200, 'y') + " rear";
    m_pApp->m_strDataPath = folder.c_str();
    m_pApp->m_strExcitation[1] = path.c_str();
    const std::vector<Page> pages = DrawReportPages();
    ASSERT_GE(pages.size(), 2u);
    EXPECT_TRUE(AnyKeepsBothEnds(pages[0], folder)) << "the cover's data folder";
    // The number is part of the text being shortened, so the kept start has to include it.
    EXPECT_TRUE(AnyKeepsBothEnds(pages[0], "2  " + path)) << "the cover's path list";
    EXPECT_TRUE(AnyKeepsBothEnds(pages[1], path)) << "the summary's largest contributions";
}

// ---- the summary's arithmetic ----------------------------------------------------

TEST(ReportSummaryTest, OverallLevelIsTheLevelOfThePowerSummedOverLines)
{
    const double row[] = {1.0, 2.0, 7.0};
    // The powers add up to 10, and 10 * log10(10) is 10 dB; averaging the lines or adding their
    // levels would give another value.
    EXPECT_DOUBLE_EQ(OverallLevelDb(row, 3), 10.0);
    const double zeros[] = {0.0, 0.0};
    // No power at all gives minus infinity, not a floor value, and a missing row also gives an
    // infinite level.
    EXPECT_TRUE(std::isinf(OverallLevelDb(zeros, 2)) && OverallLevelDb(zeros, 2) < 0);
    EXPECT_TRUE(std::isinf(OverallLevelDb(nullptr, 2)));
}

TEST(ReportSummaryTest, LargestContributionsSkipHiddenPathsAndShareTheTotal)
{
    // Over two lines the sums are 2, 10, 6 and 4. With b hidden the order is c, d, a, and c's
    // share is 6 of 20, or 30 %.
    const double a[] = {1, 1}, b[] = {5, 5}, c[] = {3, 3}, d[] = {2, 2};
    const double* rows[] = {a, b, c, d};
    const std::vector<PathShare> top = LargestContributions(rows, {true, false, true, true}, 20.0, 2, 3);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].path, 2);
    EXPECT_EQ(top[1].path, 3);
    EXPECT_EQ(top[2].path, 0);
    EXPECT_DOUBLE_EQ(top[0].sharePercent, 30.0);
    EXPECT_DOUBLE_EQ(top[0].levelDb, 10 * std::log10(6.0));
    // Fewer visible paths than the limit give a shorter list, not one filled up with empty
    // entries.
    EXPECT_EQ(LargestContributions(rows, {true, false, false, false}, 20.0, 2, 3).size(), 1u);
    // A share of a zero total is undefined and comes back as NaN, but the path is still listed.
    EXPECT_TRUE(std::isnan(LargestContributions(rows, {true, true, true, true}, 0.0, 2, 3)[0].sharePercent));
}

} // namespace
