// The control panel: what it shows after the initial update, and how its
// handlers act on the view of their own frame.
#include "ModuleFixture.h"

#include "resources/resource.h"
#include "shell/Globals.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QObject>
#include <QPalette>
#include <QStyle>
#include <QTreeWidget>
#include <QWidget>

#include <algorithm>
#include <fstream>
#include <set>

namespace {

// Opens real documents through the fixture's OpenDocument and compares what the panel's controls
// hold with the project values in m_pApp and the files in m_dataDir. Project values, language and
// files are set before a document is opened, because the panel is checked as it stands after
// opening. Later tests click buttons, select entries or send focus notifications, then read the
// form, its view and the global g_pView. Tests that depend on pending events, such as repaints,
// call ProcessEvents before they look. Tables of cases drive the response list, the control texts,
// the display options and the actions on two documents.
std::vector<std::string> ComboEntries(const CComboBox& combo)
{
    std::vector<std::string> entries;
    for (int i = 0; i < combo.GetCount(); ++i)
        entries.push_back(combo.GetLBText(i).str());
    return entries;
}

std::set<std::string> DirectoryEntries(const std::filesystem::path& dir)
{
    // A set makes two snapshots comparable whatever order the directory iterator returns.
    // Subfolders count by name and are not entered.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

// ---- response list ------------------------------------------------------------

struct ProbeCase {
    const char* name;
    // Numbers of the responses that get a sample file; gaps are allowed, as in {1, 2, 4}.
    std::vector<int> files;
    // The count the project claims, which may differ from the number of files.
    int responseCount;
    // The combo box lines expected, in order; their number is also the expected m_nResponseItems.
    std::vector<std::string> entries;
};

// The list ends at the first missing number or at the count, whichever comes first. With files {1,
// 2, 4} and a count of 4, number 3 is missing, so 4 stays out although its file exists. With files
// {1, 2, 3} and a count of 2, the third file is left out. A count of 1000 with one file still
// gives a single entry.
const ProbeCase kProbeCases[] = {
    {"StopsAtTheFirstGap", {1, 2, 4}, 4, {"1 (Seat 1)", "2 (Seat 2)"}},
    {"NoFirstResponse", {2, 3}, 3, {}},
    {"NoFiles", {}, 3, {}},
    {"AllPresent", {1, 2, 3}, 3, {"1 (Seat 1)", "2 (Seat 2)", "3 (Seat 3)"}},
    {"CountLimitsTheProbe", {1, 2, 3}, 2, {"1 (Seat 1)", "2 (Seat 2)"}},
    {"NoResponsePoints", {1}, 0, {}},
    {"AbsurdCountIsClamped", {1}, 1000, {"1 (Seat 1)"}},
};

// Serves the table through TEST_P and two single tests through TEST_F. GetParam works in the
// TEST_P case alone, so the TEST_F tests set their files and count themselves.
class ResponseProbeTest : public ModuleTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(ResponseProbeTest, ListsTheResponsesUpToTheFirstMissingFile)
{
    const ProbeCase& c = GetParam();
    CreateResponseFiles(c.files);
    m_pApp->m_nResponseCount = c.responseCount;
    // Taken after the sample files are made and before the document opens, so a file created or
    // removed by opening shows up as a difference.
    const std::set<std::string> filesBefore = DirectoryEntries(m_dataDir);

    const OpenedDocument opened = OpenDocument();
    ASSERT_TRUE(opened.form && opened.view);
    EXPECT_EQ(ComboEntries(opened.form->m_comboResponse), c.entries);
    EXPECT_EQ(opened.view->m_nResponseItems, static_cast<int>(c.entries.size()));
    // A filled list starts with its first entry selected, index 0; an empty one has no selection,
    // which the combo box reports as CB_ERR.
    EXPECT_EQ(opened.form->m_comboResponse.GetCurSel(), c.entries.empty() ? CB_ERR : 0);
    EXPECT_EQ(DirectoryEntries(m_dataDir), filesBefore) << "the probe only looks";
}

// The case name becomes part of the test name, so it must be unique in the table and hold nothing
// but letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, ResponseProbeTest, ::testing::ValuesIn(kProbeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResponseProbeTest, ResponseProbeWantsTheSampleFileItself)
{
    // The path of the first sample file exists here but is a directory, so a check for mere
    // existence would list response 1. The note has to give this reason, not call the file
    // missing.
    std::filesystem::create_directory(m_dataDir / "Road07#R1.sts"); // a directory of that name
    std::ofstream(m_dataDir / "Road07#R2.tsp");                     // a header alone
    m_pApp->m_nResponseCount = 2;
    m_pApp->m_bEnglish = 1;
    const OpenedDocument opened = OpenDocument();
    ASSERT_TRUE(opened.form);
    EXPECT_EQ(opened.form->m_comboResponse.GetCount(), 0);
    EXPECT_EQ(m_pApp->m_strResponseProbe.str(), "no response found of 2; the list stops at " +
                                                    (m_dataDir / "Road07#R1.sts").string() +
                                                    ", which is not a regular file");
}

// The note the host puts in its status bar: which responses were found and
// where the probe stopped.
TEST_F(ResponseProbeTest, ResponseProbeSaysWhereItStopped)
{
    struct Case {
        std::vector<int> files;
        int count;
        bool english;
        // 0 when the list runs to the full count; the note then has no {stop} to fill in.
        int stop;         // the response number whose sample file is missing
        std::string note; // {stop} stands for that file
    };
    // The sample files have no headers: the wave load stops at the first,
    // and the note ends with that one file not loaded.
    const Case cases[] = {
        {{1, 2, 4},
         4,
         true,
         3,
         "responses 1 to 2 found of 4; the list stops at {stop}, which is missing; 1 file not loaded"},
        {{1, 2, 4}, 4, false, 3, "找到响应点 1 到 2 (共 4 个); 列表止于 {stop}, 该文件不存在; 1 个文件未调入"},
        {{1}, 3, true, 2, "response 1 found of 3; the list stops at {stop}, which is missing; 1 file not loaded"},
        {{1, 2, 3}, 3, true, 0, "responses 1 to 3 found; 1 file not loaded"},
        {{}, 1, false, 1, "没有找到响应点 (共 1 个); 列表止于 {stop}, 该文件不存在"},
    };
    // One test walks through all the cases, so each round must undo the one before it: the folder
    // is emptied here and the frame is destroyed at the end.
    for (const Case& c : cases) {
        for (const auto& entry : std::filesystem::directory_iterator(m_dataDir))
            std::filesystem::remove_all(entry.path());
        CreateResponseFiles(c.files);
        m_pApp->m_nResponseCount = c.count;
        m_pApp->m_bEnglish = c.english;
        const OpenedDocument opened = OpenDocument();
        ASSERT_TRUE(opened.form);
        std::string expected = c.note;
        // The path depends on the test's own folder, so it is put in at run time. For stop 3 the
        // six characters of {stop} become the full path of Road07#R3.sts.
        const size_t stop = expected.find("{stop}");
        if (stop != std::string::npos)
            expected.replace(stop, 6, (m_dataDir / ("Road07#R" + std::to_string(c.stop) + ".sts")).string());
        EXPECT_EQ(m_pApp->m_strResponseProbe.str(), expected);
        // Closes this round's document before its files are deleted and the next one is opened.
        opened.frame->DestroyWindow();
    }
}

// ---- identification, texts and path list ------------------------------------

class ControlPanelTest : public ModuleTest {};

// The name and the number are shown in separate fields, while the sample files join them, as in
// Road07#R1.sts. The number is compared as text, so its leading zero must survive.
TEST_F(ControlPanelTest, PanelShowsTheTestIdentification)
{
    const OpenedDocument opened = OpenDocument();
    ASSERT_TRUE(opened.form);
    EXPECT_EQ(ControlText(opened.form, IDC_DATA_PATH), m_dataDir.string().c_str());
    EXPECT_EQ(ControlText(opened.form, IDC_TEST_NAME), "Road");
    EXPECT_EQ(ControlText(opened.form, IDC_TEST_NO), "07");
}

// One control with the text it must show in each language; the tests pick the column by the value
// given to m_bEnglish.
struct ControlTexts {
    UINT id;
    const char* chinese;
    const char* english;
};

const ControlTexts kControlTexts[] = {
    {IDC_STYLE_BITMAP, "位图显示", "Bitmap"},
    {IDC_STYLE_SPECTRUM, "谱图显示", "Spectrum"},
    {IDC_STYLE_VECTOR, "矢量图显示", "Vector Graph"},
    {IDC_STYLE_SOURCE_FORCE, "激励谱显示", "Source Force"},
    {IDC_STYLE_DECOMPOSITION, "激励源分解", "Source Decomposition"},
    {IDC_COMPUTE, "计算", "Compute"},
    {IDC_STYLE_GROUP, "显示方式", "Display Style"},
    {IDC_RESPONSE_LABEL, "响应点", "Response"},
    {IDC_TIME_GROUP, "分析时间区间", "Time District"},
    {IDC_TIME_TO, "到", "to"},
    {IDC_MAIN_COMPONENT, "主分量分析", "Main Components"},
    {IDC_DATA_PATH_LABEL, "数据路径", "Data Path"},
    {IDC_TEST_NAME_LABEL, "试验名称", "Name"},
    {IDC_TEST_NO_LABEL, "试验编号", "Test No."},
};

// Every text of the panel is in the host's language: no Chinese character
// in English mode, one in every text in Chinese mode (the identification
// fields, the combo box and the readout hold the project's own words).
bool HasChineseCharacter(const std::string& text)
{
    // Looks for the lead byte of a three-byte UTF-8 sequence from U+3000 up. The character 位 is E4
    // BD 8D, and E4 falls in the range. Continuation bytes end at BF and cannot match. An
    // ellipsis, E2 80 A6, stays below the range, so a shortened English text does not count as
    // Chinese.
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, these bytes are negative and the comparison would fail for all of
        // them without the cast.
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0xE3 && byte <= 0xEF;
    });
}

