// Texts of every display style fit the room they have: on paper and on
// screen at the window's usual sizes, with real path names, no text
// overprints another or leaves the page, in both languages.
#include "DisplayFixture.h"

#include "display/DrawCommon.h"
#include "resources/resource.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QString>

#include <string>
#include <vector>

namespace {

// Long names that resemble one another at the start or the end, so they fill the room of labels
// and tables as real ones would. OpenDemoLike puts them into excitation slots 0 to 5.
constexpr const char* kPathNames[] = {"Engine mount left",     "Engine mount right",     "Engine mount rear",
                                      "Front suspension left", "Front suspension right", "Rear suspension left"};
// Measurement points are filled from index 1, so the empty entry 0 is a placeholder that the copy
// loop skips.
constexpr const char* kPointNames[] = {"", "Driver ear", "Passenger ear"};

struct StyleName {
    int style;
    const char* name;
};
// The number goes to SelectStyle, the name into failure messages. The saved file test relies on 1
// being the spectrum, as that page has its own size.
constexpr StyleName kStyles[] = {{0, "bitmap"}, {1, "spectrum"}, {2, "vector"}, {3, "force"}, {4, "decomposition"}};

// A large project: 50 paths and responses with names as long as test
// engineers write them, differing at their ends.
constexpr int kLargePaths = 50;
std::string LongPathName(int j)
{
    static constexpr const char* kPlaces[] = {"Front suspension lower arm", "Rear subframe mount",
                                              "Engine mount transmission side", "Exhaust hanger"};
    static constexpr const char* kSides[] = {"left", "right", "front", "rear", "centre"};
    return std::string(kPlaces[j % 4]) + " " + kSides[j % 5] + " " + std::to_string(j + 1);
}
std::string LongPointName(int n) { return "Cabin microphone driver side position " + std::to_string(n); }

class PageFitTest : public DisplayTest {
protected:
    // Every style on screen at each size, in both languages, paths and
    // components: no text overlaps another, leaves the window or lies under the logo.
    void ExpectScreenPagesFit(std::initializer_list<CSize> sizes);
    // The saved file of every style in both languages: the spectrum page's
    // 800 x 500 layout, the others' fixed page.
    void ExpectSavedFilePagesFit();

    void OpenLarge(int responses)
    {
        WorkspaceShape shape;
        shape.paths = kLargePaths;
        shape.responses = responses;
        shape.lines = 129;
        shape.sampleFreq = 5120.0;
        ASSERT_TRUE(OpenComputed(shape));
        for (int j = 0; j < kLargePaths; ++j)
            m_pApp->m_strExcitation[j] = LongPathName(j).c_str();
        for (int n = 1; n <= responses; ++n)
            m_pApp->m_strMeasPoint[n] = LongPointName(n).c_str();
        for (int r = 0; r < responses; ++r) {
            m_view->Model().m_strResponseUnit[r] = "m/s^2";
            FillTarget(r, 3.3e-4);
            FillTotal(r, 2.9e-4);
            for (int j = 0; j < kLargePaths; ++j) {
                FillPath(j, r, 1.7e-6 * (j + 1));
                FillComponent(j, r, 1.1e-6 * (kLargePaths - j));
            }
        }
        for (int j = 0; j < kLargePaths; ++j) {
            FillRow(m_view->Model().m_ppForcePower[j], shape.lines, 12.5 * (j + 1));
            FillRow(m_view->Model().m_ppEigenValue[j], shape.lines, 40.0 / (j + 1));
        }
        // A few paths without an FRF at the first response.
        for (int j = 3; j < kLargePaths; j += 7)
            m_pApp->m_bFrfFlag[j][0] = 0;
        m_view->m_nCursor = 64;
    }

    void OpenDemoLike()
    {
        WorkspaceShape shape;
        shape.paths = 6;
        shape.responses = 2;
        shape.lines = 257;
        shape.sampleFreq = 5120.0;
        ASSERT_TRUE(OpenComputed(shape));
        for (int j = 0; j < 6; ++j)
            m_pApp->m_strExcitation[j] = kPathNames[j];
        for (int n = 1; n <= 2; ++n)
            m_pApp->m_strMeasPoint[n] = kPointNames[n];
        // Levels that give every readout row a long number.
        for (int r = 0; r < 2; ++r) {
            FillTarget(r, 3.3e-4);
            FillTotal(r, 2.9e-4);
            for (int j = 0; j < 6; ++j) {
                FillPath(j, r, 1.7e-5 * (j + 1));
                FillComponent(j, r, 1.1e-5 * (j + 1));
            }
        }
        for (int j = 0; j < 6; ++j)
            FillRow(m_view->Model().m_ppForcePower[j], 257, 12.5 * (j + 1));
        for (int j = 0; j < 6; ++j)
            FillRow(m_view->Model().m_ppEigenValue[j], 257, 40.0 / (j + 1));
        m_view->m_nCursor = 128;
    }

