/*
 * Draws the building blocks the curve pages share and puts them together into the complete page of
 * the two source styles. DrawSourcePage sets up the page, places the title and draws the spectra,
 * then lets the caller's writeRows add its rows to the same readout column before the logo and
 * footer follow. One level floor, taken from the largest value of the spectra, fixes the curves,
 * the range label and the axis values, so these agree with each other. Pens and brushes are
 * selected through guards that put the former ones back at the end of their block. Label widths
 * are measured with the DC's current font, so that font must be selected before they are laid out.
 */
#include "display/CurvePanels.h"

#include "display/DisplayTexts.h"
#include "display/TULOView.h"
#include "display/UnitText.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

// Both ends of the line range are included, and a range with last below first gives 0. Starting
// from 0 also drops negative values, and std::max with largest as its first argument passes over
// values that are not a number.
double LargestRowsValue(double* const* rows, int count, int first, int last)
{
    double largest = 0.0;
    if (!rows)
        return largest;
    for (int j = 0; j < count; ++j) {
        if (!rows[j])
            continue;
        for (int k = first; k <= last; ++k)
            largest = std::max(largest, rows[j][k]);
    }
    return largest;
}

void WriteText(CDC* pDC, int x, int y, const CString& text, COLORREF colour)
{
    pDC->SetTextColor(colour);
    pDC->TextOut(x, y, text);
}

// The bar chart's range label is on the title's row.
void WriteTpaTitle(CDC* pDC, const CTULOView& view, const PageContext& page, const CRect& area, COLORREF colour)
{
    // The wanted x is the middle between left + 40 and right - 120, less 55: a page from 0 to 1280
    // gives 580 + 20 - 55 = 545. It is moved right if the range label reaches that far, and only
    // this final x may go to FitTitle, whose room depends on it.
    const int x = ClearOfLevelRange(pDC, (area.right - 120) / 2 + (area.left + 40) / 2 - 55,
                                    TopQuarterChartRect(area).left, ResponseLevelReference(view, page));
    WriteText(pDC, x, area.top + 2, FitTitle(pDC, FormatTpaTitle(view, page), x, area), colour);
}

CString TargetReadoutLabel(const CTULOView& view, const PageContext& page)
{
    CString text;
    text.Format(DisplayTexts::kTargetReadout.In(page.english), TargetName(view, page).GetString());
    return text;
}

CString LevelReadoutText(double power, const CString& unit)
{
    CString text;
    text.Format("%.2fdB(%s)", ReadoutLevel(power), unit.GetString());
    return text;
}

void DrawLevelGrid(CDC* pDC, int L, int T, int R, int areaBottom)
{
    // The edges, ticks 0 and 8, are left out because the panel's frame is there. LineTo does not
    // draw its end point, so the lines also stay off the frame's sides.
    for (int i = 1; i <= 7; ++i) {
        const int y = LevelTickY(T, areaBottom, i);
        pDC->MoveTo(L + 1, y);
        pDC->LineTo(R - 1, y);
    }
}

namespace {

// The room a label has in `slots` slots: it ends short of the next label.
int LabelRoom(int slotWidth, int slots) { return slots * slotWidth - std::max(2, slotWidth / 20); }

} // namespace

std::vector<BarLabel> BarChartLabels(const CDC* pDC, const CTULOView& view, const PageContext& page, int slotWidth)
{
    const int count = SeriesCount(view);
    std::vector<BarLabel> labels;
    // Four line heights hold a few characters of a name at either end.
    const int room = LabelRoom(slotWidth, 1);
    // With a line height of 16 the full names are used from a slot width of 64 pixels on.
    if (slotWidth >= 4 * TextLineHeight(pDC)) {
        labels = {{TargetLabel(view, page), room}, {TotalLabel(page), room}};
        for (int j = 0; j < count; ++j)
            labels.push_back({SeriesLabel(view, page, j), room});
        return labels;
    }
    labels = {{DisplayTexts::kBarTargetShort.In(page.english), room},
              {DisplayTexts::kBarTotalShort.In(page.english), room}};
    // The count has at least as many digits as any series number, so its width stands for all of
    // them.
    const int widest = pDC->GetTextExtent(CString(std::to_string(count))).cx;
    int every = 1;
    // Each further slot adds its width to the room. With slots of 10 pixels and numbers 14 wide,
    // one slot gives 10 - 2 = 8, two give 18, so every second series is numbered: 1, 3, 5. The
    // bound by count ends the search when even all slots are too narrow.
    while (every < count && LabelRoom(slotWidth, every) < widest)
        ++every;
    // A series without a number still gets an empty label, so that series j stays at index j + 2,
    // behind target and total.
    for (int j = 0; j < count; ++j)
        labels.push_back(j % every == 0 ? BarLabel{CString(std::to_string(j + 1)), LabelRoom(slotWidth, every)}
                                        : BarLabel{});
    return labels;
}

