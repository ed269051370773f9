// Display style 2: the bar chart of levels at the cursor line in the top
// fifth, a narrow strip with the target and total spectra, and the phasor
// diagram of the cursor line: the target along the positive axis, the total
// sum and every shown series as arrows from the centre of a circle whose
// radius is the full-scale amplitude, each series' arrow labelled with its
// number.
#include "display/CurvePanels.h"
#include "display/DisplayTexts.h"
#include "display/DrawCommon.h"
#include "display/PhasorScale.h"
#include "display/TULOView.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// The page's regions. The strip's margins 40 and 120 are the ones a click is
// turned into a cursor line with in this style.
struct VectorLayout {
    explicit VectorLayout(const CRect& page)
        : fifth((page.bottom - page.top) / 5),
          bars(page.left + 20, page.top + 25, page.right - 20, page.top + fifth - 25),
          strip(page.left + 40, page.top + fifth + 20, page.right - kPlotRightMargin, 0),
          phasorRegion(page.left, 0, page.right, page.bottom)
    {
        strip.bottom = strip.top + (page.bottom - 20 - strip.top) / 5;
        phasorRegion.top = strip.bottom + 30;
    }
    int fifth;
    CRect bars;
    CRect strip;
    CRect phasorRegion;
};

double Amplitude(double power) { return std::sqrt(std::max(power, 0.0)); }

// Two barbs back from the tip of a vector of the given phase, `barb` units
// long; none on a vector too short to carry them.
void DrawArrowhead(CDC* pDC, CPoint tip, double phase, double barb)
{
    constexpr double kBarbAngle = 0.45; // radians either side of the shaft
    if (!(barb >= 2.0))
        return;
    for (const double side : {-kBarbAngle, kBarbAngle}) {
        const double back = phase + std::numbers::pi + side;
        pDC->MoveTo(tip);
        pDC->LineTo(DeviceCoord(std::round(tip.x + std::cos(back) * barb)),
                    DeviceCoord(std::round(tip.y - std::sin(back) * barb)));
    }
}

// A vector of the given amplitude and phase (positive phase upwards) from
// the centre, at `scale` units per unit of amplitude, with its arrowhead of
// at most `barb` units; returns its tip.
CPoint DrawVector(CDC* pDC, CPoint centre, double amplitude, double phase, double scale, double barb)
{
    const double length = amplitude * scale;
    const CPoint tip(DeviceCoord(centre.x + std::cos(phase) * length),
                     DeviceCoord(centre.y - std::sin(phase) * length));
    pDC->MoveTo(centre);
    pDC->LineTo(tip);
    DrawArrowhead(pDC, tip, phase, std::min(barb, length / 3.0));
    return tip;
}

// The series' numbers beyond the tips of their arrows, along the shafts.
// A number that would cover one written before (or the full-scale label)
// moves further out, so arrows that point alike keep readable numbers; one
// that finds no free place inside the diagram's region is left out (the
// arrow keeps its colour and line style), as happens with many paths.
class ArrowLabels {
public:
    ArrowLabels(CDC* pDC, const CRect& taken, const CRect& bounds) : m_pDC(pDC), m_taken{taken}, m_bounds(bounds) {}

    void Write(CPoint tip, double phase, int number, COLORREF colour)
    {
        CString text;
        text.Format("%d", number);
        const CSize size = m_pDC->GetTextExtent(text);
        const double diagonal = std::hypot(size.cx, size.cy);
        // Past this reach no label written so far can be met.
        double farthest = 0.0;
        for (const CRect& t : m_taken)
            farthest = std::max(farthest, std::hypot(std::max(std::abs(t.left - tip.x), std::abs(t.right - tip.x)),
                                                     std::max(std::abs(t.top - tip.y), std::abs(t.bottom - tip.y))));
        for (double reach = 4.0 + diagonal / 2;; reach += std::max(diagonal / 2, 1.0)) {
            const int x = DeviceCoord(std::round(tip.x + std::cos(phase) * reach - size.cx / 2.0));
            const int y = DeviceCoord(std::round(tip.y - std::sin(phase) * reach - size.cy / 2.0));
            const CRect box(x, y, x + size.cx, y + size.cy);
            if (!Inside(box))
                return;
            if (reach > farthest + diagonal ||
                std::none_of(m_taken.begin(), m_taken.end(), [&](const CRect& t) { return Overlap(t, box); })) {
                WriteText(m_pDC, box.left, box.top, text, colour);
                m_taken.push_back(box);
                return;
            }
        }
    }

private:
    bool Inside(const CRect& box) const
    {
        return box.left >= m_bounds.left && box.right <= m_bounds.right && box.top >= m_bounds.top &&
               box.bottom <= m_bounds.bottom;
    }
    static bool Overlap(const CRect& a, const CRect& b)
    {
        return std::min(a.right, b.right) > std::max(a.left, b.left) &&
               std::min(a.bottom, b.bottom) > std::max(a.top, b.top);
    }

