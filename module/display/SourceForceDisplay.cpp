// Display style 3: the identified force of every path as a power spectrum,
// with the cursor line and every force's level at it. The page is the same
// for every response point and both states of the component switch.
#include "display/CurvePanels.h"
#include "display/DisplayTexts.h"
#include "display/DrawCommon.h"
#include "display/TULOView.h"

#include <cmath>
#include <vector>

void CTULOView::DrawSourceForce(CDC* pDC)
{
    const int X = Model().m_nLines;
    const int cur = m_nCursor;
    DrawSourcePage(*this, pDC, DisplayTexts::kForceSpectrumTitle, Model().m_ppForcePower, DisplayTexts::kProductSourceForce,
                   [&](const PageContext& context, ReadoutColumn& column) {
                       // Two rows a path, 40 units apart; with more paths than
                       // the column holds, the strongest forces at the cursor.
                       std::vector<double> forces;
                       forces.reserve(SeriesCount(*this));
                       for (int j = 0; j < SeriesCount(*this); ++j)
                           forces.push_back(ValueAtLine(RowOf(Model().m_ppForcePower, j), cur, X));
                       const std::vector<bool> shown(forces.size(), true);
                       WriteReadoutLegend(column, context, PageTextColour(*this, pDC), forces, shown, 55, 40, 15,
                                          [&](int j, int offset) {
                                              const COLORREF colour = SeriesColour(*this, j);
                                              CString text;
                                              text.Format("F%d = %.2fdB(%s)", j + 1, ReadoutLevel(forces[j]),
                                                          Model().m_strPathUnit[j].c_str());
                                              column.Write(offset, text, colour);
                                              text.Format(DisplayTexts::kPositionReadout.In(context.english),
                                                          m_pApp->m_strExcitation[j].GetString());
                                              column.Write(offset + 15, text, colour);
                                          });
                   });
}
