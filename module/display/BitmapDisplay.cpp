#include "display/TULOView.h"

void CTULOView::DrawBitmap(CDC*) {}

