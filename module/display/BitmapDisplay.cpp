// Display style 0: the level map. One band of cells per quantity (target,
// total sum, every path or component), one cell per frequency line, coloured
// on an 80 dB blue-to-red scale, with the colour bar, the frequency strip,
// the cursor marker and the bar chart of levels at the cursor.
#include "display/CurvePanels.h"
#include "display/DisplayTexts.h"
#include "display/DrawCommon.h"
#include "display/TULOView.h"
#include "display/UnitText.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

COLORREF ToColorref(const LevelColour& c) { return RGB(c.red, c.green, c.blue); }

} // namespace

// ---- the page -----------------------------------------------------------------------------

namespace {

// The map's rectangle and its bands.
struct MapLayout {
    int ML, MT, MR, MB, MW, MH;
    int bands, BH;
    int BandBottom(int i) const { return MT + MH * (i + 1) / bands; }
};

MapLayout LayOutMap(const CRect& page, int bands)
{
    MapLayout m{};
    const int Q = (page.bottom - page.top) / 4;
    m.ML = page.left + 80;
    m.MT = page.top + Q + 20;
    m.MR = page.right - 120;
    m.MB = page.bottom - 40;
    m.MW = m.MR - m.ML;
    m.MH = m.MB - m.MT;
    m.bands = bands;
    m.BH = m.MH / bands;
    return m;
}

void DrawColourBarTicks(CDC* pDC, const MapLayout& m, double hi)
{
    for (int k = 0; k <= 20; ++k) {
        const int y = m.MT + DeviceCoord((m.MH * k) * 0.05);
        pDC->MoveTo(m.MR + 27, y);
        pDC->LineTo(m.MR + 37, y);
        // On paper a tall font would reach the frequency labels below.
        pDC->TextOut(m.MR + 39, ClearOfRowBelow(pDC, y - 10, m.MB + 16), FormatAmplitudeLabel(hi - 4 * k));
    }
}

// The bar runs through 1276 levels in steps of 0.2 from the bottom up; each
// step fills the rows it reaches. Filling each step's rows at once gives
// the same rows as setting them pixel by pixel, and keeps its colours whole
// on paper, where a device pixel is smaller than a logical unit.
void DrawColourBar(CDC* pDC, const MapLayout& m)
{
    for (double a = 0; a < 255; a += 0.2) {
        const int first = m.MB - DeviceCoord(m.MH * a / 255) - 1;
        const int last = m.MB - DeviceCoord(m.MH * (a + 0.2) / 255);
        if (first < last)
            continue;
        pDC->FillSolidRect(m.MR + 6, last, 19, first - last + 1, ToColorref(LevelToColour(a)));
    }
}

void DrawBandCells(CDC* pDC, const MapLayout& m, int band, const double* values, int X, double lo)
{
    if (!values)
        return;
    const int top = m.BandBottom(band) - m.BH + 6;
    // In 64 bits: a million lines on a wide map overflow an int product.
    const auto cellX = [&](int k) { return m.ML + static_cast<int>(static_cast<long long>(m.MW) * k / (X - 1)) - 1; };
    for (int k = 1; k <= X - 2; ++k) {
        const int x0 = cellX(k);
        const int x1 = cellX(k + 1);
        pDC->FillSolidRect(x0, top, x1 - x0, m.BH - 7, ToColorref(LevelToColour(ColourLevel(values[k], lo))));
    }
}

} // namespace