// The parameter is the value for m_bEnglish, 0 for Chinese and 1 for English. Each test stores it
// before opening the document, since the panel's texts are read without any later switch of
// language.
class LanguageTest : public ModuleTest, public ::testing::WithParamInterface<int> {};

TEST_P(LanguageTest, ControlTextsFollowTheLanguage)
{
    m_pApp->m_bEnglish = GetParam();
    const OpenedDocument opened = OpenDocument();
    ASSERT_TRUE(opened.form);
    // The table pins the exact wording; the loop over the form's items below also reaches controls
    // that have no row in it.
    for (const ControlTexts& texts : kControlTexts)
        EXPECT_EQ(ControlText(opened.form, texts.id), GetParam() ? texts.english : texts.chinese) << texts.id;

    // Controls whose text comes from the project or from a result, so the language rule does not
    // hold for them. A new control of that kind has to be added here, or the loop below will judge
    // its text.
    const std::set<UINT> projectWords = {IDC_DATA_PATH, IDC_TEST_NAME, IDC_TEST_NO,    IDC_RESPONSE_COMBO,
                                         IDC_STATUS,    IDC_READOUT,   IDC_TIME_START, IDC_TIME_END};
    for (const CFormView::Item& item : opened.form->GetItems()) {
        const std::string text = item.wnd->GetWindowText().str();
        if (projectWords.count(item.res->id) || item.res->kind == ResControlKind::ProgressBar ||
            item.res->kind == ResControlKind::ListView || text.empty())
            continue;
        // Works in both directions: with parameter 1 a Chinese character is an error, with
        // parameter 0 its absence is.
        EXPECT_EQ(HasChineseCharacter(text), !GetParam()) << item.res->id << " " << text;
    }
}

