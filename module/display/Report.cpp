// "Generate Report": one PDF of a computed project, with the CSV files of the
// results beside it, all of them put in place together or none. Every page
// is drawn as the print command draws it (the printing page set-up, the
// printing footer), plus a page number: a cover, the summary table, the
// level map, spectrum and vector graph of every loaded response, and the
// two source pages.
#include "analysis/ResultsExport.h"
#include "display/DisplayTexts.h"
#include "display/DrawCommon.h"
#include "display/ReportSummary.h"
#include "display/StatusNote.h"
#include "display/TULOView.h"
#include "display/ViewPanel.h"
#include "resources/resource.h"
#include "shell/HostApp.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each kind selects one drawing method in CReportWriter::DrawPage, so a new kind needs a case
// there as well as a place in PlanReport.
enum class ReportPageKind { Cover, Summary, Style, InversionQuality };

// One entry of the plan. The brace initialisers in PlanReport fill the fields by position and
// leave the rest at their defaults, so the order of the fields matters.
struct ReportPage {
    ReportPageKind kind = ReportPageKind::Cover;
    int style = 0;    // Style pages: the display style
    int r = 0;        // Style pages of styles 0 to 2: the response item
    int firstRow = 0; // Summary pages: the first response item listed
    int rowCount = 0;
};

// Cover, the summary (over as many pages as its rows need), the three pages
// of every response in response order, the two source pages, and the
// inversion-quality page where the computation has one.
std::vector<ReportPage> PlanReport(int responses, int summaryRowsPerPage, bool inversionQuality)
{
    std::vector<ReportPage> pages;
    pages.push_back({});
    // The loop below advances by this amount; a step of 0 would never end.
    const int perPage = std::max(summaryRowsPerPage, 1);
    // The test for 0 gives one summary page even without responses, with a rowCount of 0. Five
    // responses at two rows a page give pages starting at 0, 2 and 4, the last with one row.
    for (int first = 0; first == 0 || first < responses; first += perPage)
        pages.push_back({ReportPageKind::Summary, 0, 0, first, std::min(perPage, responses - first)});
    // Each response's three pages stay together. Five responses on three summary pages make 1 + 3
    // + 15 + 2 = 21 pages, or 22 with the inversion page.
    for (int r = 0; r < responses; ++r)
        for (int style = 0; style <= 2; ++style)
            pages.push_back({ReportPageKind::Style, style, r});
    pages.push_back({ReportPageKind::Style, 3});
    pages.push_back({ReportPageKind::Style, 4});
    if (inversionQuality)
        pages.push_back({ReportPageKind::InversionQuality});
    return pages;
}

// The inversion's own page and cover lines. The plain least-squares
// inversion has neither: it has no settings and no held-out responses.
bool RegularisedOrValidated(const CTULOView& view)
{
    if (view.Model().m_bComputed && view.Model().m_diagnostics.inversion.method != TpaInversionMethod::Exact)
        return true;
    for (int r = 0; r < view.m_nResponseItems; ++r)
        if (view.Model().IsValidationResponse(r))
            return true;
    return false;
}
bool HasInversionQualityPage(const CTULOView& view)
{
    return RegularisedOrValidated(view) && !view.Diagnostics().Empty();
}
void DrawInversionQualityPage(CTULOView& view, CDC* pDC) { view.DrawInversionQualityPage(pDC); }
struct CoverLine {
    CString label;
    CString value;
};
void AppendInversionLines(const CTULOView& view, bool english, std::vector<CoverLine>& lines)
{
    if (!HasInversionQualityPage(view))
        return;
    lines.push_back(
        {DisplayTexts::kReportInversion.In(english), InversionMethodText(view.Model().m_diagnostics.inversion, english)});
    std::string held;
    for (int r = 0; r < view.m_nResponseItems; ++r)
        if (view.Model().IsValidationResponse(r))
            held += (held.empty() ? "" : ", ") + std::to_string(view.ResponseNumber(r)) + " (" +
                    view.m_pApp->m_strMeasPoint[view.ResponseNumber(r)].str() + ")";
    lines.push_back({DisplayTexts::kReportValidationResponses.In(english),
                     held.empty() ? DisplayTexts::kReportNone.In(english) : held});
}