    CDC* m_pDC;
    std::vector<CRect> m_taken;
    CRect m_bounds;
};

void DrawSpectrumStrip(CDC* pDC, const CTULOView& view, const PageContext& context, GraphPens& pens, const CRect& strip,
                       int barsBottom, COLORREF textColour)
{
    const int X = view.Model().m_nLines;
    CSelectGuard framePen(*pDC, pens.frame);
    pDC->Rectangle(strip);
    CSelectGuard gridPen(*pDC, pens.grid);
    DrawHalfBandAxis(pDC, view, strip,
                     FrequencyAxisLayout::MakePanel(strip.top + 2, strip.top + 16, strip.bottom - 3, strip.bottom - 17,
                                                    19, strip.top + 1, strip.bottom - 1));
    // Level ticks on both sides instead of a grid, which would hide the curves.
    for (int i = 1; i <= 7; ++i) {
        const int y = LevelTickY(strip.top, strip.bottom, i);
        pDC->MoveTo(strip.left + 1, y);
        pDC->LineTo(strip.left + 10, y);
        pDC->MoveTo(strip.right - 2, y);
        pDC->LineTo(strip.right - 11, y);
    }
    const double lo = VectorLevelFloor(LargestPageValue(view, context, 1, X - 2));
    const double K = (strip.bottom - strip.top) / kLevelRangeDb;
    CSelectGuard targetPen(*pDC, pens.target);
    DrawLevelCurve(pDC, TargetRow(view, context), X, strip.left, strip.right, strip.bottom, lo, K);
    CSelectGuard totalPen(*pDC, pens.total);
    DrawLevelCurve(pDC, TotalRow(view, context), X, strip.left, strip.right, strip.bottom, lo, K);
    pDC->SetTextColor(textColour);
    DrawLevelAxisValues(pDC, strip.left, strip.top, strip.bottom, lo);
    // On paper a tall font would reach into the bar labels above.
    WriteLevelRange(pDC, strip.left, ClearOfRowAbove(pDC, strip.top - 20, barsBottom), lo,
                    ResponseLevelReference(view, context));
    DrawCursorLine(pDC, pens, strip.left, strip.top, strip.right, strip.bottom, view.m_nCursor, X);
}

void WriteStripReadout(CDC* pDC, const CTULOView& view, const PageContext& context, const CRect& page,
                       const CRect& strip, COLORREF textColour)
{
    const int X = view.Model().m_nLines;
    const int cur = view.m_nCursor;
    ReadoutColumn column(pDC, page, strip.right + 10, strip.top, strip.bottom + 1);
    const CString unit = view.Model().m_strResponseUnit[context.r];
    const COLORREF targetColour = view.m_crColor[kTargetColour];
    const COLORREF totalColour = view.m_crColor[kTotalColour];
    WriteCursorLineHeader(column, view, textColour);
    column.Write(45, TargetReadoutLabel(view, context), targetColour);
    column.Write(60, LevelReadoutText(ValueAtLine(TargetRow(view, context), cur, X), unit), targetColour);
    column.Write(75, TotalLabel(context), totalColour);
    column.Write(90, LevelReadoutText(ValueAtLine(TotalRow(view, context), cur, X), unit), totalColour);
    pDC->SetTextColor(view.m_crColor[kTextColour]);
}

