/*
 * Turns the model's rows, the host's settings and the panel's state into the shared pieces of a
 * drawing. A PageContext comes first: it fixes the response, the language and whether series are
 * paths or components, and the row and label functions pick their data by it. GraphPens then gives
 * the drawing its pens and brushes, which must outlive their selection into the DC. Text placement
 * measures the font selected at that moment, so font and mapping have to be set before anything is
 * laid out. Series numbers count from 0 and are bounded by SeriesCount, which is 0 without a host.
 */
#include "display/DrawCommon.h"

#include "display/CurvePanels.h"
#include "display/DisplayTexts.h"
#include "display/TULOView.h"
#include "display/UnitText.h"
#include "display/ViewPanel.h"
#include "shell/HostApp.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// ---- colours, pens and brushes -------------------------------------------------

namespace {

// The double modulo brings a negative j into 0 .. 3 as well, since % keeps the sign of its left
// side: j = -1 gives 3, and j = 5 gives 1.
COLORREF ClassicSeriesColour(const COLORREF* graphColours, int j)
{
    static constexpr int kCycle[4] = {kTargetColour, kSeries2Colour, kFrameColour, kBarColour};
    return graphColours[kCycle[((j % 4) + 4) % 4]];
}

} // namespace

// Gathers the usable path colours first and then picks by j, so the look of a series depends on
// its number and the palette, not on which other series are shown.
SeriesLook SeriesLookOf(const CTULOView& view, int j)
{
    // A negative number is drawn like series 0; it would otherwise index before the start of
    // usable.
    j = std::max(j, 0);
    const COLORREF* graph = view.m_crColor;
    const CHostApp* app = view.m_pApp;
    COLORREF usable[kMaxPathColors];
    int count = 0;
    if (app && !app->m_bClassicPalette)
        for (int i = 0; i < std::clamp(app->m_nPathColorCount, 0, kMaxPathColors); ++i) {
            // Only the three colour bytes count: a value in the top byte would make a colour equal
            // to the target's look different from it.
            const COLORREF colour = app->m_crPathColor[i] & 0xFFFFFF;
            if (colour != graph[kTargetColour] && colour != graph[kTotalColour])
                usable[count++] = colour;
        }
    // Reached without a host, with the classic palette, and when every path colour was left out.
    // It also keeps count from being a zero divisor below.
    if (count == 0)
        return {ClassicSeriesColour(graph, j), PS_SOLID};
    static constexpr int kRoundStyles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
    // The colour advances with every series, the line style once per round of colours. With 3
    // usable colours, j = 7 takes colour 1 and style 2 (dotted); j = 15 looks like j = 0 again, as
    // 3 colours times 5 styles are used up.
    return {usable[j % count], kRoundStyles[(j / count) % std::size(kRoundStyles)]};
}

COLORREF SeriesColour(const CTULOView& view, int j) { return SeriesLookOf(view, j).colour; }

COLORREF PageTextColour(const CTULOView& view, const CDC* pDC)
{
    return pDC->IsPrinting() ? kBlack : view.m_crColor[kTextColour];
}

// Without a host the answer is no, and the page prints in colour.
bool DrawsInBlack(const CTULOView& view, const CDC* pDC)
{
    return pDC->IsPrinting() && view.m_pApp && view.m_pApp->m_bPrintBlack;
}

// Black outranks the other choices: it is decided once here and replaces both colour and line
// style, while printing alone changes only the plot's fill, the series' width and the cursor's
// style.
GraphPens::GraphPens(const CTULOView& view, const CDC* pDC)
{
    const COLORREF* c = view.m_crColor;
    const bool printing = pDC->IsPrinting() != FALSE;
    const bool black = DrawsInBlack(view, pDC);
    auto colour = [&](int index) { return black ? kBlack : c[index]; };
    grid.CreatePen(PS_SOLID, 1, colour(kGridColour));
    target.CreatePen(PS_SOLID, 2, colour(kTargetColour));
    total.CreatePen(PS_SOLID, 2, colour(kTotalColour));
    // A device pixel of paper is too fine a line to show its colour: there a
    // series takes a unit, as wide as a pixel of the screen's page.
    const int seriesWidth = printing && !black ? 1 : 0;
    // Creates a pen for each of the kMaxPaths slots, not just for the current paths, because
    // Series() wraps any number into this array and must find a real pen there.
    for (int j = 0; j < kMaxPaths; ++j) {
        const SeriesLook look = black ? SeriesLook{kBlack, PS_SOLID} : SeriesLookOf(view, j);
        m_series[j].CreatePen(look.penStyle, seriesWidth, look.colour);
    }
    frame.CreatePen(PS_SOLID, 0, colour(kFrameColour));
    // Dots vanish on paper: the printed cursor is dashed there, and solid
    // on a black page, as black pages always had it.
    cursor.CreatePen(black ? PS_SOLID : printing ? PS_DASH : PS_DOT, 1, colour(kTotalColour));
    // The brushes bypass colour(): a black plot would swallow the curves, and the bars keep their
    // fill inside black outlines.
    plot.CreateSolidBrush(printing ? kWhite : c[kPlotColour]);
    bar.CreateSolidBrush(c[kBarColour]);
}

