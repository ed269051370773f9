// The inversion-quality page: how well every line's FRF matrix could be
// inverted (its condition number and singular values over frequency, both
// on log axes) and, for each response held out of the identification, how
// far its prediction is from its measurement (dB over frequency, with the
// mean over the band). The cursor line is the analysis view's own.
#include "SharedTexts.h"
#include "display/CurvePanels.h"
#include "display/DisplayTexts.h"
#include "display/DrawCommon.h"
#include "display/TULOView.h"
#include "display/ViewLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Decades shown at most on a log axis: below that a singular value is zero
// to the precision of the arithmetic.
constexpr int kMaxDecades = 16;

// Spacing goes by the height of a text line, which differs between the
// screen and paper.
struct QualityLayout {
    QualityLayout(const CRect& page, int lineHeight, bool printing, bool withErrors) : line(std::max(lineHeight, 1))
    {
        const int left = page.left + PlotLeftMargin(kInversionQualityPage);
        const int right = page.right - kPlotRightMargin;
        // Under a panel its frequency labels, above the next its title.
        const int gap = 3 * line;
        const int top = page.top + 3 * line;
        const int footerTop = page.bottom - (printing ? 5 : 2) * line;
        // Without validation responses a note takes the last panel's place
        // under the singular values: two lines below their labels.
        const int bottom = footerTop - (withErrors ? 0 : 2 * line);
        const int panels = withErrors ? 3 : 2;
        const int height = std::max(0, (bottom - top - (panels - 1) * gap) / panels);
        condition = CRect(left, top, right, top + height);
        singular = CRect(left, condition.bottom + gap, right, condition.bottom + gap + height);
        errors = CRect(left, singular.bottom + gap, right, singular.bottom + gap + height);
        footerY = footerTop + 2 * line;
    }
    int line;
    CRect condition, singular, errors;
    int footerY;
};

// A log axis over whole decades lo .. hi (powers of ten), hi > lo.
struct LogAxis {
    int lo = 0, hi = 1;

    static LogAxis Covering(double smallest, double largest)
    {
        LogAxis axis;
        if (!(smallest > 0.0) || !std::isfinite(smallest) || !(largest > 0.0) || !std::isfinite(largest))
            return axis;
        axis.hi = static_cast<int>(std::ceil(std::log10(largest)));
        axis.lo = std::max(static_cast<int>(std::floor(std::log10(smallest))), axis.hi - kMaxDecades);
        if (axis.hi <= axis.lo)
            axis.hi = axis.lo + 1;
        return axis;
    }
    // y of v in a panel; values above the top (infinite ones too) sit on the
    // top edge, values below the bottom on the bottom edge.
    int Y(double v, const CRect& panel) const
    {
        const double decades = std::isinf(v) ? hi : std::clamp(std::log10(v), double(lo), double(hi));
        return panel.bottom - static_cast<int>((decades - lo) * panel.Height() / (hi - lo));
    }
};

// A curve through lines 1 .. X - 2 that breaks where value(k) has no point.
template <typename Value, typename ToY>
void DrawBrokenCurve(CDC* pDC, const CRect& panel, int X, Value value, ToY toY)
{
    std::vector<CPoint> run;
    auto flush = [&] {
        if (run.size() >= 2)
            pDC->Polyline(run.data(), static_cast<int>(run.size()));
        run.clear();
    };
    for (int k = 1; k <= X - 2; ++k) {
        const double v = value(k);
        if (std::isnan(v)) {
            flush();
            continue;
        }
        run.emplace_back(CurveX(panel.left, panel.right, k, X), toY(v));
    }
    flush();
}

CString Number(double v)
{
    if (std::isinf(v))
        return v > 0 ? "inf" : "-inf";
    CString text;
    text.Format("%.3g", v);
    return text;
}

} // namespace

