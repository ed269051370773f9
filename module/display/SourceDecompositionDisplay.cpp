// Display style 4: the power spectra of the principal components the
// excitation forces decompose into, with the cursor line and every
// component's level at it. The page is the same for every response point,
// both states of the component switch and any FRF availability.
#include "display/CurvePanels.h"
#include "display/DrawCommon.h"
#include "display/TULOView.h"

#include <cmath>

void CTULOView::DrawSourceDecomposition(CDC* pDC)
{
    CFont font;
    CRect page;
    CFont* previousFont = SetUpPage(pDC, font, page);
    const PageContext context = ReadPageContext(*this);
    const CRect panel = SourcePanelRect(page);
    const int X = m_nLines;
    const int cur = m_nCursor;
    const int components = SeriesCount(*this);
    const COLORREF textColour = PageTextColour(*this, pDC);
    GraphPens pens(*this, pDC);

    WriteText(pDC, panel.right / 2 + panel.left / 2 - 55, panel.top - 18,
              CString(context.english ? "Source Division!" : "激励源分解!"), textColour);
    {
        CSelectGuard savedPen(*pDC, BLACK_PEN);
        CSelectGuard savedBrush(*pDC, pens.plot);
        DrawSourcePanelFrame(pDC, *this, pens, panel);

        const double lo = ComputeLevelFloor(LargestRowsValue(m_ppEigenValue, components, 1, X - 2));
        const double K = (panel.bottom - panel.top) / kLevelRangeDb;
        for (int i = 0; i < components; ++i) {
            pDC->SelectObject(&pens.Series(i));
            DrawLevelCurve(pDC, m_ppEigenValue ? m_ppEigenValue[i] : nullptr, X, panel.left, panel.right,
                           panel.bottom, lo, K);
        }
        pDC->TextOut(panel.left, panel.top - 20, FormatLevelRange(lo));
        DrawCursorLine(pDC, pens, panel.left, panel.top, panel.right, panel.bottom, cur, X);

        // One row a component, 20 units apart, running on below the panel
        // when there are many.
        const int x = panel.right + 10;
        CString text;
        text.Format("N = %d", cur + 1);
        WriteText(pDC, x, panel.top + 20, text, textColour);
        text.Format("f = %.3f Hz", LineFrequency(cur, m_dSampleFreq, X));
        WriteText(pDC, x, panel.top + 35, text, textColour);
        for (int i = 0; i < components; ++i) {
            const double power = ValueAtLine(m_ppEigenValue ? m_ppEigenValue[i] : nullptr, cur, X);
            text.Format("A%d = %.2fdB ", i + 1, 10.0 * std::log10(power));
            WriteText(pDC, x, panel.top + 55 + 20 * i, text, SeriesColour(*this, i));
        }
        pDC->SetTextColor(m_crColor[kTextColour]);
        DrawLogoIcon(pDC, panel.right + 40, panel.bottom - 40);
    }
    if (pDC->IsPrinting())
        DrawPrintFooter(pDC, panel.left + 4, panel.bottom + 40, panel.bottom + 70, kProductSourceDivision,
                        context.english);
    pDC->SelectObject(previousFont);
    RefreshCursorReadout(*this);
}