// The tick fields stay at 0 because DrawFrequencyAxis takes a strip's tick positions from B and
// returns before the minor lines.
FrequencyAxisLayout FrequencyAxisLayout::MakeStrip()
{
    FrequencyAxisLayout layout;
    layout.kind = Strip;
    layout.minorLines = 0;
    return layout;
}

// The tick and minor line values are y positions handed to the DC as they are, not offsets from
// the axis.
FrequencyAxisLayout FrequencyAxisLayout::MakePanel(int topTickFrom, int topTickTo, int bottomTickFrom, int bottomTickTo,
                                                   int minorLines, int minorTop, int minorBottom)
{
    FrequencyAxisLayout layout;
    layout.kind = Panel;
    layout.topTickFrom = topTickFrom;
    layout.topTickTo = topTickTo;
    layout.bottomTickFrom = bottomTickFrom;
    layout.bottomTickTo = bottomTickTo;
    layout.minorLines = minorLines;
    layout.minorTop = minorTop;
    layout.minorBottom = minorBottom;
    return layout;
}

// ---- what a page shows ------------------------------------------------------------

PageContext ReadPageContext(const CTULOView& view)
{
    // A report's page replaces the whole context, language included, so nothing of the panel's
    // state mixes into it.
    if (view.m_pReportPage)
        return *view.m_pReportPage;
    PageContext page;
    // Set before the panel is looked up, so a view without a panel still gets the host's language.
    page.english = view.m_pApp && view.m_pApp->m_bEnglish;
    const ViewPanel* form = view.GetForm();
    if (!form)
        return page;
    // Set before the selection is checked: a panel with no valid selection still decides between
    // paths and components.
    page.componentMode = form->ShowsMainComponents();
    const int selected = form->SelectedResponseEntry();
    // r and n are changed together or not at all. A selection outside the response items leaves
    // the pair 0 and 1, so r never indexes past the item list.
    if (selected < 0 || selected >= view.m_nResponseItems)
        return page;
    page.r = selected;
    page.n = view.ResponseNumber(selected);
    return page;
}

namespace {

// Has to pass before j indexes the model's arrays or the FRF flags. Without a host SeriesCount is
// 0, so no j is valid.
bool ValidSeries(const CTULOView& view, int j) { return j >= 0 && j < kMaxPaths && j < SeriesCount(view); }

} // namespace

const double* TargetRow(const CTULOView& view, const PageContext& page)
{
    return RowOf(view.Model().m_ppResponsePower, page.r);
}

const double* TotalRow(const CTULOView& view, const PageContext& page) { return RowOf(view.Model().m_ppTotalPower, page.r); }

// The check comes first because the [j] below is evaluated before RowOf sees anything; RowOf
// cannot protect against a bad series number. Callers must expect null, as LargestPageValue does.
const double* SeriesPowerRow(const CTULOView& view, const PageContext& page, int j)
{
    if (!ValidSeries(view, j))
        return nullptr;
    return RowOf(page.componentMode ? view.Model().m_pppCompContribPower[j] : view.Model().m_pppContribPower[j], page.r);
}

// Makes the same path or component choice as SeriesPowerRow, so for one page and j the power, real
// and imaginary rows belong to the same series.
const double* SeriesReRow(const CTULOView& view, const PageContext& page, int j)
{
    if (!ValidSeries(view, j))
        return nullptr;
    return RowOf(page.componentMode ? view.Model().m_pppCompContribRe[j] : view.Model().m_pppContribRe[j], page.r);
}

const double* SeriesImRow(const CTULOView& view, const PageContext& page, int j)
{
    if (!ValidSeries(view, j))
        return nullptr;
    return RowOf(page.componentMode ? view.Model().m_pppCompContribIm[j] : view.Model().m_pppContribIm[j], page.r);
}