CString Formatted(const char* format, double value)
{
    CString text;
    text.Format(format, value);
    return text;
}

// Levels as the readouts write them.
CString LevelText(double db) { return Formatted("%.2f", db); }
// The share is NaN when the total power is not positive, and a dash is written for it.
CString ShareText(double percent) { return std::isnan(percent) ? CString("-") : Formatted("%.1f%%", percent); }

// The report's own pages space their lines by half a line more than the text.
int ReportLineHeight(const CDC* pDC) { return TextLineHeight(pDC) * 3 / 2; }

// "n / N" at the bottom right of the page, below everything a style draws.
void DrawPageNumber(CTULOView& view, CDC* pDC, int number, int count)
{
    // Takes its own page set-up, because the one used by the cover or the summary has ended with
    // the method that drew it. It must come before the text is measured.
    const PageScope setUp = view.SetUpPage(pDC, false);
    CString text;
    text.Format("%d / %d", number, count);
    pDC->SetTextColor(kBlack);
    const CRect& page = setUp.Page();
    // Subtracting the text's width aligns its right end with the page, so "9 / 21" and "10 / 21"
    // end at the same x.
    pDC->TextOut(page.right - pDC->GetTextExtent(text).cx, page.bottom + 50, text);
}

// The footer of the report's own pages, where the level map has it.
void DrawOwnPageFooter(CDC* pDC, const CRect& page, bool english)
{
    DrawPrintFooter(pDC, page.left + 4, page.bottom + 50, page.bottom + 25, DisplayTexts::kProductTpa, english);
}

class CReportWriter {
public:
    CReportWriter(CTULOView& view, CPdfDocumentDC& document)
        : v(view), m_doc(document), m_english(view.m_pApp->m_bEnglish != 0), m_form(view.GetForm())
    {}

    // Plans all pages first, because the total is printed on each one, then draws them in order.
    // The first page that cannot be started or ended stops the loop and gives false; the progress
    // display is reset in either case.
    bool Draw()
    {
        // The view draws with its own copy of the colours, so this has to precede the first page.
        std::copy(std::begin(v.m_pApp->m_crGraph), std::end(v.m_pApp->m_crGraph), v.m_crColor);
        // The row count needs the font and page size of the document, so it is measured before any
        // page is started.
        m_pages = PlanReport(v.m_nResponseItems, SummaryRowsPerPage(), HasInversionQualityPage(v));
        const int count = static_cast<int>(m_pages.size());
        BeginProgress(count);
        bool drawn = true;
        for (int i = 0; i < count && drawn; ++i) {
            drawn = m_doc.StartPage() > 0;
            // A page that did not start is neither drawn nor ended.
            if (!drawn)
                break;
            DrawPage(m_pages[i]);
            DrawPageNumber(v, &m_doc, i + 1, count);
            drawn = m_doc.EndPage() > 0;
            SetProgress(i + 1);
        }
        EndProgress();
        return drawn;
    }

private:
    // Must agree with the vertical steps in DrawSummary. For a page height of 2000 and a line of
    // 45, (2000 - 270 - 120) / 105 gives 15 rows; they start at 280 and end at 1855, above the
    // footer.
    int SummaryRowsPerPage()
    {
        const PageScope setUp = v.SetUpPage(&m_doc, false);
        const CRect& page = setUp.Page();
        // At least 1, so that the divisor below cannot become 0.
        const int line = std::max(ReportLineHeight(&m_doc), 1);
        // Title, two header lines and a gap above; the footer's room below.
        const int rows = (page.Height() - 6 * line - 120) / (2 * line + line / 3);
        // A very low page still takes one row, so the plan moves forward.
        return std::max(rows, 1);
    }

    void DrawPage(const ReportPage& page)
    {
        switch (page.kind) {
        case ReportPageKind::Cover: DrawCover(); break;
        case ReportPageKind::Summary: DrawSummary(page); break;
        case ReportPageKind::Style: DrawStylePage(page); break;
        case ReportPageKind::InversionQuality: DrawInversionQualityPage(v, &m_doc); break;
        }
    }