CString InversionMethodText(const TpaInversion& inversion, bool english)
{
    CString text;
    switch (inversion.method) {
    case TpaInversionMethod::Tikhonov:
        text.Format(DisplayTexts::kTikhonovMethod.In(english), inversion.parameter);
        break;
    case TpaInversionMethod::Tsvd: text.Format(DisplayTexts::kTsvdMethod.In(english), inversion.parameter); break;
    default: text = SharedTexts::kExactMethod.In(english); break;
    }
    return text;
}

namespace {

// A level's label left of the panel, and its grid line (in the pen
// selected) unless it is the panel's edge.
void DrawLevelLine(CDC* pDC, const CRect& panel, int y, const CString& label, bool edge)
{
    if (!edge) {
        pDC->MoveTo(panel.left, y);
        pDC->LineTo(panel.right, y);
    }
    const CSize extent = pDC->GetTextExtent(label);
    pDC->TextOut(panel.left - extent.cx - 4, y - extent.cy / 2, label);
}

// Horizontal lines at every decade with its label left of the panel.
void DrawLogGrid(CDC* pDC, const CRect& panel, const LogAxis& axis, GraphPens& pens)
{
    const int step = std::max(1, (axis.hi - axis.lo + 7) / 8);
    CSelectGuard gridPen(*pDC, pens.grid);
    for (int d = axis.lo; d <= axis.hi; d += step) {
        CString label;
        label.Format("1e%d", d);
        DrawLevelLine(pDC, panel, axis.Y(std::pow(10.0, d), panel), label, d == axis.lo || d == axis.hi);
    }
}

void DrawPanelFrame(CDC* pDC, const CTULOView& view, const CRect& panel, int line, GraphPens& pens,
                    const CString& title)
{
    CSelectGuard framePen(*pDC, pens.frame);
    pDC->Rectangle(panel);
    CSelectGuard gridPen(*pDC, pens.grid);
    DrawHalfBandAxis(pDC, view, panel,
                     FrequencyAxisLayout::MakePanel(panel.top + 1, panel.top + 8, panel.bottom - 1, panel.bottom - 8, 0,
                                                    panel.top, panel.bottom));
    pDC->TextOut(panel.left, panel.top - line - line / 4, title);
}

class QualityPage {
public:
    QualityPage(CTULOView& view, CDC* pDC, const CRect& page)
        : v(view), dc(pDC), d(view.Diagnostics()), context(ReadPageContext(view)), english(context.english),
          X(view.Model().m_nLines), P(d.nPaths), cur(view.m_nCursor), text(PageTextColour(view, pDC)), pens(view, pDC),
          layout(page, pDC->GetTextExtent(CString("0Hz")).cy, pDC->IsPrinting() != FALSE, HasValidation(view))
    {
        for (int r = 0; r < view.m_nResponseItems; ++r)
            if (view.Model().IsValidationResponse(r))
                validation.push_back(r);
    }

    void Draw(const CRect& page)
    {
        dc->SetTextColor(text);
        CString title;
        title.Format(DisplayTexts::kInversionQualityTitle.In(english),
                     InversionMethodText(d.inversion, english).GetString(), d.nInversionResponses, P);
        WriteText(dc, layout.condition.left, page.top + layout.line / 2, title, text);
        {
            CSelectGuard savedPen(*dc, BLACK_PEN);
            CSelectGuard savedBrush(*dc, pens.plot);
            if (Usable()) {
                DrawCondition();
                DrawSingularValues();
                if (!validation.empty())
                    DrawErrors();
            }
        }
        if (validation.empty())
            WriteText(dc, layout.condition.left, layout.singular.bottom + 3 * layout.line / 2,
                      DisplayTexts::kNoValidationResponse.In(english), text);
        WriteReadout();
        DrawLogoIcon(dc, page.right - 40, page.bottom - 40);
        DrawPrintFooter(dc, layout.condition.left, layout.footerY, layout.footerY + layout.line + layout.line / 3,
                        DisplayTexts::kProductInversionQuality, english);
    }

private:
    static bool HasValidation(const CTULOView& view)
    {
        for (int r = 0; r < view.m_nResponseItems; ++r)
            if (view.Model().IsValidationResponse(r))
                return true;
        return false;
    }
    bool Usable() const { return d.nLines == X && X >= 2 && P >= 1; }