// Component mode answers yes without looking at j, since the FRF flags describe paths. For paths
// the flag is read last, after both of its indices are known to be below their limits.
bool SeriesShown(const CTULOView& view, const PageContext& page, int j)
{
    if (page.componentMode)
        return true;
    return view.m_pApp && ValidSeries(view, j) && page.r < kMaxResponses && view.m_pApp->m_bFrfFlag[j][page.r] != 0;
}

// The clamp is what lets the loops over series index arrays of kMaxPaths entries whatever the
// host's count says.
int SeriesCount(const CTULOView& view) { return view.m_pApp ? std::clamp(view.m_pApp->m_nPathCount, 0, kMaxPaths) : 0; }

// Hidden series take part too, so the scale does not jump with what is shown. The range is not
// checked against the rows' length; the caller keeps firstLine and lastLine inside them. A NaN is
// passed over, because the comparison in std::max is false for it and the earlier maximum stays.
double LargestPageValue(const CTULOView& view, const PageContext& page, int firstLine, int lastLine)
{
    double largest = 0.0;
    auto take = [&](const double* row) {
        if (!row)
            return;
        for (int k = firstLine; k <= lastLine; ++k)
            largest = std::max(largest, row[k]);
    };
    take(TargetRow(view, page));
    take(TotalRow(view, page));
    for (int j = 0; j < SeriesCount(view); ++j)
        take(SeriesPowerRow(view, page, j));
    return largest;
}

// Two numberings meet here: the name is looked up by the point number n, the validation state by
// the response item r. The view must have its host.
CString TargetName(const CTULOView& view, const PageContext& page)
{
    const CString& name = view.m_pApp->m_strMeasPoint[page.n];
    if (!view.Model().IsValidationResponse(page.r))
        return name;
    return CString(name.str() + DisplayTexts::kValidationMark.In(page.english));
}

CString TargetLabel(const CTULOView& view, const PageContext& page)
{
    CString text;
    text.Format(DisplayTexts::kTargetLabel.In(page.english), TargetName(view, page).GetString());
    return text;
}

CString TotalLabel(const PageContext& page) { return DisplayTexts::kTotalLabel.In(page.english); }

namespace {

// Whether a path's name starts with the word the label puts before it
// ("Path 2" under "Path %s"), which would then say it twice.
bool NameRepeatsLabelWord(const std::string& name, const std::string& format)
{
    // For "Path %s" this leaves "Path " and, after trimming, "Path". A format without "%s" is
    // taken whole, as find then returns npos.
    std::string word = format.substr(0, format.find("%s"));
    while (!word.empty() && (word.back() == ' ' || word.back() == ':'))
        word.pop_back();
    // An empty word would match every name, so it counts as no repetition. The comparison is of
    // bytes and is case-sensitive: "Path 2" matches, "path 2" does not.
    return !word.empty() && name.compare(0, word.size(), word) == 0;
}

} // namespace

// Components are numbered from 1 for the reader, so j = 0 gives "Component 1". In path mode j
// indexes the host's names directly and must be a valid series; a name such as "Path 2" is
// returned without a second "Path" before it.
CString SeriesLabel(const CTULOView& view, const PageContext& page, int j, const BilingualText& componentText,
                    const BilingualText& pathText)
{
    CString text;
    if (page.componentMode) {
        text.Format(componentText.In(page.english), j + 1);
        return text;
    }
    const CString& name = view.m_pApp->m_strExcitation[j];
    if (NameRepeatsLabelWord(name.str(), pathText.In(page.english)))
        return name;
    text.Format(pathText.In(page.english), name.GetString());
    return text;
}

CString SeriesLabel(const CTULOView& view, const PageContext& page, int j)
{
    return SeriesLabel(view, page, j, DisplayTexts::kComponentLabel, DisplayTexts::kPathLabel);
}

// The name comes from TargetName, so the title of a held-out response carries the validation mark
// as well.
CString FormatTpaTitle(const CTULOView& view, const PageContext& page)
{
    CString title;
    const CString point = TargetName(view, page);
    title.Format(DisplayTexts::kTpaTitle.In(page.english), point.GetString());
    return title;
}

void RefreshCursorReadout(CTULOView& view)
{
    // A report's page is not the panel's selection: the readout keeps
    // describing what the panel shows.
    if (view.m_pReportPage)
        return;
    if (ViewPanel* form = view.GetForm())
        form->UpdateCursorReadout();
}