    void DrawStylePage(const ReportPage& page)
    {
        // The two source pages come here with r left at 0, so their context names the first
        // response item.
        PageContext context;
        context.r = page.r;
        context.n = v.ResponseNumber(page.r);
        context.english = m_english;
        // The view reads the context through this pointer while it draws. The context is a local
        // variable, so the pointer has to be cleared before the method returns.
        v.m_pReportPage = &context;
        v.DrawDisplayStyle(&m_doc, page.style);
        v.m_pReportPage = nullptr;
    }

    void FillWhite(const CRect& page) { v.FillPageBackground(&m_doc, page); }

    // Response item r as the pages name it (a held-out one marked).
    PageContext ReportResponse(int r) const
    {
        PageContext context;
        context.r = r;
        context.n = v.ResponseNumber(r);
        context.english = m_english;
        return context;
    }

    // The report's heading in a font twice the page's.
    void DrawHeading(const CRect& page, const CString& text, int y)
    {
        // Without a current font the structure stays zero, and a height of 0 asks for the default
        // size.
        LOGFONT lf{};
        CFont* current = m_doc.GetCurrentFont();
        if (current)
            current->GetLogFont(&lf);
        // Doubling works for both signs of lfHeight, cell height and character height alike.
        lf.lfHeight *= 2;
        lf.lfWeight = FW_BOLD;
        CFont heading;
        heading.CreateFontIndirect(&lf);
        // Declared after the font, so it is destroyed before it; the order of these two must stay.
        CSelectGuard select(m_doc, heading);
        m_doc.TextOut(page.left + 40, y, text);
    }

