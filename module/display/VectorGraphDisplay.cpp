#include "display/TULOView.h"

void CTULOView::DrawVectorGraph(CDC*) {}