// The identification fields cannot be edited, and look it: the window's
// colour behind their text, not an editable field's.
TEST_P(LanguageTest, IdentificationFieldsLookReadOnly)
{
    m_pApp->m_bEnglish = GetParam();
    const OpenedDocument opened = OpenDocument();
    ASSERT_TRUE(opened.form);
    // The start time serves as the sample of an editable field. Checking that it is not read-only
    // keeps the colour comparison below meaningful.
    const auto* editable = qobject_cast<QLineEdit*>(opened.form->GetDlgItem(IDC_TIME_START)->GetQWidget());
    ASSERT_NE(editable, nullptr);
    EXPECT_FALSE(editable->isReadOnly());
    for (UINT id : {IDC_DATA_PATH, IDC_TEST_NAME, IDC_TEST_NO}) {
        const auto* edit = qobject_cast<QLineEdit*>(opened.form->GetDlgItem(id)->GetQWidget());
        ASSERT_NE(edit, nullptr) << id;
        EXPECT_TRUE(edit->isReadOnly()) << id;
        // Two comparisons are needed: equal to the window colour, and unlike the editable field.
        // With a theme that used one colour for both, the first alone would prove nothing.
        EXPECT_EQ(edit->palette().color(QPalette::Base), edit->palette().color(QPalette::Window)) << id;
        EXPECT_NE(edit->palette().color(QPalette::Base), editable->palette().color(QPalette::Base)) << id;
    }
}