// ---- fitting texts into their room -------------------------------------------------

namespace {

// Byte offsets of the starts of the UTF-8 characters of a text.
std::vector<int> CharacterStarts(const std::string& text)
{
    std::vector<int> starts;
    // In UTF-8 the bytes after the first of a character have the form 10xxxxxx. Skipping them
    // leaves one offset per character: "Aα" is three bytes long and gives 0 and 1.
    for (int i = 0; i < static_cast<int>(text.size()); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    return starts;
}

constexpr const char* kEllipsis = "\u2026";
constexpr int kSheetMargin = 30; // logical units kept free at the sheet's edges

} // namespace

// Searches for the number of characters to keep by bisection, measuring a candidate text in the
// DC's font at each step. Cuts are made only at character starts, so a multi-byte character is
// never split.
CString ElideMiddle(const CDC* pDC, const CString& text, int maxWidth)
{
    if (pDC->GetTextExtent(text).cx <= maxWidth)
        return text;
    const std::string& s = text.str();
    const std::vector<int> starts = CharacterStarts(s);
    const int n = static_cast<int>(starts.size());
    auto elided = [&](int kept) {
        // An odd count gives the extra character to the head: 5 kept of "Engine left" is 3 and 2,
        // "Eng…ft".
        const int head = (kept + 1) / 2, tail = kept / 2;
        // With no tail, starts[n - tail] would be starts[n], one past the end; the end of the
        // string stands in for it. The head is guarded in the same way below.
        const int tailStart = tail > 0 ? starts[n - tail] : static_cast<int>(s.size());
        return CString(s.substr(0, head < n ? starts[head] : s.size()) + kEllipsis + s.substr(tailStart));
    };
    // The most characters kept that still fit; widths grow with the count.
    int lo = 0, hi = n - 1;
    // Settles that 0 kept characters fit, which the search needs: from here on elided(lo) is known
    // to fit. The upper bound is n - 1 because the whole text has already failed.
    if (pDC->GetTextExtent(elided(0)).cx > maxWidth)
        return {};
    while (lo < hi) {
        // Rounded up so that lo = mid always advances. With lo = 3 and hi = 4, rounding down would
        // give 3 again and the loop would not end.
        const int mid = (lo + hi + 1) / 2;
        if (pDC->GetTextExtent(elided(mid)).cx <= maxWidth)
            lo = mid;
        else
            hi = mid - 1;
    }
    return elided(lo);
}

// Measured anew at each call, so the result belongs to the font selected in the DC at that time.
int TextLineHeight(const CDC* pDC) { return pDC->GetTextExtent(CString("Ag")).cy; }

// On paper the page rectangle is not used at all; the room follows from the sheet and the DC's
// current mapping.
TextRoom PageTextRoom(const CDC* pDC, const CRect& page)
{
    if (!pDC->IsPrinting())
        return {page.left, page.right};
    // HORZRES and VERTRES are in device pixels, while texts are placed in logical units, hence the
    // conversion. Corners that map to x = 0 and x = 1000 leave a room of 30 to 970.
    CPoint corners[2] = {CPoint(0, 0), CPoint(pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES))};
    pDC->DPtoLP(corners, 2);
    return {corners[0].x + kSheetMargin, corners[1].x - kSheetMargin};
}

ReadoutColumn::ReadoutColumn(CDC* pDC, const CRect& page, int x, int top, int axisRowTop)
    : m_pDC(pDC), m_x(x), m_top(top), m_spread(std::max(1.0, (TextLineHeight(pDC) + 1) / 15.0)),
      m_width(PageTextRoom(pDC, page).right - x), m_lineHeight(TextLineHeight(pDC)), m_axisRowTop(axisRowTop),
      m_bottom(top)
{}

// Rows are meant to be written from top to bottom, because a shift made for one row stays in
// m_shift and applies to every later call.
void ReadoutColumn::Write(int offset, const CString& text, COLORREF colour)
{
    int y = m_top + static_cast<int>(offset * m_spread) + m_shift;
    const int axisRowBottom = m_axisRowTop + m_lineHeight;
    if (y + m_lineHeight > m_axisRowTop && y <= axisRowBottom) {
        m_shift += axisRowBottom + 1 - y;
        y = axisRowBottom + 1;
    }
    m_pDC->SetTextColor(colour);
    m_pDC->TextOut(m_x, y, ElideMiddle(m_pDC, text, m_width));
    m_bottom = std::max(m_bottom, y + m_lineHeight);
}