    // Takes effect at the next Draw, so call it first. The layout, and for printing the font,
    // depend on this size.
    void SetViewSize(int width, int height) { m_view->MoveWindow(0, 0, width, height); }
};

struct TextBox {
    std::string text;
    CRect rect; // device pixels
};

// Collects the texts that leave a mark. Strings made of spaces are dropped, because they may lie
// over another text without harm to its legibility.
std::vector<TextBox> TextBoxes(const std::vector<DcRecord>& records)
{
    std::vector<TextBox> boxes;
    for (const DcRecord& r : records)
        if (r.call == "TextOut" && !r.text.empty() && r.text.find_first_not_of(' ') != std::string::npos)
            boxes.push_back({r.text, r.textDeviceRect});
    return boxes;
}

// Pairs of texts whose cells overlap by more than the slack (device
// rounding of positions given in logical units).
std::vector<std::string> Overlaps(const std::vector<TextBox>& boxes, int slack)
{
    std::vector<std::string> found;
    // Starting b at a + 1 compares each pair once and no text with itself.
    for (size_t a = 0; a < boxes.size(); ++a)
        for (size_t b = a + 1; b < boxes.size(); ++b) {
            const CRect& p = boxes[a].rect;
            const CRect& q = boxes[b].rect;
            // Width and height of the shared area; either is zero or negative when the boxes are
            // apart in that direction. With x ranges 10..50 and 48..90, w is 2: too much for a
            // slack of 1, tolerated by a slack of 3.
            const int w = std::min(p.right, q.right) - std::max(p.left, q.left);
            const int h = std::min(p.bottom, q.bottom) - std::max(p.top, q.top);
            // Both directions must exceed the slack, since neighbours in a row share their height
            // and rows in a column share their width.
            if (w > slack && h > slack)
                found.push_back("'" + boxes[a].text + "' and '" + boxes[b].text + "'");
        }
    return found;
}

// A box may touch the page's edges: right and bottom are exclusive in a CRect, so equality still
// means inside.
std::vector<std::string> Outside(const std::vector<TextBox>& boxes, const CRect& page)
{
    std::vector<std::string> found;
    for (const TextBox& box : boxes)
        if (box.rect.left < page.left || box.rect.right > page.right || box.rect.top < page.top ||
            box.rect.bottom > page.bottom)
            found.push_back("'" + box.text + "'");
    return found;
}

// Texts the logo icon (32 x 32 at its position) covers.
std::vector<std::string> UnderTheIcon(const std::vector<DcRecord>& records)
{
    std::vector<std::string> found;
    for (const DcRecord& icon : records) {
        if (icon.call != "DrawIcon")
            continue;
        // Icon and texts are compared by their recorded positions, not by textDeviceRect, so both
        // sides use the same units.
        const CRect logo(icon.points[0].x, icon.points[0].y, icon.points[0].x + 32, icon.points[0].y + 32);
        for (const DcRecord& r : records) {
            if (r.call != "TextOut" || r.text.empty())
                continue;
            const CRect text(r.points[0].x, r.points[0].y, r.points[0].x + r.textExtent.cx,
                             r.points[0].y + r.textExtent.cy);
            // Strict comparison, so touching is allowed: an icon at x = 10 covers 10 to 42, and a
            // text starting at 42 passes.
            if (std::min(text.right, logo.right) > std::max(text.left, logo.left) &&
                std::min(text.bottom, logo.bottom) > std::max(text.top, logo.top))
                found.push_back("'" + r.text + "'");
        }
    }
    return found;
}

// An empty list gives an empty string. Comparing that with "" makes a failed check print the
// offending texts, one to a line.
std::string Joined(const std::vector<std::string>& items)
{
    std::string all;
    for (const std::string& s : items)
        all += s + "\n";
    return all;
}

// The sheet of a printer: its printable area, where the painter's origin lies.
CRect PrinterSheet(const QPrinter& printer) { return CRect(0, 0, printer.width(), printer.height()); }

// An A4 portrait PDF printer at 600 dots per inch with the whole sheet
// printable, as the print command writes its PDF files.
void MakeFullSheetPrinter(QPrinter& printer, const std::string& file)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file));
    printer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    printer.setFullPage(true);
    printer.setResolution(600);
}