    void DrawCondition()
    {
        const CRect& panel = layout.condition;
        double smallest = INFINITY, largest = 0.0;
        bool anyInfinite = false;
        for (int k = 1; k <= X - 2; ++k) {
            const double c = d.condition[k];
            if (std::isinf(c))
                anyInfinite = true;
            else if (c > 0.0) {
                smallest = std::min(smallest, c);
                largest = std::max(largest, c);
            }
        }
        const LogAxis axis = LogAxis::Covering(smallest, largest);
        CString title = DisplayTexts::kConditionNumberPanel.In(english);
        if (anyInfinite)
            title += DisplayTexts::kConditionInfinite.In(english);
        DrawPanelFrame(dc, v, panel, layout.line, pens, title);
        DrawLogGrid(dc, panel, axis, pens);
        CSelectGuard totalPen(*dc, pens.total);
        DrawBrokenCurve(
            dc, panel, X, [&](int k) { return d.condition[k] > 0.0 ? d.condition[k] : NAN; },
            [&](double c) { return axis.Y(c, panel); });
        DrawCursorLine(dc, pens, panel.left, panel.top, panel.right, panel.bottom, cur, X);
    }

    void DrawSingularValues()
    {
        const CRect& panel = layout.singular;
        double smallest = INFINITY, largest = 0.0;
        for (int k = 1; k <= X - 2; ++k)
            for (int i = 0; i < P; ++i) {
                const double s = d.SingularValue(k, i);
                if (s > 0.0 && std::isfinite(s)) {
                    smallest = std::min(smallest, s);
                    largest = std::max(largest, s);
                }
            }
        const LogAxis axis = LogAxis::Covering(smallest, largest);
        DrawPanelFrame(dc, v, panel, layout.line, pens, DisplayTexts::kSingularValuesPanel.In(english));
        DrawLogGrid(dc, panel, axis, pens);
        // The smallest last, so the largest, which sets the scale, is not hidden.
        for (int i = P - 1; i >= 0; --i) {
            CSelectGuard seriesPen(*dc, pens.Series(i));
            DrawBrokenCurve(
                dc, panel, X, [&](int k) { return d.SingularValue(k, i) > 0.0 ? d.SingularValue(k, i) : NAN; },
                [&](double s) { return axis.Y(s, panel); });
        }
        DrawCursorLine(dc, pens, panel.left, panel.top, panel.right, panel.bottom, cur, X);
    }

    double Error(int r, int k) const
    {
        const double e = ValidationErrorDb(v.Model().m_ppTotalPower[r][k], v.Model().m_ppResponsePower[r][k]);
        return std::isfinite(e) ? e : NAN;
    }

    void DrawErrors()
    {
        const CRect& panel = layout.errors;
        double largest = 0.0;
        for (int r : validation)
            for (int k = 1; k <= X - 2; ++k)
                if (!std::isnan(Error(r, k)))
                    largest = std::max(largest, std::fabs(Error(r, k)));
        // Whole 5 dB steps, at least +-5 dB and at most +-80 dB.
        const double range = std::clamp(5.0 * std::ceil(largest / 5.0), 5.0, kLevelRangeDb);
        auto toY = [&](double e) {
            const double clamped = std::clamp(e, -range, range);
            return panel.top + static_cast<int>((range - clamped) * panel.Height() / (2.0 * range));
        };
        DrawPanelFrame(dc, v, panel, layout.line, pens, DisplayTexts::kValidationErrorPanel.In(english));
        CSelectGuard gridPen(*dc, pens.grid);
        for (double e : {-range, -range / 2, 0.0, range / 2, range}) {
            CString label;
            label.Format("%+g", e);
            DrawLevelLine(dc, panel, toY(e), label, e == -range || e == range);
        }
        int row = 0;
        for (std::size_t j = 0; j < validation.size(); ++j) {
            const int r = validation[j];
            CSelectGuard seriesPen(*dc, pens.Series(static_cast<int>(j)));
            DrawBrokenCurve(
                dc, panel, X, [&](int k) { return Error(r, k); }, toY);
            CString legend;
            legend.Format(
                DisplayTexts::kValidationLegend.In(english), v.ResponseNumber(r), ValidationName(r).GetString(),
                SignedNumber(MeanValidationErrorDb(v.Model().m_ppTotalPower[r], v.Model().m_ppResponsePower[r], 1, X - 2)).GetString());
            WriteText(dc, panel.left + 6, panel.top + layout.line / 4 + layout.line * row++, legend,
                      SeriesColour(v, static_cast<int>(j)));
        }
        dc->SetTextColor(text);
        DrawCursorLine(dc, pens, panel.left, panel.top, panel.right, panel.bottom, cur, X);
    }