TEST_P(LanguageTest, PathListHasFourEqualColumnsAndARowPerPath)
{
    m_pApp->m_bEnglish = GetParam();
    const OpenedDocument opened = OpenDocument();
    ASSERT_TRUE(opened.form);
    const CListCtrl& list = opened.form->m_listPath;
    const std::vector<std::string> titles = GetParam()
                                                ? std::vector<std::string>{"Path", "Value(dB)", "Phase", "Force(dB)"}
                                                : std::vector<std::string>{"路径", "大小(dB)", "相位", "激励(dB)"};
    // The columns are measured against the outer width of the list, and the division is an integer
    // one. An outer width of 303 gives 303 / 4 - 1 = 74 for each column.
    CRect outer;
    list.GetWindowRect(&outer);
    ASSERT_EQ(list.GetColumnCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list.GetColumnText(i).str(), titles[i]);
        EXPECT_EQ(list.GetColumnWidth(i), outer.Width() / 4 - 1) << "outer width " << outer.Width();
    }
    // The test sets no path count of its own, so the three rows come from the project the fixture
    // prepares. Column 0 of row i must show m_strExcitation[i], in the same order.
    ASSERT_EQ(list.GetItemCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list.GetItemText(i, 0), m_pApp->m_strExcitation[i]);
}