void CTULOView::DrawBitmap(CDC* pDC)
{
    const PageScope pageScope = SetUpPage(pDC);
    const CRect& page = pageScope.Page();
    const PageContext context = ReadPageContext(*this);
    const int X = Model().m_nLines;
    const int paths = SeriesCount(*this);
    {
        GraphPens pens(*this, pDC);
        CSelectGuard keepPen(*pDC, BLACK_PEN);
        CSelectGuard keepBrush(*pDC, pens.plot);

        pDC->SetTextColor(PageTextColour(*this, pDC));
        // Clear of the bar chart's range label on its row.
        const int titleX = ClearOfLevelRange(pDC, page.right / 2 + page.left / 2 - 95, TopQuarterChartRect(page).left,
                                             ResponseLevelReference(*this, context));
        pDC->TextOut(titleX, page.top + 2, FitTitle(pDC, FormatTpaTitle(*this, context), titleX, page));

        const double lo = ComputeLevelFloor(LargestPageValue(*this, context, 1, X - 2));
        const double hi = lo + kLevelRangeDb;
        const MapLayout m = LayOutMap(page, paths + 2);

        auto bandLabel = [&](int i) {
            if (i == 0)
                return TargetLabel(*this, context);
            if (i == 1)
                return TotalLabel(context);
            return SeriesLabel(*this, context, i - 2);
        };
        {
            CSelectGuard framePen(*pDC, pens.frame);
            // Right-aligned against the map, elided where it would run off
            // the page's left edge; bands thinner than a line named in turn.
            const int labelRoom = m.ML - PageTextRoom(pDC, page).left - 2;
            std::vector<int> bottoms;
            bottoms.reserve(m.bands);
            for (int i = 0; i < m.bands; ++i)
                bottoms.push_back(m.BandBottom(i));
            const std::vector<int> labelTops = BandLabelTops(bottoms, m.BH, TextLineHeight(pDC));
            for (int i = 0; i < m.bands; ++i) {
                const int y = m.BandBottom(i);
                if (labelTops[i] != kNoBandLabel) {
                    const CString label = ElideMiddle(pDC, bandLabel(i), labelRoom);
                    DrawUnitText(pDC, m.ML - pDC->GetTextExtent(label).cx, labelTops[i], label);
                }
                pDC->Rectangle(m.ML, y - m.BH + 5, m.MR, y);
            }
        }
        {
            CSelectGuard gridPen(*pDC, pens.grid);
            DrawColourBarTicks(pDC, m, hi);
            CString caption;
            caption.Format("(%s)", Model().m_strResponseUnit[context.r].c_str());
            const CSize size = pDC->GetTextExtent(caption);
            // A font too tall for the gap between the bar labels and the
            // top tick label (on paper) puts the caption after that label.
            const int chartBottom = TopQuarterChartRect(page).bottom;
            const int captionY = m.MT - size.cy - 15;
            if (captionY == ClearOfRowAbove(pDC, captionY, chartBottom))
                DrawUnitText(pDC, m.MR + 80 - size.cx, captionY, caption);
            else
                DrawUnitText(pDC, m.MR + 39 + pDC->GetTextExtent(FormatAmplitudeLabel(hi)).cx + size.cy / 2, m.MT - 10,
                             caption);
            DrawFrequencyAxis(pDC, m.ML, m.MR, m.MB, 0, (X - 1) * Model().m_dLineSpacing, FrequencyAxisLayout::MakeStrip());
        }

        DrawBandCells(pDC, m, 0, TargetRow(*this, context), X, lo);
        DrawBandCells(pDC, m, 1, TotalRow(*this, context), X, lo);
        for (int j = 0; j < paths; ++j)
            if (SeriesShown(*this, context, j))
                DrawBandCells(pDC, m, 2 + j, SeriesPowerRow(*this, context, j), X, lo);
        DrawColourBar(pDC, m);

        if (X > 1) {
            CSelectGuard totalPen(*pDC, pens.total);
            const int xc = DeviceCoord(m.ML + static_cast<double>(m.MW - 1) * m_nCursor / (X - 1));
            pDC->MoveTo(xc, m.MT + 2);
            pDC->LineTo(xc - 5, m.MT - 5);
            pDC->LineTo(xc + 5, m.MT - 5);
            pDC->LineTo(xc, m.MT + 2);
        }

        pDC->SetTextColor(m_crColor[kTextColour]);
        const CRect chart = TopQuarterChartRect(page);
        DrawCursorBarChart(pDC, *this, context, pens, chart.left, chart.top, chart.right, chart.bottom, 1);
    }
    DrawPrintFooter(pDC, page.left + 4, page.bottom + 50, page.bottom + 25, DisplayTexts::kProductTpa, context.english);
    RefreshCursorReadout(*this);
}