    // "n  name" entries in as many columns of the band (x .. x + width) as
    // they need to fit between top and bottom.
    void DrawNameList(int x, int width, int top, int bottom, int line, const std::vector<CString>& entries)
    {
        // The height of the band decides the rows, and the columns follow by rounding up. With 20
        // rows, 45 entries need (45 + 19) / 20 = 3 columns. A line height of 0 is not allowed
        // here.
        const int rows = std::max((bottom - top) / line, 1);
        const int columns = (static_cast<int>(entries.size()) + rows - 1) / rows;
        // An empty list has no columns, and the test avoids dividing by 0.
        const int columnWidth = columns > 0 ? width / columns : width;
        for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
            // Entries run down a column before the next one starts: with 20 rows, index 41 lands
            // in column 2, row 1. More names make the columns narrower and shorten the texts, but
            // none is left out.
            const int column = i / rows, row = i % rows;
            m_doc.TextOut(x + column * columnWidth, top + row * line,
                          ElideMiddle(&m_doc, entries[i], columnWidth - 20));
        }
    }

    std::vector<CoverLine> CoverLines() const
    {
        const CHostApp& app = *v.m_pApp;
        const int M = v.Model().m_nLines > 1 ? 2 * (v.Model().m_nLines - 1) : 0;
        CString frameLength, timeRange, frames;
        frameLength.Format(DisplayTexts::kReportSamples.In(m_english), M);
        timeRange.Format(DisplayTexts::kReportTimeRange.In(m_english), v.Model().m_dTimeStart, v.Model().m_dTimeEnd);
        frames.Format("%d", v.Model().m_nAverages);
        std::vector<CoverLine> lines = {
            {DisplayTexts::kReportTestName.In(m_english), app.m_strTestName},
            {DisplayTexts::kReportTestNumber.In(m_english), app.m_strTestNo},
            {DisplayTexts::kReportDataFolder.In(m_english), app.m_strDataPath},
            {DisplayTexts::kReportSamplingFrequency.In(m_english), Formatted("%.2f Hz", v.Model().m_dSampleFreq)},
            {DisplayTexts::kReportFrameLength.In(m_english), frameLength},
            {DisplayTexts::kReportLineSpacing.In(m_english), Formatted("%.2f Hz", v.Model().m_dLineSpacing)},
            {DisplayTexts::kReportTimeRangeLabel.In(m_english), timeRange},
            {DisplayTexts::kReportFramesAveraged.In(m_english), frames},
        };
        AppendInversionLines(v, m_english, lines);
        return lines;
    }

    // Works downwards with y, so the name lists get the height that the heading and the labelled
    // lines leave. Additional cover lines therefore shorten the lists and may add columns to them.
    void DrawCover()
    {
        const PageScope setUp = v.SetUpPage(&m_doc, false);
        const CRect& page = setUp.Page();
        FillWhite(page);
        const int line = ReportLineHeight(&m_doc);
        m_doc.SetTextColor(kBlack);

        int y = page.top + 40;
        DrawHeading(page, DisplayTexts::kReportTitle.In(m_english), y);
        y += 3 * line;
        m_doc.TextOut(page.left + 40, y, CString(DisplayTexts::kProductTpa.In(m_english)));
        y += line;
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        m_doc.TextOut(page.left + 40, y, FormatFooterDateLine(local, m_english));
        y += 2 * line;

        const int valueX = page.left + 480;
        for (const CoverLine& entry : CoverLines()) {
            m_doc.TextOut(page.left + 40, y, entry.label);
            // A long value, such as a folder path, is shortened to the width left on the page.
            m_doc.TextOut(valueX, y, ElideMiddle(&m_doc, entry.value, page.right - valueX));
            y += line;
        }
        y += line;

        // Response points on the left half, paths on the right.
        const CHostApp& app = *v.m_pApp;
        std::vector<CString> responses, paths;
        for (int r = 0; r < v.m_nResponseItems; ++r) {
            const int n = v.ResponseNumber(r);
            CString entry;
            entry.Format("%d  %s", n, TargetName(v, ReportResponse(r)).GetString());
            responses.push_back(entry);
        }
        for (int j = 0; j < SeriesCount(v); ++j) {
            CString entry;
            entry.Format("%d  %s", j + 1, app.m_strExcitation[j].GetString());
            paths.push_back(entry);
        }
        // The two halves leave a margin of 40 on either side of the page.
        const int half = (page.Width() - 80) / 2;
        m_doc.TextOut(page.left + 40, y, CString(DisplayTexts::kReportResponsePoints.In(m_english)));
        m_doc.TextOut(page.left + 40 + half, y, CString(DisplayTexts::kReportPaths.In(m_english)));
        y += line;
        // Stopping two lines above the bottom keeps the names clear of the footer.
        DrawNameList(page.left + 40, half, y, page.bottom - 2 * line, line, responses);
        DrawNameList(page.left + 40 + half, half, y, page.bottom - 2 * line, line, paths);

        DrawOwnPageFooter(&m_doc, page, m_english);
    }

    void DrawSummary(const ReportPage& summary)
    {
        const PageScope setUp = v.SetUpPage(&m_doc, false);
        const CRect& page = setUp.Page();
        FillWhite(page);
        const int line = ReportLineHeight(&m_doc);
        m_doc.SetTextColor(kBlack);

        // Columns: response, target, total, then three contributions.
        const int x0 = page.left + 20;
        const int xTarget = x0 + 420, xTotal = xTarget + 190, xPaths = xTotal + 190;
        const int pathWidth = (page.right - 20 - xPaths) / 3;
        int y = page.top + 40;
        DrawHeading(page, DisplayTexts::kReportSummary.In(m_english), y);
        y += 3 * line;
        m_doc.TextOut(x0, y, CString(DisplayTexts::kReportResponse.In(m_english)));
        m_doc.TextOut(xTarget, y, CString(DisplayTexts::kReportTarget.In(m_english)));
        m_doc.TextOut(xTotal, y, CString(DisplayTexts::kTotalLabel.In(m_english)));
        m_doc.TextOut(xPaths, y, CString(DisplayTexts::kReportLargestContributions.In(m_english)));
        y += line;
        m_doc.TextOut(xTarget, y, CString("(dB)"));
        m_doc.TextOut(xTotal, y, CString("(dB)"));
        y += line;
        {
            CPen rule(PS_SOLID, 0, kBlack);
            CSelectGuard select(m_doc, rule);
            m_doc.MoveTo(x0, y);
            m_doc.LineTo(page.right - 20, y);
        }
        y += line / 3;

        const CHostApp& app = *v.m_pApp;
        const int L = v.Model().m_nLines;
        for (int r = summary.firstRow; r < summary.firstRow + summary.rowCount; ++r) {
            const int n = v.ResponseNumber(r);
            CString name;
            // The validation mark after the name's parentheses, not inside them.
            name.Format("%d (%s)", n, v.m_pApp->m_strMeasPoint[n].GetString());
            if (v.Model().IsValidationResponse(r))
                name += DisplayTexts::kValidationMark.In(m_english);
            m_doc.TextOut(x0, y, ElideMiddle(&m_doc, name, xTarget - x0 - 20));
            m_doc.TextOut(x0, y + line, ElideMiddle(&m_doc, v.Model().m_strResponseUnit[r], xTarget - x0 - 20));
            m_doc.TextOut(xTarget, y, LevelText(OverallLevelDb(v.Model().m_ppResponsePower[r], L)));
            const double total = SumOfPowers(v.Model().m_ppTotalPower[r], L);
            m_doc.TextOut(xTotal, y, LevelText(OverallLevelDb(v.Model().m_ppTotalPower[r], L)));

            PageContext context;
            context.r = r;
            std::vector<const double*> rows;
            std::vector<bool> shown;
            for (int j = 0; j < SeriesCount(v); ++j) {
                rows.push_back(v.Model().m_pppContribPower[j][r]);
                shown.push_back(SeriesShown(v, context, j));
            }
            const std::vector<PathShare> largest = LargestContributions(rows.data(), shown, total, L, 3);
            for (int i = 0; i < static_cast<int>(largest.size()); ++i) {
                const int x = xPaths + i * pathWidth;
                m_doc.TextOut(x, y, ElideMiddle(&m_doc, app.m_strExcitation[largest[i].path], pathWidth - 20));
                m_doc.TextOut(x, y + line,
                              LevelText(largest[i].levelDb) + " dB  " + ShareText(largest[i].sharePercent));
            }
            y += 2 * line + line / 3;
        }
        DrawOwnPageFooter(&m_doc, page, m_english);
    }

    void BeginProgress(int pages)
    {
        if (!m_form)
            return;
        m_form->SetStatusText(DisplayTexts::kGenerateReport.In(m_english));
        m_form->Progress().SetRange(0, static_cast<short>(std::min(pages, 32767)));
        m_form->Progress().SetPos(0);
        m_form->ShowNow();
    }
    void SetProgress(int page)
    {
        if (!m_form)
            return;
        m_form->Progress().SetPos(page);
        m_form->ShowNow();
    }
    void EndProgress()
    {
        if (!m_form)
            return;
        m_form->SetStatusText("");
        m_form->Progress().SetRange(0, 0);
        m_form->ShowNow();
    }

    CTULOView& v;
    CPdfDocumentDC& m_doc;
    bool m_english;
    ViewPanel* m_form;
    std::vector<ReportPage> m_pages;
};

} // namespace