// Computes the position as Write would with the shift so far, so the answer holds for the next row
// only. A row ending exactly at the axis row's top fits, which agrees with the strict comparison
// in Write.
bool ReadoutColumn::FitsAboveAxisRow(int offset) const
{
    return m_top + static_cast<int>(offset * m_spread) + m_shift + m_lineHeight <= m_axisRowTop;
}

// The extra 1 keeps a unit between the rows: y = 20 under a row at 10 that is 14 high becomes 25,
// while y = 30 stays.
int ClearOfRowAbove(const CDC* pDC, int y, int rowTop) { return std::max(y, rowTop + TextLineHeight(pDC) + 1); }

int ClearOfRowBelow(const CDC* pDC, int y, int rowTop) { return std::min(y, rowTop - TextLineHeight(pDC) - 1); }

// ---- levels -------------------------------------------------------------------------

void DrawLevelCurve(CDC* pDC, const double* values, int X, int L, int R, int base, double lo, double K)
{
    if (!values || X - 2 < 2)
        return;
    std::vector<CPoint> points;
    points.reserve(X - 2);
    for (int k = 1; k <= X - 2; ++k)
        points.emplace_back(CurveX(L, R, k, X), LevelY(values[k], lo, base, K));
    pDC->Polyline(points.data(), static_cast<int>(points.size()));
}

// Labels and ticks share one loop, but only the label's text is moved to stay inside R; the tick
// remains at the true frequency position.
void DrawFrequencyAxis(CDC* pDC, int L, int R, int B, double fLo, double fHi, const FrequencyAxisLayout& layout)
{
    const bool strip = layout.kind == FrequencyAxisLayout::Strip;
    const int textY = strip ? B + 16 : B + 1;
    auto write = [&](int x, const CString& text) {
        if (strip)
            DrawUnitText(pDC, x, textY, text);
        else
            pDC->TextOut(x, textY, text);
    };
    if (strip)
        write(R, "(Hz)");
    for (const FrequencyLabel& label : FrequencyAxisLabels(L, R, fLo, fHi)) {
        const CString text(label.text);
        const int width = pDC->GetTextExtent(text).cx;
        // With R = 500, a label 25 wide at x = 490 would end at 515 and is written at 475 instead.
        write(label.x + width > R ? R - width : label.x, text);
        if (strip) {
            pDC->MoveTo(label.x, B - 1);
            pDC->LineTo(label.x, B + 14);
        } else if (label.x != L && label.x != R - 1) {
            // No ticks at L and R - 1: those are the columns where a frame drawn by Rectangle from
            // L to R has its sides, the right side lying one short of R.
            pDC->MoveTo(label.x, layout.topTickFrom);
            pDC->LineTo(label.x, layout.topTickTo);
            pDC->MoveTo(label.x, layout.bottomTickFrom);
            pDC->LineTo(label.x, layout.bottomTickTo);
        }
    }
    if (strip)
        return;
    for (int x : FrequencyMinorLineXs(L, R, fLo, fHi, layout.minorLines)) {
        if (x == L || x == R - 1)
            continue;
        pDC->MoveTo(x, layout.minorTop);
        pDC->LineTo(x, layout.minorBottom);
    }
    pDC->TextOut(R, B + 1, CString("(Hz)"));
}

// ---- bar chart, logo, footer -------------------------------------------------------------

CRect TopQuarterChartRect(const CRect& page)
{
    // A page 800 high gives a quarter of 200 and a chart 150 high, with 25 free above and below.
    // The page must be at least 204 high for the chart to have any height.
    const int Q = (page.bottom - page.top) / 4;
    return CRect(page.left + 20, page.top + 25, page.right - 20, page.top + Q - 25);
}