// The records of each page of a document, split at its "StartPage" records.
std::vector<std::vector<DcRecord>> SplitPages(const std::vector<DcRecord>& records)
{
    std::vector<std::vector<DcRecord>> pages;
    for (const DcRecord& r : records) {
        if (r.call == "StartPage")
            pages.emplace_back();
        else if (!pages.empty())
            pages.back().push_back(r);
    }
    return pages;
}

TEST_F(PageFitTest, PrintedTextsNeitherOverlapNorLeaveTheSheet)
{
    OpenDemoLike();
    // The printed font follows the window's height: 600 and 800 pixels.
    for (const int height : {600, 800})
        for (const bool english : {true, false})
            for (const StyleName& s : kStyles) {
                SetViewSize(900, height);
                SetEnglish(english);
                SelectStyle(s.style);
                Draw(DisplayOutput::Printing);
                // The printable area of the fixture's printer, where its
                // painter's origin lies.
                QPrinter printer(QPrinter::HighResolution);
                // PDF output makes the sheet independent of the printers installed on the machine.
                // Width and height are then the printable area in the printer's pixels.
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setPageSize(QPageSize(QPageSize::A4));
                printer.setPageOrientation(QPageLayout::Portrait);
                const CRect sheet(0, 0, printer.width(), printer.height());
                const auto boxes = TextBoxes(Records());
                // A page without texts would pass both checks below, so it has to fail here.
                ASSERT_FALSE(boxes.empty());
                const std::string where = std::string(s.name) + (english ? " english" : " chinese") +
                                          " window height " + std::to_string(height);
                // The slack is 3 on paper against 1 on screen, because a printer pixel at high
                // resolution is much smaller than a screen pixel.
                EXPECT_EQ(Joined(Overlaps(boxes, 3)), "") << where;
                EXPECT_EQ(Joined(Outside(boxes, sheet)), "") << where;
            }
}

// Every style on screen at each size, in both languages, paths and
// components: no text overlaps another, leaves the window or lies under the logo.
void PageFitTest::ExpectScreenPagesFit(std::initializer_list<CSize> sizes)
{
    for (const CSize size : sizes)
        for (const bool english : {true, false})
            for (const bool components : {false, true})
                for (const StyleName& s : kStyles) {
                    SetViewSize(size.cx, size.cy);
                    SetEnglish(english);
                    SetComponentMode(components);
                    SelectStyle(s.style);
                    Draw(DisplayOutput::Screen);
                    const auto boxes = TextBoxes(Records());
                    const std::string where = std::string(s.name) + (english ? " english" : " chinese") +
                                              (components ? " components " : " paths ") + std::to_string(size.cx) +
                                              "x" + std::to_string(size.cy);
                    EXPECT_EQ(Joined(Overlaps(boxes, 1)), "") << where;
                    EXPECT_EQ(Joined(Outside(boxes, ScreenPage())), "") << where;
                    EXPECT_EQ(Joined(UnderTheIcon(Records())), "") << where;
                }
}
// The saved file of every style in both languages: the spectrum page's
// 800 x 500 layout, the others' fixed page.
void PageFitTest::ExpectSavedFilePagesFit()
{
    for (const bool english : {true, false})
        for (const StyleName& s : kStyles) {
            SetEnglish(english);
            SelectStyle(s.style);
            Draw(DisplayOutput::BitmapFile);
            const std::string where = std::string(s.name) + (english ? " english" : " chinese");
            const auto boxes = TextBoxes(Records());
            EXPECT_EQ(Joined(Overlaps(boxes, 1)), "") << where;
            EXPECT_EQ(Joined(Outside(boxes, s.style == 1 ? CRect(0, 0, 800, 500) : kFixedPage)), "") << where;
            EXPECT_EQ(Joined(UnderTheIcon(Records())), "") << where;
        }
}

TEST_F(PageFitTest, ScreenTextsNeitherOverlapNorLeaveTheWindow)
{
    OpenDemoLike();
    ExpectScreenPagesFit({{720, 540}, {800, 600}, {1000, 700}});
}