int LevelAxisValuesWidth(const CDC* pDC)
{
    // Four characters hold every level from -990 to 9990 dB.
    return pDC->GetTextExtent(CString("-000")).cx + TextLineHeight(pDC) / 4;
}

void DrawLevelAxisValues(CDC* pDC, int L, int top, int bottom, double lo)
{
    const int h = TextLineHeight(pDC);
    const int gap = h / 4;
    // Ticks are requested at a spacing of one pixel more than the text height, so that
    // neighbouring values do not touch.
    for (const LevelTick& tick : LevelAxisTicks(lo, top, bottom, h + 1)) {
        const CString text(tick.text);
        // With L = 60, a line height of 16 and a text 24 wide, the value starts at 60 - 4 - 24 =
        // 32 and ends 4 pixels short of the panel. Taking off h / 2 centres it on its line.
        pDC->TextOut(L - gap - pDC->GetTextExtent(text).cx, tick.y - h / 2, text);
    }
}

CString ResponseLevelReference(const CTULOView& view, const PageContext& page)
{
    return LevelReferenceText({view.Model().m_strResponseUnit[page.r]}, page.english);
}

CString ForceLevelReference(const CTULOView& view, const PageContext& page)
{
    // Copies the units of the first SeriesCount paths only; the unit array must hold at least that
    // many.
    const std::vector<CString> units(view.Model().m_strPathUnit, view.Model().m_strPathUnit + SeriesCount(view));
    return LevelReferenceText(units, page.english);
}

void WriteLevelRange(CDC* pDC, int x, int y, double lo, const CString& reference)
{
    const CString range(FormatLevelRange(lo));
    pDC->TextOut(x, y, range);
    // The half line height between range and reference is counted again in ClearOfLevelRange,
    // which has to follow any change made here.
    pDC->TextOut(x + pDC->GetTextExtent(range).cx + TextLineHeight(pDC) / 2, y, reference);
}

int ClearOfLevelRange(const CDC* pDC, int x, int rangeX, const CString& reference)
{
    // The range label of -180 .. -100 dB, as wide as any.
    const int gap = TextLineHeight(pDC) / 2;
    const int rangeRight =
        rangeX + pDC->GetTextExtent(CString("-000dB to -000dB")).cx + gap + pDC->GetTextExtent(reference).cx;
    // Two gaps keep the title apart from the label. With rangeX = 60, texts 110 and 70 wide and a
    // gap of 8, the label ends at 248: a title meant for 200 moves to 264, one meant for 300
    // stays.
    return std::max(x, rangeRight + 2 * gap);
}

CString FitTitle(const CDC* pDC, const CString& title, int x, const CRect& page)
{
    // The room's right edge less x is the width left from the title's start, so x must be where
    // the title is really written.
    return ElideMiddle(pDC, title, PageTextRoom(pDC, page).right - x);
}

void DrawCursorLine(CDC* pDC, GraphPens& pens, int L, int T, int R, int B, int cur, int X)
{
    if (X <= 0)
        return;
    CSelectGuard pen(pDC, &pens.cursor);
    const int x = CurveX(L, R, cur, X);
    pDC->MoveTo(x, B - 1);
    pDC->LineTo(x, T + 1);
}

void DrawHalfBandAxis(CDC* pDC, const CTULOView& view, const CRect& panel, const FrequencyAxisLayout& layout)
{
    DrawFrequencyAxis(pDC, panel.left, panel.right, panel.bottom, 0.0, view.Model().m_dSampleFreq / 2.0, layout);
}

