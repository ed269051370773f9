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
        DrawSourceSpectra(pDC, *this, pens, panel, m_ppEigenValue, components, textColour);

        // One row a component, 20 units apart, running on below the panel
        // when there are many.
        const int x = panel.right + 10;
        CString text;
        for (int i = 0; i < components; ++i) {
            const double power = ValueAtLine(m_ppEigenValue ? m_ppEigenValue[i] : nullptr, cur, X);
            text.Format("A%d = %.2fdB ", i + 1, 10.0 * std::log10(power));
            WriteText(pDC, x, panel.top + 55 + 20 * i, text, SeriesColour(*this, i));
        }
        pDC->SetTextColor(m_crColor[kTextColour]);
        DrawLogoIcon(pDC, panel.right + 40, panel.bottom - 40);
    }
    DrawPrintFooter(pDC, panel.left + 4, panel.bottom + 40, panel.bottom + 70, kProductSourceDivision,
                    context.english);
    pDC->SelectObject(previousFont);
    RefreshCursorReadout(*this);
}
