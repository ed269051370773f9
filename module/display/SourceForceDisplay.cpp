// Display style 3: the identified force of every path as a power spectrum,
// with the cursor line and every force's level at it. The page is the same
// for every response point and both states of the component switch.
#include "display/CurvePanels.h"
#include "display/DrawCommon.h"
#include "display/TULOView.h"

#include <cmath>

void CTULOView::DrawSourceForce(CDC* pDC)
{
    CFont font;
    CRect page;
    CFont* previousFont = SetUpPage(pDC, font, page);
    const PageContext context = ReadPageContext(*this);
    const CRect panel = SourcePanelRect(page);
    const int X = m_nLines;
    const int cur = m_nCursor;
    const int paths = SeriesCount(*this);
    const COLORREF textColour = PageTextColour(*this, pDC);
    GraphPens pens(*this, pDC);

    WriteText(pDC, panel.right / 2 + panel.left / 2 - 55, panel.top - 18,
              CString(context.english ? "Force Spectrum!" : "激励自谱!"), textColour);
    {
        CSelectGuard savedPen(*pDC, BLACK_PEN);
        CSelectGuard savedBrush(*pDC, pens.plot);
        DrawSourceSpectra(pDC, *this, pens, panel, m_ppForcePower, paths, textColour);

        // Two rows a path, 40 units apart; with many paths the column runs
        // on below the panel.
        const int x = panel.right + 10;
        CString text;
        for (int j = 0; j < paths; ++j) {
            const COLORREF colour = SeriesColour(*this, j);
            const double force = ValueAtLine(m_ppForcePower ? m_ppForcePower[j] : nullptr, cur, X);
            text.Format("F%d = %.2fdB(%s)", j + 1, 10.0 * std::log10(force), m_strPathUnit[j].GetString());
            WriteText(pDC, x, panel.top + 55 + 40 * j, text, colour);
            text.Format(context.english ? "Position:%s" : "位置:%s", m_pApp->m_strExcitation[j].GetString());
            WriteText(pDC, x, panel.top + 70 + 40 * j, text, colour);
        }
        pDC->SetTextColor(m_crColor[kTextColour]);
        DrawLogoIcon(pDC, panel.right + 40, panel.bottom - 40);
    }
    DrawPrintFooter(pDC, panel.left + 4, panel.bottom + 40, panel.bottom + 70, kProductSourceForce,
                    context.english);
    pDC->SelectObject(previousFont);
    RefreshCursorReadout(*this);
}