// Texts fit their controls with the demo's names: the readout holds its
// six lines above the list, list cells and the combo elide in the middle so
// names stay apart, and a radio text too long for its group box is elided
// with the full text as its tool tip (the window text stays whole).
TEST_P(LanguageTest, PanelTextsFitTheirControls)
{
    m_pApp->m_bEnglish = GetParam();
    m_pApp->m_nPathCount = 6;
    // Pairs differ at one end alone: the two front suspension names at their end, the front left
    // and rear left ones at their start. Cutting the text at either end could make such a pair
    // look the same.
    const char* names[] = {"Engine mount left",     "Engine mount right",     "Engine mount rear",
                           "Front suspension left", "Front suspension right", "Rear suspension left"};
    for (int j = 0; j < 6; ++j)
        m_pApp->m_strExcitation[j] = names[j];
    m_pApp->m_strMeasPoint[1] = "Driver ear";
    CreateResponseFiles({1});
    const OpenedDocument opened = OpenDocument();
    ASSERT_TRUE(opened.form);

    QWidget* readout = opened.form->GetDlgItem(IDC_READOUT)->GetQWidget();
    auto* frame = qobject_cast<QFrame*>(readout);
    ASSERT_NE(frame, nullptr);
    const QFontMetrics metrics(readout->font());
    // Room for six lines: five steps of one line height plus one pixel, then the last line. With a
    // line height of 15 that is 5 * 16 + 15 = 95 pixels. The inner rectangle is used because the
    // frame's border takes space from the text.
    EXPECT_GE(frame->contentsRect().height(), 5 * (metrics.height() + 1) + metrics.height());
    auto* list = qobject_cast<QTreeWidget*>(opened.form->m_listPath.GetQWidget());
    ASSERT_NE(list, nullptr);
    EXPECT_GE(list->geometry().top(), readout->geometry().bottom());

    EXPECT_EQ(list->textElideMode(), Qt::ElideMiddle);
    std::set<std::string> shown;
    // The width left for text in the first column: the focus margin is taken off on both sides,
    // then two more pixels.
    const int cell = list->columnWidth(0) - 2 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) - 2;
    // Shortens each name as the list would and collects the results in a set. Two names that
    // became equal would merge, so a size of six means that all the rows can be told apart.
    for (int j = 0; j < 6; ++j)
        shown.insert(list->fontMetrics().elidedText(names[j], Qt::ElideMiddle, cell).toStdString());
    EXPECT_EQ(shown.size(), 6u);

    auto* combo = qobject_cast<QComboBox*>(opened.form->m_comboResponse.GetQWidget());
    ASSERT_NE(combo, nullptr);
    // The popup is opened before its width is read, so that the measured view is the one laid out
    // for display. It must be wide enough for the whole entry, even where the closed box shortens
    // it.
    combo->showPopup();
    EXPECT_GE(combo->view()->width(), combo->fontMetrics().horizontalAdvance(combo->itemText(0)));
    combo->hidePopup();

    auto* radio = qobject_cast<QAbstractButton*>(opened.form->GetDlgItem(IDC_STYLE_DECOMPOSITION)->GetQWidget());
    auto* group = qobject_cast<QGroupBox*>(opened.form->GetDlgItem(IDC_STYLE_GROUP)->GetQWidget());
    ASSERT_NE(radio, nullptr);
    ASSERT_NE(group, nullptr);
    const std::string full = GetParam() ? "Source Decomposition" : "激励源分解";
    // Read through the window text, which must give the full wording even while the Qt button
    // displays a shortened one.
    EXPECT_EQ(ControlText(opened.form, IDC_STYLE_DECOMPOSITION).str(), full);
    EXPECT_LE(radio->geometry().right(), group->geometry().right());
    // Whether the text fits depends on the font, so both outcomes are accepted. Once the displayed
    // text differs from the full one, the tool tip must hold the full text and the display must
    // contain the ellipsis character U+2026.
    if (radio->text().toStdString() != full) {
        EXPECT_EQ(radio->toolTip().toStdString(), full);
        EXPECT_NE(radio->text().indexOf(QChar(0x2026)), -1);
    }
    EXPECT_LE(radio->sizeHint().width(), radio->width()); // nothing cut at the right

    // A push button keeps its template size whatever its text.
    QWidget* compute = opened.form->GetDlgItem(IDC_COMPUTE)->GetQWidget();
    // The button's rectangle in dialog units, 42 wide and 14 high. Converting it with the form's
    // own base units keeps the expected width right for whatever font the form uses.
    const CRect px = AfxDialogUnitsToPixels(CRect(33, 62, 33 + 42, 62 + 14), opened.form->GetDialogBaseUnits());
    EXPECT_EQ(compute->width(), px.Width());
    EXPECT_EQ(ControlText(opened.form, IDC_COMPUTE).str(), GetParam() ? "Compute" : "计算");
}

// The suffix shows the language in the test name instead of 0 or 1.
INSTANTIATE_TEST_SUITE_P(Languages, LanguageTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? "English" : "Chinese"; });

// With a path count of 0 the four columns must still be there, so they cannot depend on there
// being a row to show.
TEST_F(ControlPanelTest, NoPathsLeaveTheColumnsWithoutRows)
{
    m_pApp->m_nPathCount = 0;
    const OpenedDocument opened = OpenDocument();
    ASSERT_TRUE(opened.form);
    EXPECT_EQ(opened.form->m_listPath.GetColumnCount(), 4);
    EXPECT_EQ(opened.form->m_listPath.GetItemCount(), 0);
}

// ---- handlers -----------------------------------------------------------------

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // The counter must not outlive its use on the stack; Qt removes the event filter when the
    // QObject is destroyed. The widget itself is not owned.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // False lets the event go on to the widget, so counting does not stop the painting.
        return false;
    }
};

// The cast is unchecked and the pointer is dereferenced, so id must belong to a button that exists
// on this form.
CButton& Button(CTULOFORM* form, UINT id) { return *static_cast<CButton*>(form->GetDlgItem(id)); }

// The form's state expected after a single click on a freshly opened panel.
struct OptionCase {
    UINT id;
    int displayStyle;
    int mainComponent;
};

// The four radio buttons change the style and leave the main component flag at 0. The check box
// does the reverse: its flag becomes 1 and the style stays 0.
const OptionCase kOptionCases[] = {
    {IDC_STYLE_SPECTRUM, 1, 0},      {IDC_STYLE_VECTOR, 2, 0},   {IDC_STYLE_SOURCE_FORCE, 3, 0},
    {IDC_STYLE_DECOMPOSITION, 4, 0}, {IDC_MAIN_COMPONENT, 0, 1},
};