// The saved file: the spectrum page's 800 x 500 layout holds its texts,
// and the logo does not cover the readout column.
TEST_F(PageFitTest, SavedFileTextsNeitherOverlapNorLeaveTheirPage)
{
    OpenDemoLike();
    ExpectSavedFilePagesFit();
}

// 50 paths with long names: bar labels, band names, readout columns and
// titles keep to their room at the window's usual sizes.
TEST_F(PageFitTest, LargeProjectScreenTextsNeitherOverlapNorLeaveTheWindow)
{
    OpenLarge(2);
    ExpectScreenPagesFit({{720, 540}, {1000, 700}, {1400, 900}});
}

TEST_F(PageFitTest, LargeProjectSavedFileTextsNeitherOverlapNorLeaveTheirPage)
{
    OpenLarge(2);
    ExpectSavedFilePagesFit();
}

// On paper at 600 dots per inch on the whole sheet (the print command's
// PDF) and on a printer that keeps margins.
TEST_F(PageFitTest, LargeProjectPrintedTextsNeitherOverlapNorLeaveTheSheet)
{
    OpenLarge(2);
    for (const bool fullSheet : {true, false})
        for (const int height : {600, 800})
            for (const bool english : {true, false})
                for (const StyleName& s : kStyles) {
                    SetViewSize(900, height);
                    SetEnglish(english);
                    SelectStyle(s.style);
                    QPrinter printer(QPrinter::HighResolution);
                    if (fullSheet) {
                        MakeFullSheetPrinter(printer, (m_dataDir / "large-page.pdf").string());
                    } else {
                        printer.setOutputFormat(QPrinter::PdfFormat);
                        printer.setOutputFileName(QString::fromStdString((m_dataDir / "large-page.pdf").string()));
                        printer.setPageSize(QPageSize(QPageSize::A4));
                        printer.setPageOrientation(QPageLayout::Portrait);
                    }
                    std::vector<DcRecord> records;
                    {
                        CPrinterDC dc(&printer);
                        dc.StartRecording();
                        m_view->OnDraw(&dc);
                        records = dc.Records();
                    }
                    const auto boxes = TextBoxes(records);
                    ASSERT_FALSE(boxes.empty());
                    const std::string where = std::string(s.name) + (english ? " english" : " chinese") +
                                              " window height " + std::to_string(height) +
                                              (fullSheet ? " 600 dpi sheet" : " printer margins");
                    EXPECT_EQ(Joined(Overlaps(boxes, 3)), "") << where;
                    EXPECT_EQ(Joined(Outside(boxes, PrinterSheet(printer))), "") << where;
                }
}

// Every page of the report of 50 paths: its legends, page number and
// footer apart and on the sheet, in both languages.
TEST_F(PageFitTest, LargeProjectReportPagesKeepTheirTextsApartOnTheSheet)
{
    OpenLarge(3);
    for (const bool english : {true, false}) {
        SetEnglish(english);
        CPdfDocumentDC document;
        document.StartRecording();
        const std::string pdf = (m_dataDir / "large-report.pdf").string();
        DOCINFO info;
        info.lpszOutput = pdf.c_str();
        ASSERT_GT(document.StartDoc(&info), 0);
        ASSERT_TRUE(m_view->DrawReport(document));
        ASSERT_GT(document.EndDoc(), 0);
        // A4 at 600 dots per inch.
        const CRect sheet(0, 0, 4961, 7016);
        const auto pages = SplitPages(document.Records());
        ASSERT_GT(pages.size(), 10u);
        for (size_t i = 0; i < pages.size(); ++i) {
            const auto boxes = TextBoxes(pages[i]);
            const std::string where = "page " + std::to_string(i + 1) + (english ? " english" : " chinese");
            EXPECT_EQ(Joined(Overlaps(boxes, 3)), "") << where;
            EXPECT_EQ(Joined(Outside(boxes, sheet)), "") << where;
        }
    }
}