// The scale is made from the cursor line alone, so it changes as the cursor moves. The frame is
// drawn first, then the ticks, then the bars over them.
void DrawCursorBarChart(CDC* pDC, const CTULOView& view, const PageContext& page, GraphPens& pens, int BL, int BT,
                        int BR, int BB, int tickInset)
{
    const int cur = view.m_nCursor;
    pDC->SetTextColor(view.m_crColor[kTextColour]);
    // First and last line are both the cursor, so this is the largest value at that one line,
    // hidden series included.
    const double lo2 = ComputeLevelFloor(LargestPageValue(view, page, cur, cur));
    WriteLevelRange(pDC, BL, BT - 20, lo2, ResponseLevelReference(view, page));
    // The frame starts right of the levels' values.
    const int frameLeft = BL + LevelAxisValuesWidth(pDC);
    DrawLevelAxisValues(pDC, frameLeft, BT, BB, lo2);

    CSelectGuard framePen(*pDC, pens.frame);
    CSelectGuard plotBrush(*pDC, pens.plot);
    pDC->Rectangle(frameLeft, BT, BR, BB);
    {
        // The guard's own block ends with the ticks and gives the frame pen back before the bars
        // are drawn.
        CSelectGuard gridPen(*pDC, pens.grid);
        for (int i = 1; i <= 7; ++i) {
            const int y = LevelTickY(BT, BB, i);
            pDC->MoveTo(frameLeft + tickInset, y);
            pDC->LineTo(frameLeft + 10, y);
        }
    }

    // Logical units per decibel: the full level range fills the height from BB up to BT.
    const double K2 = (BB - BT) / kLevelRangeDb;
    // Two slots more than there are series, for target and total, so the division below never
    // meets a zero. A frame 600 wide with 8 series has 10 slots of 60, and a bar runs from 6 to 54
    // within its slot.
    const int slots = SeriesCount(view) + 2;
    const int W = (BR - frameLeft) / slots;
    // Selected only after the frame is drawn; earlier, the frame's Rectangle would be filled with
    // the bar colour.
    CSelectGuard barBrush(*pDC, pens.bar);
    const std::vector<BarLabel> labels = BarChartLabels(pDC, view, page, W);
    // A null pen means a label without a bar. The slot number also indexes labels, which therefore
    // needs an entry for target, total and each series, in that order.
    auto slot = [&](int s, CPen* pen, const double* row) {
        const int x0 = frameLeft + s * W + W / 10;
        const int x1 = frameLeft + s * W + 9 * W / 10;
        if (pen) {
            CSelectGuard select(*pDC, *pen);
            pDC->Rectangle(x0, LevelY(ValueAtLine(row, cur, view.Model().m_nLines), lo2, BB, K2), x1, BB);
        }
        // A label ends short of the next slot's (the last one's slot ends
        // within the page's margin).
        const BarLabel& label = labels[s];
        if (!label.text.IsEmpty())
            pDC->TextOut(x0, BB, ElideMiddle(pDC, label.text, label.room));
    };
    slot(0, &pens.target, TargetRow(view, page));
    slot(1, &pens.total, TotalRow(view, page));
    // A hidden series keeps its slot, so the position of a bar depends on the series number alone.
    for (int j = 0; j < SeriesCount(view); ++j)
        slot(2 + j, SeriesShown(view, page, j) ? &pens.Series(j) : nullptr, SeriesPowerRow(view, page, j));
}

void DrawLogoIcon(CDC* pDC, int x, int y) { pDC->DrawIcon(x, y, kLogoIconId); }

void DrawLogoIconClearOf(CDC* pDC, int x, int y, const ReadoutColumn& column)
{
    // Bottom() knows only rows already written, so this belongs after the column's last Write. A
    // column that just touches y hides the icon too.
    if (column.Bottom() < y)
        DrawLogoIcon(pDC, x, y);
}

CString FormatFooterDateLine(const std::tm& local, bool english)
{
    // The time gets the largest buffer because the length of %X depends on the C locale. Its form
    // follows that locale as well, not the english flag, which only chooses the words around it.
    char year[16], month[16], day[16], time[64];
    std::strftime(year, sizeof year, "%Y", &local);
    std::strftime(month, sizeof month, "%m", &local);
    std::strftime(day, sizeof day, "%d", &local);
    std::strftime(time, sizeof time, "%X", &local);
    CString date;
    date.Format("%s-%s-%s", year, month, day);
    CString line;
    line.Format(DisplayTexts::kFooterDateLine.In(english), date.GetString(), time);
    return line;
}

void DrawPrintFooter(CDC* pDC, int x, int yDate, int yProduct, const BilingualText& product, bool english)
{
    if (!pDC->IsPrinting())
        return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The _r form fills the struct given to it and not a buffer shared by the process.
    localtime_r(&now, &local);
    if (yProduct > yDate)
        yProduct = ClearOfRowAbove(pDC, yProduct, yDate);
    else
        yDate = ClearOfRowAbove(pDC, yDate, yProduct);
    pDC->TextOut(x, yDate, FormatFooterDateLine(local, english));
    pDC->TextOut(x, yProduct, CString(product.In(english)));
}
