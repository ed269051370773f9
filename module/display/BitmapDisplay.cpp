#include "display/BitmapDisplay.h"

#include "display/DrawCommon.h"
#include "display/TULOView.h"

void CTULOView::DrawBitmap(CDC*) {}

void DrawUnitText(CDC* pDC, int x, int y, const CString& text) { pDC->TextOut(x, y, text); }