// Middle elision keeps both ends, so names that differ at either end stay
// apart; it never splits a character and never exceeds the room.
TEST_F(PageFitTest, ElisionKeepsBothEndsWithinTheRoom)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont font;
    // A negative height asks for 12 pixels of character height rather than cell height. The widths
    // measured below depend on this font being selected.
    font.CreateFont(-12, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH | FF_ROMAN, "Tahoma");
    // Kept for the end of the test: font is declared after dc and so destroyed before it, and must
    // not be selected at that moment.
    CFont* previous = dc.SelectObject(&font);
    const std::string ellipsis = "\u2026";
    struct Case {
        const char* text;
        int room;
    };
    // In turn: room to spare, two cuts, multi-byte characters, less room than an ellipsis takes,
    // and an empty text, which fits anywhere.
    const Case cases[] = {{"Engine mount left", 1000},   {"Engine mount left", 70}, {"Front suspension right", 90},
                          {"路径 前悬架右侧支撑点", 80}, {"Engine mount left", 3},  {"", 10}};
    for (const Case& c : cases) {
        const CString text(c.text);
        const CString fitted = ElideMiddle(&dc, text, c.room);
        const std::string f = fitted.str();
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.room));
        EXPECT_LE(dc.GetTextExtent(fitted).cx, c.room);
        // A text that fits has to come back unchanged, so the checks on the ellipsis below apply
        // to shortened texts alone.
        if (dc.GetTextExtent(text).cx <= c.room) {
            EXPECT_EQ(f, c.text);
            continue;
        }
        if (f.empty())
            continue; // not even the ellipsis fits
        const size_t mark = f.find(ellipsis);
        ASSERT_NE(mark, std::string::npos);
        const std::string head = f.substr(0, mark), tail = f.substr(mark + ellipsis.size());
        // Searching backwards from position 0 can match only there, which makes this a prefix
        // test. "Engine…left" would give the head "Engine" and the tail "left".
        EXPECT_EQ(std::string(c.text).rfind(head, 0), 0u);
        // The size is checked first, because the subtraction in the compare would wrap around for
        // a tail longer than the text.
        EXPECT_TRUE(std::string(c.text).size() >= tail.size() &&
                    std::string(c.text).compare(std::string(c.text).size() - tail.size(), tail.size(), tail) == 0);
        EXPECT_TRUE(QString::fromStdString(f).isValidUtf16());
        // A character cut in the middle of its UTF-8 bytes would turn into a replacement
        // character, and the round trip would not return the same bytes.
        EXPECT_EQ(QString::fromStdString(f).toStdString(), f); // whole characters only
    }
    // This pair differs at the end, the next one at the start. Cutting off either end instead of
    // the middle would make one pair equal.
    EXPECT_NE(ElideMiddle(&dc, "Engine mount left", 70).str(), ElideMiddle(&dc, "Engine mount right", 70).str());
    EXPECT_NE(ElideMiddle(&dc, "Front suspension left", 70).str(), ElideMiddle(&dc, "Rear suspension left", 70).str());
    dc.SelectObject(previous);
}

// Two documents side by side leave each view about 140 pixels wide: the
// view shows its background and a short note instead of turned-over plots.
TEST_F(PageFitTest, NarrowViewShowsANoteInsteadOfTheGraph)
{
    OpenDemoLike();
    // The first size is too narrow, the second too low, so each dimension has to trigger the note
    // by itself.
    const CSize sizes[] = {{140, 600}, {900, 200}};
    for (const CSize size : sizes)
        for (const bool english : {true, false})
            for (const StyleName& s : kStyles) {
                SetViewSize(size.cx, size.cy);
                SetEnglish(english);
                SelectStyle(s.style);
                Draw(DisplayOutput::Screen);
                SCOPED_TRACE(std::string(s.name) + " " + std::to_string(size.cx) + "x" + std::to_string(size.cy));
                const std::vector<std::string> note =
                    english ? std::vector<std::string>{"Window too small", "for the graph"}
                            : std::vector<std::string>{"窗口太小", "无法显示图形"};
                // Comparing the whole list, in order, also proves that no axis label or title was
                // drawn beside the note.
                EXPECT_EQ(TextsOf(Records()), note);
                EXPECT_EQ(Joined(Outside(TextBoxes(Records()), ScreenPage())), "");
                EXPECT_TRUE(CallsOf(Records(), "Polyline").empty());
                EXPECT_TRUE(CallsOf(Records(), "Rectangle").empty());
                // The corner farthest from the origin has the background colour, so the background
                // reaches across the window.
                EXPECT_EQ(Pixel(size.cx - 1, size.cy - 1), m_pApp->m_crGraph[0]);
                // The panel still follows the cursor.
                EXPECT_NE(ControlText(m_form, IDC_READOUT).str().find("f="), std::string::npos);
            }
    // Big enough again: the graph is back.
    SetViewSize(800, 600);
    // The loop's last settings still hold: decomposition style, in Chinese.
    Draw(DisplayOutput::Screen);
    EXPECT_FALSE(CallsOf(Records(), "Polyline").empty());
}

} // namespace