class DisplayOptionTest : public ModuleTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(DisplayOptionTest, ClickRepaintsTheViewAndLeavesItTheKeyboard)
{
    const OpenedDocument opened = OpenDocument();
    ASSERT_TRUE(opened.form && opened.view);
    PaintCounter paints(opened.view->GetQWidget());
    Button(opened.form, IDC_COMPUTE).SetFocus(); // the keyboard elsewhere first
    // Handles the paints still pending from opening and from the focus change. Zeroing the counter
    // before this would credit them to the click.
    ProcessEvents();
    paints.count = 0;

    Button(opened.form, GetParam().id).Click();
    EXPECT_EQ(opened.form->m_nDisplayStyle, GetParam().displayStyle);
    EXPECT_EQ(opened.form->m_bMainComponent, GetParam().mainComponent);
    // The click must make this form's view the current one and hand it the focus at once; both are
    // checked before any further events run.
    EXPECT_EQ(g_pView, opened.view);
    EXPECT_EQ(CWnd::GetFocus(), opened.view);
    // A repaint may be queued rather than done inside the click, so the events have to run before
    // the counter is read.
    ProcessEvents();
    EXPECT_GT(paints.count, 0);
}

INSTANTIATE_TEST_SUITE_P(Options, DisplayOptionTest, ::testing::ValuesIn(kOptionCases));

// The first click sets the flag to 1, as the option cases show; the second must bring it back to
// 0.
TEST_F(ControlPanelTest, MainComponentCheckTogglesBack)
{
    const OpenedDocument opened = OpenDocument();
    ASSERT_TRUE(opened.form);
    Button(opened.form, IDC_MAIN_COMPONENT).Click();
    Button(opened.form, IDC_MAIN_COMPONENT).Click();
    EXPECT_EQ(opened.form->m_bMainComponent, 0);
}

// ---- time range ---------------------------------------------------------------

void SetTimeRange(CTULOFORM* form, const char* start, const char* end)
{
    // Fills both fields without leaving either. The tests then send EN_KILLFOCUS for one field,
    // and that notification is what has the range checked.
    form->SetDlgItemText(IDC_TIME_START, start);
    form->SetDlgItemText(IDC_TIME_END, end);
}

class TimeRangeFieldsTest : public ModuleTest {};

TEST_F(TimeRangeFieldsTest, LeavingTheEndMendsItFromTheViewsRecordLength)
{
    const OpenedDocument opened = OpenDocument();
    ASSERT_TRUE(opened.form && opened.view);
    // Gives the view a record without loading a file: 40960 samples at 4000 per second last 10.24
    // seconds. The text "abc" is no number, so the end falls back to that length, while the start
    // keeps its 1.
    opened.view->Model().m_nSamples = 40960;
    opened.view->Model().m_dSampleFreq = 4000.0;

    SetTimeRange(opened.form, "1", "abc");
    Notify(opened.form, IDC_TIME_END, EN_KILLFOCUS);
    EXPECT_EQ(ControlText(opened.form, IDC_TIME_END), "10.24");
    EXPECT_EQ(ControlText(opened.form, IDC_TIME_START), "1");
    EXPECT_EQ(g_pView, opened.view);
}

TEST_F(TimeRangeFieldsTest, LeavingTheStartAfterTheEndResetsOnlyTheStart)
{
    const OpenedDocument opened = OpenDocument();
    ASSERT_TRUE(opened.form);
    // The start of 5 lies after the end of 3. The field being left is the one corrected, so the
    // start returns to 0 and the 3 stays.
    SetTimeRange(opened.form, "5", "3");
    Notify(opened.form, IDC_TIME_START, EN_KILLFOCUS);
    EXPECT_EQ(ControlText(opened.form, IDC_TIME_START), "0");
    EXPECT_EQ(ControlText(opened.form, IDC_TIME_END), "3");
}