// The cursor counts from 0 but is shown from 1, so cursor 0 reads "N = 1". The speed is 60 times
// the frequency: 25 Hz reads 1500RPM. Offsets 0, 15 and 30 are taken, so rows added by a caller
// belong below them.
void WriteCursorLineHeader(ReadoutColumn& column, const CTULOView& view, COLORREF colour)
{
    const double f = LineFrequency(view.m_nCursor, view.Model().m_dSampleFreq, view.Model().m_nLines);
    CString text;
    text.Format("N = %d", view.m_nCursor + 1);
    column.Write(0, text, colour);
    text.Format("f=%.3fHz", f);
    column.Write(15, text, colour);
    text.Format("%.0fRPM", 60.0 * f);
    column.Write(30, text, colour);
}

// levels and shown are indexed by the same series number, so shown must be at least as long as
// levels.
ReadoutLegend PlanReadoutLegend(const std::vector<double>& levels, const std::vector<bool>& shown, int fittingSlots)
{
    ReadoutLegend legend;
    const int count = static_cast<int>(levels.size());
    std::vector<int> listed;
    for (int j = 0; j < count; ++j)
        if (shown[j])
            listed.push_back(j);
    // All series count here, not just the shown ones, because a hidden one keeps its slot empty.
    // That way a series stays in place when another is switched off.
    if (count <= fittingSlots) {
        legend.series = listed;
        legend.slots = listed;
        return legend;
    }
    // A level that is not a number ranks lowest.
    const auto level = [&](int j) { return std::isnan(levels[j]) ? -HUGE_VAL : levels[j]; };
    // Comparing raw values that are not a number would break the strict ordering the sort
    // requires, hence the mapping through level. The stable sort keeps equal levels in series
    // order.
    std::stable_sort(listed.begin(), listed.end(), [&](int a, int b) { return level(a) > level(b); });
    const int shownCount = static_cast<int>(listed.size());
    // One slot is given up for the "more" row only if something is left out. With 6 slots, 10
    // shown series keep 5 and leave 5 to count, while 6 shown series are all listed. The lower
    // bound of 0 covers a column without any slot.
    const int kept = shownCount <= fittingSlots ? shownCount : std::max(fittingSlots - 1, 0);
    listed.resize(kept);
    legend.series = listed;
    for (int s = 0; s < kept; ++s)
        legend.slots.push_back(s);
    legend.more = shownCount - kept;
    return legend;
}

void WriteReadoutLegend(ReadoutColumn& column, const PageContext& page, COLORREF textColour,
                        const std::vector<double>& levels, const std::vector<bool>& shown, int first, int step,
                        int lastRow, const SeriesRowsWriter& writeRows)
{
    // A slot fits if its last row does: with first = 50, step = 45 and lastRow = 30, the offsets
    // tried are 80, 125, 170 and so on. Counting stops at the first that does not fit, or when
    // there is a slot for each series.
    int fitting = 0;
    while (fitting < static_cast<int>(levels.size()) && column.FitsAboveAxisRow(first + step * fitting + lastRow))
        ++fitting;
    const ReadoutLegend legend = PlanReadoutLegend(levels, shown, fitting);
    for (size_t i = 0; i < legend.series.size(); ++i)
        writeRows(legend.series[i], first + step * legend.slots[i]);
    // Series are left over only in the ranked case, where they fill slots 0 to size - 1, so
    // series.size() is the next free slot.
    if (legend.more > 0) {
        CString more;
        more.Format(DisplayTexts::kMoreSeries.In(page.english), legend.more);
        column.Write(first + step * static_cast<int>(legend.series.size()), more, textColour);
    }
}