// Needs a document on which StartDoc has succeeded, and leaves EndDoc or AbortDoc to the caller.
// The page pointer is cleared once more here, so no report context remains set for screen drawing.
bool CTULOView::DrawReport(CPdfDocumentDC& document)
{
    const bool drawn = CReportWriter(*this, document).Draw();
    m_pReportPage = nullptr;
    return drawn;
}

// The PDF is finished beside the CSV files' temporary files, and all of
// them are put in place together.
void CTULOView::OnGenerateReport()
{
    const bool english = m_pApp && m_pApp->m_bEnglish;
    std::unique_ptr<FolderOutput> output = ExportResultsToChosenFolder(DisplayTexts::kReportFolder);
    if (!output)
        return;
    const std::string pdf = output->Folder() + "/report.pdf";
    CPdfDocumentDC document;
    document.DeferCommit();
    DOCINFO info;
    info.lpszDocName = DisplayTexts::kReportTitle.In(english);
    info.lpszOutput = pdf.c_str();
    bool written = document.StartDoc(&info) > 0;
    if (written) {
        written = DrawReport(document);
        if (written)
            written = document.EndDoc() > 0;
        else
            document.AbortDoc();
    }
    // The printing set-up has been in force; the screen is drawn anew.
    Invalidate(FALSE);
    if (written)
        output->AddFinished(document.TakeFinishedFile());
    else
        output->Fail(pdf, document.GetWriteFailure());
    if (const OutputFailure failed = output->Commit()) {
        output.reset(); // the folder's lock goes before the message waits for the user
        ShowCannotWrite(failed.path, failed.failure);
        return;
    }
    ShowStatusNote(DisplayTexts::kReportWritten, pdf.c_str(), document.GetPageCount(), output->Folder().c_str());
}