TEST_F(TimeRangeFieldsTest, LeavingTheEndBeforeAnyWaveOnlyUndoesAReversedRange)
{
    const OpenedDocument opened = OpenDocument(); // no response files: nothing loaded
    ASSERT_TRUE(opened.form);
    // Without a record there is no length to limit the end, so 99 stands. A reversed range is
    // still caught: with start 2 and end 1, the end is raised to the start, 2. Neither step may
    // leave an entry in m_messages.
    SetTimeRange(opened.form, "1", "99");
    Notify(opened.form, IDC_TIME_END, EN_KILLFOCUS);
    EXPECT_EQ(ControlText(opened.form, IDC_TIME_END), "99");
    SetTimeRange(opened.form, "2", "1");
    Notify(opened.form, IDC_TIME_END, EN_KILLFOCUS);
    EXPECT_EQ(ControlText(opened.form, IDC_TIME_END), "2");
    EXPECT_TRUE(m_messages.empty());
}

// ---- several documents --------------------------------------------------------

struct PanelAction {
    const char* name;
    // A plain function pointer; the lambdas in the table convert to it because they capture
    // nothing.
    void (*act)(CTULOFORM* form);
};

// Reaches the panel in three ways: button clicks, a user's choice in the combo box, and menu
// commands sent to the form as WM_COMMAND. Each must lead to the view beside that form.
const PanelAction kPanelActions[] = {
    {"Compute", [](CTULOFORM* f) { Button(f, IDC_COMPUTE).Click(); }},
    {"ResponseChange", [](CTULOFORM* f) { f->m_comboResponse.SelectByUser(1); }},
    {"DisplayStyle", [](CTULOFORM* f) { Button(f, IDC_STYLE_VECTOR).Click(); }},
    {"CopyBitmap", [](CTULOFORM* f) { f->SendMessage(WM_COMMAND, IDM_COPY_BITMAP, 0); }},
    {"SaveBitmap", [](CTULOFORM* f) { f->SendMessage(WM_COMMAND, IDM_SAVE_BITMAP, 0); }},
};

class TwoDocumentsTest : public ModuleTest, public ::testing::WithParamInterface<PanelAction> {};

// The panel of the document opened first acts on its own view, although the
// other document was opened (and its view initialised) last.
TEST_P(TwoDocumentsTest, PanelActsOnTheViewOfItsOwnFrame)
{
    // Two responses are needed because the ResponseChange action selects index 1, the second
    // entry.
    CreateResponseFiles({1, 2});
    const OpenedDocument first = OpenDocument();
    const OpenedDocument second = OpenDocument();
    ASSERT_TRUE(first.form && second.form);
    ASSERT_NE(first.view, second.view);
    EXPECT_EQ(first.view->GetForm(), first.form);

    GetParam().act(first.form);
    // The second document was opened last, so an action that relied on the last view set would
    // leave g_pView at second.view. The style of the second form must stay 0 even when the action
    // changes the style of the first.
    EXPECT_EQ(g_pView, first.view);
    EXPECT_EQ(CWnd::GetFocus(), first.view);
    EXPECT_EQ(second.form->m_nDisplayStyle, 0);
}

INSTANTIATE_TEST_SUITE_P(Actions, TwoDocumentsTest, ::testing::ValuesIn(kPanelActions),
                         [](const auto& info) { return std::string(info.param.name); });

// A TEST_F on the parameterized fixture, so it runs once and must not call GetParam.
TEST_F(TwoDocumentsTest, EachPanelMendsTheEndFromItsOwnRecord)
{
    const OpenedDocument first = OpenDocument();
    const OpenedDocument second = OpenDocument();
    ASSERT_TRUE(first.view && second.view);
    // The two records differ in length: 40960 / 4000 = 10.24 seconds and 8000 / 1000 = 8.00
    // seconds. An end of 100 exceeds both, so each panel must cut it to the length of its own
    // record.
    first.view->Model().m_nSamples = 40960;
    first.view->Model().m_dSampleFreq = 4000.0;
    second.view->Model().m_nSamples = 8000;
    second.view->Model().m_dSampleFreq = 1000.0;

    for (const OpenedDocument* opened : {&first, &second}) {
        SetTimeRange(opened->form, "0", "100");
        Notify(opened->form, IDC_TIME_END, EN_KILLFOCUS);
    }
    // Both fields are read after the loop, so a change that leaving the second panel made to the
    // first would also show.
    EXPECT_EQ(ControlText(first.form, IDC_TIME_END), "10.24");
    EXPECT_EQ(ControlText(second.form, IDC_TIME_END), "8.00");
}

} // namespace