namespace {

// Frame (frame pen), frequency axis and level grid (grid pen).
void DrawSourcePanelFrame(CDC* pDC, const CTULOView& view, GraphPens& pens, const CRect& panel)
{
    // Rectangle also fills the panel with the brush in force, which DrawSourcePage has set to the
    // plot brush; drawing it after the grid or curves would wipe them out.
    CSelectGuard framePen(*pDC, pens.frame);
    pDC->Rectangle(panel);
    CSelectGuard gridPen(*pDC, pens.grid);
    DrawHalfBandAxis(pDC, view, panel,
                     FrequencyAxisLayout::MakePanel(panel.top + 1, panel.top + 16, panel.bottom - 1, panel.bottom - 16,
                                                    20, panel.top + 1, panel.bottom - 1));
    DrawLevelGrid(pDC, panel.left, panel.top, panel.right, panel.bottom);
}

// The plot panel of the page; its margins are the ones a click is turned
// into a cursor line with in the source styles.
CRect SourcePanelRect(const CRect& page)
{
    return CRect(page.left + kSourcePlotLeftMargin, page.top + 20, page.right - kPlotRightMargin, page.bottom - 20);
}

// The frame, one level curve per row of spectra (series pens), the level
// range and values, the cursor line and the readout column's first two rows.
void DrawSourceSpectra(CDC* pDC, const CTULOView& view, const PageContext& context, GraphPens& pens, const CRect& panel,
                       double* const* spectra, int count, ReadoutColumn& column, COLORREF textColour)
{
    const int X = view.Model().m_nLines;
    const int cur = view.m_nCursor;
    DrawSourcePanelFrame(pDC, view, pens, panel);
    // The first and last lines do not count towards the scale, so a high value there cannot push
    // the visible range up. With missing spectra the largest value is 0.
    const double lo = ComputeLevelFloor(LargestRowsValue(spectra, count, 1, X - 2));
    // Pixels per dB: the full level range fills the panel's height.
    const double K = (panel.bottom - panel.top) / kLevelRangeDb;
    for (int j = 0; j < count; ++j) {
        // The guard lives for one pass, so each series pen is released before the next is
        // selected.
        CSelectGuard seriesPen(*pDC, pens.Series(j));
        DrawLevelCurve(pDC, spectra ? spectra[j] : nullptr, X, panel.left, panel.right, panel.bottom, lo, K);
    }
    // This label sits on nearly the same row as the title at panel.top - 18, which is why
    // DrawSourcePage moves the title clear of it.
    WriteLevelRange(pDC, panel.left, panel.top - 20, lo, ForceLevelReference(view, context));
    DrawLevelAxisValues(pDC, panel.left, panel.top, panel.bottom, lo);
    DrawCursorLine(pDC, pens, panel.left, panel.top, panel.right, panel.bottom, cur, X);

    CString text;
    text.Format("N = %d", cur + 1);
    // Rows 20 and 35 of the column are taken here; the rows of writeRows have to start below them.
    column.Write(20, text, textColour);
    text.Format("f = %.3f Hz", LineFrequency(cur, view.Model().m_dSampleFreq, X));
    column.Write(35, text, textColour);
}

} // namespace

void DrawSourcePage(CTULOView& view, CDC* pDC, const BilingualText& title, double* const* spectra,
                    const BilingualText& product, const SourceRowWriter& writeRows)
{
    // page refers into pageScope, so the scope must stay alive until the last drawing call.
    const PageScope pageScope = view.SetUpPage(pDC);
    const CRect& page = pageScope.Page();
    const PageContext context = ReadPageContext(view);
    const CRect panel = SourcePanelRect(page);
    const COLORREF textColour = PageTextColour(view, pDC);
    GraphPens pens(view, pDC);

    const int titleX =
        ClearOfLevelRange(pDC, panel.right / 2 + panel.left / 2 - 55, panel.left, ForceLevelReference(view, context));
    WriteText(pDC, titleX, panel.top - 18, FitTitle(pDC, CString(title.In(context.english)), titleX, page), textColour);
    {
        // Selecting a pen and brush here makes the guards remember the former ones and restore
        // them when the block ends, before the footer is drawn.
        CSelectGuard savedPen(*pDC, BLACK_PEN);
        CSelectGuard savedBrush(*pDC, pens.plot);
        ReadoutColumn column(pDC, page, panel.right + 10, panel.top, panel.bottom + 1);
        DrawSourceSpectra(pDC, view, context, pens, panel, spectra, SeriesCount(view), column, textColour);
        writeRows(context, column);
        pDC->SetTextColor(view.m_crColor[kTextColour]);
        // The logo is placed by the column's rows, so it has to come after writeRows has added the
        // last of them.
        DrawLogoIconClearOf(pDC, panel.right + 40, panel.bottom - 40, column);
    }
    DrawPrintFooter(pDC, panel.left + 4, panel.bottom + 40, panel.bottom + 70, product, context.english);
    RefreshCursorReadout(view);
}
