// Display style 1: the bar chart of levels at the cursor line above a
// spectrum panel with the levels of the target, the total sum and every
// series over frequency, the phases of the series below them, the cursor
// line and its readout column.
#include "display/CurvePanels.h"
#include "display/DisplayTexts.h"
#include "display/DrawCommon.h"
#include "display/TULOView.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// The page's regions. The panel's margins 40 and 120 are the ones a click
// is turned into a cursor line with in this style.
struct SpectrumLayout {
    explicit SpectrumLayout(const CRect& page)
        : quarter((page.bottom - page.top) / 4), bars(TopQuarterChartRect(page)),
          panel(page.left + 40, page.top + quarter + 20, page.right - kPlotRightMargin, page.bottom - 20),
          magnitudeBottom(panel.top + 3 * (panel.bottom - panel.top) / 4),
          phaseZero(magnitudeBottom + (panel.bottom - magnitudeBottom) / 2)
    {}
    int quarter;
    CRect bars;
    CRect panel;
    int magnitudeBottom; // PM: the magnitude area ends and the phase area starts here
    int phaseZero;       // PZ
};

// A polyline of the phase atan2(im, re) through lines 1 .. X - 2: +pi at the
// top of the phase area, -pi at its bottom.
void DrawPhaseCurve(CDC* pDC, const double* re, const double* im, int X, const CRect& panel,
                    const SpectrumLayout& layout)
{
    if (!re || !im || X - 2 < 2)
        return;
    const double unitsPerRadian = (panel.bottom - layout.magnitudeBottom) * 0.5 / std::numbers::pi;
    std::vector<CPoint> points;
    points.reserve(X - 2);
    for (int k = 1; k <= X - 2; ++k) {
        const double phase = std::atan2(im[k], re[k]);
        points.emplace_back(CurveX(panel.left, panel.right, k, X),
                            DeviceCoord(layout.phaseZero - phase * unitsPerRadian));
    }
    pDC->Polyline(points.data(), static_cast<int>(points.size()));
}

CString SeriesReadoutLabel(const CTULOView& view, const PageContext& page, int j)
{
    return SeriesLabel(view, page, j, DisplayTexts::kSpectrumComponentLabel, DisplayTexts::kSpectrumPathLabel);
}

} // namespace