void DrawPhasorDiagram(CDC* pDC, const CTULOView& view, const PageContext& context, GraphPens& pens,
                       const CRect& region)
{
    const int X = view.Model().m_nLines;
    const int cur = view.m_nCursor;
    // The circle keeps the plot colour on paper as well.
    CPen circlePen(PS_DOT, 1, DrawsInBlack(view, pDC) ? kBlack : view.m_crColor[kFrameColour]);
    CBrush circleBrush(view.m_crColor[kPlotColour]);

    const CRect square = PhasorSquare(region);
    {
        CSelectGuard dottedPen(*pDC, circlePen);
        CSelectGuard circleFill(*pDC, circleBrush);
        pDC->Ellipse(square);
    }
    const CPoint centre(square.right / 2 + square.left / 2, square.top / 2 + square.bottom / 2);

    CSelectGuard gridPen(*pDC, pens.grid);
    for (int k = 1; k <= 5; ++k) {
        const int a = k * (square.right - square.left) / 10;
        const int b = k * (square.bottom - square.top) / 10;
        for (const int x : {centre.x - a, centre.x + a}) {
            pDC->MoveTo(x, centre.y - 10);
            pDC->LineTo(x, centre.y + 10);
        }
        for (const int y : {centre.y - b, centre.y + b}) {
            pDC->MoveTo(centre.x - 10, y);
            pDC->LineTo(centre.x + 10, y);
        }
    }
    CSelectGuard framePen(*pDC, pens.frame);
    pDC->MoveTo(square.left, centre.y);
    pDC->LineTo(square.right, centre.y);
    pDC->MoveTo(centre.x, square.top);
    pDC->LineTo(centre.x, square.bottom);

    const double radius = 0.5 * (square.right - square.left);
    const double target = Amplitude(ValueAtLine(TargetRow(view, context), cur, X));
    const double total = Amplitude(ValueAtLine(TotalRow(view, context), cur, X));
    const int seriesCount = SeriesCount(view);
    double largest = std::max(target, total);
    for (int j = 0; j < seriesCount; ++j)
        largest = std::max(largest, Amplitude(ValueAtLine(SeriesPowerRow(view, context, j), cur, X)));
    const double fullScale = PhasorFullScale(largest);
    pDC->SetTextColor(view.m_crColor[kTextColour]);
    const CString fullScaleLabel = FormatFullScale(fullScale, view.Model().m_strResponseUnit[context.r].c_str());
    const CPoint fullScaleAt(square.right + 2, centre.y - 8);
    pDC->TextOut(fullScaleAt.x, fullScaleAt.y, fullScaleLabel);
    // Nothing at the cursor line has an amplitude: the circle and axes only.
    if (fullScale <= 0.0)
        return;

    const double scale = radius / fullScale;
    const double barb = radius / 20.0;
    CSelectGuard targetPen(*pDC, pens.target);
    DrawVector(pDC, centre, target, 0.0, scale, barb);
    CSelectGuard totalPen(*pDC, pens.total);
    DrawVector(pDC, centre, total,
               std::atan2(ValueAtLine(RowOf(view.Model().m_ppTotalIm, context.r), cur, X),
                          ValueAtLine(RowOf(view.Model().m_ppTotalRe, context.r), cur, X)),
               scale, barb);
    const CSize fullScaleSize = pDC->GetTextExtent(fullScaleLabel);
    ArrowLabels labels(
        pDC, CRect(fullScaleAt.x, fullScaleAt.y, fullScaleAt.x + fullScaleSize.cx, fullScaleAt.y + fullScaleSize.cy),
        region);
    for (int j = 0; j < seriesCount; ++j) {
        if (!SeriesShown(view, context, j))
            continue;
        CSelectGuard seriesPen(*pDC, pens.Series(j));
        const double phase = std::atan2(ValueAtLine(SeriesImRow(view, context, j), cur, X),
                                        ValueAtLine(SeriesReRow(view, context, j), cur, X));
        const CPoint tip = DrawVector(pDC, centre, Amplitude(ValueAtLine(SeriesPowerRow(view, context, j), cur, X)),
                                      phase, scale, barb);
        // A vector of no length has nothing to label.
        if (tip != centre)
            labels.Write(tip, phase, j + 1, SeriesColour(view, j));
    }
    pDC->SetTextColor(view.m_crColor[kTextColour]);
}

} // namespace

void CTULOView::DrawVectorGraph(CDC* pDC)
{
    const PageScope pageScope = SetUpPage(pDC, false);
    const CRect& page = pageScope.Page();
    // A saved file is white like paper, and uses the whole fixed page.
    if (pDC->IsPrinting() || m_bFixedSize)
        pDC->FillSolidRect(CRect(page.left, page.top, page.right, 2 * page.bottom - page.top), kWhite);
    else
        pDC->FillSolidRect(page, m_crColor[kPageColour]);

    const PageContext context = ReadPageContext(*this);
    const VectorLayout layout(page);
    const COLORREF textColour = PageTextColour(*this, pDC);
    GraphPens pens(*this, pDC);

    WriteTpaTitle(pDC, *this, context, page, textColour);
    {
        CSelectGuard savedPen(*pDC, BLACK_PEN);
        CSelectGuard savedBrush(*pDC, pens.plot);
        DrawSpectrumStrip(pDC, *this, context, pens, layout.strip, layout.bars.bottom, textColour);
        WriteStripReadout(pDC, *this, context, page, layout.strip, textColour);
        DrawCursorBarChart(pDC, *this, context, pens, layout.bars.left, layout.bars.top, layout.bars.right,
                           layout.bars.bottom, 0);
        DrawLogoIcon(pDC, layout.bars.right - 40, page.bottom - 60);
        DrawPhasorDiagram(pDC, *this, context, pens, layout.phasorRegion);
    }
    // Below the phasor region: where the bar chart would have it, it lies
    // over the strip.
    DrawPrintFooter(pDC, layout.bars.left + 4, page.bottom + 20, page.bottom + 50, DisplayTexts::kProductTpa,
                    context.english);
    RefreshCursorReadout(*this);
}