    CString ValidationName(int r) const
    {
        PageContext at = context;
        at.r = r;
        at.n = v.ResponseNumber(r);
        return TargetName(v, at);
    }

    static CString SignedNumber(double v)
    {
        if (std::isnan(v))
            return "—";
        CString t;
        t.Format("%+.2f", v);
        return t;
    }

    // The numbers of the cursor line beside the panels; graph colours stay
    // on paper too, as in the other readout columns.
    void WriteReadout()
    {
        const int x = layout.condition.right + 10;
        const int step = layout.line;
        const double f = LineFrequency(cur, v.Model().m_dSampleFreq, X);
        CString line;
        line.Format("N = %d", cur + 1);
        WriteText(dc, x, layout.condition.top, line, text);
        line.Format("f=%.3fHz", f);
        WriteText(dc, x, layout.condition.top + step, line, text);
        line.Format("%.0fRPM", 60.0 * f);
        WriteText(dc, x, layout.condition.top + 2 * step, line, text);
        if (!Usable() || cur < 0 || cur >= X)
            return;
        line.Format(DisplayTexts::kConditionReadout.In(english), Number(d.condition[cur]).GetString());
        WriteText(dc, x, layout.condition.top + 4 * step, line, v.m_crColor[kTotalColour]);
        line.Format(DisplayTexts::kKeptReadout.In(english), d.kept[cur], P);
        WriteText(dc, x, layout.condition.top + 5 * step, line, text);
        line.Format("σ1 = %s", Number(d.SingularValue(cur, 0)).GetString());
        WriteText(dc, x, layout.singular.top, line, SeriesColour(v, 0));
        line.Format("σ%d = %s", P, Number(d.SingularValue(cur, P - 1)).GetString());
        WriteText(dc, x, layout.singular.top + step, line, SeriesColour(v, P - 1));
        for (std::size_t j = 0; j < validation.size(); ++j) {
            const int r = validation[j];
            const int y = layout.errors.top + 2 * step * static_cast<int>(j);
            const COLORREF colour = SeriesColour(v, static_cast<int>(j));
            // The column is narrow: the number names the response, the legend its name.
            line.Format(DisplayTexts::kResponseReadout.In(english), v.ResponseNumber(r));
            WriteText(dc, x, y, line, colour);
            WriteText(dc, x, y + step, SignedNumber(Error(r, cur)) + " dB", colour);
        }
        dc->SetTextColor(text);
    }

    CTULOView& v;
    CDC* dc;
    const TpaDiagnostics& d;
    const PageContext context;
    const bool english;
    const int X, P, cur;
    const COLORREF text;
    GraphPens pens;
    const QualityLayout layout;
    std::vector<int> validation; // response list entries held out
};

} // namespace

void CTULOView::DrawInversionQualityPage(CDC* pDC)
{
    const PageScope pageScope = SetUpPage(pDC);
    const CRect& page = pageScope.Page();
    QualityPage(*this, pDC, page).Draw(page);
    RefreshCursorReadout(*this);
}