void CTULOView::DrawSpectrum(CDC* pDC)
{
    const PageScope pageScope = SetUpPage(pDC, false);
    CRect page = pageScope.Page();
    // A saved file holds the spectrum page at 800 units wide in the top left
    // corner of the fixed page; the rest of the picture is page background.
    FillPageBackground(pDC, page);
    if (m_nOutputMode == 2 && m_bFixedSize)
        page = CRect(0, 0, 800, DeviceCoord(800 * m_dPageRatio));

    const PageContext context = ReadPageContext(*this);
    const SpectrumLayout layout(page);
    const CRect& panel = layout.panel;
    const int X = Model().m_nLines;
    const int cur = m_nCursor;
    const COLORREF textColour = PageTextColour(*this, pDC);
    GraphPens pens(*this, pDC);

    WriteTpaTitle(pDC, *this, context, page, textColour);
    {
        CSelectGuard savedPen(*pDC, BLACK_PEN);
        CSelectGuard savedBrush(*pDC, pens.plot);

        CSelectGuard framePen(*pDC, pens.frame);
        pDC->Rectangle(panel);
        CSelectGuard gridPen(*pDC, pens.grid);
        DrawHalfBandAxis(pDC, *this, panel,
                         FrequencyAxisLayout::MakePanel(panel.top + 2, panel.top + 16, panel.bottom - 2,
                                                        panel.bottom - 16, 20, panel.top + 1, panel.bottom - 1));
        DrawLevelGrid(pDC, panel.left, panel.top, panel.right, layout.magnitudeBottom);
        CSelectGuard dividerPen(*pDC, pens.frame);
        pDC->MoveTo(panel.left, layout.phaseZero);
        pDC->LineTo(panel.right, layout.phaseZero);
        pDC->MoveTo(panel.left, layout.magnitudeBottom);
        pDC->LineTo(panel.right, layout.magnitudeBottom);

        const double lo = ComputeLevelFloor(LargestPageValue(*this, context, 1, X - 2));
        const double K = (layout.magnitudeBottom - panel.top) / kLevelRangeDb;
        auto levelCurve = [&](const double* row) {
            DrawLevelCurve(pDC, row, X, panel.left, panel.right, layout.magnitudeBottom, lo, K);
        };
        CSelectGuard targetPen(*pDC, pens.target);
        levelCurve(TargetRow(*this, context));
        CSelectGuard totalPen(*pDC, pens.total);
        levelCurve(TotalRow(*this, context));
        const int seriesCount = SeriesCount(*this);
        for (int j = 0; j < seriesCount; ++j) {
            if (!SeriesShown(*this, context, j))
                continue;
            CSelectGuard seriesPen(*pDC, pens.Series(j));
            levelCurve(SeriesPowerRow(*this, context, j));
        }

        pDC->SetTextColor(textColour);
        DrawLevelAxisValues(pDC, panel.left, panel.top, layout.magnitudeBottom, lo);
        pDC->TextOut(panel.left - 25, layout.magnitudeBottom, CString("180"));
        pDC->TextOut(panel.left - 10, panel.bottom / 2 + layout.magnitudeBottom / 2 - 15, CString("0"));
        // On paper a tall font would reach the frequency labels below.
        pDC->TextOut(panel.left - 30, ClearOfRowBelow(pDC, panel.bottom - 15, panel.bottom + 1), CString("-180"));
        for (int j = 0; j < seriesCount; ++j) {
            if (!SeriesShown(*this, context, j))
                continue;
            CSelectGuard seriesPen(*pDC, pens.Series(j));
            DrawPhaseCurve(pDC, SeriesReRow(*this, context, j), SeriesImRow(*this, context, j), X, panel, layout);
        }

        // On paper a tall font would reach into the bar labels above.
        WriteLevelRange(pDC, panel.left, ClearOfRowAbove(pDC, panel.top - 20, layout.bars.bottom), lo,
                        ResponseLevelReference(*this, context));
        DrawCursorLine(pDC, pens, panel.left, panel.top, panel.right, panel.bottom, cur, X);

        // The readout column keeps its graph colours on paper too.
        ReadoutColumn column(pDC, page, panel.right + 10, panel.top, panel.bottom + 1);
        const CString unit = Model().m_strResponseUnit[context.r];
        WriteCursorLineHeader(column, *this, textColour);
        column.Write(55, TargetReadoutLabel(*this, context), textColour);
        column.Write(75, LevelReadoutText(ValueAtLine(TargetRow(*this, context), cur, X), unit),
                     m_crColor[kTargetColour]);
        column.Write(90, TotalLabel(context), m_crColor[kTotalColour]);
        column.Write(105, LevelReadoutText(ValueAtLine(TotalRow(*this, context), cur, X), unit),
                     m_crColor[kTotalColour]);
        std::vector<double> levels;
        std::vector<bool> shown;
        levels.reserve(seriesCount);
        shown.reserve(seriesCount);
        for (int j = 0; j < seriesCount; ++j) {
            levels.push_back(ValueAtLine(SeriesPowerRow(*this, context, j), cur, X));
            shown.push_back(SeriesShown(*this, context, j));
        }
        // While every path has its place, a hidden one leaves its two rows empty.
        WriteReadoutLegend(column, context, textColour, levels, shown, 120, 35, 15, [&](int j, int offset) {
            const COLORREF colour = SeriesColour(*this, j);
            column.Write(offset, SeriesReadoutLabel(*this, context, j), colour);
            column.Write(offset + 15, LevelReadoutText(levels[j], unit), colour);
        });
        pDC->SetTextColor(m_crColor[kTextColour]);

        DrawCursorBarChart(pDC, *this, context, pens, layout.bars.left, layout.bars.top, layout.bars.right,
                           layout.bars.bottom, 1);
        DrawLogoIconClearOf(pDC, layout.bars.right - 40, panel.bottom - 40, column);
    }
    // Below the panel: where the bar chart would have it, it lies inside.
    DrawPrintFooter(pDC, layout.bars.left + 4, page.bottom + 20, page.bottom + 50, DisplayTexts::kProductTpa,
                    context.english);
    RefreshCursorReadout(*this);
}
